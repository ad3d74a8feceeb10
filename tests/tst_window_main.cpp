// The main window of the built program on a real display: stepped up to 3 V by real clicks on
// the scroll bar's right arrow, it shows each step's scene, and at 3 V every screenshot over a
// few seconds shows the carriers and flow markers exactly where the animation puts them on some
// tick, the ticks advancing; closing the window ends the program with exit code 0.

#include "support/XvfbSession.h"
#include "tst_main_frames.h"

#include <QProcess>
#include <QtTest>

#include <vector>

namespace {

// In the main window's client area.
constexpr QRect kScrollBar{33, 417, 121, 17};
// The right end of the scroll bar: its right arrow, a step up wherever the thumb is.
constexpr QPoint kRightArrow{kScrollBar.right() - 5, kScrollBar.top() + 8};

// Panel2's upper part holding the "P" and "N" labels (down to y 50) is left out of the
// comparisons: only the band diagram, signs and carriers lie below it.
constexpr QRect kBandArea{0, 50, 817, 263};
constexpr QRect kCircuitArea{256, 312, 209, 185};

bool sameIn(const QImage &a, const QImage &b, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((la[x] & 0xFFFFFF) != (lb[x] & 0xFFFFFF))
                return false;
        }
    }
    return true;
}

bool sameScene(const QImage &shot, const QImage &expected)
{
    return sameIn(shot, expected, kBandArea) && sameIn(shot, expected, kCircuitArea);
}

} // namespace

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
        5000));

    // The 0 V scene, then one click on the right arrow per step.
    const auto showsWithin = [this](const QImage &expected, int timeoutMs) {
        return XvfbSession::waitUntil([&] { return sameScene(grabClient(), expected); }, timeoutMs);
    };
    QVERIFY2(showsWithin(drawScenePictures(homeScene(0)), 5000), "the 0 V scene does not show");
    for (int step = 1; step <= 2; ++step) {
        QVERIFY(x.click(m_client.topLeft() + kRightArrow));
        QVERIFY2(showsWithin(drawScenePictures(homeScene(step)), 5000),
                 qPrintable(QStringLiteral("the %1 V scene does not show").arg(step)));
    }
    QVERIFY(x.click(m_client.topLeft() + kRightArrow));

    // At 3 V: screenshots for about three seconds, each matched with a tick of the animation.
    std::vector<QImage> ticks;
    const auto sceneAt = [&](int t) -> const QImage & {
        while (int(ticks.size()) <= t)
            ticks.push_back(drawScenePictures(describedThreeVoltScene(int(ticks.size()))));
        return ticks[std::size_t(t)];
    };
    constexpr int kLastTick = 200; // far more than three seconds' worth of 150 ms ticks
    QList<int> seen;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        int matched = -1;
        // A screenshot may catch the program between the rectangles of one repaint; a state no
        // tick has must then be gone on the next one.
        for (int attempt = 0; attempt < 3 && matched < 0; ++attempt) {
            const QImage shot = grabClient();
            const int from = seen.isEmpty() ? 0 : seen.last();
            for (int t = from; t <= kLastTick && matched < 0; ++t) {
                if (sameScene(shot, sceneAt(t)))
                    matched = t;
            }
            if (matched < 0 && attempt == 2)
                shot.save(QDir::temp().filePath(QStringLiteral("zener-window-3V.png")));
        }
        QVERIFY2(matched >= 0, "a screenshot shows no tick of the animation (after the last seen)");
        seen << matched;
        QThread::msleep(70);
    }
    // The ticks went on: about 20 in three seconds.
    QVERIFY2(seen.size() >= 10, qPrintable(QString::number(seen.size())));
    QVERIFY2(seen.last() - seen.first() >= 8,
             qPrintable(QStringLiteral("ticks %1 to %2").arg(seen.first()).arg(seen.last())));

    QVERIFY(x.closeWindow(*window));
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

ZENER_XVFB_TEST_MAIN(WindowMainTest)
#include "tst_window_main.moc"
