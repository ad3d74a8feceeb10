#include "zener.h"

#include "Layout.h"

TForm1 *Form1 = nullptr;
std::int32_t FlowPhase = 0;

void TForm1::loadLayout()
{
    static constexpr TFormDef kForm{.Caption = "Zenerův jev", .Left = 71, .Top = 34,
                                    .ClientWidth = 824, .ClientHeight = 505, .Color = clWhite};
    ::loadLayout<TForm1>(*this, kForm, {});
}
