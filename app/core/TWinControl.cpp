#include "TWinControl.h"

#include "Host.h"
#include "Region.h"
#include "Surface.h"

TWinControl::TWinControl()
{
    m_color = clBtnFace;
}

TWinControl::~TWinControl() = default;

void TWinControl::setPeer(std::unique_ptr<ControlPeer> peer)
{
    m_peer = std::move(peer);
}

void TWinControl::setAccessibleName(std::string_view name)
{
    if (m_peer)
        m_peer->setAccessibleName(name);
}

void TWinControl::invalidateClient(const Rect &rect) const
{
    if (m_peer)
        m_peer->invalidate(rect);
}

void TWinControl::paintClient(Surface &surface, const Region &area) const
{
    std::vector<const TControl *> drawn;
    drawn.reserve(m_controls.size());
    for (const TControl *child : m_controls) {
        if (!child->isWindowed() && child->Visible())
            drawn.push_back(child);
    }

    // Areas that an opaque picture covers are painted by the picture alone.
    Region background = area;
    for (const TControl *child : drawn)
        background.subtract(child->opaqueRect());
    if (!background.isEmpty())
        paintBackground(surface, background);

    // The rectangles of the area do not overlap, so painting each in sibling order stacks the
    // children as their order says.
    for (const Rect &rect : area.rects()) {
        for (const TControl *child : drawn) {
            const Rect shown = rect & child->BoundsRect();
            if (!shown.isEmpty())
                child->paint(surface, shown);
        }
    }
}

void TWinControl::paintBackground(Surface &surface, const Region &area) const
{
    const Colour colour = colourOf(Color());
    for (const Rect &rect : area.rects())
        surface.fillRect(rect, colour);
}

void TWinControl::setBounds(const Rect &bounds)
{
    TControl::setBounds(bounds);
    if (m_peer)
        m_peer->setBounds(bounds);
}

void TWinControl::boundsChanged(const Rect &)
{
    if (m_peer)
        m_peer->setBounds(m_bounds);
}

void TWinControl::visibilityChanged()
{
    if (m_peer)
        m_peer->setVisible(m_visible);
}

void TWinControl::enabledChanged()
{
    if (m_peer)
        m_peer->setEnabled(m_enabled);
}
