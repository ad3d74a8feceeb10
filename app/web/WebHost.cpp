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
#include <string>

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

// The browser's names of the keys the program knows (KeyboardEvent.key; Shift+Tab the page
// names BackTab).
struct KeyName
{
    std::string_view name;
    TKey key;
};
constexpr KeyName kKeyNames[] = {
    {"ArrowLeft", TKey::Left},  {"ArrowRight", TKey::Right}, {"ArrowUp", TKey::Up},
    {"ArrowDown", TKey::Down},  {"PageUp", TKey::PageUp},    {"PageDown", TKey::PageDown},
    {"Home", TKey::Home},       {"End", TKey::End},          {"Tab", TKey::Tab},
    {"BackTab", TKey::BackTab}, {" ", TKey::Space},          {"Enter", TKey::Enter},
    {"Escape", TKey::Escape},
};

std::string numbersJson()
{
    const auto entry = [](std::string_view name, int value) {
        return "\"" + std::string(name) + "\":" + std::to_string(value);
    };
    std::string keys;
    for (const KeyName &k : kKeyNames)
        keys += (keys.empty() ? "" : ",") + entry(k.name, static_cast<int>(k.key));
    const auto code = [&](std::string_view name, TScrollCode c) {
        return entry(name, static_cast<int>(c));
    };
    return "{\"kind\":{" + entry("form", zwForm) + "," + entry("panel", zwPanel) + "," +
           entry("button", zwButton) + "," + entry("scrollBar", zwScrollBar) + "},\"code\":{" +
           code("lineUp", TScrollCode::scLineUp) + "," + code("lineDown", TScrollCode::scLineDown) +
           "," + code("pageUp", TScrollCode::scPageUp) + "," +
           code("pageDown", TScrollCode::scPageDown) + "," +
           code("position", TScrollCode::scPosition) + "},\"key\":{" + keys + "},\"repeat\":{" +
           entry("delay", TScrollBar::kRepeatDelayMs) + "," +
           entry("interval", TScrollBar::kRepeatIntervalMs) + "}}";
}

} // namespace

void WebHost::setApplication(std::string_view, const ApplicationIcon &icon)
{
    const std::string numbers = numbersJson();
    zw_set_numbers(numbers.data(), length(numbers));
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
    int out[3] = {0, 0, 0};
    zw_measure_text(text.data(), length(text), font.Name.data(), length(font.Name),
                    fontPixelSize(font), font.Bold ? 1 : 0, out);
    return {out[0], out[1], out[2]};
}
