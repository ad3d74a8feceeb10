/*
 * Turns scroll codes, from the host or from keys, into a position held within the range. Keys are
 * translated and go through scroll like the host's actions, so both share the same limits and the
 * same single OnChange. Setup writes the fields directly and raises nothing. The peer gets the
 * number and its spoken text together.
 */
#include "TScrollBar.h"

#include "Host.h"
#include "HostEvent.h"
#include "Invoker.h"

#include <algorithm>

TScrollBar::TScrollBar(TWinControl &parent)
{
    if (Host *h = host()) {
        std::unique_ptr<ScrollBarPeer> peer = h->createScrollBar(*this, parent);
        m_scrollBarPeer = peer.get();
        setPeer(std::move(peer));
    }
}

void TScrollBar::setup(int min, int max, int position, int smallChange, int largeChange)
{
    m_min = min;
    // A maximum below the minimum is raised to it, as std::clamp needs ordered bounds: 5 and 3
    // give the range 5 to 5.
    m_max = std::max(min, max);
    m_position = std::clamp(position, m_min, m_max);
    m_smallChange = std::clamp(smallChange, 1, 32767);
    m_largeChange = std::clamp(largeChange, 1, 32767);
    // The range goes to the peer before the position that lies in it.
    if (ScrollBarPeer *p = scrollBarPeer())
        p->setRange(m_min, m_max, m_smallChange, m_largeChange);
    showPosition();
}

void TScrollBar::scroll(TScrollCode code, int trackPosition)
{
    const HostEvent event;
    // Computed in 64 bits: a step from near the ends of the int range must not wrap.
    long long position = m_position;
    switch (code) {
    case TScrollCode::scLineUp:
        position -= m_smallChange;
        break;
    case TScrollCode::scLineDown:
        position += m_smallChange;
        break;
    case TScrollCode::scPageUp:
        position -= m_largeChange;
        break;
    case TScrollCode::scPageDown:
        position += m_largeChange;
        break;
    case TScrollCode::scPosition:
        position = trackPosition;
        break;
    case TScrollCode::scTop:
        position = m_min;
        break;
    case TScrollCode::scBottom:
        position = m_max;
        break;
    }
    // With Max 100 and a page of 10, a page down from 95 gives 105, held at 100; another changes
    // nothing and returns below without OnChange.
    const int held = static_cast<int>(std::clamp<long long>(position, m_min, m_max));
    if (held == m_position)
        return;
    // Stored and shown before OnChange, so the handler reads the new position.
    m_position = held;
    showPosition();
    if (OnChange)
        invokeHandler([this] { OnChange(this); });
}

bool TScrollBar::keyDown(TKey key, bool)
{
    struct KeyCode
    {
        TKey key;
        TScrollCode code;
    };
    static constexpr KeyCode kKeys[] = {
        {TKey::Left, TScrollCode::scLineUp},    {TKey::Up, TScrollCode::scLineUp},
        {TKey::Right, TScrollCode::scLineDown}, {TKey::Down, TScrollCode::scLineDown},
        {TKey::PageUp, TScrollCode::scPageUp},  {TKey::PageDown, TScrollCode::scPageDown},
        {TKey::Home, TScrollCode::scTop},       {TKey::End, TScrollCode::scBottom},
    };
    for (const KeyCode &entry : kKeys) {
        if (entry.key == key) {
            scroll(entry.code);
            // A mapped key counts as handled even when the position is already at its end.
            return true;
        }
    }
    return false;
}

void TScrollBar::showPosition() const
{
    if (ScrollBarPeer *p = scrollBarPeer()) {
        p->setPosition(m_position);
        p->setValueText(accessibleValueText());
    }
}

void TScrollBar::setAccessibleValueFormat(std::string_view format)
{
    if (format == m_accessibleValueFormat)
        return;
    m_accessibleValueFormat = format;
    if (ScrollBarPeer *p = scrollBarPeer())
        p->setValueText(accessibleValueText());
}

std::string TScrollBar::accessibleValueText() const
{
    std::string text = m_accessibleValueFormat;
    const std::string number = std::to_string(m_position);
    // Replaces every "%1", going on behind the inserted number: "%1 V" at 5 gives "5 V". A format
    // without it stays as it is.
    for (std::size_t at = text.find("%1"); at != std::string::npos;
         at = text.find("%1", at + number.size()))
        text.replace(at, 2, number);
    return text;
}
