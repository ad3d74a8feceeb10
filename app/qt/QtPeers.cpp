/*
 * Joins the scene's controls to Qt widgets in both directions. The peers turn the scene's requests
 * into widget calls, and the widgets turn Qt's clicks, keys, focus and value changes into calls on
 * their owner. Values the scene sets are kept from signalling, so they do not come back to it as
 * moves by the user. A form's peer makes its own window and client surface, while the button and
 * scroll bar peers are handed a widget. place() belongs before show() or runModal(), and
 * runModal() holds its caller in a nested event loop until endModal().
 */
#include "QtPeers.h"

#include "ButtonWidget.h"
#include "ClientSurface.h"
#include "FormWindow.h"
#include "QtFonts.h"
#include "ScrollBarAccessible.h"
#include "ScrollBarWidget.h"
#include "TButton.h"
#include "TForm.h"
#include "TScrollBar.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QWindow>

namespace {

QString text(std::string_view s)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

Qt::FocusReason qtReason(FocusReason reason)
{
    switch (reason) {
    case FocusReason::Tab:
        return Qt::TabFocusReason;
    case FocusReason::Backtab:
        return Qt::BacktabFocusReason;
    case FocusReason::Activation:
        return Qt::ActiveWindowFocusReason;
    case FocusReason::Other:
        break;
    }
    return Qt::OtherFocusReason;
}

} // namespace

std::optional<TKey> keyOf(const QKeyEvent &event)
{
    // Tab and Shift+Tab are Qt's own chain, fed with the form's Tab order (applyTabOrder).
    switch (event.key()) {
    case Qt::Key_Left:
        return TKey::Left;
    case Qt::Key_Right:
        return TKey::Right;
    case Qt::Key_Up:
        return TKey::Up;
    case Qt::Key_Down:
        return TKey::Down;
    case Qt::Key_PageUp:
        return TKey::PageUp;
    case Qt::Key_PageDown:
        return TKey::PageDown;
    case Qt::Key_Home:
        return TKey::Home;
    case Qt::Key_End:
        return TKey::End;
    case Qt::Key_Space:
        return TKey::Space;
    // The main Return key and the keypad's Enter are one key to the scene.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TKey::Enter;
    case Qt::Key_Escape:
        return TKey::Escape;
    // No value means the key is not the scene's: a button then offers it to QPushButton, a scroll
    // bar leaves it to its parent.
    default:
        return std::nullopt;
    }
}

// ---- The widgets -------------------------------------------------------------------------------

ButtonWidget::ButtonWidget(TButton *owner, QWidget *parent) : QPushButton(parent), m_owner(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    // An auto-default push button clicks itself on Enter; with this off, Enter is first of all the
    // scene's to handle.
    setAutoDefault(false);
    // The lambda keeps using the raw owner pointer, so the owner has to outlive the widget.
    connect(this, &QPushButton::clicked, this, [this] { m_owner->click(); });
}

void ButtonWidget::keyPressEvent(QKeyEvent *event)
{
    // What the scene leaves (Space) is the push button's own.
    const std::optional<TKey> key = keyOf(*event);
    // Key events arrive accepted, so returning here also keeps a handled key from going on to the
    // parent widget.
    if (key && m_owner->keyDown(*key, event->isAutoRepeat()))
        return;
    QPushButton::keyPressEvent(event);
}

void ButtonWidget::focusInEvent(QFocusEvent *event)
{
    // The base class goes first, so that Qt's own focus handling is done before the scene reacts.
    QPushButton::focusInEvent(event);
    m_owner->focusReceived();
}

ScrollBarWidget::ScrollBarWidget(TScrollBar *owner, QWidget *parent)
    : QScrollBar(Qt::Horizontal, parent), m_owner(owner)
{
    // A QScrollBar takes no focus by default; this lets Tab and a click give it the keyboard.
    setFocusPolicy(Qt::StrongFocus);
    // With tracking, a drag from 3 to 7 reports values on the way; without it, only the one at
    // release.
    setTracking(true);
    // The mouse moves Qt's own value (arrows, track, thumb): each new value is the position
    // under the thumb.
    connect(this, &QScrollBar::valueChanged, this,
            [this](int value) { m_owner->scroll(TScrollCode::scPosition, value); });
}

