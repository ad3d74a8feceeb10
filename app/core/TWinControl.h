#pragma once

#include "TControl.h"
#include "TKey.h"

#include <memory>
#include <string_view>
#include <vector>

class ControlPeer;
class Region;

// A windowed element: its native control (the host's peer) lies over everything its parent
// paints. A panel or a window is also a container whose drawn children it paints after its
// background.
class TWinControl : public TControl
{
public:
    TWinControl();
    ~TWinControl() override;

    bool isWindowed() const override { return true; }

    // The host's side of the element; null when there is no host.
    ControlPeer *peer() const { return m_peer.get(); }

    const std::vector<TControl *> &Controls() const { return m_controls; }
    void insertControl(TControl *child) { m_controls.push_back(child); }

    int TabOrder() const { return m_tabOrder; }
    void setTabOrder(int order) { m_tabOrder = order; }
    // A control that stops the Tab key (button, scroll bar); it takes the focus when visible
    // and enabled.
    virtual bool isTabStop() const { return false; }
    bool canTakeFocus() const { return isTabStop() && Visible() && Enabled(); }
    void setAccessibleName(std::string_view name);

    // What a key does while this control holds the focus; false when it does nothing with it,
    // and the host may leave it to the platform. `repeat`: the key is held down.
    virtual bool keyDown(TKey key, bool repeat);
    // Host entry: the native focus came to this control (a window: to the window itself).
    void focusReceived();

    // Marks a rectangle of the client area for repainting: on the peer, and on the window's
    // scene where the host draws windows whole.
    void invalidateClient(const Rect &rect) const;
    // Where the host draws windows whole (Host::drawsWindowsWhole): marks a rectangle of the
    // client area, cut to it, on its window's scene, to be painted once the event is over.
    void markScene(const Rect &rect) const;

    // Paints `area` of the client area: the background where no opaque drawn child covers it,
    // then every visible drawn child that meets it, in sibling order, each clipped to its own
    // rectangle and to the area. `area` lies inside the client area.
    void paintClient(Surface &surface, const Region &area) const;

    void setBounds(const Rect &bounds) override;

protected:
    // The background of the client area, drawn only inside `area`.
    virtual void paintBackground(Surface &surface, const Region &area) const;
    void setPeer(std::unique_ptr<ControlPeer> peer);
    void nameChanged() override;
    void boundsChanged(const Rect &oldBounds) override;
    void visibilityChanged() override;
    void enabledChanged() override;

private:
    std::unique_ptr<ControlPeer> m_peer;
    std::vector<TControl *> m_controls;
    int m_tabOrder = 0;
};
