/*
 * Writes an endlessly looping animated GIF through giflib, each source pixel enlarged to a square
 * block. The constructor opens a part file beside the target and writes everything that precedes
 * the frames; add() then appends one frame at a time, encoded against the copy of the last frame
 * kept in m_previous. finish() closes the part file and renames it to the target, so the target's
 * name only appears on a complete file. It gives up the giflib handle, so it comes last. A handle
 * still open in the destructor means an unfinished animation, whose part file is discarded.
 */
#include "AnimatedGif.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr int kMaxColours = 256;

// The colours of a frame in the order they are first met, each with its index, for at most
// kMaxColours + 1 of them (one more than a table holds, to tell that there are too many).
class Palette
{
public:
    // Index 0 is a real colour, so free slots need a value of their own.
    Palette() { m_slots.fill(kEmpty); }

    // The colour's index, added if new; -1 once there would be more than kMaxColours.
    int indexOf(std::uint32_t colour)
    {
        // An open-addressed hash: the product wraps at 32 bits and its low 10 bits pick the first
        // slot, so colour 1 starts at slot 433.
        std::size_t slot = (colour * 2654435761u) % m_slots.size();
        // Ends because at most 256 of the 1024 slots are ever filled. Nothing is removed, so
        // reaching a free slot proves the colour is new.
        while (m_slots[slot] != kEmpty) {
            if (m_colours[static_cast<std::size_t>(m_slots[slot])] == colour)
                return m_slots[slot];
            slot = (slot + 1) % m_slots.size();
        }
        // Tested after the search, so a full table still finds the colours it holds; only a new
        // one gets -1, and the table stays as it was.
        if (m_colours.size() == kMaxColours)
            return -1;
        m_slots[slot] = static_cast<int>(m_colours.size());
        m_colours.push_back(colour);
        return m_slots[slot];
    }
    int size() const { return static_cast<int>(m_colours.size()); }
    const std::vector<std::uint32_t> &colours() const { return m_colours; }

private:
    static constexpr int kEmpty = -1;
    std::array<int, 1024> m_slots{};
    std::vector<std::uint32_t> m_colours;
};

// How many colours a frame has, counted up to kMaxColours + 1.
int colourCount(const GifFrame &frame)
{
    Palette palette;
    std::uint32_t last = ~0u;
    for (const std::uint32_t pixel : frame.pixels) {
        // A run of one colour costs a single lookup.
        if (pixel == last)
            continue;
        last = pixel;
        if (palette.indexOf(pixel) < 0)
            return kMaxColours + 1;
    }
    return palette.size();
}