void ScrollBarWidget::keyPressEvent(QKeyEvent *event)
{
    const std::optional<TKey> key = keyOf(*event);
    // QScrollBar's own handler is not called, as it would move the value a second time. A key that
    // is unknown or that the owner declines is ignored, and so passes to the parent.
    event->setAccepted(key && m_owner->keyDown(*key, event->isAutoRepeat()));
}

void ScrollBarWidget::focusInEvent(QFocusEvent *event)
{
    QScrollBar::focusInEvent(event);
    m_owner->focusReceived();
}

void ScrollBarWidget::wheelEvent(QWheelEvent *event)
{
    // Accepting without calling the base leaves the value alone and stops the event here, before a
    // scroll area around the bar could scroll with it.
    event->accept();
}

void ScrollBarWidget::paintEvent(QPaintEvent *event)
{
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    // The focus mark: a dotted frame just inside the thumb.
    QStyleOptionSlider option;
    // The option carries the current range and value, so the style computes the thumb where it has
    // just drawn it.
    initStyleOption(&option);
    const QRect thumb =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    QPainter painter(this);
    QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
    painter.setPen(pen);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, hence 3
    // against 2. A thumb 20 wide at x = 10 covers 10 to 29; the frame runs from 12 to 27, two
    // pixels in on both sides.
    painter.drawRect(thumb.adjusted(2, 2, -3, -3));
}

// ---- The peers ---------------------------------------------------------------------------------

QtControlPeer::~QtControlPeer()
{
    // A parent widget may have deleted this one already. The QPointer is null then, and deleting
    // null does nothing.
    delete m_widget.data();
}

void QtControlPeer::setBounds(const Rect &bounds)
{
    m_widget->setGeometry(bounds.x, bounds.y, bounds.width, bounds.height);
}

void QtControlPeer::setVisible(bool visible)
{
    m_widget->setVisible(visible);
}

void QtControlPeer::setEnabled(bool enabled)
{
    m_widget->setEnabled(enabled);
}

void QtControlPeer::setName(std::string_view name)
{
    m_widget->setObjectName(text(name));
}

void QtControlPeer::setAccessibleName(std::string_view name)
{
    m_widget->setAccessibleName(text(name));
}

void QtControlPeer::setFocus(FocusReason reason)
{
    m_widget->setFocus(qtReason(reason));
}

void QtControlPeer::invalidate(const Rect &rect)
{
    // update() only marks the area, and Qt paints it later. clientWidget() is virtual, so for a
    // form the rectangle is in the client surface's coordinates, not the window's.
    clientWidget()->update(rect.x, rect.y, rect.width, rect.height);
}

QtButtonPeer::QtButtonPeer(ButtonWidget *widget) : QtControlPeer(widget) {}

void QtButtonPeer::setCaption(std::string_view caption)
{
    static_cast<QPushButton *>(widget())->setText(text(caption));
}

void QtButtonPeer::setFont(const TFontDef &font)
{
    widget()->setFont(fontToQFont(font));
}

QtScrollBarPeer::QtScrollBarPeer(ScrollBarWidget *widget) : QtControlPeer(widget) {}

ScrollBarWidget *QtScrollBarPeer::bar() const
{
    return static_cast<ScrollBarWidget *>(widget());
}

void QtScrollBarPeer::setRange(int min, int max, int smallChange, int largeChange)
{
    // Narrowing the range clamps the value: 8 in a new range of 0 to 5 becomes 5, and valueChanged
    // would pass that to the owner as a move.
    const QSignalBlocker blocker(bar());
    bar()->setRange(min, max);
    bar()->setSingleStep(smallChange);
    bar()->setPageStep(largeChange);
}

void QtScrollBarPeer::setPosition(int position)
{
    {
        // Without the blocker the scene's own position would return to it through scroll(). Qt
        // clamps the value to the range, so a new range has to be set before a position that needs
        // it.
        const QSignalBlocker blocker(bar());
        bar()->setValue(position);
    }
}

void QtScrollBarPeer::setValueText(std::string_view valueText)
{
    // Stored before it is announced, because a screen reader may ask for the text while handling
    // the event.
    bar()->setValueText(text(valueText));
    ScrollBarAccessible::valueTextChanged(bar());
}

QtFormPeer::QtFormPeer(TForm &form) : QtControlPeer(new FormWindow(&form))
{
    m_client = new ClientSurface(&form, nullptr);
    // setWidget() takes over the surface, which was made without a parent.
    window()->setWidget(m_client);
    window()->viewport()->setAutoFillBackground(false);
}

