#pragma once

#include "TObject.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TForm;

// The application icon as the program hands it over: rows top to bottom, four bytes a pixel
// (red, green, blue, alpha; alpha 0 transparent, 255 opaque).
struct ApplicationIcon
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The one application object: the application title and icon, the windows it creates (the
// first is the main window), the event loop and the report of errors that escape a handler.
class TApplication : public TObject
{
public:
    // `programPath` is the program file's name, from which the title is made; the command line
    // is not read. The title and the icon go to the host, and the title heads error messages.
    TApplication(std::string_view programPath, ApplicationIcon icon);
    ~TApplication() override;

    const std::string &Title() const { return m_title; }
    const ApplicationIcon &Icon() const { return m_icon; }
    TForm *MainForm() const { return m_mainForm; }

    // Creates a window: allocates it, sets `reference` to it, loads its layout and runs its
    // create handler. The first window created becomes the main window. A window whose
    // creation fails is reported once; no further window is created, and Run ends at once.
    template <class Form> void CreateForm(Form *&reference)
    {
        if (m_creationFailed)
            return;
        auto form = std::make_unique<Form>();
        reference = form.get();
        createFormImpl(std::move(form));
    }
    bool creationFailed() const { return m_creationFailed; }

    // Shows the main window and runs the event loop until it is closed; returns the exit
    // code: 0, or 1 when a window could not be created.
    int Run();
    // Ends the event loop (the main window was closed).
    void Terminate();

    // The application title made from a program file's name: the part after the last
    // directory separator, cut at its first ".", first character kept, the rest lower-cased
    // (ASCII letters; other characters stay as they are).
    static std::string titleFromFileName(std::string_view path);

private:
    void createFormImpl(std::unique_ptr<TForm> form);

    std::string m_title;
    ApplicationIcon m_icon;
    TForm *m_mainForm = nullptr;
    std::vector<std::unique_ptr<TForm>> m_forms;
    bool m_creationFailed = false;
};

// The application object, set while it exists.
extern TApplication *Application;
