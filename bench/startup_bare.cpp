// The floors for the start-up benchmark: a bare Qt Widgets program that opens one empty window
// of the main window's client size and ends after its first paint; given "text" after the
// pipe, the window shows one line of text in Qt's default font, so that the font system is
// started before the first paint, as any window with text has it.

#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char **argv)
{
    // Qt sees only the program's name, as in the program itself.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QWidget window;
    window.resize(824, 505);
    if (argc > 2 && std::strcmp(argv[2], "text") == 0)
        new QLabel(QStringLiteral("Napětí: 0V"), &window);
    FirstPaint firstPaint(argc, argv);
    window.show();
    return app.exec();
}
