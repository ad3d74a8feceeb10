/*
 * Passes a button's caption and font to the host's native control and turns clicks and keys into
 * OnClick calls or focus moves. Enter and the host's own clicks meet in click(), which runs the
 * handler through invokeHandler(). The arrow keys step through the parent's focusable controls in
 * Tab order. Without a host there is no peer, and the setters only keep their values.
 */
#include "TButton.h"

#include "Host.h"
#include "HostEvent.h"
#include "Invoker.h"
#include "TForm.h"

#include <algorithm>

namespace {

// The focusable windowed siblings of a control, in Tab order.
std::vector<TWinControl *> focusableSiblings(const TControl *control)
{
    std::vector<TWinControl *> siblings;
    if (!control->Parent())
        return siblings;
    for (TControl *child : control->Parent()->Controls()) {
        auto *windowed = child->isWindowed() ? static_cast<TWinControl *>(child) : nullptr;
        if (windowed && windowed->canTakeFocus())
            siblings.push_back(windowed);
    }
    // Stable, so siblings with equal TabOrder keep their order in Controls().
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](TWinControl *a, TWinControl *b) { return a->TabOrder() < b->TabOrder(); });
    return siblings;
}

} // namespace

TButton::TButton(TWinControl &parent)
{
    if (Host *h = host()) {
        std::unique_ptr<ButtonPeer> peer = h->createButton(*this, parent);
        // Taken before the move, which leaves `peer` null; setPeer() receives the ownership.
        m_buttonPeer = peer.get();
        setPeer(std::move(peer));
    }
}

void TButton::setCaption(std::string_view caption)
{
    m_caption = caption;
    if (ButtonPeer *p = buttonPeer())
        p->setCaption(m_caption);
}

void TButton::applyFont()
{
    if (ButtonPeer *p = buttonPeer())
        p->setFont(Font());
}

void TButton::SetEnabled(bool enabled)
{
    if (enabled == Enabled())
        return;
    // A disabled button cannot hold the focus: it stays with the window itself.
    if (TForm *form = TForm::formOf(this); !enabled && form && form->ActiveControl() == this)
        form->SetActiveControl(nullptr, FocusReason::Other);
    TWinControl::SetEnabled(enabled);
}

void TButton::click()
{
    // Declared first so that it outlives the handler: if this is the outermost event, marked areas
    // are painted once OnClick has finished.
    const HostEvent event;
    if (!Enabled() || !Visible() || !OnClick)
        return;
    invokeHandler([this] { OnClick(this); });
}

bool TButton::keyDown(TKey key, bool repeat)
{
    switch (key) {
    case TKey::Enter:
        // Repeats of a held Enter do not click, yet still count as handled.
        if (!repeat)
            click();
        return true;
    case TKey::Left:
    case TKey::Up:
        moveFocusAmongSiblings(false);
        return true;
    case TKey::Right:
    case TKey::Down:
        moveFocusAmongSiblings(true);
        return true;
    default:
        return false;
    }
}

void TButton::moveFocusAmongSiblings(bool forward)
{
    const std::vector<TWinControl *> siblings = focusableSiblings(this);
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    // Without a parent, or when unable to take the focus itself, the button is not listed and the
    // focus stays put.
    if (self == siblings.end())
        return;
    const auto count = static_cast<std::ptrdiff_t>(siblings.size());
    const std::ptrdiff_t index = self - siblings.begin();
    // Adding count - 1 steps back without going negative: of 4 siblings, index 0 goes back to (0 +
    // 3) % 4 = 3, and 3 goes forward to 0.
    const std::ptrdiff_t next = (index + (forward ? 1 : count - 1)) % count;
    if (TForm *form = TForm::formOf(this))
        form->SetActiveControl(siblings[static_cast<std::size_t>(next)],
                               forward ? FocusReason::Tab : FocusReason::Backtab);
}
