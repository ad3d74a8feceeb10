#pragma once

#include "TWinControl.h"

class QWidget;
class ClientSurface;

enum class TBevelCut { bvNone, bvRaised };

// A container with its own surface: its bevel, its colour, then its drawn children; its
// windowed children lie over that.
class TPanel : public TWinControl
{
public:
    explicit TPanel(QWidget *parentWidget);

    QWidget *widget() const override;

    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(TBevelCut bevel) { m_bevelOuter = bevel; }

protected:
    void paintBackground(QPainter &painter, const QRegion &area) const override;

private:
    ClientSurface *m_surface; // owned by its Qt parent
    TBevelCut m_bevelOuter = TBevelCut::bvRaised;
};
