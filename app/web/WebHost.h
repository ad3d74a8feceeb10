#pragma once

#include "Host.h"
#include "TextMeasure.h"

// The browser host: the windows and controls are elements of the page, the client areas its
// canvases, the timers run on the page's clock and the page's own event loop runs everything.
class WebHost final : public Host, public Clock, public TextMeasure
{
public:
    void setApplication(std::string_view title, const ApplicationIcon &icon) override;

    std::unique_ptr<FormPeer> createForm(TForm &form) override;
    std::unique_ptr<ControlPeer> createPanel(TPanel &panel, TWinControl &parent) override;
    std::unique_ptr<ButtonPeer> createButton(TButton &button, TWinControl &parent) override;
    std::unique_ptr<ScrollBarPeer> createScrollBar(TScrollBar &bar, TWinControl &parent) override;

    const TextMeasure &textMeasure() const override { return *this; }
    Clock &clock() override { return *this; }
    // A window and its panels are drawn on one canvas.
    bool drawsWindowsWhole() const override { return true; }

    // The page's event loop is the browser's: it is already running, and goes on after the
    // program's start-up returns.
    void runEventLoop() override {}
    void quit() override;
    void reportError(std::string_view title, std::string_view text) override;

    // Clock
    std::int64_t nowMs() const override;
    void wakeAt(TTimer &timer, std::int64_t dueMs) override;
    void cancel(TTimer &timer) override;

    // TextMeasure
    TextMetrics measure(std::string_view text, const TFontDef &font) const override;
};
