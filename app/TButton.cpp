/*
 * Ties a Qt push button to its TButton, so that mouse, Space and Enter all end in click(), the one
 * place that checks the button's state and raises OnClick through invokeHandler. Arrow keys bypass
 * click(): they look up the owner's focusable siblings afresh at each press and pass the focus
 * along that ring.
 */
#include "TButton.h"

#include "ButtonWidget.h"
#include "TApplication.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// The focusable windowed siblings of a control, in Tab order.
std::vector<TWinControl *> focusableSiblings(const TControl *control)
{
    std::vector<TWinControl *> siblings;
    if (!control->Parent())
        return siblings;
    for (TControl *child : control->Parent()->Controls()) {
        // The cast relies on isWindowed() being true only for TWinControl objects.
        auto *windowed = child->isWindowed() ? static_cast<TWinControl *>(child) : nullptr;
        if (windowed && windowed->canTakeFocus())
            siblings.push_back(windowed);
    }
    // A stable sort keeps siblings with equal TabOrder in the order Controls() gives them.
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](TWinControl *a, TWinControl *b) { return a->TabOrder() < b->TabOrder(); });
    return siblings;
}

} // namespace

ButtonWidget::ButtonWidget(TButton *owner, QWidget *parent) : QPushButton(parent), m_owner(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
}

void ButtonWidget::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held Enter clicks once; its repeats are swallowed here and do not reach QPushButton.
        if (!event->isAutoRepeat())
            m_owner->click();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        const bool forward = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down;
        const std::vector<TWinControl *> siblings = focusableSiblings(m_owner);
        const auto self = std::find(siblings.begin(), siblings.end(), m_owner);
        if (self == siblings.end())
            return;
        const auto count = static_cast<std::ptrdiff_t>(siblings.size());
        const std::ptrdiff_t index = self - siblings.begin();
        // Adding count - 1 steps back without going negative: with 3 siblings, Left from index 0
        // gives (0 + 2) % 3 = 2, the last one.
        const std::ptrdiff_t next = (index + (forward ? 1 : count - 1)) % count;
        siblings[static_cast<std::size_t>(next)]->widget()->setFocus(
            forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
    default:
        QPushButton::keyPressEvent(event);
    }
}

TButton::TButton(QWidget *parentWidget) : m_widget(new ButtonWidget(this, parentWidget))
{
    QObject::connect(m_widget, &QPushButton::clicked, m_widget, [this] { click(); });
}

QWidget *TButton::widget() const
{
    return m_widget;
}

bool TButton::canTakeFocus() const
{
    return Visible() && Enabled();
}

QString TButton::Caption() const
{
    return m_widget->text();
}

void TButton::setCaption(const QString &caption)
{
    m_widget->setText(caption);
}

void TButton::SetEnabled(bool enabled)
{
    if (enabled == Enabled())
        return;
    // A disabled button cannot hold the focus: it stays with the window itself.
    if (!enabled && m_widget->hasFocus())
        m_widget->window()->setFocus(Qt::OtherFocusReason);
    // This comes after the focus has moved, because Qt passes the focus of a widget being disabled
    // on to the next one in its chain.
    TWinControl::SetEnabled(enabled);
}

void TButton::click()
{
    if (!Enabled() || !Visible() || !OnClick)
        return;
    invokeHandler([this] { OnClick(this); });
}
