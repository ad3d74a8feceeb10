#include "TImage.h"

#include "Picture.h"
#include "Pictures.h"
#include "Surface.h"

#include <algorithm>

void TImage::setPictureName(std::string_view name, bool transparent)
{
    m_pictureName = name;
    m_picture = nullptr;
    m_transparent = transparent;
    m_key.reset();
}

void TImage::setPicture(const pictures::Picture *picture, bool transparent)
{
    m_pictureName.clear();
    m_picture = picture;
    m_transparent = transparent;
    m_key.reset();
}

const pictures::Picture *TImage::Picture() const
{
    if (!m_picture && !m_pictureName.empty())
        m_picture = &pictures::picture(m_pictureName);
    return m_picture;
}

std::optional<Colour> TImage::keyColour() const
{
    if (m_key)
        return *m_key;
    const pictures::Picture *picture = Picture();
    if (!m_transparent || !picture || picture->width() == 0 || picture->height() == 0) {
        m_key.emplace(std::nullopt);
    } else {
        // Taken from the whole picture, even where the element shows only part of it.
        const pictures::Rgb key = picture->pixel(0, picture->height() - 1);
        m_key.emplace(Colour{key.r, key.g, key.b});
    }
    return *m_key;
}

Rect TImage::opaqueRect() const
{
    const pictures::Picture *picture = Picture();
    if (!picture || m_transparent)
        return {};
    return {Left(), Top(), std::min(picture->width(), Width()),
            std::min(picture->height(), Height())};
}

void TImage::paint(Surface &surface, const Rect &area) const
{
    const pictures::Picture *picture = Picture();
    if (!picture)
        return;
    // The picture at natural size from the element's corner, cut at the element's edges;
    // where it does not reach, what lies beneath shows.
    const Rect shown = Rect{Left(), Top(), std::min(picture->width(), Width()),
                            std::min(picture->height(), Height())} &
                       area;
    if (shown.isEmpty())
        return;
    surface.drawPicture(shown.topLeft(), *picture, shown.translated(-Left(), -Top()), keyColour());
}
