#include "TImage.h"

#include "Picture.h"
#include "PictureImages.h"

#include <QPainter>

#include <algorithm>

void TImage::setPicture(const pictures::Picture *picture, bool transparent)
{
    m_picture = picture;
    m_transparent = transparent;
    m_image = picture ? imageForPicture(*picture, transparent) : QImage();
}

QRect TImage::opaqueRect() const
{
    if (!m_picture || m_transparent)
        return {};
    return {Left(), Top(), std::min(m_picture->width(), Width()),
            std::min(m_picture->height(), Height())};
}

void TImage::paint(QPainter &painter, const QRect &area) const
{
    if (m_image.isNull())
        return;
    // The picture at natural size from the element's corner, cut at the element's edges;
    // where it does not reach, what lies beneath shows.
    const QRect shown = QRect(Left(), Top(), std::min(m_image.width(), Width()),
                              std::min(m_image.height(), Height())) &
                        area;
    if (shown.isEmpty())
        return;
    painter.drawImage(shown.topLeft(), m_image, shown.translated(-Left(), -Top()));
}
