// The Detail window in the built program on a real display: opened by a real click on "Detail"
// at 3 V, at its place with its caption, playing the loop; the main window deaf meanwhile, and
// taking input again once the Detail window is closed by the desktop's close key.

#include "support/XvfbSession.h"
#include "tst_detail_frames.h"

#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// In the main window's client area.
constexpr QRect kScrollBar{33, 417, 121, 17};
constexpr QRect kDetailButton{56, 456, 75, 25};
// The left end of the scroll bar: its left arrow, a step down wherever the thumb is.
constexpr QPoint kScrollBarLeftEnd{kScrollBar.left() + 4, kScrollBar.top() + 8};

// The Detail window: outer corner at (192, 87), a 130 x 346 client area.
constexpr QPoint kDetailOuterCorner{192, 87};

// A bound for conditions that a working program meets in a fraction of a second.
constexpr int kBoundMs = 60000;

QString detailCaption()
{
    return QStringLiteral("Detail");
}

} // namespace

class WindowDetailTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void detailButtonIsDeadBelow3V();
    void opensAtItsPlaceAndPlaysTheLoop();
    void mainWindowTakesNoInputWhileOpen();
    void closingGivesInputBackAndReopens();

private:
    // Activates the main window and presses keys there, as the user would.
    bool pressInMain(const QString &keys) const;
    bool clickInMain(QPoint client) const;
    QImage grabMain(const QRect &client) const;
    std::optional<qulonglong> openDetail() const;
    // The loop tick (row index) that a screenshot of the Detail client area shows, or -1.
    int matchingTick(const QImage &frame) const;
    // True once the Detail window has painted `count` more different ticks of its loop.
    bool ticksGoOn(qulonglong detail, int count) const;
    // After a click on a dead "Detail": the program has taken the click (a key pressed after
    // it has moved the scroll bar, which is then put back) and the window manager has handled
    // what the program asked of it, and still no Detail window shows.
    bool detailStaysClosed() const;

    QProcess m_program;
    qulonglong m_main = 0;
    QRect m_mainClient;
    std::vector<QImage> m_frames; // the client area at each row of the loop, then at a show
                                  // that finds the arrow shown
};

void WindowDetailTest::init()
{
    XvfbSession &x = *xvfbSession();
    if (m_frames.empty()) {
        for (const LoopRow &row : kLoop)
            m_frames.push_back(detailClient(row, false)); // the first show finds no arrow
        // A later show leaves the arrow as the last close left it.
        m_frames.push_back(detailClient(kLoop[0], true));
    }
    m_program.setProcessEnvironment(x.environment());
    m_program.start(QStringLiteral(ZENER_BINARY_DIR "/zener"), {});
    QVERIFY2(m_program.waitForStarted(5000), qPrintable(m_program.errorString()));
    const auto main = x.findWindow(QStringLiteral("Zenerův jev"));
    QVERIFY2(main.has_value(), "the main window did not come up");
    m_main = *main;
    QVERIFY(XvfbSession::waitUntil(
        [&] {
            m_mainClient = x.clientGeometry(m_main);
            return m_mainClient.width() == 824;
        },
        kBoundMs));
}

void WindowDetailTest::cleanup()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(5000);
    }
}

bool WindowDetailTest::pressInMain(const QString &keys) const
{
    return xvfbSession()->xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                   QString::number(m_main), QStringLiteral("key"), keys});
}

bool WindowDetailTest::clickInMain(QPoint client) const
{
    return xvfbSession()->click(m_mainClient.topLeft() + client);
}

QImage WindowDetailTest::grabMain(const QRect &client) const
{
    return XvfbSession::grab(client.translated(m_mainClient.topLeft()));
}

std::optional<qulonglong> WindowDetailTest::openDetail() const
{
    if (!clickInMain(kDetailButton.center()))
        return std::nullopt;
    return xvfbSession()->findWindow(detailCaption(), kBoundMs);
}

int WindowDetailTest::matchingTick(const QImage &frame) const
{
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        if (frame == m_frames[i])
            return static_cast<int>(i);
    }
    return -1;
}

bool WindowDetailTest::ticksGoOn(qulonglong detail, int count) const
{
    const QRect client = xvfbSession()->clientGeometry(detail);
    int last = matchingTick(XvfbSession::grab(client));
    int changes = 0;
    return XvfbSession::waitUntil(
        [&] {
            const int tick = matchingTick(XvfbSession::grab(client));
            if (tick >= 0 && tick != last) {
                last = tick;
                ++changes;
            }
            return changes >= count;
        },
        kBoundMs);
}

bool WindowDetailTest::detailStaysClosed() const
{
    XvfbSession &x = *xvfbSession();
    const QImage before = grabMain(kScrollBar);
    if (!pressInMain(QStringLiteral("Home")) ||
        !XvfbSession::waitUntil([&] { return grabMain(kScrollBar) != before; }, kBoundMs))
        return false;
    if (!x.windowManagerCaughtUp() || x.findWindow(detailCaption(), 0).has_value())
        return false;
    // Back to where the scroll bar was.
    return pressInMain(QStringLiteral("Right")) && pressInMain(QStringLiteral("Right")) &&
           XvfbSession::waitUntil([&] { return grabMain(kScrollBar) == before; }, kBoundMs);
}

void WindowDetailTest::detailButtonIsDeadBelow3V()
{
    QVERIFY(pressInMain(QStringLiteral("End")));
    QVERIFY(pressInMain(QStringLiteral("Left"))); // 2 V: the button is disabled again
    QVERIFY(clickInMain(kDetailButton.center()));
    QVERIFY(detailStaysClosed());
}

