/*
 * Turns keys and the native bar's value changes into one clamped position and one change event. A
 * key goes from the widget's keyPressEvent to scroll, which computes a target and hands it to the
 * Qt bar. The bar's valueChanged signal then runs moveTo, which stores the position and raises
 * OnChange. Dragging the thumb enters at that same signal, so both routes end in moveTo. Only
 * setup writes the position without this path.
 */
#include "TScrollBar.h"

#include "ScrollBarWidget.h"
#include "TApplication.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>

ScrollBarWidget::ScrollBarWidget(TScrollBar *owner, QWidget *parent)
    : QScrollBar(Qt::Horizontal, parent), m_owner(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    // With tracking on, Qt reports values during a thumb drag, not just on release, so OnChange
    // follows the thumb.
    setTracking(true);
}

void ScrollBarWidget::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        m_owner->scroll(TScrollCode::scLineUp);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        m_owner->scroll(TScrollCode::scLineDown);
        break;
    case Qt::Key_PageUp:
        m_owner->scroll(TScrollCode::scPageUp);
        break;
    case Qt::Key_PageDown:
        m_owner->scroll(TScrollCode::scPageDown);
        break;
    case Qt::Key_Home:
        m_owner->scroll(TScrollCode::scTop);
        break;
    case Qt::Key_End:
        m_owner->scroll(TScrollCode::scBottom);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void ScrollBarWidget::wheelEvent(QWheelEvent *event)
{
    // Accepted but not acted on: the wheel neither moves the bar nor passes to the parent widget.
    event->accept();
}

void ScrollBarWidget::paintEvent(QPaintEvent *event)
{
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    // The focus mark: a dotted frame just inside the thumb.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect thumb =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    QPainter painter(this);
    QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
    painter.setPen(pen);
    // A one-pixel pen draws one pixel past the rectangle's right and bottom, so -3 there leaves
    // the same two-pixel margin as +2 at the left and top.
    painter.drawRect(thumb.adjusted(2, 2, -3, -3));
}

TScrollBar::TScrollBar(QWidget *parentWidget) : m_widget(new ScrollBarWidget(this, parentWidget))
{
    QObject::connect(m_widget, &QScrollBar::valueChanged, m_widget,
                     [this](int value) { moveTo(value); });
}

QWidget *TScrollBar::widget() const
{
    return m_widget;
}

bool TScrollBar::canTakeFocus() const
{
    return Visible() && Enabled();
}

void TScrollBar::setup(int min, int max, int position, int smallChange, int largeChange)
{
    m_min = min;
    // Must precede the clamp, which needs min <= max: setup(5, 3, ...) gives the range 5..5.
    m_max = std::max(min, max);
    m_position = std::clamp(position, m_min, m_max);
    m_smallChange = std::clamp(smallChange, 1, 32767);
    m_largeChange = std::clamp(largeChange, 1, 32767);
    // Without the blocker, setRange could move the widget's old value into the new range and emit
    // it, and moveTo would overwrite m_position and raise OnChange.
    const QSignalBlocker blocker(m_widget);
    m_widget->setRange(m_min, m_max);
    m_widget->setSingleStep(m_smallChange);
    m_widget->setPageStep(m_largeChange);
    m_widget->setValue(m_position);
}

// Leaves m_position to moveTo. With Max 100, Position 95 and LargeChange 10, scPageDown aims at
// 105 and is held at 100.
void TScrollBar::scroll(TScrollCode code, int trackPosition)
{
    int position = m_position;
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
    case TScrollCode::scTrack:
        position = trackPosition;
        break;
    case TScrollCode::scTop:
        position = m_min;
        break;
    case TScrollCode::scBottom:
        position = m_max;
        break;
    case TScrollCode::scEndScroll:
        break;
    }
    // The Qt scroll bar holds the value within the range and reports only real changes.
    m_widget->setValue(std::clamp(position, m_min, m_max));
}

QString TScrollBar::accessibleValueText() const
{
    return m_accessibleValueFormat.arg(m_position);
}

void TScrollBar::moveTo(int position)
{
    if (position == m_position)
        return;
    // Stored before the call, so the handler already reads the new Position.
    m_position = position;
    if (OnChange)
        invokeHandler([this] { OnChange(this); });
}
