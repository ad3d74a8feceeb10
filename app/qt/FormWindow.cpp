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
    // Before Qt's own choice of a focus: the scene's stands.
    if (event->type() == QEvent::WindowActivate)
        m_form->activated();
    return QScrollArea::event(event);
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    event->setAccepted(m_form->closeRequested());
}

void FormWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys come up here when the focused control left them, or no control holds the focus:
    // either way the scene has nothing more for them, and the scroll area must not scroll the
    // scene on them.
    event->accept();
}

void FormWindow::focusInEvent(QFocusEvent *event)
{
    QScrollArea::focusInEvent(event);
    m_form->focusReceived();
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
