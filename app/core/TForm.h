#pragma once

#include "Region.h"
#include "TWinControl.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FormPeer;
enum class FocusReason;

enum class TCloseAction { caNone, caHide };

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

// A top-level window of the program: its client area holds the elements of its layout, and it
// owns them all. The scene lies in the client area from (0, 0); a client area smaller than the
// scene scrolls it (the host's), a larger one shows the background right of and below it.
class TForm : public TWinControl
{
public:
    TForm();
    ~TForm() override;

    FormPeer *formPeer() const { return m_formPeer; }

    const std::string &Caption() const { return m_caption; }
    const std::string &AccessibleDescription() const { return m_accessibleDescription; }
    // The description a screen reader gives of what the window shows now; setting the same
    // text again does nothing.
    void SetAccessibleDescription(std::string_view description);

    // Shows the window without waiting (the main window at start).
    void Show();
    // Shows the window modally: the show handler runs first, no other window of the program
    // takes input until it is closed, and the call returns the modal result, 2 for a window
    // closed by the user.
    int ShowModal();
    bool isModal() const { return m_modal; }
    // Closes the window as the user would, through closeRequested.
    void Close();

    // Host entry: the user asks to close the shown window (its close box, the desktop's close
    // key). Runs the close handler with caHide; with caNone the window stays and this returns
    // false. Otherwise the window is hidden, the main window ends the program, a modal one ends
    // its modal show with the result 2, and this returns true.
    bool closeRequested();

    // The control that holds the keyboard focus in this window, or had it last while the
    // window was inactive; null while the window itself holds it.
    TWinControl *ActiveControl() const { return m_activeControl; }
    // Gives the focus to `control` (null: the window itself) and shows it there.
    void SetActiveControl(TWinControl *control, FocusReason reason);
    // Host entry: the window was activated. The focus goes back to the control that had it;
    // with none that can take it, to the first of the focus chain, or the window keeps it.
    void activated();
    // Host entry: a key pressed in the window, for its focused control. Tab and Shift+Tab move
    // the focus along the chain; keys that reach the window itself do nothing. False when the
    // key did nothing, and the host may leave it to the platform.
    bool keyDown(TKey key, bool repeat) override;
    // Records where the native focus went (TWinControl::focusReceived).
    void focusMoved(TWinControl *control) { m_activeControl = control; }
    // The window an element lies in, or null.
    static TForm *formOf(const TControl *control);

    std::function<void(TObject *)> OnCreate;
    std::function<void(TObject *)> OnShow;
    std::function<void(TObject *, TCloseAction &)> OnClose;

    // The element of the layout with this name, or nullptr.
    TObject *findComponent(std::string_view name) const;
    const std::vector<std::unique_ptr<TObject>> &components() const { return m_components; }

    // The windowed elements that can take the keyboard focus now, in Tab order (TabOrder,
    // depth first): the first takes the focus when the window is activated with none.
    std::vector<TWinControl *> focusChain() const;
    // Where Tab (or Shift+Tab, `backward`) moves the focus from `current`: the next (previous)
    // control of the focus chain, wrapping round at its ends; from a control outside the chain
    // (none, the window itself) the first (last). Null when the chain is empty.
    TWinControl *nextFocus(const TWinControl *current, bool backward) const;
    // Every Tab stop in Tab order, whether it can take the focus now or not.
    std::vector<TWinControl *> tabOrder() const;
    // The size of the scene: the largest right and bottom edges of the visible children.
    Size scrollExtent() const;

    // Called by the layout loader.
    void applyFormDef(const TFormDef &def);
    TObject *adopt(std::unique_ptr<TObject> component);
    // Called by the application object when the window is created.
    virtual void loadLayout() = 0;

    // Where the host draws windows whole: a rectangle of the scene (client coordinates, panels
    // included) to be painted once the event is over (TWinControl::markScene).
    void addSceneMark(const Rect &rect);
    // Paints the marked areas of every shown window (FormPeer::paint) and forgets them; a
    // hidden window's wait until it comes up. Called when an event is over (HostEvent) and as
    // a window comes up.
    static void paintMarkedScenes();

    // The main window, whose closing ends the program and over which modal windows open; set
    // by the application object.
    static TForm *mainForm() { return s_mainForm; }
    static void setMainForm(TForm *form) { s_mainForm = form; }

private:
    void runShowHandler();
    void updateScrollExtent();

    static inline TForm *s_mainForm = nullptr;
    static inline std::vector<TForm *> s_markedScenes; // the windows with marks to paint

    FormPeer *m_formPeer = nullptr; // owned as the element's peer
    std::string m_caption;
    std::string m_accessibleDescription;
    std::vector<std::unique_ptr<TObject>> m_components;
    bool m_modal = false;
    int m_modalResult = 0;
    TWinControl *m_activeControl = nullptr;
    Region m_sceneMarks; // in client coordinates
};
