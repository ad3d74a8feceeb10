// The built program under valgrind's memcheck, on a private display driven like a user would:
// start-up, End to 3 V, the animation running, the Detail window opened, played and closed
// twice, and the main window closed. No invalid read or write, no use of an uninitialised
// value and no definitely lost block may show up; reports from inside the system's own
// libraries are listed in tests/system/valgrind.supp.

#include "support/XvfbSession.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// In the main window's client area.
constexpr QPoint kDetailButtonCentre{56 + 37, 376 + 80 + 12};
constexpr QRect kScrollBar{33, 417, 121, 17};
// Part of the band diagram right of where the Detail window opens: the electrons drift there.
constexpr QRect kElectronSide{480, 50, 330, 263};

// True once the picture that `grab` takes has changed `count` times.
template <class Grab> bool changes(Grab grab, int count, int timeoutMs)
{
    QImage last = grab();
    int seen = 0;
    return XvfbSession::waitUntil(
        [&] {
            QImage now = grab();
            if (now != last) {
                last = std::move(now);
                ++seen;
            }
            return seen >= count;
        },
        timeoutMs);
}

// Valgrind runs the program some 20 to 50 times slower.
constexpr int kSlowMs = 120000;

} // namespace

class ValgrindRunTest : public QObject
{
    Q_OBJECT

private slots:
    void startUse3VDetailAndQuit();
};

void ValgrindRunTest::startUse3VDetailAndQuit()
{
    XvfbSession &x = *xvfbSession();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("memcheck.log"));

    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(ZENER_VALGRIND),
                  {QStringLiteral("--tool=memcheck"), QStringLiteral("--error-exitcode=99"),
                   QStringLiteral("--leak-check=full"),
                   QStringLiteral("--errors-for-leak-kinds=definite"),
                   QStringLiteral("--show-leak-kinds=definite"), QStringLiteral("--num-callers=40"),
                   // A library's fork before an exec is no run of the program.
                   QStringLiteral("--child-silent-after-fork=yes"),
                   QStringLiteral("--suppressions=" ZENER_SOURCE_DIR "/tests/system/valgrind.supp"),
                   QStringLiteral("--log-file=") + log, QStringLiteral(ZENER_BINARY_DIR "/zener")});
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    const auto report = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const auto killProgram = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    });

    const auto main = x.findWindow(QStringLiteral("Zenerův jev"), kSlowMs);
    QVERIFY2(main.has_value(), qPrintable(report()));
    QRect client;
    QVERIFY(XvfbSession::waitUntil(
        [&] {
            client = x.clientGeometry(*main);
            return client.width() == 824;
        },
        kSlowMs));

    const auto grabIn = [&client](const QRect &area) {
        return XvfbSession::grab(area.translated(client.topLeft()));
    };
    // The scene is on the screen before anything is pressed.
    QVERIFY(XvfbSession::waitUntil([&] { return grabIn(kScrollBar).pixel(60, 8) != qRgb(0, 0, 0); },
                                   kSlowMs));
    const QImage scrollBarAt0 = grabIn(kScrollBar);

    // The keyboard focus is on the scroll bar at start: End takes it to 3 V, which starts the
    // animation and enables "Detail". The thumb's move shows that the key has been handled,
    // and the carriers' drift that the animation runs.
    QVERIFY(x.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                       QString::number(*main), QStringLiteral("key"), QStringLiteral("End")}));
    QVERIFY2(XvfbSession::waitUntil([&] { return grabIn(kScrollBar) != scrollBarAt0; }, kSlowMs),
             "End did not move the scroll bar");
    QVERIFY2(changes([&] { return grabIn(kElectronSide); }, 2, kSlowMs),
             "the animation does not run at 3 V");

    for (int round = 0; round < 2; ++round) {
        QVERIFY(x.click(client.topLeft() + kDetailButtonCentre));
        const auto detail = x.findWindow(QStringLiteral("Detail"), kSlowMs);
        QVERIFY2(detail.has_value(), "the Detail window did not open: the step to 3 V failed");
        // Its loop plays, and the animation behind it goes on.
        QRect detailClient;
        QVERIFY(XvfbSession::waitUntil(
            [&] {
                detailClient = x.clientGeometry(*detail);
                return detailClient.width() == 130;
            },
            kSlowMs));
        QVERIFY2(changes([&] { return XvfbSession::grab(detailClient); }, 3, kSlowMs),
                 "the Detail window's loop does not play");
        QVERIFY2(changes([&] { return grabIn(kElectronSide); }, 2, kSlowMs),
                 "the animation stopped behind the Detail window");
        QVERIFY(x.closeWindow(*detail));
        QVERIFY(XvfbSession::waitUntil([&] { return !x.isVisible(*detail); }, kSlowMs));
    }

    QVERIFY(x.closeWindow(*main));
    QVERIFY2(program.waitForFinished(kSlowMs), "the program did not end");
    const QString memcheck = report();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // The program's own exit code is 0; valgrind's error exit code is 99.
    QVERIFY2(program.exitCode() == 0, qPrintable(memcheck));
    QVERIFY2(memcheck.contains(QLatin1String("ERROR SUMMARY: 0 errors")), qPrintable(memcheck));
    QVERIFY2(!memcheck.contains(QLatin1String("definitely lost: ")) ||
                 memcheck.contains(QLatin1String("definitely lost: 0 bytes")),
             qPrintable(memcheck));
}

ZENER_XVFB_TEST_MAIN(ValgrindRunTest)
#include "tst_valgrind_run.moc"
