#include "TWinControl.h"

#include "Host.h"
#include "Region.h"
#include "Surface.h"
#include "TForm.h"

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

bool TWinControl::keyDown(TKey, bool)
{
    return false;
}

void TWinControl::focusReceived()
{
    if (TForm *form = TForm::formOf(this))
        form->focusMoved(form == this ? nullptr : this);
}

void TWinControl::invalidateClient(const Rect &rect) const
{
    if (m_peer)
        m_peer->invalidate(rect);
    markScene(rect);
}

void TWinControl::markScene(const Rect &rect) const
{
    const Host *h = host();
    if (!h || !h->drawsWindowsWhole())
        return;
    const Rect shown = rect & Rect{0, 0, Width(), Height()};
    if (shown.isEmpty())
        return;
    Point origin{0, 0};
    const TControl *control = this;
    for (; control->Parent(); control = control->Parent()) {
        origin.x += control->Left();
        origin.y += control->Top();
    }
    if (TForm *form = TForm::formOf(control))
        form->addSceneMark(shown.translated(origin.x, origin.y));
}

void TWinControl::paintClient(Surface &surface, const Region &area) const
{
    // The drawn children that meet the area, in sibling order; the list is kept between
    // repaints so that a repaint allocates nothing.
    struct Drawn
    {
        const TControl *child;
        Rect bounds;
    };
    static std::vector<Drawn> drawn;
    const std::size_t first = drawn.size(); // a child's paint may repaint a panel of its own
    const Rect bounds = area.boundingRect();
    for (const TControl *child : m_controls) {
        if (!child->isWindowed() && child->Visible() && child->BoundsRect().intersects(bounds))
            drawn.push_back({child, child->BoundsRect()});
    }

    // Areas that an opaque picture covers are painted by the picture alone.
    Region background = area;
    for (std::size_t i = first; i < drawn.size(); ++i)
        background.subtract(drawn[i].child->opaqueRect());
    if (!background.isEmpty())
        paintBackground(surface, background);

    // The rectangles of the area do not overlap, so painting each in sibling order stacks the
    // children as their order says.
    for (const Rect &rect : area.rects()) {
        surface.enterArea(rect);
        for (std::size_t i = first; i < drawn.size(); ++i) {
            if (drawn[i].bounds.intersects(rect))
                drawn[i].child->paint(surface, rect & drawn[i].bounds);
        }
    }
    drawn.resize(first);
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

void TWinControl::nameChanged()
{
    if (m_peer)
        m_peer->setName(Name());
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
