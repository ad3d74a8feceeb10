#include "FormWindow.h"

#include "QtPeers.h"
#include "TForm.h"

#include <QCloseEvent>
#include <QKeyEvent>

FormWindow::FormWindow(TForm *form) : m_form(form)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The window itself holds the focus only when no element does; it is never a Tab stop.
    setFocusPolicy(Qt::NoFocus);
}

bool FormWindow::event(QEvent *event)
{
    // Activated while none of its elements holds the focus, the window gives it to the first
    // in keyboard order (TabOrder, depth first), not to the first created.
    if (event->type() == QEvent::WindowActivate) {
        QWidget *current = focusWidget();
        if (!current || current == this) {
            const std::vector<TWinControl *> chain = m_form->focusChain();
            if (!chain.empty())
                widgetOf(chain.front())->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    return QScrollArea::event(event);
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    if (m_form->closeRequested())
        event->accept();
    else
        event->ignore();
}

void FormWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the window itself (no element holds the focus) do nothing; in particular
    // the arrow keys do not scroll the scene.
    event->accept();
}

void FormWindow::applyTabOrder()
{
    QWidget *previous = nullptr;
    for (TWinControl *control : m_form->tabOrder()) {
        QWidget *widget = widgetOf(control);
        if (previous && widget)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}
