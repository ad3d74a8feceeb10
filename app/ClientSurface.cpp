#include "ClientSurface.h"

#include "TWinControl.h"

ClientSurface::ClientSurface(TWinControl *owner, QWidget *parent) : QWidget(parent), m_owner(owner)
{
    // Every pixel of a repainted area is painted by paintEvent: Qt must not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void ClientSurface::paintEvent(QPaintEvent *event)
{
    m_owner->paintClient(event);
}
