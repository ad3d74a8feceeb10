#pragma once

#include "TWinControl.h"

#include <functional>
#include <string>
#include <string_view>

class ScrollBarPeer;

// The user's actions on a scroll bar, each turned into a new position. A drag of the thumb
// gives scPosition with the position under the thumb, each time the thumb reaches a new place.
enum class TScrollCode {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTop,
    scBottom,
};

// A horizontal scroll bar. Each action computes a new position held within Min..Max; if it
// differs from Position, Position takes it, the host shows it and OnChange is raised once.
class TScrollBar : public TWinControl
{
public:
    // Makes the host's scroll bar inside `parent`'s client area.
    explicit TScrollBar(TWinControl &parent);

    bool isTabStop() const override { return true; }

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Position() const { return m_position; }
    int SmallChange() const { return m_smallChange; }
    int LargeChange() const { return m_largeChange; }

    // Called by the layout loader only: sets the range and position without raising OnChange.
    void setup(int min, int max, int position, int smallChange, int largeChange);

    // Host entry: applies one scroll code; `trackPosition` is the position under the thumb
    // for scPosition.
    void scroll(TScrollCode code, int trackPosition = 0);
    // The keys while it holds the focus: Left and Up a line back, Right and Down a line on,
    // Page Up and Page Down a page, Home to Min, End to Max; held, each repeat steps again.
    bool keyDown(TKey key, bool repeat) override;

    // A held mouse button on an arrow or in the track repeats its action: after this pause,
    // then at this rate (for a host whose platform has no scroll bar of its own).
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 50;

    std::function<void(TObject *)> OnChange;

    // How a screen reader reads the position: `format` with "%1" standing for it ("%1 V").
    // The host's scroll bar is given the text each time it changes.
    void setAccessibleValueFormat(std::string_view format);
    std::string accessibleValueText() const;

private:
    ScrollBarPeer *scrollBarPeer() const { return m_scrollBarPeer; }
    // Shows the position and its value text on the host's scroll bar.
    void showPosition() const;

    ScrollBarPeer *m_scrollBarPeer = nullptr; // owned as the element's peer

    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    int m_smallChange = 1;
    int m_largeChange = 1;
    std::string m_accessibleValueFormat = "%1";
};
