#pragma once

// A host for the core's tests, with no toolkit: peers that record what the scene asks of them,
// a clock that moves only when a test moves it, and a text measure of fixed-width letters.

#include "Host.h"
#include "TButton.h"
#include "TForm.h"
#include "TPanel.h"
#include "TScrollBar.h"
#include "TTimer.h"
#include "TextMeasure.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Every letter (UTF-8 code point) kPx wide; ascent and descent fixed.
class FixedTextMeasure : public TextMeasure
{
public:
    static constexpr int kPx = 7;
    static constexpr int kAscent = 12;
    static constexpr int kDescent = 4;

    TextMetrics measure(std::string_view text, const TFontDef &) const override
    {
        const auto letters =
            std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
        return {static_cast<int>(letters) * kPx, kAscent, kDescent};
    }
};

// A clock moved by advance(): due wake-ups are delivered in the order of their due times, as
// an event loop would, each at the time the loop gets to it.
class FakeClock : public Clock
{
public:
    std::int64_t nowMs() const override { return m_now; }
    void wakeAt(TTimer &timer, std::int64_t dueMs) override { m_wakes[&timer] = dueMs; }
    void cancel(TTimer &timer) override { m_wakes.erase(&timer); }

    // Moves the clock on by `ms`, delivering every wake-up that falls due on the way at its
    // due time.
    void advance(std::int64_t ms) { runUntil(m_now + ms); }
    void runUntil(std::int64_t end)
    {
        for (;;) {
            auto next = std::min_element(m_wakes.begin(), m_wakes.end(),
                                         [](auto &a, auto &b) { return a.second < b.second; });
            if (next == m_wakes.end() || next->second > end)
                break;
            TTimer *timer = next->first;
            m_now = std::max(m_now, next->second);
            m_wakes.erase(next);
            timer->wake();
        }
        m_now = end;
    }
    // The loop was busy until `busyUntil`: the clock jumps there first, then wake-ups are
    // handed out.
    void stall(std::int64_t busyMs)
    {
        m_now += busyMs;
        runUntil(m_now);
    }
    bool hasWake(const TTimer &timer) const { return m_wakes.count(const_cast<TTimer *>(&timer)); }

private:
    std::int64_t m_now = 1000;
    std::map<TTimer *, std::int64_t> m_wakes;
};

// What a peer was asked to do, in order.
struct PeerLog
{
    std::vector<Rect> invalidated;
    std::vector<std::string> calls;
};

class FakeControlPeer : public virtual ControlPeer
{
public:
    explicit FakeControlPeer(std::string name) : name(std::move(name)) {}

    void setName(std::string_view n) override
    {
        elementName = n;
        setters.push_back("setName " + elementName);
    }
    void setBounds(const Rect &b) override
    {
        bounds = b;
        setters.emplace_back("setBounds");
    }
    void setVisible(bool v) override { visible = v; }
    void setEnabled(bool e) override
    {
        enabled = e;
        if (!e && focused)
            focused = false;
    }
    void setAccessibleName(std::string_view n) override
    {
        accessibleName = n;
        setters.emplace_back("setAccessibleName");
    }
    void setFocus(FocusReason) override;
    void invalidate(const Rect &rect) override { log.invalidated.push_back(rect); }

    std::string name;
    std::string elementName; // as the scene named it
    Rect bounds;
    bool visible = true;
    bool enabled = true;
    bool focused = false;
    std::string accessibleName;
    PeerLog log;
    // The properties the scene set, in order ("setName ScrollBar1", "setBounds", ...).
    std::vector<std::string> setters;
    std::function<void(FakeControlPeer *)> onFocus; // the host: moves the focus here
    TWinControl *element = nullptr;                 // the element it stands for
    std::vector<FocusReason> focusReasons;          // of every setFocus, in order
};

class FakeButtonPeer : public FakeControlPeer, public ButtonPeer
{
public:
    using FakeControlPeer::FakeControlPeer;
    void setCaption(std::string_view c) override
    {
        caption = c;
        setters.emplace_back("setCaption");
    }
    void setFont(const TFontDef &f) override
    {
        font = f;
        setters.emplace_back("setFont");
    }
    std::string caption;
    TFontDef font;
};

class FakeScrollBarPeer : public FakeControlPeer, public ScrollBarPeer
{
public:
    using FakeControlPeer::FakeControlPeer;
    void setRange(int mn, int mx, int sc, int lc) override
    {
        setters.emplace_back("setRange");
        min = mn;
        max = mx;
        small = sc;
        large = lc;
    }
    void setPosition(int p) override
    {
        shown.push_back(p);
        setters.emplace_back("setPosition");
    }
    void setValueText(std::string_view t) override
    {
        valueTexts.emplace_back(t);
        setters.emplace_back("setValueText");
    }
    int min = 0, max = 0, small = 0, large = 0;
    std::vector<int> shown;
    std::vector<std::string> valueTexts; // every value text given, in order
};

