#pragma once

// A private X display for real-window tests: Xvfb with the openbox window manager, and the
// X tools (xdotool, xwininfo, xprop) that drive and inspect windows on it. Each test process
// starts its own, so window tests can run side by side.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QThread>

#include "RequiredTools.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

class XvfbSession
{
public:
    XvfbSession() = default;
    XvfbSession(const XvfbSession &) = delete;
    XvfbSession &operator=(const XvfbSession &) = delete;
    ~XvfbSession() { stop(); }

    // Starts Xvfb on a free display and openbox on it; false with a reason on failure. Needs
    // no Qt application yet, so a test's own application can connect to the display after.
    bool start(QString *error)
    {
        for (int attempt = 0; attempt < 20 && m_display.isEmpty(); ++attempt) {
            const int number = 100 + int((::getpid() * 7 + attempt * 13) % 800);
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            const QByteArray display = ":" + QByteArray::number(number);
            m_xvfbPid = spawn({"Xvfb", display.constData(), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp", "-noreset"},
                              nullptr);
            if (m_xvfbPid <= 0) {
                *error = QStringLiteral("Xvfb did not start (is the xvfb package installed?)");
                return false;
            }
            const QByteArray probe = "xdpyinfo -display " + display + " >/dev/null 2>&1";
            if (waitUntil([&] { return std::system(probe.constData()) == 0; }, 10000)) {
                m_display = QString::fromLatin1(display);
            } else {
                ::kill(m_xvfbPid, SIGKILL);
                ::waitpid(m_xvfbPid, nullptr, 0);
                m_xvfbPid = -1;
            }
        }
        if (m_display.isEmpty()) {
            *error = QStringLiteral("no free X display could be started");
            return false;
        }
        const QByteArray display = m_display.toLatin1();
        m_wmPid = spawn({"openbox", "--sm-disable"}, display.constData());
        if (m_wmPid <= 0) {
            *error = QStringLiteral("openbox did not start (is the openbox package installed?)");
            return false;
        }
        const QByteArray probe =
            "DISPLAY=" + display +
            " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
        if (!waitUntil([&] { return std::system(probe.constData()) == 0; }, 10000)) {
            *error = QStringLiteral("openbox did not take over the display");
            return false;
        }
        return true;
    }

    void stop()
    {
        for (pid_t *pid : {&m_wmPid, &m_xvfbPid}) {
            if (*pid > 0) {
                ::kill(*pid, SIGTERM);
                ::waitpid(*pid, nullptr, 0);
                *pid = -1;
            }
        }
    }

    const QString &display() const { return m_display; }

    // The environment for a program on this display (the real platform, not offscreen).
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    // Runs an X tool on this display; its standard output, or nothing when it failed.
    std::optional<QString> runTool(const QString &program, const QStringList &args,
                                   int timeoutMs = 10000) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The id of the visible window whose title is exactly `title`, waiting up to timeoutMs.
    std::optional<qulonglong> findWindow(const QString &title, int timeoutMs = 10000) const
    {
        std::optional<qulonglong> found;
        waitUntil(
            [&] {
                const auto out =
                    runTool(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"),
                             QStringLiteral("^%1$").arg(QRegularExpression::escape(title))});
                if (!out || out->trimmed().isEmpty())
                    return false;
                found = out->split(QLatin1Char('\n'), Qt::SkipEmptyParts).first().toULongLong();
                return true;
            },
            timeoutMs);
        return found;
    }

    bool isVisible(qulonglong window) const
    {
        const auto out =
            runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        return out && out->contains(QLatin1String("Map State: IsViewable"));
    }

