// The main window of the built program on a real display: stepped up to 3 V by real clicks on
// the scroll bar's right arrow, it shows each step's scene, and at 3 V every screenshot shows
// the carriers and flow markers exactly where the animation puts them on some tick, the ticks
// advancing; closing the window ends the program with exit code 0.

#include "support/XvfbSession.h"
#include "tst_window_scene.h"

#include <QProcess>
#include <QtTest>

using namespace window_scene;

class WindowMainTest : public QObject
{
    Q_OBJECT

private slots:
    void stepsUpAndAnimatesAt3V();

private:
    QImage grabClient() const { return XvfbSession::grab(m_client); }

    QRect m_client;
};

void WindowMainTest::stepsUpAndAnimatesAt3V()
{
    XvfbSession &x = *xvfbSession();
    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.start(QStringLiteral(ZENER_BINARY_DIR "/zener"), {});
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    const auto window = x.findWindow(QStringLiteral("Zenerův jev"));
    QVERIFY2(window.has_value(), "no main window");
    QVERIFY(XvfbSession::waitUntil(
        [&] {
            m_client = x.clientGeometry(*window);
            return m_client.size() == QSize(824, 505);
        },
        30000));

    // The 0 V scene, then one click on the right arrow per step.
    const auto showsWithin = [this](const QImage &expected, int timeoutMs) {
        return XvfbSession::waitUntil([&] { return sameScene(grabClient(), expected); }, timeoutMs);
    };
    QVERIFY2(showsWithin(restingScene(0), 30000), "the 0 V scene does not show");
    for (int step = 1; step <= 2; ++step) {
        QVERIFY(x.click(m_client.topLeft() + kRightArrow));
        QVERIFY2(showsWithin(restingScene(step), 30000),
                 qPrintable(QStringLiteral("the %1 V scene does not show").arg(step)));
    }
    QElapsedTimer since3V; // started before the click, so it bounds the ticks from above
    since3V.start();
    QVERIFY(x.click(m_client.topLeft() + kRightArrow));

    // At 3 V: every screenshot shows a tick of the animation, never going back, and the ticks
    // go on: ten different ones spanning at least twenty ticks (3 s of the animation, with the
    // first creations of three pairs), seen within a bound that only a stopped or stuck
    // animation misses.
    QString failure;
    QVERIFY2(followAnimation([this] { return grabClient(); }, since3V, {0}, 10, 20, 60000,
                             QStringLiteral("zener-window-3V.png"), &failure),
             qPrintable(failure));

    QVERIFY(x.closeWindow(*window));
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

ZENER_XVFB_TEST_MAIN(WindowMainTest)
#include "tst_window_main.moc"
