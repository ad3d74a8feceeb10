/*
 * Carries a top-level window from its layout definition to its closing. The constructor puts a
 * client surface inside the Qt window, applyFormDef sets up frame, size and look, and adopt takes
 * ownership of the elements. Show and ShowModal both run OnShow and then measure the scene before
 * the window appears. A modal call waits in a local event loop that closeRequested ends, with
 * m_modalLoop and m_modalResult linking the two.
 */
#include "TForm.h"

#include "ClientSurface.h"
#include "FormWindow.h"
#include "TApplication.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWindow>

#include <algorithm>
#include <functional>

TForm::TForm() : m_window(new FormWindow(this))
{
    // The surface starts without a parent; setWidget hands it to the window, which owns it from
    // then on.
    m_client = new ClientSurface(this, nullptr);
    m_window->setWidget(m_client);
    m_window->viewport()->setAutoFillBackground(false);
}

TForm::~TForm()
{
    // The window and every Qt surface in it go first; the elements themselves hold no Qt
    // objects that would need them.
    delete m_window.data();
}

QWidget *TForm::widget() const
{
    return m_window;
}

FormWindow *TForm::window() const
{
    return m_window;
}

QWidget *TForm::clientWidget() const
{
    return m_client;
}

QString TForm::Caption() const
{
    return m_window->windowTitle();
}

void TForm::SetAccessibleDescription(const QString &description)
{
    if (m_window->accessibleDescription() != description)
        m_window->setAccessibleDescription(description);
}

void TForm::applyFormDef(const TFormDef &def)
{
    SetName(QString::fromUtf8(def.Name.data(), qsizetype(def.Name.size())));
    m_window->setWindowTitle(QString::fromUtf8(def.Caption.data(), qsizetype(def.Caption.size())));
    // CustomizeWindowHint turns off the default title bar hints, so each wanted button has to be
    // named.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint;
    if (def.Maximize)
        flags |= Qt::WindowMaximizeButtonHint;
    m_window->setWindowFlags(flags);
    if (def.FixedSize)
        m_window->setFixedSize(def.ClientWidth, def.ClientHeight);
    else
        m_window->resize(def.ClientWidth, def.ClientHeight);
    // Placed where designed, outer corner at (Left, Top): never centred.
    m_window->move(def.Left, def.Top);
    setColor(def.Color);
    setFont(def.Font);
    SetAccessibleDescription(QString::fromUtf8(def.AccessibleDescription.data(),
                                               qsizetype(def.AccessibleDescription.size())));
    // Position is that of the outer frame but size that of the client area. The field is set
    // directly, so no repaint is asked for.
    m_bounds = QRect(def.Left, def.Top, def.ClientWidth, def.ClientHeight);
}

TObject *TForm::adopt(std::unique_ptr<TObject> component)
{
    m_components.push_back(std::move(component));
    // The elements are held by pointer, so the returned address stays valid when the vector grows.
    return m_components.back().get();
}

TObject *TForm::findComponent(std::string_view name) const
{
    const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
    // With duplicate names the element adopted first wins; the comparison is case-sensitive.
    for (const auto &component : m_components) {
        if (component->Name() == wanted)
            return component.get();
    }
    return nullptr;
}

namespace {

void collectFocusable(const TWinControl *parent, std::vector<TWinControl *> &chain)
{
    std::vector<TWinControl *> windowed;
    for (TControl *child : parent->Controls()) {
        // A hidden or disabled control is dropped here together with everything inside it, since
        // the recursion never reaches its children.
        if (child->isWindowed() && child->Visible() && child->Enabled())
            windowed.push_back(static_cast<TWinControl *>(child));
    }
    std::stable_sort(windowed.begin(), windowed.end(),
                     [](TWinControl *a, TWinControl *b) { return a->TabOrder() < b->TabOrder(); });
    // Depth first: a control comes before its own children, and they come before its next sibling.
    // TabOrder is thus compared only among children of one parent.
    for (TWinControl *control : windowed) {
        if (control->canTakeFocus())
            chain.push_back(control);
        collectFocusable(control, chain);
    }
}

} // namespace

std::vector<TWinControl *> TForm::focusChain() const
{
    std::vector<TWinControl *> chain;
    collectFocusable(this, chain);
    return chain;
}

QSize TForm::scrollExtent() const
{
    // Starting from 0 keeps the extent from going negative; a child at Left 600 with Width 50
    // makes the right edge 650.
    int right = 0;
    int bottom = 0;
    for (const TControl *child : Controls()) {
        if (!child->Visible())
            continue;
        right = std::max(right, child->Left() + child->Width());
        bottom = std::max(bottom, child->Top() + child->Height());
    }
    return {right, bottom};
}

void TForm::updateScrollExtent()
{
    m_client->setMinimumSize(scrollExtent());
}

void TForm::Show()
{
    if (OnShow)
        invokeHandler([this] { OnShow(this); });
    // Measured after OnShow, so that elements the handler moved, showed or hid are counted.
    updateScrollExtent();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

int TForm::ShowModal()
{
    // A second call while the window is already modal returns at once, without running OnShow
    // again.
    if (m_modalLoop)
        return 0;
    if (OnShow)
        invokeHandler([this] { OnShow(this); });
    m_modalResult = 0;
    updateScrollExtent();
    // Modality has to be set before show(), as Qt does not apply a change to a visible window.
    m_window->setWindowModality(Qt::ApplicationModal);
    TForm *main = Application ? Application->MainForm() : nullptr;
    if (main && main != this) {
        // winId() forces the native windows into being; until then windowHandle() may be null.
        m_window->winId();
        main->window()->winId();
        m_window->windowHandle()->setTransientParent(main->window()->windowHandle());
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->setFocus(Qt::ActiveWindowFocusReason);

    QEventLoop loop;
    // The loop lives on this stack frame, so the pointer is valid only while exec runs and is
    // cleared right after it.
    m_modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;

    if (main && main != this && main->window()->isVisible())
        main->window()->activateWindow();
    return m_modalResult;
}

void TForm::Close()
{
    m_window->close();
}

void TForm::closeRequested(bool &accept)
{
    // Closing is the default: without a handler, or with one that leaves action alone, the window
    // closes. Only caNone refuses.
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        invokeHandler([this, &action] { OnClose(this, action); });
    if (action == TCloseAction::caNone) {
        accept = false;
        return;
    }
    accept = true;
    // Closing the main window ends the whole program, so this test comes before the modal one.
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    if (m_modalLoop) {
        m_modalResult = 2; // cancel
        m_modalLoop->exit(0);
    }
}
