#pragma once

#include "TObject.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QIcon;
class TForm;

// The one application object: the event loop, the application title and icon, the main
// window (the first created) and the report of errors that escape a handler.
class TApplication : public TObject
{
public:
    // Makes the Qt application. `programPath` is the program file's name, from which the
    // title is made; the command line is not read.
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    const QString &Title() const { return m_title; }
    TForm *MainForm() const { return m_mainForm; }

    // Creates a window: allocates it, sets `reference` to it, loads its layout and runs its
    // create handler. The first window created becomes the main window.
    template <class Form> void CreateForm(Form *&reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        createFormImpl(std::move(form));
    }

    // Shows the main window and runs the event loop until it is closed; returns the exit code.
    int Run();
    void Terminate();

    // Calls a handler; an exception escaping it is reported in a message box titled with the
    // application title, and the event loop goes on.
    void invoke(const std::function<void()> &handler);
    void HandleException(std::exception_ptr error);

    // Replaces the message box (tests).
    using ExceptionReporter = std::function<void(const QString &title, const QString &text)>;
    void setExceptionReporter(ExceptionReporter reporter) { m_reporter = std::move(reporter); }

    // The application title made from a program file's name: the part after the last
    // directory separator, cut at its first ".", first character kept, the rest lower-cased.
    static QString titleFromFileName(const QString &path);

private:
    void createFormImpl(std::unique_ptr<TForm> form);

    std::unique_ptr<QApplication> m_qapp;
    QString m_title;
    TForm *m_mainForm = nullptr;
    std::vector<std::unique_ptr<TForm>> m_forms;
    ExceptionReporter m_reporter;
};

// The application object, set while it exists.
extern TApplication *Application;

// Calls a handler through the application object (or directly when there is none).
void invokeHandler(const std::function<void()> &handler);
