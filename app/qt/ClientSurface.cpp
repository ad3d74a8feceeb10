#include "ClientSurface.h"

#include "QtSurface.h"
#include "Region.h"
#include "TWinControl.h"

#include <QPaintEvent>
#include <QPainter>

ClientSurface::ClientSurface(TWinControl *owner, QWidget *parent) : QWidget(parent), m_owner(owner)
{
    // Every pixel of a repainted area is painted by paintEvent: Qt must not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void ClientSurface::paintEvent(QPaintEvent *event)
{
    // Qt's region is made of rectangles that do not overlap, as the scene's is.
    const QRegion region = event->region() & rect();
    std::vector<Rect> rects;
    rects.reserve(std::size_t(region.rectCount()));
    for (const QRect &r : region)
        rects.push_back(Rect{r.x(), r.y(), r.width(), r.height()});
    const Region area = Region::fromDisjoint(std::move(rects));
    QPainter painter(this);
    QtSurface surface(painter);
    m_owner->paintClient(surface, area);
}
