/*
 * Draws a container's background with an optional raised bevel, clipped to the area asked for, and
 * marks the parent's scene when the panel moves, appears or disappears.
 */
#include "TPanel.h"

#include "Host.h"
#include "Region.h"
#include "Surface.h"

TPanel::TPanel(TWinControl &parent)
{
    if (Host *h = host())
        setPeer(h->createPanel(*this, parent));
}

void TPanel::paintBackground(Surface &surface, const Region &area) const
{
    const int w = Width();
    const int h = Height();
    if (m_bevelOuter == TBevelCut::bvNone || w < 2 || h < 2) {
        TWinControl::paintBackground(surface, area);
        return;
    }
    // A raised bevel of one pixel: highlight along the top and left, shadow along the right
    // and bottom, the colour inside.
    const Colour highlight = colourOf(clBtnHighlight);
    const Colour shadow = colourOf(clBtnShadow);
    // The edges stop short of each other at two corners: at 10 by 6 the top highlight covers x 0
    // to 8 and the right shadow x 9, so the top-right and bottom-left pixels are shadow.
    const struct
    {
        Rect rect;
        Colour colour;
    } parts[] = {
        {{1, 1, w - 2, h - 2}, colourOf(Color())},
        {{0, 0, w - 1, 1}, highlight},
        {{0, 0, 1, h - 1}, highlight},
        {{w - 1, 0, 1, h}, shadow},
        {{0, h - 1, w, 1}, shadow},
    };
    for (const Rect &clip : area.rects()) {
        for (const auto &part : parts) {
            const Rect shown = part.rect & clip;
            if (!shown.isEmpty())
                surface.fillRect(shown, part.colour);
        }
    }
}

void TPanel::boundsChanged(const Rect &oldBounds)
{
    TWinControl::boundsChanged(oldBounds);
    if (Visible() && Parent()) {
        Parent()->markScene(oldBounds);
        Parent()->markScene(m_bounds);
    }
}

void TPanel::visibilityChanged()
{
    TWinControl::visibilityChanged();
    // Visible() is not asked here, since a panel just hidden must have its old place repainted
    // too.
    if (Parent())
        Parent()->markScene(m_bounds);
}
