#pragma once

// What the desktop host's tests share: the host and application object as the program makes
// them, the Qt widgets of the scene's elements, and comparisons of the scene's own types with
// Qt's in QCOMPARE.

#include "FormWindow.h"
#include "ProgramIcon.h"
#include "QtFonts.h"
#include "QtHost.h"
#include "QtPeers.h"
#include "TApplication.h"
#include "TControl.h"
#include "TGraphics.h"

#include <QDebug>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

#include <memory>

#include <string>

// The Qt host and the application object, made as the program's entry makes them.
struct DesktopApplication
{
    DesktopApplication(int &argc, char **argv)
        : host(argc, argv), application(argc > 0 ? argv[0] : "zener", programIcon())
    {
    }
    QtHost host;
    TApplication application;
};

inline QRect toQRect(const Rect &r)
{
    return {r.x, r.y, r.width, r.height};
}
inline QSize toQSize(Size s)
{
    return {s.width, s.height};
}
inline QPoint toQPoint(Point p)
{
    return {p.x, p.y};
}
template <class T> QWidget *widgetOf(const std::unique_ptr<T> &control)
{
    return widgetOf(control.get());
}
template <class T> QWidget *clientWidgetOf(const std::unique_ptr<T> &control)
{
    return clientWidgetOf(control.get());
}
inline QColor colorToQColor(TColor color)
{
    return toQColor(colourOf(color));
}
inline QString qstr(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
// A label's or button's Qt font.
inline QFont qfontOf(const TControl *control)
{
    return fontToQFont(control->Font());
}