struct Box
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The smallest rectangle that holds every pixel in which the two frames differ; empty when
// they are equal.
Box changedBox(const GifFrame &before, const GifFrame &after)
{
    // The bounds start inside out, so the first differing pixel sets all four. Differences at
    // (3,5) and (7,6) give left 3, top 5, width 5, height 2. Both frames must have the same size,
    // since one row offset serves both.
    int left = after.width, right = -1, top = after.height, bottom = -1;
    for (int y = 0; y < after.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(after.width);
        for (int x = 0; x < after.width; ++x) {
            if (before.pixels[row + static_cast<std::size_t>(x)] ==
                after.pixels[row + static_cast<std::size_t>(x)])
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

std::string gifMessage(int error)
{
    const char *text = GifErrorString(error);
    return text ? text : "giflib error " + std::to_string(error);
}

} // namespace

struct AnimatedGif::Writer
{
    // Null once finish() has taken the handle; the destructor goes by this.
    GifFileType *file = nullptr;

    void check(int result, std::string_view what) const
    {
        if (result == GIF_ERROR)
            throw GifError(std::string(what) + ": " + gifMessage(file->Error));
    }
};

AnimatedGif::AnimatedGif(std::string path, int width, int height, int scale, std::string comment)
    : m_path(std::move(path)), m_partPath(m_path + ".part"), m_width(width), m_height(height),
      m_scale(scale), m_writer(std::make_unique<Writer>())
{
    constexpr int kMaxSide = 65535; // a GIF's sizes are 16-bit
    // Dividing the limit avoids overflow in width * scale: at scale 80 the limit is 819, so a
    // width of 824 is refused. The scale < 1 test must stand before the divisions.
    if (width < 1 || height < 1 || scale < 1 || width > kMaxSide / scale ||
        height > kMaxSide / scale)
        throw GifError(m_path + ": " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels at scale " + std::to_string(scale) +
                       " do not fit in a GIF's 65535 x 65535");
    // Made as any new file is, under the user's umask (giflib's own open makes it private).
    const int fd = ::open(m_partPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw GifError("cannot write " + m_partPath + ": " + std::strerror(errno));
    int error = 0;
    m_writer->file = EGifOpenFileHandle(fd, &error);
    // giflib has not taken over the descriptor here, and a constructor that throws gets no
    // destructor call, so this path cleans up itself.
    if (!m_writer->file) {
        ::close(fd);
        std::remove(m_partPath.c_str());
        throw GifError("cannot write " + m_partPath + ": " + gifMessage(error));
    }
    // Must precede the screen descriptor, which writes the version signature; extensions need
    // GIF89a.
    EGifSetGifVersion(m_writer->file, true);
    // No global colour table: each frame brings its own.
    m_writer->check(EGifPutScreenDesc(m_writer->file, width * scale, height * scale, 8, 0, nullptr),
                    m_partPath);
    // The application extension that makes viewers loop: NETSCAPE2.0, sub-block 1, loop count
    // 0 (for ever).
    static const GifByteType kApplication[] = "NETSCAPE2.0";
    static const GifByteType kLoopForEver[] = {1, 0, 0};
    m_writer->check(EGifPutExtensionLeader(m_writer->file, APPLICATION_EXT_FUNC_CODE), m_partPath);
    // 11 counts the letters without the terminating null.
    m_writer->check(EGifPutExtensionBlock(m_writer->file, 11, kApplication), m_partPath);
    m_writer->check(EGifPutExtensionBlock(m_writer->file, 3, kLoopForEver), m_partPath);
    m_writer->check(EGifPutExtensionTrailer(m_writer->file), m_partPath);
    if (!comment.empty())
        m_writer->check(EGifPutComment(m_writer->file, comment.c_str()), m_partPath);
}

AnimatedGif::~AnimatedGif()
{
    if (m_writer->file) {
        int error = 0;
        EGifCloseFile(m_writer->file, &error);
        std::remove(m_partPath.c_str());
    }
}

void AnimatedGif::add(const GifFrame &frame, int delayCs)
{
    const std::string where = m_path + ", frame " + std::to_string(m_frames + 1);
    // The pixel count is checked too, because the code below indexes pixels without bounds checks.
    if (frame.width != m_width || frame.height != m_height ||
        frame.pixels.size() !=
            static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height))
        throw GifError(where + ": " + std::to_string(frame.width) + " x " +
                       std::to_string(frame.height) + " pixels, not " + std::to_string(m_width) +
                       " x " + std::to_string(m_height));
    if (delayCs < 0 || delayCs > 65535)
        throw GifError(where + ": a delay of " + std::to_string(delayCs) +
                       " hundredths of a second does not fit in a GIF");
    // Refusing here, before anything is written, leaves the file and m_previous as they were. It
    // also guarantees that no indexOf() below returns -1.
    if (const int colours = colourCount(frame); colours > kMaxColours)
        throw GifError(where + ": more than 256 colours; a GIF frame holds at most 256, and "
                               "the pixels are written exactly, never dithered");

    // The first frame whole; each later one as the rectangle that changed (one pixel when
    // nothing did, since a frame must store at least one), its unchanged pixels transparent.
    const bool first = m_frames == 0;
    Box box = first ? Box{0, 0, m_width, m_height} : changedBox(m_previous, frame);
    // The single pixel is transparent, so the picture stays and only the delay counts.
    if (box.width == 0)
        box = {0, 0, 1, 1};
    auto at = [&](const GifFrame &f, int x, int y) {
        return f.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                        static_cast<std::size_t>(x)];
    };
    // m_previous is not read for the first frame, when it holds no picture yet.
    auto unchanged = [&](int x, int y) {
        return !first && at(m_previous, x, y) == at(frame, x, y);
    };

    // The table holds the changed pixels' colours and, when some pixel is unchanged and there
    // is room, one index more for "unchanged"; without room every pixel is written as it is.
    Palette palette;
    bool anyUnchanged = false;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            if (unchanged(x, y))
                anyUnchanged = true;
            else
                palette.indexOf(at(frame, x, y));
        }
    }
    int transparent = NO_TRANSPARENT_COLOR;
    // The next free index: five changed colours take 0 to 4, "unchanged" becomes 5, and the table
    // grows to 8 entries.
    if (anyUnchanged && palette.size() < kMaxColours)
        transparent = palette.size();
    else if (anyUnchanged)
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                palette.indexOf(at(frame, x, y)); // all fit: the whole frame has at most 256

    const int used = palette.size() + (transparent == NO_TRANSPARENT_COLOR ? 0 : 1);
    // GIF colour tables have a power of two of entries, from 2 to 256; used is at most 256, so the
    // doubling stops there.
    int tableSize = 2;
    while (tableSize < used)
        tableSize *= 2;
    std::vector<GifColorType> colours(static_cast<std::size_t>(tableSize), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.colours().size(); ++i) {
        // Packed as 0xRRGGBB; the casts keep the low 8 bits, so 0xA6CAF0 gives 166, 202, 240.
        const std::uint32_t c = palette.colours()[i];
        colours[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                      static_cast<GifByteType>(c)};
    }
    ColorMapObject *map = GifMakeMapObject(tableSize, colours.data());
    if (!map)
        throw GifError(where + ": out of memory");

    GraphicsControlBlock control{};
    // The earlier picture must stay on screen, as transparent pixels and everything outside the
    // box show it.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delayCs;
    control.TransparentColor = transparent;
    GifByteType extension[4];
    const std::size_t extensionSize = EGifGCBToExtension(&control, extension);
    try {
        // The control block applies to the image that follows it, so it goes first.
        m_writer->check(EGifPutExtension(m_writer->file, GRAPHICS_EXT_FUNC_CODE,
                                         static_cast<int>(extensionSize), extension),
                        where);
        // Position and size scale alike: a 5 x 2 box at (3,5) at scale 2 becomes 10 x 4 at (6,10).
        m_writer->check(EGifPutImageDesc(m_writer->file, box.x * m_scale, box.y * m_scale,
                                         box.width * m_scale, box.height * m_scale, false, map),
                        where);
    } catch (...) {
        // The map remains ours whether or not the writes succeed.
        GifFreeMapObject(map);
        throw;
    }
    GifFreeMapObject(map);

    std::vector<GifPixelType> line(static_cast<std::size_t>(box.width * m_scale));
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            // The table is already in the file, so this lookup must only find colours, never add
            // any; the passes above entered every colour it asks for.
            const int index = unchanged(x, y) && transparent != NO_TRANSPARENT_COLOR
                                  ? transparent
                                  : palette.indexOf(at(frame, x, y));
            for (int i = 0; i < m_scale; ++i)
                line[static_cast<std::size_t>((x - box.x) * m_scale + i)] =
                    static_cast<GifPixelType>(index);
        }
        // Repeating the widened line enlarges the picture downwards.
        for (int i = 0; i < m_scale; ++i)
            m_writer->check(EGifPutLine(m_writer->file, line.data(), static_cast<int>(line.size())),
                            where);
    }
    // Updated only after every line is written; the next frame's differences are taken from this
    // copy.
    m_previous = frame;
    ++m_frames;
}

void AnimatedGif::finish()
{
    // The handle stays open here, so frames can still be added or the destructor can discard the
    // file.
    if (m_frames == 0)
        throw GifError(m_path + ": an animation needs at least one frame");
    int error = 0;
    GifFileType *file = m_writer->file;
    // Cleared before closing, since EGifCloseFile frees the handle and the destructor must not
    // close it again.
    m_writer->file = nullptr;
    // Closing writes the GIF's trailer, so a write error can still surface here.
    if (EGifCloseFile(file, &error) == GIF_ERROR) {
        std::remove(m_partPath.c_str());
        throw GifError("cannot write " + m_partPath + ": " + gifMessage(error));
    }
    // Both names are in the same directory, so the rename replaces an existing target in one step.
    if (std::rename(m_partPath.c_str(), m_path.c_str()) != 0) {
        std::remove(m_partPath.c_str());
        throw GifError("cannot rename " + m_partPath + " to " + m_path);
    }
}