FormWindow *QtFormPeer::window() const
{
    return static_cast<FormWindow *>(widget());
}

QWidget *QtFormPeer::clientWidget() const
{
    return m_client;
}

void QtFormPeer::setCaption(std::string_view caption)
{
    window()->setWindowTitle(text(caption));
}

void QtFormPeer::place(Point outerTopLeft, int clientWidth, int clientHeight, bool fixedSize,
                       bool maximize)
{
    // CustomizeWindowHint drops the default decorations, so the window has just those listed here.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint;
    if (maximize)
        flags |= Qt::WindowMaximizeButtonHint;
    // Changing the flags hides a window that is already shown, so this comes before showing it.
    window()->setWindowFlags(flags);
    // Qt's widget size leaves out the title bar and border, which is why the client size can be
    // given as it is.
    if (fixedSize)
        window()->setFixedSize(clientWidth, clientHeight);
    else
        window()->resize(clientWidth, clientHeight);
    // Placed where designed, outer corner at (Left, Top): never centred.
    window()->move(outerTopLeft.x, outerTopLeft.y);
}

void QtFormPeer::setAccessibleDescription(std::string_view description)
{
    window()->setAccessibleDescription(text(description));
}

void QtFormPeer::setScrollExtent(int width, int height)
{
    // A window smaller than this shows part of the surface: with 800 by 600 in a view of 640 by
    // 400, 160 columns and 200 rows lie outside.
    m_client->setMinimumSize(width, height);
}

bool QtFormPeer::isShown() const
{
    return window()->isVisible();
}

void QtFormPeer::show()
{
    window()->applyTabOrder();
    window()->show();
    // show() does nothing to a window already visible; these two calls still bring it to the
    // front.
    window()->raise();
    window()->activateWindow();
}

void QtFormPeer::runModal(FormPeer *owner)
{
    window()->applyTabOrder();
    // A dialog of its owner for the window manager, as a QDialog with a parent is: on X11 only
    // a dialog gets WM_TRANSIENT_FOR, so that minimising either window takes both and
    // activating the owner brings this one back on top, never leaving the owner shown and
    // blocked with this one out of reach. Given before the native window is first made, the
    // type leaves its place, size and frame as they were.
    if (window()->windowType() != Qt::Dialog)
        window()->setWindowFlags((window()->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    // Modality takes effect when a window is shown, so it is set before show().
    window()->setWindowModality(Qt::ApplicationModal);
    // A null owner, or one that is not a Qt peer, leaves the dialog without a transient parent.
    if (auto *ownerPeer = dynamic_cast<QtFormPeer *>(owner)) {
        // winId() forces the native window into being; until then windowHandle() may be null.
        window()->winId();
        ownerPeer->window()->winId();
        window()->windowHandle()->setTransientParent(ownerPeer->window()->windowHandle());
    }
    window()->show();
    window()->raise();
    window()->activateWindow();
    window()->setFocus(Qt::ActiveWindowFocusReason);

    QEventLoop loop;
    // The loop lives on this stack frame, so the pointer is valid only while exec() runs and is
    // cleared right after.
    m_modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
}

void QtFormPeer::endModal()
{
    // Does nothing when no modal wait is running. exit() only asks the loop to stop: the caller's
    // remaining code runs before runModal() returns.
    if (m_modalLoop)
        m_modalLoop->exit(0);
}

void QtFormPeer::activate()
{
    window()->activateWindow();
}

QWidget *widgetOf(const TWinControl *control)
{
    // ControlPeer is a virtual base, from which static_cast cannot go down. The dynamic cast also
    // gives null for a control without a peer.
    auto *peer = control ? dynamic_cast<QtControlPeer *>(control->peer()) : nullptr;
    return peer ? peer->widget() : nullptr;
}

QWidget *clientWidgetOf(const TWinControl *control)
{
    auto *peer = control ? dynamic_cast<QtControlPeer *>(control->peer()) : nullptr;
    return peer ? peer->clientWidget() : nullptr;
}

FormWindow *windowOf(const TForm *form)
{
    // A form's Qt peer is built on a FormWindow, which makes the cast valid; null stays null.
    return static_cast<FormWindow *>(widgetOf(form));
}
