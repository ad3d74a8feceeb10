#pragma once

#include "TControl.h"
#include "TGraphics.h"

#include <vector>

class QPaintEvent;
class QWidget;

// A windowed element: its own surface, lying over everything its parent paints. A panel or a
// window is also a container whose drawn children it paints after its background.
class TWinControl : public TControl
{
public:
    bool isWindowed() const override { return true; }

    // The Qt widget that is this element's surface.
    virtual QWidget *widget() const = 0;

    // The widget into whose coordinates children are placed (for a window, its client area).
    virtual QWidget *clientWidget() const { return widget(); }

    const std::vector<TControl *> &Controls() const { return m_controls; }
    void insertControl(TControl *child) { m_controls.push_back(child); }

    TColor Color() const { return m_color; }
    void setColor(TColor color) { m_color = color; }
    const TFontDef &Font() const { return m_font; }
    void setFont(const TFontDef &font) { m_font = font; }

    int TabOrder() const { return m_tabOrder; }
    void setTabOrder(int order) { m_tabOrder = order; }
    virtual bool canTakeFocus() const { return false; }

    // The colour and font that children with ParentColor or ParentFont take.
    TColor resolvedColor() const;
    TFontDef resolvedFont() const;

    // Marks a rectangle of the client area for repainting.
    void invalidateClient(const QRect &rect) const;

    // Paints the part of the client area that the event asks for: background, then the drawn
    // children in sibling order.
    void paintClient(QPaintEvent *event) const;

    void setBounds(const QRect &bounds) override;

protected:
    virtual void paintBackground(QPainter &painter, const QRegion &area) const;
    void boundsChanged(const QRect &oldBounds) override;
    void visibilityChanged() override;
    void enabledChanged() override;

private:
    std::vector<TControl *> m_controls;
    TColor m_color = clBtnFace;
    TFontDef m_font;
    int m_tabOrder = 0;
};
