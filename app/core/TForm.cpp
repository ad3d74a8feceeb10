/*
 * Keeps the state of a top-level window and passes it on to the host's peer, which may be absent,
 * so peer calls are guarded and the state stands without one. Layout loading fills the window and
 * hands it its elements; keyboard input then runs along a focus chain built afresh at each use.
 * Showing runs the handler, measures the scene, paints waiting marks and only then brings the
 * window up. A modal show stays inside the peer's run until closeRequested ends it. The main
 * window and the list of windows with marks are shared by all forms.
 */
#include "TForm.h"

#include "Host.h"
#include "HostEvent.h"
#include "Invoker.h"

#include <algorithm>

TForm::TForm()
{
    if (Host *h = host()) {
        std::unique_ptr<FormPeer> peer = h->createForm(*this);
        // The typed pointer is taken before the move, which leaves `peer` null; ownership goes to
        // the base through setPeer.
        m_formPeer = peer.get();
        setPeer(std::move(peer));
    }
}

TForm::~TForm()
{
    // Both statics hold plain pointers, so a window takes itself out of them here; otherwise
    // paintMarkedScenes or a later modal show would follow a dangling one.
    std::erase(s_markedScenes, this);
    if (s_mainForm == this)
        s_mainForm = nullptr;
    // The elements go before the window's own peer, so that each native control goes before
    // the window it lies in.
    m_components.clear();
}

void TForm::SetAccessibleDescription(std::string_view description)
{
    if (description == m_accessibleDescription)
        return;
    m_accessibleDescription = description;
    if (FormPeer *p = formPeer())
        p->setAccessibleDescription(m_accessibleDescription);
}

void TForm::applyFormDef(const TFormDef &def)
{
    SetName(def.Name);
    m_caption = def.Caption;
    setColor(def.Color);
    setFont(def.Font);
    // Left and Top are the outer corner on the screen; the scene lies in the client area.
    m_bounds = Rect{def.Left, def.Top, def.ClientWidth, def.ClientHeight};
    m_visible = false;
    // A new window: all of its scene is to be painted when it comes up.
    markScene(Rect{0, 0, def.ClientWidth, def.ClientHeight});
    if (FormPeer *p = formPeer()) {
        p->setCaption(m_caption);
        p->place({def.Left, def.Top}, def.ClientWidth, def.ClientHeight, def.FixedSize,
                 def.Maximize);
    }
    SetAccessibleDescription(def.AccessibleDescription);
}

TObject *TForm::adopt(std::unique_ptr<TObject> component)
{
    // The returned pointer stays good when the vector grows, since only the unique_ptrs move, but
    // it does not own the element.
    m_components.push_back(std::move(component));
    return m_components.back().get();
}

TObject *TForm::findComponent(std::string_view name) const
{
    // With duplicate names the one adopted first is found.
    for (const auto &component : m_components) {
        if (component->Name() == name)
            return component.get();
    }
    return nullptr;
}

