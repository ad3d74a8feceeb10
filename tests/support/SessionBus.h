#pragma once

// A private D-Bus session bus for a test: programs given its address find the desktop's
// accessibility bus on it (started on demand), and nothing of the machine's own session.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

class SessionBus
{
public:
    SessionBus() = default;
    SessionBus(const SessionBus &) = delete;
    SessionBus &operator=(const SessionBus &) = delete;
    ~SessionBus() { stop(); }

    bool start(QString *error)
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(10000)) {
            *error = QStringLiteral("dbus-daemon did not start (is the dbus package installed?)");
            return false;
        }
        while (!m_daemon.canReadLine()) {
            if (!m_daemon.waitForReadyRead(10000)) {
                *error = QStringLiteral("dbus-daemon gave no address");
                return false;
            }
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return !m_address.isEmpty();
    }

    void stop()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(10000)) {
                m_daemon.kill();
                m_daemon.waitForFinished(5000);
            }
        }
    }

    // Adds this bus, with accessibility on, to a program's environment.
    void addTo(QProcessEnvironment &env) const
    {
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    }

private:
    QProcess m_daemon;
    QString m_address;
};
