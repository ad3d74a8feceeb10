#pragma once

#include "TWinControl.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class FormWindow;
class ClientSurface;
class TTimer;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// The window's own properties, as a layout gives them.
struct TFormDef
{
    std::string_view Name = {};
    std::string_view Caption = {};
    int Left = 0; // screen position of the outer top-left corner
    int Top = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    bool FixedSize = false; // minimum and maximum size equal: cannot be resized
    bool Maximize = true;   // the title bar has a maximise button
    TColor Color = clBtnFace;
    TFontDef Font{.Name = "MS Sans Serif", .Height = -11};
    // What a screen reader says of the window beside its caption.
    std::string_view AccessibleDescription = {};
};

// A top-level window of the program: its client area holds the elements of its layout. It
// owns all its elements. With AutoScroll, a client area smaller than the scene shows scroll
// bars that shift the whole scene; a larger one shows the background right of and below it.
class TForm : public TWinControl
{
public:
    TForm();
    ~TForm() override;

    QWidget *widget() const override;       // the top-level window
    QWidget *clientWidget() const override; // its client area
    FormWindow *window() const;

    QString Caption() const;

    // The description a screen reader gives of what the window shows now; setting the same
    // text again does nothing.
    void SetAccessibleDescription(const QString &description);

    // Shows the window without waiting (the main window at start).
    void Show();
    // Shows the window modally: the show handler runs first, no other window of the program
    // takes input until it is closed, and the call returns the modal result, 2 for a window
    // closed by its title bar, window menu or the desktop's close key.
    int ShowModal();
    bool isModal() const { return m_modalLoop != nullptr; }
    // Closes the window as the user would, through the close handler.
    void Close();

    std::function<void(TObject *)> OnCreate;
    std::function<void(TObject *)> OnShow;
    std::function<void(TObject *, TCloseAction &)> OnClose;

    // The element of the layout with this name, or nullptr.
    TObject *findComponent(std::string_view name) const;
    const std::vector<std::unique_ptr<TObject>> &components() const { return m_components; }

    // The windowed elements that can take the keyboard focus now, in Tab order.
    std::vector<TWinControl *> focusChain() const;
    // The size of the scene: the largest right and bottom edges of the visible children.
    QSize scrollExtent() const;

    // Called by the layout loader.
    void applyFormDef(const TFormDef &def);
    TObject *adopt(std::unique_ptr<TObject> component);
    // Called by the application object after the layout is loaded.
    virtual void loadLayout() = 0;

private:
    friend class FormWindow;
    void closeRequested(bool &accept);
    void updateScrollExtent();

    QPointer<FormWindow> m_window;
    ClientSurface *m_client = nullptr; // owned by the window
    std::vector<std::unique_ptr<TObject>> m_components;
    class QEventLoop *m_modalLoop = nullptr;
    int m_modalResult = 0;
};
