// The main window of the built program on a real display: stepped up to 3 V by real clicks on
// the scroll bar's right arrow, it shows each step's scene, and at 3 V every screenshot over a
// few seconds shows the carriers and flow markers exactly where the animation puts them on some
// tick, the ticks advancing; closing the window ends the program with exit code 0.

#include "Pictures.h"
#include "support/XvfbSession.h"

#include <QPainter>
#include <QProcess>
#include <QtTest>

#include <array>
#include <string>
#include <vector>

namespace {

// In the main window's client area.
constexpr QRect kScrollBar{33, 417, 121, 17};
// The right end of the scroll bar: its right arrow, a step up wherever the thumb is.
constexpr QPoint kRightArrow{kScrollBar.right() - 5, kScrollBar.top() + 8};

// Where the panels lie in the client area. Panel2's upper part holding the "P" and "N" labels
// (down to y 50) is left out of the comparisons: only the band diagram, signs and carriers lie
// below it.
constexpr QPoint kPanel2At{-24, -16};
constexpr QPoint kPanel3At{256, 312};
constexpr QRect kBandArea{0, 50, 817, 263};
constexpr QRect kCircuitArea{256, 312, 209, 185};

// Carrier pair p: home Lefts of its electron and hole, the tick of its first creation after
// the timer starts from the homes.
struct Pair
{
    int electronHome;
    int holeHome;
    int firstCreation;
};
constexpr std::array<Pair, 10> kPairs{{
    {467, 397, 75},
    {495, 365, 67},
    {513, 333, 59},
    {548, 309, 53},
    {587, 279, 45},
    {619, 247, 37},
    {659, 215, 29},
    {691, 175, 19},
    {723, 143, 11},
    {763, 111, 3},
}};
constexpr std::array<int, 4> kHoleRows{208, 184, 162, 138};
constexpr std::array<int, 4> kElectronRows{182, 208, 231, 255};

// A pair's places k ticks after its creation: (hole Left, hole Top, electron Left, electron Top).
std::array<int, 4> pairLife(int k)
{
    static constexpr std::array<std::array<int, 4>, 5> kFirst{{
        {425, 198, 430, 195},
        {421, 183, 452, 210},
        {417, 168, 456, 225},
        {413, 153, 460, 240},
        {409, 138, 464, 255},
    }};
    if (k < 5)
        return kFirst[std::size_t(k)];
    return {425 - 4 * k, 138, 448 + 4 * k, 255};
}

// Flow markers: (left, top) at phase 0, change per phase, vertical or not.
struct Marker
{
    int left;
    int top;
    int dLeft;
    int dTop;
    bool vertical;
};
constexpr std::array<Marker, 6> kMarkers{{
    {22, 38, 0, 2, true},
    {182, 52, 0, -2, true},
    {34, 37, -2, 0, false},
    {128, 37, -2, 0, false},
    {22, 155, 2, 0, false},
    {110, 155, 2, 0, false},
}};

void drawPicture(QImage &canvas, const char *name, QPoint at, QSize element, bool transparent,
                 const QRect &clip)
{
    const pictures::Picture &picture = pictures::picture(name);
    const pictures::Rgb key = picture.pixel(0, picture.height() - 1);
    for (int v = 0; v < std::min(picture.height(), element.height()); ++v) {
        for (int u = 0; u < std::min(picture.width(), element.width()); ++u) {
            const QPoint p = at + QPoint(u, v);
            const pictures::Rgb c = picture.pixel(u, v);
            if (clip.contains(p) && !(transparent && c == key))
                canvas.setPixel(p, qRgb(c.r, c.g, c.b));
        }
    }
}

// The band-diagram and circuit areas of the client area at a voltage step, without carriers or
// markers.
QImage background(int step)
{
    QImage canvas(824, 505, QImage::Format_RGB32);
    canvas.fill(qRgb(255, 255, 255));
    const QRect panel2 = QRect(kPanel2At, QSize(841, 329)) & canvas.rect();
    drawPicture(canvas, ("BandDiagram" + std::to_string(step)).c_str(), {-16, -8}, {849, 353},
                false, panel2);
    if (step > 0) {
        drawPicture(canvas, "MinusSign", kPanel2At + QPoint(40, 112), {49, 49}, false, panel2);
        drawPicture(canvas, "PlusSign", kPanel2At + QPoint(784, 112), {49, 49}, false, panel2);
    }
    drawPicture(canvas, "CircuitPicture", kPanel3At + QPoint(8, 8), {193, 175}, false,
                kCircuitArea);
    return canvas;
}

void drawCarriers(QImage &canvas, const std::vector<std::array<int, 4>> &pairs)
{
    const QRect panel2 = QRect(kPanel2At, QSize(841, 329)) & canvas.rect();
    for (const auto &p : pairs)
        drawPicture(canvas, "HoleSprite", kPanel2At + QPoint(p[0], p[1]), {17, 17}, true, panel2);
    for (const auto &p : pairs)
        drawPicture(canvas, "ElectronSprite", kPanel2At + QPoint(p[2], p[3]), {17, 17}, true,
                    panel2);
}

// A resting step (0 to 2): carriers at home on the step's rows.
QImage restingScene(int step)
{
    QImage canvas = background(step);
    std::vector<std::array<int, 4>> pairs;
    for (const Pair &p : kPairs)
        pairs.push_back({p.holeHome, kHoleRows[std::size_t(step)], p.electronHome,
                         kElectronRows[std::size_t(step)]});
    drawCarriers(canvas, pairs);
    return canvas;
}

// The 3 V scene `t` ticks after the timer started with the carriers at home.
QImage animatedScene(const QImage &threeVolt, int t)
{
    QImage canvas = threeVolt.copy();
    std::vector<std::array<int, 4>> pairs;
    for (const Pair &p : kPairs) {
        if (t < p.firstCreation)
            pairs.push_back({p.holeHome - 4 * t, 138, p.electronHome + 4 * t, 255});
        else
            pairs.push_back(pairLife((t - p.firstCreation) % 82));
    }
    drawCarriers(canvas, pairs);
    for (const Marker &m : kMarkers) {
        const QPoint at = kPanel3At + QPoint(m.left + m.dLeft * (t % 8), m.top + m.dTop * (t % 8));
        if (m.vertical)
            drawPicture(canvas, "DashStripV", at, {3, 105}, true, kCircuitArea);
        else
            drawPicture(canvas, "DashStripH", at, {57, 3}, true, kCircuitArea);
    }
    return canvas;
}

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
    QVERIFY2(showsWithin(restingScene(0), 5000), "the 0 V scene does not show");
    for (int step = 1; step <= 2; ++step) {
        QVERIFY(x.click(m_client.topLeft() + kRightArrow));
        QVERIFY2(showsWithin(restingScene(step), 5000),
                 qPrintable(QStringLiteral("the %1 V scene does not show").arg(step)));
    }
    QVERIFY(x.click(m_client.topLeft() + kRightArrow));

    // At 3 V: screenshots for about three seconds, each matched with a tick of the animation.
    const QImage threeVolt = background(3);
    std::vector<QImage> ticks;
    const auto sceneAt = [&](int t) -> const QImage & {
        while (int(ticks.size()) <= t)
            ticks.push_back(animatedScene(threeVolt, int(ticks.size())));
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
