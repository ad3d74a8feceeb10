#pragma once

#include "TControl.h"
#include "TGraphics.h"

// One line of text in its font, left-aligned at the element's top; with AutoSize it takes the
// size of its caption, and unless Transparent it first fills its rectangle with its colour.
class TLabel : public TControl
{
public:
    const QString &Caption() const { return m_caption; }
    // Does nothing when the text is unchanged; otherwise resizes with AutoSize and repaints
    // the old and new rectangles.
    void SetCaption(const QString &caption);

    bool Transparent() const { return m_transparent; }
    bool AutoSize() const { return m_autoSize; }
    TColor Color() const;  // resolved: the parent's with ParentColor
    TFontDef Font() const; // resolved: the parent's with ParentFont
    QFont qfont() const;

    // Called by the layout loader only.
    void setup(const QString &caption, const TFontDef &font, TColor color, bool transparent,
               bool autoSize);

    void paint(QPainter &painter, const QRect &area) const override;

private:
    void adjustSize();

    QString m_caption;
    TFontDef m_font;
    TColor m_color = clDefault;
    bool m_transparent = false;
    bool m_autoSize = true;
};
