#include "Unit2.h"

#include "Layout.h"

TForm2 *Form2 = nullptr;
std::int32_t DetailTick = 0;

void TForm2::loadLayout()
{
    static constexpr TFormDef kForm{.Caption = "Detail", .Left = 192, .Top = 87,
                                    .ClientWidth = 130, .ClientHeight = 346, .FixedSize = true,
                                    .Maximize = false, .Color = clWhite};
    ::loadLayout<TForm2>(*this, kForm, {});
}
