#pragma once

#include "Geometry.h"
#include "TGraphics.h"
#include "TObject.h"

class Surface;
class TWinControl;

// A scene element: a rectangle in its parent's client area with a place among its siblings.
// Drawn elements (pictures, labels) are painted by their parent; windowed ones (panels,
// buttons, scroll bars) have a native control of their own.
class TControl : public TObject
{
public:
    TControl() = default;
    TControl(const TControl &) = delete;
    TControl &operator=(const TControl &) = delete;

    TWinControl *Parent() const { return m_parent; }

    int Left() const { return m_bounds.x; }
    int Top() const { return m_bounds.y; }
    int Width() const { return m_bounds.width; }
    int Height() const { return m_bounds.height; }
    bool Visible() const { return m_visible; }
    bool Enabled() const { return m_enabled; }
    const Rect &BoundsRect() const { return m_bounds; }

    // Each setter does nothing when the value is unchanged; otherwise it marks the element's
    // old and new rectangles in its parent for repainting.
    void SetLeft(int x);
    void SetTop(int y);
    void SetVisible(bool visible);
    virtual void SetEnabled(bool enabled);

    // The colour and font the element draws with: its own, or with ParentColor (clDefault) or
    // ParentFont (no name) its parent's, up to the window; the button face without any.
    TColor Color() const;
    TFontDef Font() const;
    void setColor(TColor color) { m_color = color; }
    void setFont(const TFontDef &font) { m_font = font; }

    virtual bool isWindowed() const { return false; }

    // Called by the layout loader only.
    void setParentControl(TWinControl *parent) { m_parent = parent; }
    virtual void setBounds(const Rect &bounds);

    // Drawn elements paint themselves here, in their parent's client coordinates, touching no
    // pixel outside `area`, which lies inside the element.
    virtual void paint(Surface &surface, const Rect &area) const;
    // The part of the element that its own opaque pixels cover completely (none by default);
    // the parent need not fill it with its background first.
    virtual Rect opaqueRect() const { return {}; }

protected:
    virtual void boundsChanged(const Rect &oldBounds);
    virtual void visibilityChanged();
    virtual void enabledChanged() {}
    void invalidate(const Rect &rect) const;

    Rect m_bounds;
    bool m_visible = true;
    bool m_enabled = true;
    TColor m_color = clDefault;
    TFontDef m_font;

private:
    TWinControl *m_parent = nullptr;
};
