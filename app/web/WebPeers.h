#pragma once

#include "Host.h"

#include <cstdint>
#include <string_view>

class TButton;
class TForm;
class TScrollBar;
class TWinControl;
class WebHost;

// What every page element of a windowed element has: its handle in the page (its own
// address) and the element it stands for. A window's client area is one canvas, on which its
// panels are drawn too: the scene says which areas of it to paint (WebFormPeer::paint).
class WebElement
{
public:
    WebElement(WebHost &host, TWinControl &element, int kind, const TWinControl *parent);
    virtual ~WebElement();
    WebElement(const WebElement &) = delete;
    WebElement &operator=(const WebElement &) = delete;

    std::uintptr_t handle() const { return reinterpret_cast<std::uintptr_t>(this); }
    TWinControl &element() const { return m_element; }
    // The page element of a windowed element, or null.
    static WebElement *of(const TWinControl *control);
    static WebElement *fromHandle(std::uintptr_t handle);

protected:
    WebHost &m_host;

private:
    TWinControl &m_element;
};

// The ControlPeer calls every kind of page element answers alike.
template <class Peer> class WebPeer : public Peer, public WebElement
{
public:
    using WebElement::WebElement;

    void setName(std::string_view name) override;
    void setBounds(const Rect &bounds) override;
    void setVisible(bool visible) override;
    void setEnabled(bool enabled) override;
    void setAccessibleName(std::string_view name) override;
    void setFocus(FocusReason reason) override;
    // The scene marks its window's scene instead (WebFormPeer::paint).
    void invalidate(const Rect &) override {}
};

// A panel: an element of its parent's client area holding its controls, drawn on the window's
// canvas.
class WebPanelPeer final : public WebPeer<ControlPeer>
{
public:
    WebPanelPeer(WebHost &host, TWinControl &panel, TWinControl &parent);
};

// A real push button of the page.
class WebButtonPeer final : public WebPeer<ButtonPeer>
{
public:
    WebButtonPeer(WebHost &host, TButton &button, TWinControl &parent);
    TButton &button() const;

    void setCaption(std::string_view caption) override;
    void setFont(const TFontDef &font) override;
};

// The page's scroll bar: arrows, track and thumb, a slider to a screen reader.
class WebScrollBarPeer final : public WebPeer<ScrollBarPeer>
{
public:
    WebScrollBarPeer(WebHost &host, TScrollBar &bar, TWinControl &parent);
    TScrollBar &bar() const;

    void setRange(int min, int max, int smallChange, int largeChange) override;
    void setPosition(int position) override;
    void setValueText(std::string_view text) override;
};

// A window inside the page: a frame with the caption around a canvas for its client area.
class WebFormPeer final : public WebPeer<FormPeer>
{
public:
    WebFormPeer(WebHost &host, TForm &form);
    TForm &form() const;

    void setVisible(bool visible) override;
    void setCaption(std::string_view caption) override;
    void place(Point outerTopLeft, int clientWidth, int clientHeight, bool fixedSize,
               bool maximize) override;
    void setAccessibleDescription(std::string_view description) override;
    void setScrollExtent(int width, int height) override;
    bool isShown() const override { return m_shown; }
    void show() override;
    void runModal(FormPeer *owner) override;
    void endModal() override;
    void activate() override;
    void paint(const Region &area) override;

private:
    bool m_shown = false;
    bool m_modal = false;
};
