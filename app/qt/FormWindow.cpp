#include "FormWindow.h"

#include "QtPeers.h"
#include "TForm.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <algorithm>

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

bool FormWindow::focusNextPrevChild(bool next)
{
    const std::vector<TWinControl *> chain = m_form->focusChain();
    if (chain.empty())
        return true;
    QWidget *current = focusWidget();
    const auto it = std::find_if(chain.begin(), chain.end(),
                                 [current](TWinControl *c) { return widgetOf(c) == current; });
    TWinControl *target = nullptr;
    if (it == chain.end()) {
        target = next ? chain.front() : chain.back();
    } else if (next) {
        target = (it + 1 == chain.end()) ? chain.front() : *(it + 1);
    } else {
        target = (it == chain.begin()) ? chain.back() : *(it - 1);
    }
    widgetOf(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
