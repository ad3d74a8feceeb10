#pragma once

#include "Host.h"
#include "TKey.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class ButtonWidget;
class ClientSurface;
class FormWindow;
class QEventLoop;
class QKeyEvent;
class ScrollBarWidget;
class TForm;

// The desktop host's peers: each holds the Qt widget of one windowed element or window and
// passes the scene's requests to it.
class QtControlPeer : public virtual ControlPeer
{
public:
    explicit QtControlPeer(QWidget *widget) : m_widget(widget) {}
    ~QtControlPeer() override;

    QWidget *widget() const { return m_widget; }
    // Where children are placed (for a window, its client area).
    virtual QWidget *clientWidget() const { return m_widget; }

    void setName(std::string_view name) override;
    void setBounds(const Rect &bounds) override;
    void setVisible(bool visible) override;
    void setEnabled(bool enabled) override;
    void setAccessibleName(std::string_view name) override;
    void setFocus(FocusReason reason) override;
    void invalidate(const Rect &rect) override;

private:
    QPointer<QWidget> m_widget;
};

class QtButtonPeer : public QtControlPeer, public ButtonPeer
{
public:
    explicit QtButtonPeer(ButtonWidget *widget);
    void setCaption(std::string_view caption) override;
    void setFont(const TFontDef &font) override;
};

class QtScrollBarPeer : public QtControlPeer, public ScrollBarPeer
{
public:
    explicit QtScrollBarPeer(ScrollBarWidget *widget);
    void setRange(int min, int max, int smallChange, int largeChange) override;
    void setPosition(int position) override;
    void setValueText(std::string_view text) override;

private:
    ScrollBarWidget *bar() const;
};

class QtFormPeer : public QtControlPeer, public FormPeer
{
public:
    explicit QtFormPeer(TForm &form);

    FormWindow *window() const;
    QWidget *clientWidget() const override;

    void setBounds(const Rect &) override {} // a window is placed by place()
    void setCaption(std::string_view caption) override;
    void place(Point outerTopLeft, int clientWidth, int clientHeight, bool fixedSize,
               bool maximize) override;
    void setAccessibleDescription(std::string_view description) override;
    void setScrollExtent(int width, int height) override;
    bool isShown() const override;
    void show() override;
    void runModal(FormPeer *owner) override;
    void endModal() override;
    void activate() override;
    // Never called: each client area is a widget of its own, which Qt repaints where it was
    // marked (QtControlPeer::invalidate).
    void paint(const Region &) override {}

private:
    ClientSurface *m_client = nullptr; // owned by the window
    QEventLoop *m_modalLoop = nullptr;
};

// The Qt widget of a windowed element or window (its top-level window for a TForm), and the
// widget of a container's client area; null without a Qt peer.
// The scene's key for a key Qt delivers, if it is one the scene knows.
std::optional<TKey> keyOf(const QKeyEvent &event);

QWidget *widgetOf(const TWinControl *control);
QWidget *clientWidgetOf(const TWinControl *control);
FormWindow *windowOf(const TForm *form);
