#pragma once

#include "TControl.h"

#include <QImage>

namespace pictures {
class Picture;
}

// A picture shown at natural size from the element's top-left corner, cut at its edges; with
// Transparent on, the pixels of the picture's key colour (its bottom-left pixel) are left out.
class TImage : public TControl
{
public:
    const pictures::Picture *Picture() const { return m_picture; }
    bool Transparent() const { return m_transparent; }

    // Called by the layout loader only.
    void setPicture(const pictures::Picture *picture, bool transparent);

    QRect opaqueRect() const override;

    void paint(QPainter &painter, const QRect &area) const override;

private:
    const pictures::Picture *m_picture = nullptr;
    bool m_transparent = false;
    QImage m_image; // shared, made once per picture and transparency
};
