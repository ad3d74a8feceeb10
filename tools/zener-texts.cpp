// zener-texts: prints every text the two windows draw, in its font, as the program's own units
// write them: the windows' captions (the title bars') and each label's and button's caption
// after the layouts are loaded and after each step of the voltage, through the real change
// handler, and with the Detail window shown; and the scene's stand-in families. One line of
// JSON each, sorted, each line once:
//   {"standIn": FAMILY, "face": STAND-IN}
//   {"title": TEXT}
//   {"family": FAMILY, "pixels": N, "bold": B, "text": TEXT}
// The page build cuts its fonts down to these texts and works out their metrics ahead. Built
// with the scene core alone (no toolkit, no host), on the machine that builds the page.

#include "JsonString.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"
#include "TLabel.h"
#include "TScrollBar.h"
#include "Unit2.h"
#include "zener.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

std::string textLine(const TFontDef &font, std::string_view text)
{
    if (!fontStandIn(font.Name))
        throw std::runtime_error("the text " + jsonString(text) + " is in " +
                                 jsonString(font.Name) + ", which has no stand-in");
    return "{\"family\": " + jsonString(font.Name) +
           ", \"pixels\": " + std::to_string(fontPixelSize(font)) +
           ", \"bold\": " + (font.Bold ? "true" : "false") + ", \"text\": " + jsonString(text) +
           "}";
}

// The texts a container's elements show now, in the fonts they draw them in.
void collect(const TWinControl &container, std::set<std::string> &lines)
{
    for (const TControl *control : container.Controls()) {
        if (const auto *label = dynamic_cast<const TLabel *>(control))
            lines.insert(textLine(label->Font(), label->Caption()));
        else if (const auto *button = dynamic_cast<const TButton *>(control))
            lines.insert(textLine(button->Font(), button->Caption()));
        if (const auto *inner = dynamic_cast<const TWinControl *>(control))
            collect(*inner, lines);
    }
}

void collectWindows(std::set<std::string> &lines)
{
    for (const TForm *form :
         {static_cast<const TForm *>(Form1), static_cast<const TForm *>(Form2)}) {
        lines.insert("{\"title\": " + jsonString(form->Caption()) + "}");
        collect(*form, lines);
    }
}

} // namespace

int main()
{
    try {
        std::set<std::string> lines;
        for (const FontStandIn &standIn : kFontStandIns)
            lines.insert("{\"standIn\": " + jsonString(standIn.family) +
                         ", \"face\": " + jsonString(standIn.standIn) + "}");
        TApplication application("zener", ApplicationIcon{});
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        collectWindows(lines);
        // Each voltage, up and back down, as the scroll bar hands it to the change handler.
        TScrollBar &bar = *Form1->ScrollBar1;
        for (int position = bar.Min(); position <= bar.Max(); ++position) {
            bar.scroll(TScrollCode::scPosition, position);
            collectWindows(lines);
        }
        for (int position = bar.Max(); position >= bar.Min(); --position) {
            bar.scroll(TScrollCode::scPosition, position);
            collectWindows(lines);
        }
        Form2->Form2Show(Form2);
        collectWindows(lines);
        for (const std::string &line : lines)
            std::cout << line << '\n';
        std::cout << std::flush;
        return std::cout ? 0 : 1;
    } catch (const std::exception &e) {
        std::cerr << "zener-texts: " << e.what() << '\n';
        return 1;
    }
}
