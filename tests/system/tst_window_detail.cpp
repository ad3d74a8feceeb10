// The Detail window in the built program on a real display: opened by a real click on "Detail"
// at 3 V, at its place with its caption, playing the loop, the main window's modal dialog for
// the window manager; the main window deaf meanwhile, minimised and brought back together with
// it, and taking input again once the Detail window is closed by the desktop's close key.

#include "support/WindowStates.h"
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

// openbox's title bar holds, from the right, the close, maximise and minimise buttons: the
// middle of the minimise button lies this far left of the frame's right edge.
constexpr int kMinimiseButtonFromRight = 43;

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
    void isTheMainWindowsModalDialog();
    void minimisedTogetherAndBackOnTop_data();
    void minimisedTogetherAndBackOnTop();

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
    // The middle of a window's minimise button on its title bar, on the screen.
    QPoint minimiseButton(qulonglong window) const;
    // Both windows' states, for a failure's message.
    QString statesOf(qulonglong detail) const;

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

QPoint WindowDetailTest::minimiseButton(qulonglong window) const
{
    const QRect client = xvfbSession()->clientGeometry(window);
    const QList<int> frame = xvfbSession()->frameExtents(window);
    if (frame.size() != 4)
        return {};
    return {client.right() + frame[1] - kMinimiseButtonFromRight, client.top() - frame[2] / 2};
}

QString WindowDetailTest::statesOf(qulonglong detail) const
{
    const WindowStates wm(*xvfbSession());
    const auto active = wm.activeWindow();
    return QStringLiteral("main window %1 [%2], Detail %3 [%4], stacked %5, active %6")
        .arg(wm.wmState(m_main), wm.netWmState(m_main).join(QLatin1Char(' ')), wm.wmState(detail),
             wm.netWmState(detail).join(QLatin1Char(' ')),
             wm.isAbove(detail, m_main) ? QStringLiteral("Detail above the main window")
                                        : QStringLiteral("not Detail above the main window"),
             active == detail   ? QStringLiteral("Detail")
             : active == m_main ? QStringLiteral("the main window")
                                : QStringLiteral("another window"));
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

void WindowDetailTest::isTheMainWindowsModalDialog()
{
    XvfbSession &x = *xvfbSession();
    const WindowStates wm(x);
    QVERIFY(pressInMain(QStringLiteral("End")));
    const auto detail = openDetail();
    QVERIFY(detail.has_value());
    QVERIFY(XvfbSession::waitUntil([&] { return x.isVisible(*detail); }, kBoundMs));

    // What a window manager keeps a dialog of the main window by: over it, minimised and
    // brought back with it, and holding the input while it is shown.
    QCOMPARE(wm.transientFor(*detail), std::optional<qulonglong>(m_main));
    const QStringList type = wm.windowType(*detail);
    QVERIFY2(!type.isEmpty() && type.first() == QLatin1String("DIALOG"),
             qPrintable(type.join(QLatin1Char(' '))));
    QVERIFY2(wm.netWmState(*detail).contains(QLatin1String("MODAL")),
             qPrintable(wm.netWmState(*detail).join(QLatin1Char(' '))));
    // The main window stays a window of its own.
    QCOMPARE(wm.transientFor(m_main), std::nullopt);
    QCOMPARE(wm.windowType(m_main), QStringList{QStringLiteral("NORMAL")});
}

void WindowDetailTest::minimisedTogetherAndBackOnTop_data()
{
    QTest::addColumn<bool>("detailFirst"); // which window the user minimises
    QTest::addColumn<bool>("byButton");    // by a click on its title-bar button, else by request
    QTest::newRow("Detail, its title-bar button") << true << true;
    QTest::newRow("Detail, the minimise request") << true << false;
    QTest::newRow("main window, its title-bar button") << false << true;
    QTest::newRow("main window, the minimise request") << false << false;
}

void WindowDetailTest::minimisedTogetherAndBackOnTop()
{
    QFETCH(bool, detailFirst);
    QFETCH(bool, byButton);
    XvfbSession &x = *xvfbSession();
    const WindowStates wm(x);
    QVERIFY(pressInMain(QStringLiteral("End")));
    const auto detail = openDetail();
    QVERIFY(detail.has_value());
    QVERIFY(XvfbSession::waitUntil([&] { return x.isVisible(*detail); }, kBoundMs));
    const QImage scrollBarAt3 = grabMain(kScrollBar);
    const QRect detailClient = x.clientGeometry(*detail);

    const qulonglong minimised = detailFirst ? *detail : m_main;
    if (byButton) {
        const QPoint button = minimiseButton(minimised);
        QVERIFY(!button.isNull());
        QVERIFY(x.click(button));
    } else {
        QVERIFY(wm.requestMinimise(minimised));
    }
    // Either window takes the other with it: no main window is left on the screen, taking no
    // input, with the window that holds the input out of sight.
    const auto bothMinimised = [&] { return wm.isMinimised(m_main) && wm.isMinimised(*detail); };
    QVERIFY2(XvfbSession::waitUntil(bothMinimised, kBoundMs), qPrintable(statesOf(*detail)));
    QVERIFY(x.windowManagerCaughtUp());
    QVERIFY2(bothMinimised(), qPrintable(statesOf(*detail)));

    // Activating the main window, as a task bar or Alt+Tab does, brings back both, the Detail
    // window where it was, on top and active.
    QVERIFY(wm.requestActivate(m_main));
    QVERIFY2(XvfbSession::waitUntil(
                 [&] {
                     return wm.isNormal(m_main) && wm.isNormal(*detail) && x.isVisible(m_main) &&
                            x.isVisible(*detail) && x.clientGeometry(*detail) == detailClient &&
                            wm.isAbove(*detail, m_main) && wm.activeWindow() == *detail;
                 },
                 kBoundMs),
             qPrintable(statesOf(*detail)));
    // Its own pixels show where it lies over the main window, and its loop goes on.
    QVERIFY(ticksGoOn(*detail, 2));

    // Closed, it gives the input back: a key steps the main window down to 2 V.
    QVERIFY(x.closeWindow(*detail));
    QVERIFY(pressInMain(QStringLiteral("Left")));
    QVERIFY(XvfbSession::waitUntil([&] { return grabMain(kScrollBar) != scrollBarAt3; }, kBoundMs));
}

ZENER_XVFB_TEST_MAIN(WindowDetailTest)
#include "tst_window_detail.moc"
