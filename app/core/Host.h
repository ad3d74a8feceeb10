#pragma once

// What a host gives the scene: native controls for the windowed elements, windows, a clock for
// the timers, a text measure, the event loop, the modal wait and the error message. The scene
// calls these; the host calls the scene back through the entry points named on each element
// (TForm::keyDown, TWinControl::focusReceived, TForm::activated, TScrollBar::scroll,
// TButton::click, TForm::closeRequested, TWinControl::paintClient, TTimer::wake), and the scene
// says when to paint what. See DESIGN.md, "What a host gives the core".

#include "Geometry.h"
#include "TGraphics.h"

#include <cstdint>
#include <memory>
#include <string_view>

class TButton;
class TForm;
class TPanel;
class TScrollBar;
class TTimer;
class Region;
class TWinControl;
class TextMeasure;
struct ApplicationIcon;

// Why the focus moves; a host may show a focus mark differently for each.
enum class FocusReason { Tab, Backtab, Activation, Other };

// The native side of a windowed element (panel, button, scroll bar). It lies over everything
// its parent's client area paints, is clipped to that client area, and stacks above the
// windowed siblings created before it.
class ControlPeer
{
public:
    virtual ~ControlPeer() = default;

    // The element's name in its layout ("ScrollBar1", "Form1"), given as soon as the layout
    // names the element, before any other property.
    virtual void setName(std::string_view name) = 0;
    virtual void setBounds(const Rect &bounds) = 0; // in the parent's client coordinates
    virtual void setVisible(bool visible) = 0;
    virtual void setEnabled(bool enabled) = 0;
    // The name a screen reader announces; empty: the control's own (a button's caption).
    virtual void setAccessibleName(std::string_view name) = 0;
    // Shows the focus here; the host reports it back with TWinControl::focusReceived, as it
    // does every native move of the focus.
    virtual void setFocus(FocusReason reason) = 0;
    // Containers (panels, a window's client area) of a host that gives each a native surface:
    // marks a rectangle of the client area for repainting. The host later calls
    // TWinControl::paintClient once for all marked areas, when no input is waiting and before
    // the next timer tick (a toolkit's own repaint after update() does just that).
    virtual void invalidate(const Rect &rect) = 0;
};

// A push button: its caption centred in its font. The host calls TButton::click for the
// platform button's own click (the mouse, Space).
class ButtonPeer : public virtual ControlPeer
{
public:
    virtual void setCaption(std::string_view caption) = 0;
    virtual void setFont(const TFontDef &font) = 0;
};

// A horizontal scroll bar. The host turns the user's actions into TScrollBar::scroll calls and
// shows the position the scene gives it.
class ScrollBarPeer : public virtual ControlPeer
{
public:
    virtual void setRange(int min, int max, int smallChange, int largeChange) = 0;
    virtual void setPosition(int position) = 0; // shows it; never calls the scene back
    // What a screen reader reads for the position ("2 V"): given after every new position
    // and whenever the way of reading it changes; the peer tells a screen reader each time.
    virtual void setValueText(std::string_view text) = 0;
};

// A top-level window with a caption and a close box around a client area. The host calls
// TForm::closeRequested when the user closes it, TForm::activated when it is activated, and
// TForm::keyDown for the keys pressed in it (or the focused control's keyDown).
class FormPeer : public virtual ControlPeer
{
public:
    virtual void setCaption(std::string_view caption) = 0;
    // The outer top-left corner on the screen and the client size; a fixed window cannot be
    // resized, and without `maximize` it has no maximise button.
    virtual void place(Point outerTopLeft, int clientWidth, int clientHeight, bool fixedSize,
                       bool maximize) = 0;
    // What a screen reader says of the window beside its caption.
    virtual void setAccessibleDescription(std::string_view description) = 0;
    // The size of the scene: a smaller client area scrolls it.
    virtual void setScrollExtent(int width, int height) = 0;
    virtual bool isShown() const = 0;
    // Shows and activates the window without waiting.
    virtual void show() = 0;
    // Shows and activates the window over `owner` (may be null), takes the focus itself, and
    // runs events until endModal; meanwhile no other window takes input, all else goes on.
    virtual void runModal(FormPeer *owner) = 0;
    virtual void endModal() = 0;
    virtual void activate() = 0;
    // A host that draws windows whole (Host::drawsWindowsWhole): paints `area` of the window's
    // scene, its panels included, in its client coordinates, now (with paintScene). The scene
    // calls it once an event is over, and as the window comes up, for a shown window alone.
    virtual void paint(const Region &area) = 0;
};

// The host's monotonic clock and its wake-ups, from which the timers make their ticks.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() const = 0;
    // Calls timer.wake() once from the event loop, between other events, at or after `dueMs`;
    // replaces any earlier request for that timer.
    virtual void wakeAt(TTimer &timer, std::int64_t dueMs) = 0;
    virtual void cancel(TTimer &timer) = 0;
};

// One host: made by the program before the application object and set with setHost.
class Host
{
public:
    virtual ~Host() = default;

    // The application title (task list, window class, error messages) and icon (task list and
    // every window's title bar); called once, by the application object, before any window.
    virtual void setApplication(std::string_view title, const ApplicationIcon &icon) = 0;

    virtual std::unique_ptr<FormPeer> createForm(TForm &form) = 0;
    // Each made inside its parent's client area, shown and enabled until told otherwise.
    virtual std::unique_ptr<ControlPeer> createPanel(TPanel &panel, TWinControl &parent) = 0;
    virtual std::unique_ptr<ButtonPeer> createButton(TButton &button, TWinControl &parent) = 0;
    virtual std::unique_ptr<ScrollBarPeer> createScrollBar(TScrollBar &bar,
                                                           TWinControl &parent) = 0;

    virtual const TextMeasure &textMeasure() const = 0;
    virtual Clock &clock() = 0;
    // True when the host draws each window and its panels as one picture (FormPeer::paint),
    // false when it gives each container a native surface of its own (ControlPeer::invalidate).
    virtual bool drawsWindowsWhole() const = 0;

    // Runs the event loop until quit(); then returns.
    virtual void runEventLoop() = 0;
    virtual void quit() = 0;
    // The error message: a message box headed with the application title.
    virtual void reportError(std::string_view title, std::string_view text) = 0;
};

// The host the scene uses; none (nullptr) in tests that need no native side: elements then
// keep their fields and draw, and nothing is shown.
void setHost(Host *host);
Host *host();
