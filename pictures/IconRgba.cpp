#include "Icon.h"

#include <array>
#include <stdexcept>

namespace pictures {

namespace {

// The palette index and opacity that stand for the factor x factor block of the icon whose
// top-left pixel is (left, top): opaque when at least half the block is opaque, and then the
// index most of its opaque pixels have, a tie going to the index met first row by row. The
// result is always one of the block's own pixels, never a blend.
struct BlockPixel
{
    std::uint8_t index = 0;
    bool opaque = false;
};

BlockPixel reduceBlock(const Icon &icon, int left, int top, int factor)
{
    std::array<int, 16> counts{};
    std::array<int, 16> firstSeen{};
    int opaque = 0;
    int order = 0;
    for (int y = top; y < top + factor; ++y) {
        for (int x = left; x < left + factor; ++x, ++order) {
            if (icon.isTransparent(x, y))
                continue;
            const std::uint8_t i = icon.index(x, y);
            if (counts[i]++ == 0)
                firstSeen[i] = order;
            ++opaque;
        }
    }
    BlockPixel result;
    if (2 * opaque < factor * factor)
        return result;
    result.opaque = true;
    int best = -1;
    for (int i = 0; i < 16; ++i) {
        if (counts[i] == 0)
            continue;
        if (best < 0 || counts[i] > counts[best] ||
            (counts[i] == counts[best] && firstSeen[i] < firstSeen[best]))
            best = i;
    }
    result.index = static_cast<std::uint8_t>(best);
    return result;
}

} // namespace

std::vector<std::uint8_t> iconRgba(const Icon &icon, int size)
{
    if (icon.width <= 0 || icon.width != icon.height)
        throw std::invalid_argument("the icon is not square");
    const bool enlarged = size >= icon.width && size % icon.width == 0;
    const bool reduced = size > 0 && size < icon.width && icon.width % size == 0;
    if (!enlarged && !reduced)
        throw std::invalid_argument("the size is not a whole multiple or divisor of the icon's");

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    std::size_t at = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x, at += 4) {
            BlockPixel p;
            if (enlarged) {
                const int factor = size / icon.width;
                const int sx = x / factor;
                const int sy = y / factor;
                p = {icon.index(sx, sy), !icon.isTransparent(sx, sy)};
            } else {
                const int factor = icon.width / size;
                p = reduceBlock(icon, x * factor, y * factor, factor);
            }
            if (!p.opaque)
                continue; // stays (0, 0, 0, 0)
            const Rgb c = kStandardPalette[p.index];
            rgba[at] = c.r;
            rgba[at + 1] = c.g;
            rgba[at + 2] = c.b;
            rgba[at + 3] = 255;
        }
    }
    return rgba;
}

} // namespace pictures
