#pragma once

#include "TControl.h"

#include <QImage>

#include <string>
#include <string_view>

namespace pictures {
class Picture;
}

// A picture shown at natural size from the element's top-left corner, cut at its edges; with
// Transparent on, the pixels of the picture's key colour (its bottom-left pixel) are left out.
// A named picture is fetched, and made into an image, only when the element is first drawn or
// asked for it, so that the pictures of hidden elements cost nothing at start-up.
class TImage : public TControl
{
public:
    const pictures::Picture *Picture() const;
    bool Transparent() const { return m_transparent; }

    // Called by the layout loader only: the shared picture of that name, which must exist.
    void setPictureName(std::string_view name, bool transparent);
    // A picture of the caller's, which must outlive the element.
    void setPicture(const pictures::Picture *picture, bool transparent);

    QRect opaqueRect() const override;

    void paint(QPainter &painter, const QRect &area) const override;

private:
    const QImage &image() const;

    std::string m_pictureName; // the shared picture, until it is fetched
    mutable const pictures::Picture *m_picture = nullptr;
    bool m_transparent = false;
    mutable QImage m_image; // shared, made once per picture and transparency
};
