/*
 * Builds the elements of a layout, one per call. For a visible element, the create function finds
 * the parent by name, makes and names the element, and lets place attach it, set its common
 * properties and pass ownership to the form. A timer has no parent or bounds, so it goes to the
 * form directly. The returned pointers do not own: they serve to fill the window's fields. An
 * unknown parent or picture name throws and so stops the load.
 */
#include "Layout.h"

#include "Pictures.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace layout_detail {

namespace {

TWinControl *parentOf(TForm &form, const ElementDef &def)
{
    if (def.Parent.empty())
        return &form;
    // The cast gives null both for a name that is not found and for an element that is not a
    // TWinControl, so either one throws below.
    auto *parent = dynamic_cast<TWinControl *>(form.findComponent(def.Parent));
    if (!parent)
        throw std::invalid_argument("layout: no container named " + std::string(def.Parent));
    return parent;
}

int windowedChildren(const TWinControl *parent)
{
    int count = 0;
    for (const TControl *child : parent->Controls())
        count += child->isWindowed() ? 1 : 0;
    return count;
}

// A new element with its name, which a windowed element's native side has from the start.
template <class Element, class... Args>
std::unique_ptr<Element> makeNamed(const ElementDef &def, Args &...args)
{
    auto element = std::make_unique<Element>(args...);
    element->SetName(def.Name);
    return element;
}

// Attaches a new element to its parent and gives it the common properties.
template <class Element>
Element *place(TForm &form, TWinControl *parent, std::unique_ptr<Element> element,
               const ElementDef &def)
{
    Element *raw = element.get();
    raw->setParentControl(parent);
    // Counted before insertControl, so the new element does not count itself: the first windowed
    // child gets 0, and one added after two buttons and a label gets 2. An explicit TabOrder does
    // not shift this count.
    if constexpr (std::is_base_of_v<TWinControl, Element>)
        raw->setTabOrder(def.TabOrder >= 0 ? def.TabOrder : windowedChildren(parent));
    parent->insertControl(raw);
    if constexpr (std::is_base_of_v<TWinControl, Element>) {
        if (!def.AccessibleName.empty())
            raw->setAccessibleName(def.AccessibleName);
    }
    raw->setBounds(Rect{def.Left, def.Top, def.Width, def.Height});
    raw->SetVisible(def.Visible);
    raw->SetEnabled(def.Enabled);
    // Moving the unique_ptr does not move the element, so raw stays valid and the form now owns
    // it.
    form.adopt(std::move(element));
    return raw;
}

} // namespace

TImage *createImage(TForm &form, const ElementDef &def)
{
    TWinControl *parent = parentOf(form, def);
    auto image = makeNamed<TImage>(def);
    if (!def.Picture.empty()) {
        // The picture itself is made when the element is first drawn.
        const auto names = pictures::pictureNames();
        // Checked while loading, so a misspelt name fails here and not at the first drawing.
        if (std::find(names.begin(), names.end(), def.Picture) == names.end())
            throw std::out_of_range("layout: no picture named " + std::string(def.Picture));
        image->setPictureName(def.Picture, def.Transparent);
    }
    return place(form, parent, std::move(image), def);
}

TLabel *createLabel(TForm &form, const ElementDef &def)
{
    TWinControl *parent = parentOf(form, def);
    // Placed before setup, because place sets Width and Height from the row and an AutoSize
    // caption must have the last word.
    TLabel *label = place(form, parent, makeNamed<TLabel>(def), def);
    // With AutoSize the caption decides the size; Left and Top stay.
    label->setup(def.Caption, def.Font, def.Color, def.Transparent, def.AutoSize);
    return label;
}

TPanel *createPanel(TForm &form, const ElementDef &def)
{
    TWinControl *parent = parentOf(form, def);
    auto panel = makeNamed<TPanel>(def, *parent);
    // A panel does not take its parent's colour: without one of its own it is the button face.
    panel->setColor(def.Color == clDefault ? clBtnFace : def.Color);
    panel->setFont(def.Font);
    panel->setBevelOuter(def.BevelOuter);
    return place(form, parent, std::move(panel), def);
}

TButton *createButton(TForm &form, const ElementDef &def, std::function<void(TObject *)> onClick)
{
    TWinControl *parent = parentOf(form, def);
    auto button = makeNamed<TButton>(def, *parent);
    button->setFont(def.Font);
    button->setCaption(def.Caption);
    button->OnClick = std::move(onClick);
    TButton *raw = place(form, parent, std::move(button), def);
    // Runs after place because only then does the button have its parent, whose font it takes when
    // the row names none.
    raw->applyFont();
    return raw;
}

TScrollBar *createScrollBar(TForm &form, const ElementDef &def,
                            std::function<void(TObject *)> onChange)
{
    TWinControl *parent = parentOf(form, def);
    auto bar = makeNamed<TScrollBar>(def, *parent);
    bar->setup(def.Min, def.Max, def.Position, def.SmallChange, def.LargeChange);
    // Bound after setup, so no handler is attached while the starting range and position are
    // applied.
    bar->OnChange = std::move(onChange);
    if (!def.AccessibleValue.empty())
        bar->setAccessibleValueFormat(def.AccessibleValue);
    return place(form, parent, std::move(bar), def);
}

TTimer *createTimer(TForm &form, const ElementDef &def, std::function<void(TObject *)> onTimer)
{
    auto timer = std::make_unique<TTimer>();
    TTimer *raw = timer.get();
    raw->SetName(def.Name);
    raw->SetInterval(def.Interval);
    raw->OnTimer = std::move(onTimer);
    // Enabled last: this starts the first period, which needs the row's interval and handler
    // already in place.
    raw->SetEnabled(def.Enabled);
    form.adopt(std::move(timer));
    return raw;
}

} // namespace layout_detail
