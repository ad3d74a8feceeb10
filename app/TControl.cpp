#include "TControl.h"

#include "TWinControl.h"

void TControl::SetLeft(int x)
{
    if (x == m_bounds.x())
        return;
    const QRect old = m_bounds;
    m_bounds.moveLeft(x);
    boundsChanged(old);
}

void TControl::SetTop(int y)
{
    if (y == m_bounds.y())
        return;
    const QRect old = m_bounds;
    m_bounds.moveTop(y);
    boundsChanged(old);
}

void TControl::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    visibilityChanged();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    enabledChanged();
}

void TControl::setBounds(const QRect &bounds)
{
    m_bounds = bounds;
}

void TControl::paint(QPainter &, const QRect &) const {}

void TControl::boundsChanged(const QRect &oldBounds)
{
    // A hidden element looks the same wherever it stands.
    if (!m_visible)
        return;
    // A step along one axis that overlaps the old place: the two rectangles together are
    // exactly their bounding rectangle, so one mark covers both.
    const bool sameRows =
        oldBounds.top() == m_bounds.top() && oldBounds.height() == m_bounds.height();
    const bool sameColumns =
        oldBounds.left() == m_bounds.left() && oldBounds.width() == m_bounds.width();
    if ((sameRows || sameColumns) && oldBounds.intersects(m_bounds)) {
        invalidate(oldBounds | m_bounds);
        return;
    }
    invalidate(oldBounds);
    invalidate(m_bounds);
}

void TControl::visibilityChanged()
{
    invalidate(m_bounds);
}

void TControl::invalidate(const QRect &rect) const
{
    if (m_parent)
        m_parent->invalidateClient(rect);
}
