/*
 * Shows a picture that is fetched and converted on first need. The setters only record the source
 * and drop the old image; Picture() and image() then fill the mutable fields from const calls, so
 * painting can trigger the work.
 */
#include "TImage.h"

#include "Picture.h"
#include "PictureImages.h"
#include "Pictures.h"

#include <QPainter>

#include <algorithm>

void TImage::setPictureName(std::string_view name, bool transparent)
{
    m_pictureName = name;
    // Clearing the pointer makes Picture() look up the new name at its next call.
    m_picture = nullptr;
    m_transparent = transparent;
    m_image = QImage();
}

void TImage::setPicture(const pictures::Picture *picture, bool transparent)
{
    m_pictureName.clear();
    m_picture = picture;
    m_transparent = transparent;
    m_image = QImage();
}

const pictures::Picture *TImage::Picture() const
{
    if (!m_picture && !m_pictureName.empty())
        m_picture = &pictures::picture(m_pictureName);
    return m_picture;
}

const QImage &TImage::image() const
{
    // Picture() must run before m_picture is used, as it may be what sets it.
    if (m_image.isNull() && Picture())
        m_image = imageForPicture(*m_picture, m_transparent);
    return m_image;
}

QRect TImage::opaqueRect() const
{
    const pictures::Picture *picture = Picture();
    if (!picture || m_transparent)
        return {};
    // A 100 by 80 picture in a 60 by 90 element covers 60 by 80.
    return {Left(), Top(), std::min(picture->width(), Width()),
            std::min(picture->height(), Height())};
}

void TImage::paint(QPainter &painter, const QRect &area) const
{
    const QImage &picture = image();
    if (picture.isNull())
        return;
    // The picture at natural size from the element's corner, cut at the element's edges;
    // where it does not reach, what lies beneath shows.
    const QRect shown = QRect(Left(), Top(), std::min(picture.width(), Width()),
                              std::min(picture.height(), Height())) &
                        area;
    if (shown.isEmpty())
        return;
    // The shift turns client coordinates into picture coordinates: with the element at (20, 10),
    // an area starting at (50, 30) reads from (30, 20).
    painter.drawImage(shown.topLeft(), picture, shown.translated(-Left(), -Top()));
}
