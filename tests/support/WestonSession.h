#pragma once

// A private Wayland compositor for real-window tests: Weston on its headless backend, drawing
// in memory, with its own runtime folder and socket, so tests can run side by side. Started with
// its debug extension, which lets weston-screenshooter take pictures of its screen. The headless
// backend has no input devices: programs on it can be shown and looked at, not driven.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <optional>

class WestonSession
{
public:
    WestonSession() = default;
    WestonSession(const WestonSession &) = delete;
    WestonSession &operator=(const WestonSession &) = delete;
    ~WestonSession() { stop(); }

    static constexpr QSize kScreen{1280, 1024};

    // Starts Weston; false with a reason on failure.
    bool start(QString *error)
    {
        m_runtime = std::make_unique<QTemporaryDir>(); // made with mode 0700, as Wayland wants
        if (!m_runtime->isValid()) {
            *error = QStringLiteral("no runtime folder");
            return false;
        }
        m_socket = QStringLiteral("zener-test-%1").arg(QCoreApplication::applicationPid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_SOCKET"));
        env.remove(QStringLiteral("DISPLAY"));
        m_weston.setProcessEnvironment(env);
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        m_weston.setStandardOutputFile(logPath());
        m_weston.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=headless-backend.so"),
                        QStringLiteral("--use-pixman"), QStringLiteral("--no-config"),
                        QStringLiteral("--debug"), QStringLiteral("--idle-time=0"),
                        QStringLiteral("--width=%1").arg(kScreen.width()),
                        QStringLiteral("--height=%1").arg(kScreen.height()),
                        QStringLiteral("--socket=") + m_socket});
        if (!m_weston.waitForStarted(10000)) {
            *error = QStringLiteral("weston did not start (is the weston package installed?)");
            return false;
        }
        // The socket appears once the compositor listens; connections made from then on are
        // served as soon as its event loop runs.
        const QString socket = m_runtime->filePath(m_socket);
        const bool up = waitUntil(
            [&] { return m_weston.state() != QProcess::Running || QFileInfo(socket).exists(); },
            20000);
        if (!up || m_weston.state() != QProcess::Running) {
            *error = QStringLiteral("weston did not come up; its log: %1").arg(log());
            return false;
        }
        return true;
    }

    void stop()
    {
        if (m_weston.state() != QProcess::NotRunning) {
            m_weston.terminate();
            if (!m_weston.waitForFinished(10000)) {
                m_weston.kill();
                m_weston.waitForFinished(5000);
            }
        }
    }

    bool isRunning() const { return m_weston.state() == QProcess::Running; }

    // The environment for a program on this compositor, with no X display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        env.remove(QStringLiteral("WAYLAND_SOCKET"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

    // A picture of the whole screen, or a null image when weston-screenshooter failed.
    QImage screenshot() const
    {
        QTemporaryDir shots;
        if (!shots.isValid())
            return {};
        QProcess shooter;
        shooter.setProcessEnvironment(environment());
        shooter.setWorkingDirectory(shots.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(20000) || shooter.exitStatus() != QProcess::NormalExit ||
            shooter.exitCode() != 0)
            return {};
        const QStringList files = QDir(shots.path()).entryList({QStringLiteral("*.png")});
        if (files.size() != 1)
            return {};
        return QImage(QDir(shots.path()).filePath(files.first()))
            .convertToFormat(QImage::Format_RGB32);
    }

    QString log() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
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
    QString logPath() const { return m_runtime->filePath(QStringLiteral("weston.log")); }

    std::unique_ptr<QTemporaryDir> m_runtime;
    QString m_socket;
    QProcess m_weston;
};