class FakeFormPeer : public FakeControlPeer, public FormPeer
{
public:
    explicit FakeFormPeer(std::string n) : FakeControlPeer(std::move(n)) { visible = false; }
    void setCaption(std::string_view c) override
    {
        caption = c;
        setters.emplace_back("setCaption");
    }
    void place(Point corner, int w, int h, bool fixed, bool maximize) override
    {
        setters.emplace_back("place");
        outerTopLeft = corner;
        clientSize = {w, h};
        fixedSize = fixed;
        hasMaximize = maximize;
    }
    void setAccessibleDescription(std::string_view d) override
    {
        description = d;
        ++descriptionChanges;
    }
    void setScrollExtent(int w, int h) override { extent = {w, h}; }
    bool isShown() const override { return visible; }
    void show() override
    {
        visible = true;
        log.calls.push_back("show");
    }
    void runModal(FormPeer *owner) override
    {
        visible = true;
        modalOwner = owner;
        inModal = true;
        log.calls.push_back("runModal");
        // The events of the modal show: whatever the test scripted, as the loop would run it.
        if (duringModal)
            duringModal();
        inModal = false;
        log.calls.push_back("returned");
    }
    void endModal() override { log.calls.push_back("endModal"); }
    void activate() override { log.calls.push_back("activate"); }
    void paint(const Region &area) override
    {
        log.calls.push_back("paint");
        painted.push_back(area);
        if (onPaint)
            onPaint(area);
    }

    std::string caption;
    Point outerTopLeft;
    Size clientSize;
    bool fixedSize = false;
    bool hasMaximize = false;
    std::string description;
    int descriptionChanges = 0;
    Size extent;
    FormPeer *modalOwner = nullptr;
    bool inModal = false;
    std::function<void()> duringModal;
    std::vector<Region> painted;                 // the areas of every paint, in order
    std::function<void(const Region &)> onPaint; // the host: paints the area
};

class FakeHost : public Host
{
public:
    FakeHost() { setHost(this); }
    ~FakeHost() override { setHost(nullptr); }

    void setApplication(std::string_view t, const ApplicationIcon &) override { title = t; }
    std::unique_ptr<FormPeer> createForm(TForm &form) override
    {
        auto peer = std::make_unique<FakeFormPeer>("form" + std::to_string(forms.size()));
        forms.push_back(peer.get());
        track(peer.get(), form);
        return peer;
    }
    std::unique_ptr<ControlPeer> createPanel(TPanel &panel, TWinControl &) override
    {
        auto peer = std::make_unique<FakeControlPeer>("panel");
        panels.push_back(peer.get());
        track(peer.get(), panel);
        return peer;
    }
    std::unique_ptr<ButtonPeer> createButton(TButton &button, TWinControl &) override
    {
        auto peer = std::make_unique<FakeButtonPeer>("button");
        buttons.push_back(peer.get());
        track(peer.get(), button);
        return peer;
    }
    std::unique_ptr<ScrollBarPeer> createScrollBar(TScrollBar &bar, TWinControl &) override
    {
        auto peer = std::make_unique<FakeScrollBarPeer>("scrollbar");
        scrollBars.push_back(peer.get());
        track(peer.get(), bar);
        return peer;
    }
    const TextMeasure &textMeasure() const override { return measure; }
    Clock &clock() override { return fakeClock; }
    bool drawsWindowsWhole() const override { return wholeWindows; }
    void runEventLoop() override
    {
        ++loopsRun;
        if (duringLoop)
            duringLoop();
    }
    void quit() override { ++quits; }
    void reportError(std::string_view t, std::string_view text) override
    {
        errors.push_back(std::string(t) + ": " + std::string(text));
    }

    // The one peer that holds the focus, as a desktop keeps it; the move is reported to the
    // scene as a host reports every native move of the focus.
    void focus(FakeControlPeer *peer)
    {
        for (FakeControlPeer *p : all)
            p->focused = p == peer;
        if (peer && peer->element)
            peer->element->focusReceived();
    }

    std::string title;
    FixedTextMeasure measure;
    FakeClock fakeClock;
    std::vector<FakeFormPeer *> forms;
    std::vector<FakeControlPeer *> panels;
    std::vector<FakeButtonPeer *> buttons;
    std::vector<FakeScrollBarPeer *> scrollBars;
    std::vector<FakeControlPeer *> all;
    std::vector<std::string> errors;
    int loopsRun = 0;
    bool wholeWindows = false; // draws each window and its panels as one picture, as the page
    int quits = 0;
    std::function<void()> duringLoop;

private:
    void track(FakeControlPeer *peer, TWinControl &element)
    {
        peer->element = &element;
        all.push_back(peer);
        peer->onFocus = [this](FakeControlPeer *p) { focus(p); };
    }
};

inline void FakeControlPeer::setFocus(FocusReason reason)
{
    focusReasons.push_back(reason);
    if (onFocus)
        onFocus(this);
}
