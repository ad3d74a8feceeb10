// The built program in a real window: it opens where it was designed, named as it should be,
// and ends with exit code 0 when its window is closed.

#include "support/XvfbSession.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class WindowStartupTest : public QObject
{
    Q_OBJECT

private slots:
    void opensAtItsPlaceAndClosesCleanly();
    void windowClassFollowsTheProgramFileName_data();
    void windowClassFollowsTheProgramFileName();
    void withoutADisplayItSaysSoAndFails_data();
    void withoutADisplayItSaysSoAndFails();

private:
    static QString binary() { return QStringLiteral(ZENER_BINARY_DIR "/zener"); }
};

void WindowStartupTest::opensAtItsPlaceAndClosesCleanly()
{
    XvfbSession &x = *xvfbSession();
    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.start(binary(), {});
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));

    const auto window = x.findWindow(QStringLiteral("Zenerův jev"));
    QVERIFY2(window.has_value(), "no window titled exactly \"Zenerův jev\"");

    QRect client;
    QList<int> frame;
    QVERIFY(XvfbSession::waitUntil(
        [&] {
            client = x.clientGeometry(*window);
            frame = x.frameExtents(*window);
            return client.width() == 824 && frame.size() == 4;
        },
        30000));
    QCOMPARE(client.size(), QSize(824, 505));
    // Only the main window is shown at start: once the window manager has handled all that
    // the program asked of it while starting, no Detail window is on the screen.
    QVERIFY(x.windowManagerCaughtUp());
    QVERIFY(!x.findWindow(QStringLiteral("Detail"), 0).has_value());
    // The outer corner (frame included) stands at the designed screen point.
    QCOMPARE(QPoint(client.x() - frame[0], client.y() - frame[2]), QPoint(71, 34));

    QVERIFY(x.closeWindow(*window));
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

void WindowStartupTest::windowClassFollowsTheProgramFileName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("as built") << "zener"
                              << "zener";
    QTest::newRow("capitals and dots") << "ZENER.Demo.bin"
                                       << "Zener";
    QTest::newRow("mixed case") << "zENerJev"
                                << "zenerjev";
}

void WindowStartupTest::windowClassFollowsTheProgramFileName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    XvfbSession &x = *xvfbSession();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString renamed = dir.filePath(fileName);
    QVERIFY(QFile::copy(binary(), renamed));
    QVERIFY(QFile::setPermissions(renamed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.start(renamed, {});
    QVERIFY(program.waitForStarted(5000));
    const auto window = x.findWindow(QStringLiteral("Zenerův jev"));
    QVERIFY(window.has_value());
    // The application title names the program to the desktop; the caption stays as it is.
    const QStringList names = x.windowClass(*window);
    QCOMPARE(names.size(), 2);
    QCOMPARE(names.at(1), title);

    QVERIFY(x.closeWindow(*window));
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
}

void WindowStartupTest::withoutADisplayItSaysSoAndFails_data()
{
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("named");
    QTest::newRow("no X server") << QString() << "(DISPLAY=:999)";
    // Neither X11 nor, after it, Wayland: still one line, naming both.
    QTest::newRow("no X server, no compositor")
        << "zener-no-such-compositor"
        << "(DISPLAY=:999, WAYLAND_DISPLAY=zener-no-such-compositor)";
}

void WindowStartupTest::withoutADisplayItSaysSoAndFails()
{
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, named);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":999"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_SOCKET"));
    if (!waylandDisplay.isEmpty()) {
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    }
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(binary(), {});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no abort, no core dump
    QVERIFY(program.exitCode() != 0);
    const QStringList lines =
        QString::fromLocal8Bit(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(QLatin1String("display")), qPrintable(lines.first()));
    QVERIFY2(lines.first().endsWith(named), qPrintable(lines.first()));
}

ZENER_XVFB_TEST_MAIN(WindowStartupTest)
#include "tst_window_startup.moc"
