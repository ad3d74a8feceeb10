#pragma once

#include "TWinControl.h"

enum class TBevelCut { bvNone, bvRaised };

// A container with its own surface: its bevel, its colour, then its drawn children; its
// windowed children lie over that. Children are placed in its whole area, bevel included.
class TPanel : public TWinControl
{
public:
    // Makes the host's surface inside `parent`'s client area.
    explicit TPanel(TWinControl &parent);

    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(TBevelCut bevel) { m_bevelOuter = bevel; }

protected:
    void paintBackground(Surface &surface, const Region &area) const override;
    // On a window drawn whole, a panel that moves marks where it stood and where it stands,
    // one that comes or goes what it covers.
    void boundsChanged(const Rect &oldBounds) override;
    void visibilityChanged() override;

private:
    TBevelCut m_bevelOuter = TBevelCut::bvRaised;
};
