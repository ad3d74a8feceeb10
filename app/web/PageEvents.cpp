// The page's events, handed to the scene: each entry is called by page.js with the handle of
// the element concerned; the scene paints what the event marked before it returns.

#include "TButton.h"
#include "TForm.h"
#include "TScrollBar.h"
#include "TTimer.h"
#include "WebPeers.h"

#include <emscripten/emscripten.h>

#include <cstdint>

namespace {

template <class Peer> Peer *peerOf(std::uintptr_t handle)
{
    return dynamic_cast<Peer *>(WebElement::fromHandle(handle));
}

} // namespace

extern "C" {

// A scroll code of TScrollCode, and the position under a dragged thumb.
EMSCRIPTEN_KEEPALIVE void zener_web_scroll(std::uintptr_t bar, int code, int trackPosition)
{
    if (WebScrollBarPeer *peer = peerOf<WebScrollBarPeer>(bar))
        peer->bar().scroll(static_cast<TScrollCode>(code), trackPosition);
}

// A click of the button: the mouse, a touch or a pen, or Space or Enter.
EMSCRIPTEN_KEEPALIVE void zener_web_click(std::uintptr_t button)
{
    if (WebButtonPeer *peer = peerOf<WebButtonPeer>(button))
        peer->button().click();
}

// A key pressed in a window, as a TKey; 1 when it did something, and the page keeps it from
// the browser.
EMSCRIPTEN_KEEPALIVE int zener_web_key(std::uintptr_t form, int key, int repeat)
{
    WebFormPeer *peer = peerOf<WebFormPeer>(form);
    const bool handled = peer && peer->form().keyDown(static_cast<TKey>(key), repeat != 0);
    return handled ? 1 : 0;
}

// The page's focus came to a control, or to a window's client area.
EMSCRIPTEN_KEEPALIVE void zener_web_focus(std::uintptr_t element)
{
    if (WebElement *peer = WebElement::fromHandle(element))
        peer->element().focusReceived();
}

// The close box or Escape: the window closes unless its close handler keeps it.
EMSCRIPTEN_KEEPALIVE void zener_web_close(std::uintptr_t form)
{
    if (WebFormPeer *peer = peerOf<WebFormPeer>(form))
        peer->form().closeRequested();
}

// A timer's wake-up, asked for with Clock::wakeAt.
EMSCRIPTEN_KEEPALIVE void zener_web_wake(std::uintptr_t timer)
{
    reinterpret_cast<TTimer *>(timer)->wake();
}
}
