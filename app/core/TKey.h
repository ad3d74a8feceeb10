#pragma once

// The keys the program gives a meaning to, as a host hands them in: its native key, mapped and
// nothing more. What each does is the focused control's (TWinControl::keyDown) or the window's
// (TForm::keyDown). Shift+Tab is a key of its own.
enum class TKey {
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Tab,
    BackTab,
    Space,
    Enter,
    Escape,
};