namespace {

// The Tab stops under `parent`, depth first in TabOrder; with `now`, only those that can take
// the focus now (visible and enabled, inside visible and enabled containers).
void collectTabStops(const TWinControl *parent, bool now, std::vector<TWinControl *> &chain)
{
    // With `now`, a hidden or disabled container is left out here, and its whole subtree with it,
    // because the recursion below starts only from this list.
    std::vector<TWinControl *> windowed;
    for (TControl *child : parent->Controls()) {
        if (child->isWindowed() && (!now || (child->Visible() && child->Enabled())))
            windowed.push_back(static_cast<TWinControl *>(child));
    }
    // Stable, so that children with equal TabOrder keep their order in Controls().
    std::stable_sort(windowed.begin(), windowed.end(),
                     [](TWinControl *a, TWinControl *b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl *control : windowed) {
        // A container comes before its contents, and one that is no Tab stop still contributes
        // them: A (order 0) holding A1, then B (order 1), gives A, A1, B.
        if (control->isTabStop())
            chain.push_back(control);
        collectTabStops(control, now, chain);
    }
}

} // namespace

std::vector<TWinControl *> TForm::focusChain() const
{
    std::vector<TWinControl *> chain;
    collectTabStops(this, true, chain);
    return chain;
}

TWinControl *TForm::nextFocus(const TWinControl *current, bool backward) const
{
    const std::vector<TWinControl *> chain = focusChain();
    if (chain.empty())
        return nullptr;
    // `current` is only compared, so null is allowed and counts as outside the chain. In a chain
    // a, b, c, forward from c gives a and backward from a gives c.
    const auto at = std::find(chain.begin(), chain.end(), current);
    if (at == chain.end())
        return backward ? chain.back() : chain.front();
    if (backward)
        return at == chain.begin() ? chain.back() : *(at - 1);
    return at + 1 == chain.end() ? chain.front() : *(at + 1);
}

std::vector<TWinControl *> TForm::tabOrder() const
{
    std::vector<TWinControl *> chain;
    collectTabStops(this, false, chain);
    return chain;
}

TForm *TForm::formOf(const TControl *control)
{
    while (control && control->Parent())
        control = control->Parent();
    // The climb ends at the topmost ancestor; the cast gives null when that is no form, or when
    // `control` was null.
    return const_cast<TForm *>(dynamic_cast<const TForm *>(control));
}

void TForm::SetActiveControl(TWinControl *control, FocusReason reason)
{
    // Recorded before the peer is asked, so the field is right even for a control without a peer.
    m_activeControl = control;
    TWinControl *holder = control ? control : this;
    if (ControlPeer *p = holder->peer())
        p->setFocus(reason);
}

void TForm::activated()
{
    // Must live to the end of the function: marked scenes are painted when the event is over,
    // after the focus has moved.
    const HostEvent event;
    TWinControl *target = m_activeControl;
    if (!target || !target->canTakeFocus()) {
        const std::vector<TWinControl *> chain = focusChain();
        target = chain.empty() ? nullptr : chain.front();
    }
    SetActiveControl(target, FocusReason::Activation);
}

bool TForm::keyDown(TKey key, bool repeat)
{
    const HostEvent event;
    if (key == TKey::Tab || key == TKey::BackTab) {
        const bool backward = key == TKey::BackTab;
        if (TWinControl *next = nextFocus(m_activeControl, backward))
            SetActiveControl(next, backward ? FocusReason::Backtab : FocusReason::Tab);
        // Tab counts as handled even when the chain is empty and nothing moves.
        return true;
    }
    // Checked at each key, since the control may have been hidden or disabled after it got the
    // focus.
    if (m_activeControl && m_activeControl->canTakeFocus())
        return m_activeControl->keyDown(key, repeat);
    return false;
}

Size TForm::scrollExtent() const
{
    // Starting from 0, a window without visible children has an empty scene. Children at Left 10,
    // Width 50 and Left 40, Width 30 give a right edge of 70.
    int right = 0;
    int bottom = 0;
    for (const TControl *child : Controls()) {
        if (!child->Visible())
            continue;
        right = std::max(right, child->Left() + child->Width());
        bottom = std::max(bottom, child->Top() + child->Height());
    }
    return {right, bottom};
}

void TForm::updateScrollExtent()
{
    if (FormPeer *p = formPeer()) {
        const Size extent = scrollExtent();
        p->setScrollExtent(extent.width, extent.height);
    }
}

void TForm::runShowHandler()
{
    if (OnShow)
        invokeHandler([this] { OnShow(this); });
}

void TForm::Show()
{
    runShowHandler();
    // Measured after the handler, which may have moved, shown or hidden children.
    updateScrollExtent();
    // Set before painting, because paintMarkedScenes passes over a window that is not visible.
    m_visible = true;
    // What the show handler changed is on the screen as the window comes up.
    paintMarkedScenes();
    if (FormPeer *p = formPeer())
        p->show();
}

int TForm::ShowModal()
{
    // A window already in its modal show is not entered again; its handler does not run a second
    // time.
    if (m_modal)
        return 0;
    // The show handler runs before the window comes up.
    runShowHandler();
    m_modalResult = 0;
    updateScrollExtent();
    TForm *owner = s_mainForm != this ? s_mainForm : nullptr;
    m_visible = true;
    m_modal = true;
    paintMarkedScenes();
    // This call may come from a handler with an event still open. What suspend returns goes back
    // through resume, so the two must bracket runModal.
    const int outerEvents = HostEvent::suspend();
    if (FormPeer *p = formPeer())
        p->runModal(owner ? owner->formPeer() : nullptr);
    HostEvent::resume(outerEvents);
    m_modal = false;
    if (owner && owner->formPeer() && owner->formPeer()->isShown())
        owner->formPeer()->activate();
    return m_modalResult;
}

void TForm::Close()
{
    closeRequested();
}

bool TForm::closeRequested()
{
    // A hidden window has nothing to close (a second click of a close box on its way out).
    if (!m_visible)
        return false;
    const HostEvent event;
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        invokeHandler([this, &action] { OnClose(this, action); });
    // The veto is taken before any state changes, so a window that stays is left as it was.
    if (action == TCloseAction::caNone)
        return false;
    // Cleared before the peer is hidden, so that a further close request stops at the check above
    // and does not run OnClose again.
    m_visible = false;
    if (FormPeer *p = formPeer())
        p->setVisible(false);
    if (s_mainForm == this) {
        if (Host *h = host())
            h->quit();
        return true;
    }
    // The result is stored before endModal, because ShowModal returns it once runModal is over.
    if (m_modal) {
        m_modalResult = 2; // cancel
        if (FormPeer *p = formPeer())
            p->endModal();
    }
    return true;
}

void TForm::addSceneMark(const Rect &rect)
{
    // A window is listed at its first mark; later marks skip the search, which keeps it from being
    // listed twice.
    if (m_sceneMarks.isEmpty() &&
        std::find(s_markedScenes.begin(), s_markedScenes.end(), this) == s_markedScenes.end())
        s_markedScenes.push_back(this);
    m_sceneMarks.add(rect);
}

void TForm::paintMarkedScenes()
{
    // Painting marks nothing new, so one pass paints everything that was marked.
    const std::vector<TForm *> marked = std::move(s_markedScenes);
    // Emptied before the loop, which puts hidden windows back into this list while walking the
    // local one.
    s_markedScenes.clear();
    for (TForm *form : marked) {
        if (!form->m_visible || !form->formPeer()) {
            s_markedScenes.push_back(form);
            continue;
        }
        const Region area = std::move(form->m_sceneMarks);
        // Reset before painting, so that the next addSceneMark finds no marks and lists the window
        // again.
        form->m_sceneMarks = Region();
        form->formPeer()->paint(area);
    }
}
