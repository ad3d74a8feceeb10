#pragma once

#include "TWinControl.h"

#include <functional>

class ScrollBarWidget;
class QWidget;

// The user's actions on a scroll bar, each turned into a new position.
enum class TScrollCode {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll,
};

// A horizontal scroll bar. Each action computes a new position held within Min..Max; if it
// differs from Position, Position takes it and OnChange is raised once.
class TScrollBar : public TWinControl
{
public:
    explicit TScrollBar(QWidget *parentWidget);

    QWidget *widget() const override;
    bool canTakeFocus() const override;

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Position() const { return m_position; }
    int SmallChange() const { return m_smallChange; }
    int LargeChange() const { return m_largeChange; }

    // Called by the layout loader only: sets the range and position without raising OnChange.
    void setup(int min, int max, int position, int smallChange, int largeChange);

    // Applies one scroll code; `trackPosition` is the position under the thumb for scTrack and
    // scPosition.
    void scroll(TScrollCode code, int trackPosition = 0);

    std::function<void(TObject *)> OnChange;

    // How a screen reader reads the position: `format` with "%1" standing for it ("%1 V").
    void setAccessibleValueFormat(const QString &format) { m_accessibleValueFormat = format; }
    QString accessibleValueText() const;

private:
    friend class ScrollBarWidget;
    void moveTo(int position);

    ScrollBarWidget *m_widget; // owned by its Qt parent
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    int m_smallChange = 1;
    int m_largeChange = 1;
    QString m_accessibleValueFormat = QStringLiteral("%1");
};