void WindowDetailTest::opensAtItsPlaceAndPlaysTheLoop()
{
    XvfbSession &x = *xvfbSession();
    QVERIFY(pressInMain(QStringLiteral("End")));
    const auto detail = openDetail();
    QVERIFY2(detail.has_value(), "no window titled exactly \"Detail\" after the click");

    QRect client;
    QList<int> frame;
    QVERIFY(XvfbSession::waitUntil(
        [&] {
            client = x.clientGeometry(*detail);
            frame = x.frameExtents(*detail);
            return client.width() == 130 && frame.size() == 4;
        },
        kBoundMs));
    QCOMPARE(client.size(), QSize(130, 346));
    QCOMPARE(QPoint(client.x() - frame[0], client.y() - frame[2]), kDetailOuterCorner);

    // Every frame is a tick of the loop (a frame counts as the first tick that looks like it),
    // from the first painted one on, until the loop has moved through ten ticks that look
    // different and shown the arrow: progress, under a bound that only a stuck loop misses.
    std::set<int> lookDifferent;
    for (std::size_t row = 0; row < kLoop.size(); ++row)
        lookDifferent.insert(matchingTick(m_frames[row]));
    const std::size_t wanted = std::min<std::size_t>(10, lookDifferent.size());
    const std::set<int> arrowTicks{matchingTick(m_frames[1]), matchingTick(m_frames[2]),
                                   matchingTick(m_frames[3])};
    const auto arrowSeen = [&](const std::set<int> &seen) {
        return std::any_of(arrowTicks.begin(), arrowTicks.end(),
                           [&](int t) { return seen.count(t) > 0; });
    };
    std::set<int> seen;
    QElapsedTimer clock;
    clock.start();
    int frames = 0;
    while (seen.size() < wanted || !arrowSeen(seen)) {
        QVERIFY2(clock.elapsed() < kBoundMs,
                 qPrintable(QStringLiteral("%1 ticks seen in %2 frames, the arrow %3")
                                .arg(seen.size())
                                .arg(frames)
                                .arg(arrowSeen(seen) ? "seen" : "not seen")));
        const QImage shot = XvfbSession::grab(client);
        const int tick = matchingTick(shot);
        if (tick < 0 && seen.empty())
            continue; // not painted yet
        if (tick < 0) {
            const QString path =
                QDir::temp().filePath(QStringLiteral("tst_window_detail_frame.png"));
            shot.save(path);
            QFAIL(qPrintable(QStringLiteral("frame %1 is no tick of the loop (saved as %2)")
                                 .arg(frames)
                                 .arg(path)));
        }
        seen.insert(tick);
        ++frames;
        QThread::msleep(40); // the next look, not a wait for anything
    }
}

void WindowDetailTest::mainWindowTakesNoInputWhileOpen()
{
    XvfbSession &x = *xvfbSession();
    QVERIFY(pressInMain(QStringLiteral("End")));
    const auto detail = openDetail();
    QVERIFY(detail.has_value());
    QVERIFY(XvfbSession::waitUntil([&] { return x.isVisible(*detail); }, kBoundMs));

    const QImage scrollBarAt3 = grabMain(kScrollBar);
    // A click on the scroll bar's left arrow and on "Detail" again: neither reaches the main
    // window, whose scroll bar stays at 3.
    QVERIFY(clickInMain(kScrollBarLeftEnd));
    QVERIFY(clickInMain(kDetailButton.center()));
    // The clicks are in the program's queue once xdotool has returned; two more ticks of the
    // Detail loop painted after that show the program has taken them.
    QVERIFY(ticksGoOn(*detail, 2));
    QCOMPARE(grabMain(kScrollBar), scrollBarAt3);
    QVERIFY(x.isVisible(*detail));
}

void WindowDetailTest::closingGivesInputBackAndReopens()
{
    XvfbSession &x = *xvfbSession();
    QVERIFY(pressInMain(QStringLiteral("End")));
    auto detail = openDetail();
    QVERIFY(detail.has_value());
    const QImage scrollBarAt3 = grabMain(kScrollBar);

    QVERIFY(x.closeWindow(*detail));
    QVERIFY(XvfbSession::waitUntil([&] { return !x.isVisible(*detail); }, kBoundMs));
    QVERIFY(m_program.state() == QProcess::Running); // hidden, not the program's end

    // Input is back: the left arrow steps down to 2 V, the thumb moves and "Detail" is dead.
    QVERIFY(clickInMain(kScrollBarLeftEnd));
    QVERIFY(XvfbSession::waitUntil([&] { return grabMain(kScrollBar) != scrollBarAt3; }, kBoundMs));
    QVERIFY(clickInMain(kDetailButton.center()));
    QVERIFY(detailStaysClosed());

    // Back at 3 V it opens again, once more in the rest pose.
    QVERIFY(pressInMain(QStringLiteral("End")));
    detail = openDetail();
    QVERIFY2(detail.has_value(), "the Detail window did not open a second time");
    QRect client;
    QVERIFY(XvfbSession::waitUntil(
        [&] {
            client = x.clientGeometry(*detail);
            return client.size() == QSize(130, 346);
        },
        kBoundMs));
    // Painted with a tick of the loop, and playing it.
    QVERIFY(XvfbSession::waitUntil([&] { return matchingTick(XvfbSession::grab(client)) >= 0; },
                                   kBoundMs));
    QVERIFY(ticksGoOn(*detail, 2));
    QVERIFY(x.closeWindow(*detail));
    QVERIFY(XvfbSession::waitUntil([&] { return !x.isVisible(*detail); }, kBoundMs));
}

ZENER_XVFB_TEST_MAIN(WindowDetailTest)
#include "tst_window_detail.moc"
