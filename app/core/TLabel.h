#pragma once

#include "TControl.h"

#include <string>
#include <string_view>

// One line of text in its font, left-aligned at the element's top; with AutoSize it takes the
// size of its caption (as the host's text measure gives it), and unless Transparent it first
// fills its rectangle with its colour.
class TLabel : public TControl
{
public:
    const std::string &Caption() const { return m_caption; }
    // Does nothing when the text is unchanged; otherwise resizes with AutoSize and repaints
    // the old and new rectangles.
    void SetCaption(std::string_view caption);

    bool Transparent() const { return m_transparent; }
    bool AutoSize() const { return m_autoSize; }

    // Called by the layout loader only.
    void setup(std::string_view caption, const TFontDef &font, TColor color, bool transparent,
               bool autoSize);

    void paint(Surface &surface, const Rect &area) const override;

private:
    void adjustSize();

    std::string m_caption;
    bool m_transparent = false;
    bool m_autoSize = true;
};
