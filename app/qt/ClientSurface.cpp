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
    Region area;
    for (const QRect &r : event->region() & rect())
        area.add(Rect{r.x(), r.y(), r.width(), r.height()});
    QPainter painter(this);
    QtSurface surface(painter);
    m_owner->paintClient(surface, area);
}
