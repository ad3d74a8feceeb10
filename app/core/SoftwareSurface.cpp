/*
 * Holds a pixel buffer to draw on and the walk that paints a tree of panels onto a surface. Both
 * forms of paintScene() start paintTree(), which lets a container paint itself through a
 * ShiftedSurface and then descends into its visible panels. The ShiftedSurface turns the
 * container's own coordinates into the target's and clips each call before passing it on. Origins,
 * clips and areas inside paintTree() are all in target coordinates.
 */
#include "SoftwareSurface.h"

#include "Picture.h"
#include "Region.h"
#include "TPanel.h"

#include <stdexcept>

SoftwareSurface::SoftwareSurface(int width, int height, Colour fill)
    : m_width(width), m_height(height)
{
    // Checked before the casts below, which would turn a negative size into a huge unsigned one.
    if (width < 0 || height < 0)
        throw std::invalid_argument("surface size must not be negative");
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

Colour SoftwareSurface::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw std::out_of_range("pixel outside the surface");
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x)];
}

void SoftwareSurface::setPixel(int x, int y, Colour colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw std::out_of_range("pixel outside the surface");
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
             static_cast<std::size_t>(x)] = colour;
}

void SoftwareSurface::fillRect(const Rect &rect, Colour colour)
{
    // Cut to the buffer first, so setPixel() can't throw here and m_filled counts only pixels
    // inside. A pixel filled twice counts twice.
    const Rect shown = rect & Rect{0, 0, m_width, m_height};
    for (int y = shown.top(); y < shown.bottom(); ++y) {
        for (int x = shown.left(); x < shown.right(); ++x)
            setPixel(x, y, colour);
    }
    m_filled += static_cast<long long>(shown.width) * shown.height;
}

void SoftwareSurface::drawPicture(Point at, const pictures::Picture &picture, const Rect &source,
                                  std::optional<Colour> key)
{
    // Only the loop is cut to the picture; positions still count from the uncut source corner.
    // With source.x = -2 and at.x = 10, the first pixel read is u = 0 and it lands on x = 12.
    const Rect inPicture = source & Rect{0, 0, picture.width(), picture.height()};
    for (int v = inPicture.top(); v < inPicture.bottom(); ++v) {
        for (int u = inPicture.left(); u < inPicture.right(); ++u) {
            const int x = at.x + u - source.x;
            const int y = at.y + v - source.y;
            if (x < 0 || y < 0 || x >= m_width || y >= m_height)
                continue;
            const pictures::Rgb p = picture.pixel(u, v);
            const Colour c{p.r, p.g, p.b};
            // Key pixels are skipped before the counter, so m_pictured holds only pixels really
            // written.
            if (key && c == *key)
                continue;
            setPixel(x, y, c);
            ++m_pictured;
        }
    }
}

void SoftwareSurface::drawText(const Rect &clip, Point at, std::string_view text,
                               const TFontDef &font, Colour colour)
{
    // The text is copied, as the view may not outlive the call.
    m_text.push_back({clip, at, std::string(text), font, colour});
}

namespace {

// Another surface, shifted by an offset and cut to a clip rectangle (in its own coordinates):
// the element's shown part, and within it the area being painted once the element enters one.
class ShiftedSurface : public Surface
{
public:
    ShiftedSurface(Surface &target, Point offset, const Rect &clip)
        : m_target(target), m_offset(offset), m_shown(clip), m_clip(clip)
    {
    }

    void enterArea(const Rect &area) override
    {
        // Cut against m_shown, not the current m_clip, so that each area replaces the one before
        // instead of narrowing it.
        m_clip = area.translated(m_offset.x, m_offset.y) & m_shown;
    }
    void fillRect(const Rect &rect, Colour colour) override
    {
        const Rect shown = rect.translated(m_offset.x, m_offset.y) & m_clip;
        if (!shown.isEmpty())
            m_target.fillRect(shown, colour);
    }
    void drawPicture(Point at, const pictures::Picture &picture, const Rect &source,
                     std::optional<Colour> key) override
    {
        const Rect placed =
            Rect{at.x, at.y, source.width, source.height}.translated(m_offset.x, m_offset.y);
        const Rect shown = placed & m_clip;
        if (shown.isEmpty())
            return;
        // The source moves by as much as the clip took off the top and left: a picture placed at x
        // = 5 and shown from x = 8 is read 3 pixels further right.
        const Rect cut = source.translated(shown.x - placed.x, shown.y - placed.y);
        m_target.drawPicture(shown.topLeft(), picture, {cut.x, cut.y, shown.width, shown.height},
                             key);
    }
    void drawText(const Rect &clip, Point at, std::string_view text, const TFontDef &font,
                  Colour colour) override
    {
        // Only the clip shrinks; the text position is merely shifted, so partly hidden text is cut
        // off rather than moved.
        const Rect shown = clip.translated(m_offset.x, m_offset.y) & m_clip;
        if (!shown.isEmpty())
            m_target.drawText(shown, {at.x + m_offset.x, at.y + m_offset.y}, text, font, colour);
    }

private:
    Surface &m_target;
    Point m_offset;
    Rect m_shown;
    Rect m_clip;
};

void paintTree(const TWinControl &container, Surface &target, Point origin, const Rect &clip,
               const Region &area)
{
    const Rect client{0, 0, container.Width(), container.Height()};
    const Rect shown = client.translated(origin.x, origin.y) & clip;
    if (shown.isEmpty())
        return;
    Region here = area;
    here.intersect(shown);
    if (here.isEmpty())
        return;
    // A panel paints every pixel of its own: what the visible ones cover, the container leaves
    // to them.
    std::vector<const TPanel *> panels;
    // Starts as everything to paint here and loses each visible panel's rectangle; what remains is
    // the container's own share.
    Region own = here;
    for (const TControl *child : container.Controls()) {
        const auto *panel = dynamic_cast<const TPanel *>(child);
        if (panel && panel->Visible()) {
            panels.push_back(panel);
            own.subtract(panel->BoundsRect().translated(origin.x, origin.y));
        }
    }
    ShiftedSurface surface(target, origin, shown);
    // paintClient() works in the container's coordinates, so the region is shifted back by the
    // origin that `surface` adds again.
    if (!own.isEmpty())
        container.paintClient(surface, own.translated(-origin.x, -origin.y));
    // Panels get `here`, not `own`, from which their rectangles have been taken out. They follow
    // the order of Controls(), so a later panel paints over an earlier one where they overlap.
    for (const TPanel *panel : panels)
        paintTree(*panel, target, {origin.x + panel->Left(), origin.y + panel->Top()}, shown, here);
}

} // namespace

void paintScene(const TWinControl &container, Surface &target, Point origin)
{
    const Rect whole{origin.x, origin.y, container.Width(), container.Height()};
    paintTree(container, target, origin, whole, Region(whole));
}

void paintScene(const TWinControl &container, Surface &target, const Region &area)
{
    // With the origin at (0, 0), client and target coordinates are the same, so `area` passes
    // unshifted.
    paintTree(container, target, {0, 0}, Rect{0, 0, container.Width(), container.Height()}, area);
}