    // The client area of a window in screen coordinates.
    QRect clientGeometry(qulonglong window) const
    {
        const auto out =
            runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        if (!out)
            return {};
        auto value = [&](const char *key) {
            const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(key)));
            const auto m = re.match(*out);
            return m.hasMatch() ? m.captured(1).toInt() : 0;
        };
        return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                     value("Height"));
    }

    // The window manager's frame around a window: left, right, top, bottom.
    QList<int> frameExtents(qulonglong window) const
    {
        const auto out =
            runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                              QStringLiteral("_NET_FRAME_EXTENTS")});
        QList<int> extents;
        if (!out)
            return extents;
        const QRegularExpression re(QStringLiteral("(\\d+)"));
        for (auto it = re.globalMatch(out->section(QLatin1Char('='), 1)); it.hasNext();)
            extents << it.next().captured(1).toInt();
        return extents;
    }

    // The X window class of a window: instance and class names.
    QStringList windowClass(qulonglong window) const
    {
        const auto out =
            runTool(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_CLASS")});
        QStringList names;
        if (!out)
            return names;
        const QRegularExpression re(QStringLiteral("\"([^\"]*)\""));
        for (auto it = re.globalMatch(*out); it.hasNext();)
            names << it.next().captured(1);
        return names;
    }

    bool xdotool(const QStringList &args) const
    {
        return runTool(QStringLiteral("xdotool"), args).has_value();
    }

    // A real mouse click at a screen point.
    bool click(QPoint screen, int button = 1) const
    {
        return xdotool({QStringLiteral("mousemove"), QString::number(screen.x()),
                        QString::number(screen.y()), QStringLiteral("click"),
                        QString::number(button)});
    }

    // A real key press (xdotool key names: "End", "Home", "Right", "alt+F4").
    bool key(qulonglong window, const QString &keys) const
    {
        return xdotool(
            {QStringLiteral("key"), QStringLiteral("--window"), QString::number(window), keys});
    }

    // Activates a window and presses the desktop's close key (Alt+F4 in openbox), which asks
    // the program to close it; true once the window is gone from the screen. On a busy machine
    // the window manager can miss a key while it is still activating the window, so the key is
    // pressed again, up to three times, until the window goes.
    bool closeWindow(qulonglong window) const
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                     QString::number(window), QStringLiteral("key"), QStringLiteral("alt+F4")});
            if (waitUntil([&] { return !isVisible(window); }, 3000))
                return true;
        }
        return false;
    }

    // A screenshot of part of the screen. Needs the test's own QGuiApplication on this display
    // (see ZENER_XVFB_TEST_MAIN).
    static QImage grab(const QRect &area)
    {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    template <class Predicate> static bool waitUntil(Predicate done, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QThread::msleep(50);
        }
        return true;
    }

private:
    // Starts a program with its output silenced, on `display` when given.
    static pid_t spawn(std::initializer_list<const char *> argv, const char *display)
    {
        std::vector<char *> args;
        for (const char *a : argv)
            args.push_back(const_cast<char *>(a));
        args.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (display)
                ::setenv("DISPLAY", display, 1);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        return pid;
    }

    QString m_display;
    pid_t m_xvfbPid = -1;
    pid_t m_wmPid = -1;
};

// The one session of a window-test process, started by ZENER_XVFB_TEST_MAIN.
inline XvfbSession *&xvfbSession()
{
    static XvfbSession *session = nullptr;
    return session;
}

// A test main that starts a private display, connects the test's own Qt application to it (for
// screenshots) and runs the test object.
#define ZENER_XVFB_TEST_MAIN(TestObject)                                                           \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (const int missing = exitStatusForMissingTools(); missing >= 0)                         \
            return missing;                                                                        \
        XvfbSession session;                                                                       \
        QString error;                                                                             \
        if (!session.start(&error)) {                                                              \
            std::fprintf(stderr, "cannot start the test display: %s\n", qPrintable(error));        \
            return 1;                                                                              \
        }                                                                                          \
        qputenv("DISPLAY", session.display().toLocal8Bit());                                       \
        qputenv("QT_QPA_PLATFORM", "xcb");                                                         \
        xvfbSession() = &session;                                                                  \
        int result = 0;                                                                            \
        {                                                                                          \
            QGuiApplication app(argc, argv);                                                       \
            TestObject test;                                                                       \
            result = QTest::qExec(&test, argc, argv);                                              \
        } /* the application lets go of the display before the display goes */                     \
        session.stop();                                                                            \
        return result;                                                                             \
    }
