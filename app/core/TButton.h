#pragma once

#include "TWinControl.h"

#include <functional>
#include <string>
#include <string_view>

class ButtonPeer;

// The desktop's push button. OnClick comes from a mouse click, or Space or Enter while it
// holds the keyboard focus; never while it is disabled.
class TButton : public TWinControl
{
public:
    // Makes the host's button inside `parent`'s client area.
    explicit TButton(TWinControl &parent);

    bool isTabStop() const override { return true; }

    const std::string &Caption() const { return m_caption; }
    void setCaption(std::string_view caption);
    // Called by the layout loader: the button's font, given to the host resolved.
    void applyFont();
    // A disabled button that holds the focus leaves it with its window.
    void SetEnabled(bool enabled) override;

    std::function<void(TObject *)> OnClick;
    // Host entry: raises OnClick as a click would (nothing while disabled or hidden).
    void click();
    // The keys while it holds the focus: Enter clicks it (once while held); the arrow keys
    // move the focus to the next (Right, Down) or previous (Left, Up) focusable control of the
    // same parent, in Tab order, wrapping. Space is the platform button's own press and
    // release, which its host hands in as click().
    bool keyDown(TKey key, bool repeat) override;

private:
    void moveFocusAmongSiblings(bool forward);
    ButtonPeer *buttonPeer() const { return m_buttonPeer; }

    ButtonPeer *m_buttonPeer = nullptr; // owned as the element's peer

    std::string m_caption;
};
