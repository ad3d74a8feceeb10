/*
 * Holds the state shared by scene elements and turns changes of place or visibility into repaint
 * marks on the parent. The setters store the new value first and then call a hook that subclasses
 * can override.
 */
#include "TControl.h"

#include "TWinControl.h"

void TControl::SetLeft(int x)
{
    if (x == m_bounds.x)
        return;
    const Rect old = m_bounds;
    m_bounds.x = x;
    boundsChanged(old);
}

void TControl::SetTop(int y)
{
    if (y == m_bounds.y)
        return;
    const Rect old = m_bounds;
    m_bounds.y = y;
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

TColor TControl::Color() const
{
    // Asks upwards one parent at a time until a colour is set; the button face applies only at the
    // top.
    if (m_color == clDefault && m_parent)
        return m_parent->Color();
    return m_color == clDefault ? clBtnFace : m_color;
}

TFontDef TControl::Font() const
{
    if (m_font.isParentFont() && m_parent)
        return m_parent->Font();
    return m_font;
}

void TControl::setBounds(const Rect &bounds)
{
    // Stores the bounds without marking anything for repaint, unlike SetLeft() and SetTop().
    m_bounds = bounds;
}

void TControl::paint(Surface &, const Rect &) const {}

void TControl::boundsChanged(const Rect &oldBounds)
{
    // A hidden element looks the same wherever it stands.
    if (!m_visible)
        return;
    // A step along one axis that overlaps the old place: the two rectangles together are
    // exactly their bounding rectangle, so one mark covers both.
    const bool sameRows = oldBounds.y == m_bounds.y && oldBounds.height == m_bounds.height;
    const bool sameColumns = oldBounds.x == m_bounds.x && oldBounds.width == m_bounds.width;
    // A 10 by 10 element moved from x = 0 to x = 4 gives one mark, 14 wide. After a diagonal move
    // the bounding rectangle would include corners that neither place covers.
    if ((sameRows || sameColumns) && oldBounds.intersects(m_bounds)) {
        invalidate(oldBounds | m_bounds);
        return;
    }
    invalidate(oldBounds);
    invalidate(m_bounds);
}

void TControl::visibilityChanged()
{
    // The same rectangle serves showing and hiding.
    invalidate(m_bounds);
}

void TControl::invalidate(const Rect &rect) const
{
    if (m_parent && !rect.isEmpty())
        m_parent->invalidateClient(rect);
}
