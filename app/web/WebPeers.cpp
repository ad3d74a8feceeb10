/*
 * Passes the scene's requests to the page, naming each element by a handle made from its peer's
 * address. Construction creates the page element and destruction removes it, so a handle is good
 * only while its peer lives. The form peer also remembers whether it is shown and whether a modal
 * wait is open, and it paints the scene onto the window's canvas.
 */
#include "WebPeers.h"

#include "SoftwareSurface.h"
#include "TButton.h"
#include "TForm.h"
#include "TScrollBar.h"
#include "WebHost.h"
#include "WebPage.h"
#include "WebSurface.h"

#include <stdexcept>
#include <string>

namespace {

int length(std::string_view text)
{
    // Counts bytes, not characters, as the page reads UTF-8 by address and length: "Ω" counts as
    // 2.
    return static_cast<int>(text.size());
}

} // namespace

WebElement::WebElement(WebHost &host, TWinControl &element, int kind, const TWinControl *parent)
    : m_host(host), m_element(element)
{
    // The parent needs its peer before its children get theirs; without one, the element is
    // created with parent 0.
    const WebElement *parentElement = parent ? of(parent) : nullptr;
    zw_create(handle(), kind, parentElement ? parentElement->handle() : 0);
}

WebElement::~WebElement()
{
    zw_destroy(handle());
}

WebElement *WebElement::of(const TWinControl *control)
{
    // Null for a null control, and for one whose peer is missing or of another host.
    return control ? dynamic_cast<WebElement *>(control->peer()) : nullptr;
}

WebElement *WebElement::fromHandle(std::uintptr_t handle)
{
    // The number must come from handle() of a peer that still exists, as it is turned straight
    // back into a pointer; 0 gives null.
    return reinterpret_cast<WebElement *>(handle);
}

template <class Peer> void WebPeer<Peer>::setName(std::string_view name)
{
    zw_set_id(handle(), name.data(), length(name));
}

template <class Peer> void WebPeer<Peer>::setBounds(const Rect &bounds)
{
    zw_set_bounds(handle(), bounds.x, bounds.y, bounds.width, bounds.height);
}

template <class Peer> void WebPeer<Peer>::setVisible(bool visible)
{
    zw_set_visible(handle(), visible ? 1 : 0);
}

template <class Peer> void WebPeer<Peer>::setEnabled(bool enabled)
{
    zw_set_enabled(handle(), enabled ? 1 : 0);
}

template <class Peer> void WebPeer<Peer>::setAccessibleName(std::string_view name)
{
    zw_set_accessible_name(handle(), name.data(), length(name));
}

template <class Peer> void WebPeer<Peer>::setFocus(FocusReason)
{
    // The reason is dropped, since the page's call takes the element alone.
    zw_set_focus(handle());
}

WebPanelPeer::WebPanelPeer(WebHost &host, TWinControl &panel, TWinControl &parent)
    : WebPeer(host, panel, zwPanel, &parent)
{
}

WebButtonPeer::WebButtonPeer(WebHost &host, TButton &button, TWinControl &parent)
    : WebPeer(host, button, zwButton, &parent)
{
}

TButton &WebButtonPeer::button() const
{
    // The constructor accepts nothing but a TButton, which makes this downcast valid.
    return static_cast<TButton &>(element());
}

void WebButtonPeer::setCaption(std::string_view caption)
{
    zw_button_caption(handle(), caption.data(), length(caption));
}

void WebButtonPeer::setFont(const TFontDef &font)
{
    // The size goes out in pixels through fontPixelSize(), as in WebHost::measure(), so a caption
    // is drawn at the size it is measured at.
    zw_button_font(handle(), font.Name.data(), length(font.Name), fontPixelSize(font),
                   font.Bold ? 1 : 0);
}

WebScrollBarPeer::WebScrollBarPeer(WebHost &host, TScrollBar &bar, TWinControl &parent)
    : WebPeer(host, bar, zwScrollBar, &parent)
{
}

TScrollBar &WebScrollBarPeer::bar() const
{
    return static_cast<TScrollBar &>(element());
}

void WebScrollBarPeer::setRange(int min, int max, int, int)
{
    // The steps are the scene's: the page sends the scroll codes, never positions of its own
    // except the one under a dragged thumb.
    zw_scroll_range(handle(), min, max);
}

void WebScrollBarPeer::setPosition(int position)
{
    zw_scroll_position(handle(), position);
}

void WebScrollBarPeer::setValueText(std::string_view text)
{
    zw_scroll_value_text(handle(), text.data(), length(text));
}

WebFormPeer::WebFormPeer(WebHost &host, TForm &form) : WebPeer(host, form, zwForm, nullptr) {}

TForm &WebFormPeer::form() const
{
    return static_cast<TForm &>(element());
}

void WebFormPeer::setVisible(bool visible)
{
    // The page offers no call that tells whether a window is shown, so the peer keeps its own
    // record, here and in show() and runModal().
    m_shown = visible;
    WebPeer::setVisible(visible);
}

void WebFormPeer::setCaption(std::string_view caption)
{
    zw_form_caption(handle(), caption.data(), length(caption));
}

// The page is told whether this is the main form at the moment of the call, so TForm::mainForm()
// has to be settled before the main window is placed.
void WebFormPeer::place(Point outerTopLeft, int clientWidth, int clientHeight, bool, bool)
{
    // Windows in the page are never resized or maximised: each keeps its designed client
    // size, so the fixed size and the maximise button change nothing here.
    zw_form_place(handle(), outerTopLeft.x, outerTopLeft.y, clientWidth, clientHeight,
                  TForm::mainForm() == &form() ? 1 : 0);
}

void WebFormPeer::setAccessibleDescription(std::string_view description)
{
    zw_form_description(handle(), description.data(), length(description));
}

void WebFormPeer::setScrollExtent(int, int)
{
    // The client area keeps its designed size, which holds the whole scene: nothing scrolls.
}

void WebFormPeer::show()
{
    m_shown = true;
    zw_form_show(handle());
    activate();
}

void WebFormPeer::runModal(FormPeer *owner)
{
    m_shown = true;
    // Set before the wait starts, because endModal() clears it from an event handled during that
    // wait.
    m_modal = true;
    const WebElement *ownerElement = dynamic_cast<WebElement *>(owner);
    zw_form_run_modal(handle(), ownerElement ? ownerElement->handle() : 0);
    // Still set means the wait came back without endModal(). Throwing keeps the caller from taking
    // an unfinished dialog for a closed one.
    if (m_modal)
        throw std::logic_error("the modal wait of " + form().Name() + " returned before its end");
}

void WebFormPeer::endModal()
{
    // Cleared before the page ends the wait, so that runModal() finds it false when it resumes.
    m_modal = false;
    zw_form_end_modal(handle());
}

void WebFormPeer::activate()
{
    // A window of the page is active as soon as it is asked to be.
    zw_form_activate(handle());
    // The page's events include none for activation, so the form is told directly.
    form().activated();
}

void WebFormPeer::paint(const Region &area)
{
    // The surface lasts for this one paint. A window and its panels share a canvas, so the form's
    // handle serves for both.
    WebSurface surface(handle(), m_host);
    paintScene(form(), surface, area);
}
