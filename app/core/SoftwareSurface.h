#pragma once

#include "Region.h"
#include "Surface.h"

class TWinControl;

#include <string>
#include <vector>

// A surface in memory: an RGB buffer the scene draws a client area on, with no toolkit. It is
// the reference drawing that every host's surface is held to. Text it does not draw; it keeps
// each request, so that a caller can see where the letters would go.
class SoftwareSurface : public Surface
{
public:
    struct TextRequest
    {
        Rect clip;
        Point at;
        std::string text;
        TFontDef font;
        Colour colour;
    };

    SoftwareSurface(int width, int height, Colour fill = {0, 0, 0});

    int width() const { return m_width; }
    int height() const { return m_height; }
    Colour pixel(int x, int y) const;
    void setPixel(int x, int y, Colour colour);
    const std::vector<TextRequest> &textRequests() const { return m_text; }
    // How many pixels each call has been asked to paint, in all (inside the buffer).
    long long filledPixels() const { return m_filled; }
    long long picturePixels() const { return m_pictured; }

    void fillRect(const Rect &rect, Colour colour) override;
    void drawPicture(Point at, const pictures::Picture &picture, const Rect &source,
                     std::optional<Colour> key) override;
    void drawText(const Rect &clip, Point at, std::string_view text, const TFontDef &font,
                  Colour colour) override;

private:
    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
    std::vector<TextRequest> m_text;
    long long m_filled = 0;
    long long m_pictured = 0;
};

// Paints a window's or panel's whole client area onto `target` with its origin at `origin`,
// and over it, in sibling order, each visible panel inside it in the same way, each clipped to
// its parent's client area: the scene as one picture. The native controls (button, scroll
// bar) are the host's and are left out, so what lies beneath them shows.
void paintScene(const TWinControl &container, Surface &target, Point origin = {});
// The same for the part `area` of the container's client area alone (in its coordinates), on a
// target whose origin is the container's: every element paints only inside the area, so the
// rest of the target keeps what it holds. A host that draws a window and its panels on one
// canvas repaints its marked areas so.
void paintScene(const TWinControl &container, Surface &target, const Region &area);
