#include "TWinControl.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

TColor TWinControl::resolvedColor() const
{
    if (m_color == clDefault && Parent())
        return Parent()->resolvedColor();
    return m_color == clDefault ? clBtnFace : m_color;
}

TFontDef TWinControl::resolvedFont() const
{
    if (m_font.isParentFont() && Parent())
        return Parent()->resolvedFont();
    return m_font;
}

void TWinControl::invalidateClient(const QRect &rect) const
{
    clientWidget()->update(rect);
}

void TWinControl::paintClient(QPaintEvent *event) const
{
    QWidget *surface = clientWidget();
    QPainter painter(surface);
    const QRegion area = event->region() & surface->rect();

    std::vector<const TControl *> drawn;
    drawn.reserve(m_controls.size());
    for (const TControl *child : m_controls) {
        if (!child->isWindowed() && child->Visible())
            drawn.push_back(child);
    }

    // Areas that an opaque picture covers are painted by the picture alone.
    QRegion background = area;
    for (const TControl *child : drawn) {
        const QRect opaque = child->opaqueRect();
        if (!opaque.isEmpty())
            background -= opaque;
    }
    if (!background.isEmpty()) {
        painter.save();
        painter.setClipRegion(background);
        paintBackground(painter, background);
        painter.restore();
    }

    // The rectangles of the area do not overlap, so painting each in sibling order stacks the
    // children as their order says. A plain rectangle as the clip keeps Qt's fast path for
    // drawing images.
    for (const QRect &rect : area) {
        painter.setClipRect(rect);
        for (const TControl *child : drawn) {
            const QRect bounds = child->BoundsRect();
            if (bounds.left() > rect.right() || bounds.right() < rect.left() ||
                bounds.top() > rect.bottom() || bounds.bottom() < rect.top() || bounds.isEmpty())
                continue; // most children lie elsewhere: skip them cheaply
            child->paint(painter, rect & bounds);
        }
    }
}

void TWinControl::paintBackground(QPainter &painter, const QRegion &area) const
{
    const QColor color = colorToQColor(resolvedColor());
    for (const QRect &rect : area)
        painter.fillRect(rect, color);
}

void TWinControl::setBounds(const QRect &bounds)
{
    TControl::setBounds(bounds);
    widget()->setGeometry(bounds);
}

void TWinControl::boundsChanged(const QRect &)
{
    widget()->move(m_bounds.topLeft());
}

void TWinControl::visibilityChanged()
{
    widget()->setVisible(m_visible);
}

void TWinControl::enabledChanged()
{
    widget()->setEnabled(m_enabled);
}
