#pragma once

// A private X display for real-window tests: Xvfb with the openbox window manager, and the
// X tools (xdotool, xwininfo, xprop) that drive and inspect windows on it. Each test process
// starts its own, on a display that Xvfb picks itself, so window tests can run side by side;
// every tool run first checks that the session's own servers are still there.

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
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "RequiredTools.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class XvfbSession
{
public:
    XvfbSession() = default;
    XvfbSession(const XvfbSession &) = delete;
    XvfbSession &operator=(const XvfbSession &) = delete;
    ~XvfbSession() { stop(); }

    // Starts Xvfb on a display of its own choosing and openbox on it; false with a reason on
    // failure. Xvfb takes the first free display itself and writes its number to a pipe once
    // it accepts connections, so two tests never race for one display. Needs no Qt
    // application yet, so a test's own application can connect to the display after.
    bool start(QString *error)
    {
        int ready[2];
        if (::pipe(ready) != 0) {
            *error = QStringLiteral("no pipe for Xvfb's display number");
            return false;
        }
        const QByteArray fd = QByteArray::number(ready[1]);
        m_xvfbLog = logPath("xvfb");
        m_xvfbPid = spawn({"Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1280x1024x24",
                           "-nolisten", "tcp", "-noreset"},
                          nullptr, ready[1], m_xvfbLog);
        ::close(ready[1]);
        if (m_xvfbPid <= 0) {
            ::close(ready[0]);
            *error = QStringLiteral("Xvfb did not start (is the xvfb package installed?)");
            return false;
        }
        const std::optional<int> number = readDisplayNumber(ready[0], 30000);
        ::close(ready[0]);
        if (!number) {
            *error = QStringLiteral("Xvfb gave no display number (it ended or hung)");
            stop();
            return false;
        }
        m_display = QStringLiteral(":%1").arg(*number);
        // A mark on the root window that names this session: tools check it to know that the
        // display they reach is this Xvfb's.
        m_mark = QStringLiteral("%1-%2").arg(::getpid()).arg(m_xvfbPid);
        if (!alive() ||
            !runTool(QStringLiteral("xprop"),
                     {QStringLiteral("-root"), QStringLiteral("-f"),
                      QStringLiteral("_ZENER_TEST_SESSION"), QStringLiteral("8s"),
                      QStringLiteral("-set"), QStringLiteral("_ZENER_TEST_SESSION"), m_mark}) ||
            !ownsDisplay()) {
            *error = QStringLiteral("Xvfb does not answer on display %1").arg(m_display);
            stop();
            return false;
        }
        const QByteArray display = m_display.toLatin1();
        m_wmLog = logPath("openbox");
        if (!writeDesktopMenu()) {
            *error = QStringLiteral("no folder for openbox's desktop menu");
            stop();
            return false;
        }
        const QByteArray configHome = QFile::encodeName(m_wmConfig.path());
        m_wmPid = spawn({"openbox", "--sm-disable"}, display.constData(), -1, m_wmLog,
                        configHome.constData());
        if (m_wmPid <= 0) {
            *error = QStringLiteral("openbox did not start (is the openbox package installed?)");
            stop();
            return false;
        }
        if (!waitUntil(
                [&] {
                    if (!alive())
                        return true; // no use waiting
                    const auto out = runTool(
                        QStringLiteral("xprop"),
                        {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
                    return out && out->contains(QLatin1String("window id"));
                },
                30000) ||
            !alive()) {
            *error = QStringLiteral("openbox did not take over display %1").arg(m_display);
            stop();
            return false;
        }
        return true;
    }

    // Whether this session's own Xvfb and openbox still run. Once either has gone, nothing
    // more is done on the display: another test's server might take its number.
    bool alive() const
    {
        if (m_lost)
            return false;
        for (pid_t *pid : {&m_xvfbPid, &m_wmPid}) {
            if (*pid == -1)
                continue; // not started yet
            int status = 0;
            if (*pid <= 0 || ::waitpid(*pid, &status, WNOHANG) != 0) {
                if (*pid > 0)
                    m_ending = QStringLiteral("%1 %2 (its output: %3)")
                                   .arg(pid == &m_xvfbPid ? QStringLiteral("Xvfb")
                                                          : QStringLiteral("openbox"),
                                        endingOf(status), pid == &m_xvfbPid ? m_xvfbLog : m_wmLog);
                *pid = 0; // ended (and reaped)
                m_lost = true;
                return false;
            }
        }
        return true;
    }

    // How the session's display was lost, once it was: which server ended and how.
    QString ending() const
    {
        return m_ending.isEmpty()
                   ? QStringLiteral("the display no longer answers as this session's")
                   : m_ending;
    }

    // Whether the display answers with this session's mark on its root window: the server
    // reached is this session's own.
    bool ownsDisplay() const
    {
        const auto out = runTool(QStringLiteral("xprop"),
                                 {QStringLiteral("-root"), QStringLiteral("_ZENER_TEST_SESSION")});
        return out && out->contains(QStringLiteral("\"%1\"").arg(m_mark));
    }

    void stop()
    {
        for (pid_t *pid : {&m_wmPid, &m_xvfbPid}) {
            if (*pid > 0) {
                ::kill(*pid, SIGTERM);
                ::waitpid(*pid, nullptr, 0);
            }
            *pid = -1;
        }
        m_lost = true;
        // The servers' output is kept only when one of them ended by itself.
        if (m_ending.isEmpty()) {
            for (const QString &log : {m_xvfbLog, m_wmLog}) {
                if (!log.isEmpty())
                    QFile::remove(log);
            }
        }
    }

    const QString &display() const { return m_display; }

    // What the last X tool that failed said.
    const QString &lastToolError() const { return m_lastToolError; }

    // The environment for a program on this display (the real platform, not offscreen).
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Once the session's server is gone, its number may be another test's display: a
        // program started then must find no display at all.
        env.insert(QStringLiteral("DISPLAY"), alive() ? m_display : QStringLiteral(":gone"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    // Runs an X tool on this display; its standard output, or nothing when it failed.
    std::optional<QString> runTool(const QString &program, const QStringList &args,
                                   int timeoutMs = 10000) const
    {
        if (!alive())
            return std::nullopt;
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            m_lastToolError = QStringLiteral("%1 %2: %3")
                                  .arg(program, args.join(QLatin1Char(' ')),
                                       QString::fromUtf8(p.readAllStandardError()).trimmed());
            return std::nullopt;
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The id of the visible window whose title is exactly `title`, waiting up to timeoutMs (0:
    // one look).
    std::optional<qulonglong> findWindow(const QString &title, int timeoutMs = 30000) const
    {
        std::optional<qulonglong> found;
        if (!ownsDisplay())
            return found;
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

    // Waits until the window manager has handled everything sent to it before the call (a
    // window a program asked to show is on the screen by then): openbox handles requests in
    // order, so once it has answered a request made now, and the answer shows on the root
    // window, the earlier ones are done too. The request changes the number of desktops and
    // back, which moves no window.
    bool windowManagerCaughtUp(int timeoutMs = 30000) const
    {
        const auto desktops = [this]() -> int {
            const auto out =
                runTool(QStringLiteral("xdotool"), {QStringLiteral("get_num_desktops")});
            return out ? out->trimmed().toInt() : -1;
        };
        const int before = desktops();
        if (before <= 0)
            return false;
        for (int wanted : {before + 1, before}) {
            if (!xdotool({QStringLiteral("set_num_desktops"), QString::number(wanted)}) ||
                !waitUntil([&] { return desktops() == wanted; }, timeoutMs))
                return false;
        }
        return true;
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
    // Where a server of this session writes what it prints, kept for the report of a failure.
    static QString logPath(const char *server)
    {
        return QDir::temp().filePath(
            QStringLiteral("zener-test-%1-%2.log").arg(QLatin1String(server)).arg(::getpid()));
    }

    static QString endingOf(int status)
    {
        if (WIFSIGNALED(status))
            return QStringLiteral("was ended by signal %1 (%2)")
                .arg(WTERMSIG(status))
                .arg(QString::fromLocal8Bit(::strsignal(WTERMSIG(status))));
        return QStringLiteral("exited with status %1").arg(WEXITSTATUS(status));
    }

    // openbox's own desktop menu (a right click on the desktop) ends openbox from its last
    // entry and starts a terminal or a browser from others: a random click beside the program's
    // windows and a key can pick one. The test desktop's menu holds one entry that does nothing;
    // the rest of openbox's settings are Debian's.
    bool writeDesktopMenu()
    {
        if (!m_wmConfig.isValid() || !QDir(m_wmConfig.path()).mkpath(QStringLiteral("openbox")))
            return false;
        QFile menu(m_wmConfig.filePath(QStringLiteral("openbox/menu.xml")));
        if (!menu.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        menu.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<openbox_menu xmlns=\"http://openbox.org/3.4/menu\">\n"
                   "<menu id=\"root-menu\" label=\"Openbox 3\">\n"
                   "  <item label=\"Test desktop\"></item>\n"
                   "</menu>\n"
                   "</openbox_menu>\n");
        return menu.error() == QFileDevice::NoError;
    }

    // Starts a program with its output going to `log`, on `display` when given, keeping `keepFd`
    // open in it when that is not -1, with its settings under `configHome` when given.
    static pid_t spawn(std::initializer_list<const char *> argv, const char *display, int keepFd,
                       const QString &log, const char *configHome = nullptr)
    {
        const QByteArray logName = QFile::encodeName(log);
        std::vector<char *> args;
        for (const char *a : argv)
            args.push_back(const_cast<char *>(a));
        args.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The servers end with the test process, even when it is killed.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (display)
                ::setenv("DISPLAY", display, 1);
            if (configHome)
                ::setenv("XDG_CONFIG_HOME", configHome, 1);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            const int out = ::open(logName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out >= 0 ? out : null, 1);
            ::dup2(out >= 0 ? out : null, 2);
            if (keepFd != -1)
                ::fcntl(keepFd, F_SETFD, 0);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        return pid;
    }

    // The display number that Xvfb writes to `fd` (a line) once it is ready.
    static std::optional<int> readDisplayNumber(int fd, int timeoutMs)
    {
        QByteArray text;
        QElapsedTimer clock;
        clock.start();
        while (!text.contains('\n')) {
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0)
                return std::nullopt;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, int(left)) <= 0)
                continue;
            char buffer[32];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                return std::nullopt; // Xvfb ended before it was ready
            text.append(buffer, n);
        }
        bool ok = false;
        const int number = text.trimmed().toInt(&ok);
        return ok ? std::optional<int>(number) : std::nullopt;
    }

    QString m_display;
    QString m_mark;
    mutable QString m_lastToolError;
    mutable QString m_ending;
    QString m_xvfbLog;
    QString m_wmLog;
    QTemporaryDir m_wmConfig; // openbox's XDG_CONFIG_HOME
    mutable pid_t m_xvfbPid = -1;
    mutable pid_t m_wmPid = -1;
    mutable bool m_lost = false; // Xvfb or openbox ended, or the display is no longer ours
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
        if (!session.alive() || !session.ownsDisplay()) {                                          \
            std::fprintf(stderr,                                                                   \
                         "the test display or its window manager ended during the test: %s\n",     \
                         qPrintable(session.ending()));                                            \
            result = 1;                                                                            \
        }                                                                                          \
        session.stop();                                                                            \
        return result;                                                                             \
    }
