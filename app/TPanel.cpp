#include "TPanel.h"

#include "ClientSurface.h"

#include <QPainter>

TPanel::TPanel(QWidget *parentWidget) : m_surface(new ClientSurface(this, parentWidget)) {}

QWidget *TPanel::widget() const
{
    return m_surface;
}

void TPanel::paintBackground(QPainter &painter, const QRegion &area) const
{
    const int w = Width();
    const int h = Height();
    if (m_bevelOuter == TBevelCut::bvNone || w < 2 || h < 2) {
        TWinControl::paintBackground(painter, area);
        return;
    }
    // A raised bevel of one pixel: highlight along the top and left, shadow along the right
    // and bottom, the colour inside.
    const QColor highlight = colorToQColor(clBtnHighlight);
    const QColor shadow = colorToQColor(clBtnShadow);
    painter.fillRect(QRect(1, 1, w - 2, h - 2), colorToQColor(resolvedColor()));
    painter.fillRect(QRect(0, 0, w - 1, 1), highlight);
    painter.fillRect(QRect(0, 0, 1, h - 1), highlight);
    painter.fillRect(QRect(w - 1, 0, 1, h), shadow);
    painter.fillRect(QRect(0, h - 1, w, 1), shadow);
}
