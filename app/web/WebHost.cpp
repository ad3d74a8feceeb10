#include "WebHost.h"

#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"
#include "TPanel.h"
#include "TScrollBar.h"
#include "TTimer.h"
#include "WebPage.h"
#include "WebPeers.h"

#include <cmath>

namespace {

int length(std::string_view text)
{
    return static_cast<int>(text.size());
}

std::uintptr_t handleOf(const TTimer &timer)
{
    return reinterpret_cast<std::uintptr_t>(&timer);
}

} // namespace

namespace {

// The numbers the page shares with the program, each under a group and a name: the kinds of
// element, the scroll codes, the keys of TKey by the browser's names (KeyboardEvent.key;
// Shift+Tab the page names BackTab) and the repeat of a held scroll bar.
struct Shared
{
    const char *name; // "group.name"
    int value;
};
constexpr Shared kShared[] = {
    {"kind.form", zwForm},
    {"kind.panel", zwPanel},
    {"kind.button", zwButton},
    {"kind.scrollBar", zwScrollBar},
    {"code.lineUp", int(TScrollCode::scLineUp)},
    {"code.lineDown", int(TScrollCode::scLineDown)},
    {"code.pageUp", int(TScrollCode::scPageUp)},
    {"code.pageDown", int(TScrollCode::scPageDown)},
    {"code.position", int(TScrollCode::scPosition)},
    {"key.ArrowLeft", int(TKey::Left)},
    {"key.ArrowRight", int(TKey::Right)},
    {"key.ArrowUp", int(TKey::Up)},
    {"key.ArrowDown", int(TKey::Down)},
    {"key.PageUp", int(TKey::PageUp)},
    {"key.PageDown", int(TKey::PageDown)},
    {"key.Home", int(TKey::Home)},
    {"key.End", int(TKey::End)},
    {"key.Tab", int(TKey::Tab)},
    {"key.BackTab", int(TKey::BackTab)},
    {"key. ", int(TKey::Space)},
    {"key.Enter", int(TKey::Enter)},
    {"key.Escape", int(TKey::Escape)},
    {"repeat.delay", TScrollBar::kRepeatDelayMs},
    {"repeat.interval", TScrollBar::kRepeatIntervalMs},
};

} // namespace

void WebHost::setApplication(std::string_view, const ApplicationIcon &icon)
{
    for (const Shared &number : kShared)
        zw_set_number(number.name, number.value);
    // The page's own title is the main window's caption (in the page's head); the
    // application title heads the error messages, which are given it each time.
    zw_set_icon(icon.rgba.data(), icon.width, icon.height);
}

std::unique_ptr<FormPeer> WebHost::createForm(TForm &form)
{
    return std::make_unique<WebFormPeer>(*this, form);
}

std::unique_ptr<ControlPeer> WebHost::createPanel(TPanel &panel, TWinControl &parent)
{
    return std::make_unique<WebPanelPeer>(*this, panel, parent);
}

std::unique_ptr<ButtonPeer> WebHost::createButton(TButton &button, TWinControl &parent)
{
    return std::make_unique<WebButtonPeer>(*this, button, parent);
}

std::unique_ptr<ScrollBarPeer> WebHost::createScrollBar(TScrollBar &bar, TWinControl &parent)
{
    return std::make_unique<WebScrollBarPeer>(*this, bar, parent);
}

void WebHost::quit()
{
    // The page cannot close its own tab: its windows go, and with them all input.
    if (Application && Application->MainForm()) {
        if (ControlPeer *peer = Application->MainForm()->peer())
            peer->setVisible(false);
    }
}

void WebHost::reportError(std::string_view title, std::string_view text)
{
    zw_report_error(title.data(), length(title), text.data(), length(text));
}

std::int64_t WebHost::nowMs() const
{
    return static_cast<std::int64_t>(std::floor(zw_now()));
}

void WebHost::wakeAt(TTimer &timer, std::int64_t dueMs)
{
    zw_wake_at(handleOf(timer), static_cast<double>(dueMs));
}

void WebHost::cancel(TTimer &timer)
{
    zw_cancel_wake(handleOf(timer));
}

TextMetrics WebHost::measure(std::string_view text, const TFontDef &font) const
{
    double out[3] = {0, 0, 0};
    zw_measure_text(text.data(), length(text), font.Name.data(), length(font.Name),
                    fontPixelSize(font), font.Bold ? 1 : 0, out);
    return wholePixelMetrics(out[0], out[1], out[2]);
}
