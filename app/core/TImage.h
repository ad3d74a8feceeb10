#pragma once

#include "TControl.h"

#include <optional>
#include <string>
#include <string_view>

namespace pictures {
class Picture;
}

// A picture shown at natural size from the element's top-left corner, cut at its edges; with
// Transparent on, the pixels of the picture's key colour (its bottom-left pixel) are left out.
// A named picture is fetched only when the element is first drawn or asked for it, so that the
// pictures of hidden elements cost nothing at start-up.
class TImage : public TControl
{
public:
    const pictures::Picture *Picture() const;
    bool Transparent() const { return m_transparent; }
    // The colour left out: the picture's bottom-left pixel when Transparent, else none.
    std::optional<Colour> keyColour() const;

    // Called by the layout loader only: the shared picture of that name, which must exist.
    void setPictureName(std::string_view name, bool transparent);
    // A picture of the caller's, which must outlive the element.
    void setPicture(const pictures::Picture *picture, bool transparent);

    Rect opaqueRect() const override;
    void paint(Surface &surface, const Rect &area) const override;

private:
    std::string m_pictureName; // the shared picture, until it is fetched
    mutable const pictures::Picture *m_picture = nullptr;
    bool m_transparent = false;
    mutable std::optional<std::optional<Colour>> m_key; // worked out when first asked for
};
