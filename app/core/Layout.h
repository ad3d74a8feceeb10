#pragma once

#include "TButton.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TScrollBar.h"
#include "TTimer.h"

#include <functional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

// The properties of one element as a layout gives them. Fields that an element's kind does not
// use are ignored.
struct ElementDef
{
    std::string_view Name = {};
    std::string_view Parent = {}; // empty: the window itself
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;
    bool Enabled = true;
    bool Transparent = false;
    bool AutoSize = true;          // labels
    std::string_view Picture = {}; // pictures: the name of the shared picture
    TFontDef Font{};               // labels, buttons: empty Name takes the parent's font
    TColor Color = clDefault;      // labels, panels: clDefault takes the default
    std::string_view Caption = {}; // labels, buttons
    TBevelCut BevelOuter = TBevelCut::bvRaised; // panels
    int TabOrder = -1;                          // windowed elements: -1 takes the layout order
    int Min = 0;                                // scroll bars
    int Max = 100;
    int Position = 0;
    int SmallChange = 1;
    int LargeChange = 1;
    unsigned Interval = 1000; // timers
    // Windowed elements: the name a screen reader announces (empty: the desktop's own, e.g. a
    // button's caption); scroll bars: how the position is read out, "%1" standing for it.
    std::string_view AccessibleName = {};
    std::string_view AccessibleValue = {};
};

// The window-class field that holds an element; its type says the element's kind.
template <class Form>
using FieldRef = std::variant<TImage * Form::*, TLabel * Form::*, TPanel * Form::*,
                              TButton * Form::*, TScrollBar * Form::*, TTimer * Form::*>;

template <class Form> using Handler = void (Form::*)(TObject *Sender);

// One row of a window's layout table: the field, the element's properties and its handler
// (OnChange of a scroll bar, OnClick of a button, OnTimer of a timer).
template <class Form> struct LayoutRow
{
    FieldRef<Form> field;
    ElementDef def;
    Handler<Form> handler = nullptr;
};

namespace layout_detail {
TImage *createImage(TForm &form, const ElementDef &def);
TLabel *createLabel(TForm &form, const ElementDef &def);
TPanel *createPanel(TForm &form, const ElementDef &def);
TButton *createButton(TForm &form, const ElementDef &def, std::function<void(TObject *)> onClick);
TScrollBar *createScrollBar(TForm &form, const ElementDef &def,
                            std::function<void(TObject *)> onChange);
TTimer *createTimer(TForm &form, const ElementDef &def, std::function<void(TObject *)> onTimer);
} // namespace layout_detail

// Creates the window's elements in the table's order, parents first, binds each to its field
// and its handler, then gives the window its own properties.
template <class Form>
void loadLayout(Form &form, const TFormDef &formDef, std::span<const LayoutRow<Form>> rows)
{
    using namespace layout_detail;
    form.applyFormDef(formDef);
    for (const LayoutRow<Form> &row : rows) {
        std::function<void(TObject *)> handler;
        if (row.handler) {
            handler = [&form, h = row.handler](TObject *sender) { (form.*h)(sender); };
        }
        std::visit(
            [&](auto member) {
                using Element = std::remove_pointer_t<
                    std::remove_reference_t<decltype(std::declval<Form &>().*member)>>;
                if constexpr (std::is_same_v<Element, TImage>)
                    form.*member = createImage(form, row.def);
                else if constexpr (std::is_same_v<Element, TLabel>)
                    form.*member = createLabel(form, row.def);
                else if constexpr (std::is_same_v<Element, TPanel>)
                    form.*member = createPanel(form, row.def);
                else if constexpr (std::is_same_v<Element, TButton>)
                    form.*member = createButton(form, row.def, std::move(handler));
                else if constexpr (std::is_same_v<Element, TScrollBar>)
                    form.*member = createScrollBar(form, row.def, std::move(handler));
                else
                    form.*member = createTimer(form, row.def, std::move(handler));
            },
            row.field);
    }
}
