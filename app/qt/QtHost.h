#pragma once

#include "Host.h"
#include "QtClock.h"
#include "TextMeasure.h"

#include <QByteArray>

#include <memory>

class QApplication;

// Text measured with Qt's font metrics, in the fonts the desktop draws with.
class QtTextMeasure : public TextMeasure
{
public:
    TextMetrics measure(std::string_view text, const TFontDef &font) const override;
};

// The desktop host: Qt 6 Widgets with the Fusion style. It makes the Qt application when the
// application object hands it the title and icon, gives every windowed element a Qt widget,
// runs Qt's event loop and shows errors in a message box. Made by the program before the
// application object; it sets itself as the scene's host while it exists.
class QtHost : public Host
{
public:
    // `argv[0]` is the program file's name; nothing else of the command line is read.
    QtHost(int argc, char **argv);
    ~QtHost() override;

    void setApplication(std::string_view title, const ApplicationIcon &icon) override;
    std::unique_ptr<FormPeer> createForm(TForm &form) override;
    std::unique_ptr<ControlPeer> createPanel(TPanel &panel, TWinControl &parent) override;
    std::unique_ptr<ButtonPeer> createButton(TButton &button, TWinControl &parent) override;
    std::unique_ptr<ScrollBarPeer> createScrollBar(TScrollBar &bar, TWinControl &parent) override;
    const TextMeasure &textMeasure() const override { return m_measure; }
    Clock &clock() override { return m_clock; }
    bool drawsWindowsWhole() const override { return false; }
    void runEventLoop() override;
    void quit() override;
    void reportError(std::string_view title, std::string_view text) override;

private:
    QByteArray m_programPath;
    std::unique_ptr<QApplication> m_qapp; // unless the caller made one
    QtTextMeasure m_measure;
    QtClock m_clock; // its Qt timers go before the Qt application
};
