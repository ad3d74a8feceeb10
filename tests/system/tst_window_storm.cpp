// A storm of seeded random input through the real desktop: the X server's mouse and keyboard
// as a user would use them, and the window manager's own actions on both windows (minimise by
// the title-bar button or by request, restore by activation, shade and unshade, move, close
// from the title bar and from the window menu, the main window made smaller and back). During
// the storm every Detail window closed by the window manager must leave the screen, and after
// every action and at the end the main window must never be left on the screen, blocked, with
// the Detail window that holds the input minimised or under it; after it, the main window must
// answer a scripted path of steps with exact frames, the Detail window must open painted and
// playing, and closing the main window must end the program with exit code 0.
//
// ZENER_STORM_ACTIONS sets the number of actions (300 unless set), ZENER_STORM_SEED the seed
// (kDefaultSeed unless set, so that two runs of one build draw the same actions; "random" draws
// a new one); a failure prints both and the last actions, so that a run can be replayed. The
// real desktop's timing differs from run to run, so a replay repeats the actions, not always
// the outcome.

#include "support/WindowStates.h"
#include "support/XvfbSession.h"
#include "tst_detail_frames.h"
#include "tst_window_scene.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <deque>
#include <random>
#include <set>

using namespace window_scene;

namespace {

// In the main window's client area.
constexpr QRect kDetailButton{56, 456, 75, 25};
constexpr QPoint kLeftArrow{kScrollBar.left() + 4, kScrollBar.top() + 8};
constexpr QSize kMainClient{824, 505};
constexpr QSize kDetailClient{130, 346};
// The designed outer corner of the main window.
constexpr QPoint kMainOuterCorner{71, 34};
constexpr QSize kScreen{1280, 1024};

// Bounds for conditions that a working program meets in a fraction of a second; only a stuck
// one runs into them.
constexpr int kBoundMs = 30000;
// How long the windows may look trapped (the main window shown and blocked, the Detail window
// out of reach) while the window manager and the program are still handling an action.
constexpr int kSettleMs = 10000;
// How long a right click on a title bar may take to show the window menu. A click that brought
// up another menu (the desktop's, beside a window that has just moved) shows none; the next
// attempts close that menu and open the window's own.
constexpr int kMenuMs = 5000;

constexpr quint64 kDefaultSeed = 32032;
constexpr int kDefaultActions = 300;
// How many of the last actions a failure prints.
constexpr std::size_t kActionsKept = 20;

// Keys a user may press in either window. Alt+F4 and Alt+Space are left out: they act on
// whichever window holds the focus, and closing the main window ends the storm.
const QStringList kKeys{
    QStringLiteral("Left"),      QStringLiteral("Right"), QStringLiteral("Up"),
    QStringLiteral("Down"),      QStringLiteral("Home"),  QStringLiteral("End"),
    QStringLiteral("Prior"),     QStringLiteral("Next"),  QStringLiteral("Tab"),
    QStringLiteral("shift+Tab"), QStringLiteral("space"), QStringLiteral("Return"),
    QStringLiteral("Escape"),    QStringLiteral("a"),     QStringLiteral("F1"),
};

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

class WindowStormTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stormThenScriptedPath();

private:
    XvfbSession &x() const { return *xvfbSession(); }
    // Logs one action; the last ones are printed on failure.
    void log(const QString &action);
    QString lastActions() const;

    std::optional<qulonglong> visibleDetail() const;
    // Every X window titled "Detail" that the window manager shows, normal or minimised.
    QList<qulonglong> detailWindows() const;
    QString netWmState(qulonglong window) const;
    // What keeps the user from the program, if anything: the main window on the screen while a
    // Detail window, which holds the input, is minimised or stacked under it. Empty when none.
    QString trap() const;
    // Fails the test unless the windows are out of any trap, or get out of it in kSettleMs.
    bool neverTrapped(const QString &when);
    // A point on a window's title bar, `fromRight` pixels left of the frame's right edge (the
    // middle of the bar when 0).
    QPoint titlePoint(qulonglong window, int fromRight = 0) const;
    // A click or a drag as the mouse can make it: at points on the screen (a window moved
    // partly off the screen has parts no click reaches).
    bool click(QPoint at, int button = 1) const;
    bool drag(QPoint from, QPoint to, int button = 1) const;

    // The window manager's menu shown on the screen (a popup-menu window of openbox's), if any.
    std::optional<QRect> shownMenu() const;
    // Opens a window's window menu by a right click on its title bar and chooses its last
    // entry, Close, with the mouse once the menu shows.
    bool closeFromWindowMenu(qulonglong window);

    // One random action of the storm.
    bool randomAction(std::mt19937_64 &random);
    // The window manager closes a visible Detail window, from its close box or its window
    // menu; true once it has left the screen.
    bool closeDetailByWindowManager(qulonglong detail, bool fromMenu);
    // Brings the main window back as designed: not minimised, not shaded, at its place and
    // size, and every Detail window closed.
    bool restoreWindows();

    QProcess m_program;
    qulonglong m_main = 0;
    quint64 m_seed = 0;
    std::deque<QString> m_actions;
    int m_actionCount = 0;   // the action in hand, from 0; all of them once the storm is over
    int m_actionsWanted = 0; // how many the storm draws
    int m_detailsClosed = 0;
    int m_clicksAgain = 0;            // closes that took more than one click
    int m_minimisedWhileOpen[2] = {}; // minimise actions while Detail was open: main, Detail
};

void WindowStormTest::init()
{
    m_program.setProcessEnvironment(x().environment());
    m_program.start(QStringLiteral(ZENER_BINARY_DIR "/zener"), {});
    QVERIFY2(m_program.waitForStarted(kBoundMs), qPrintable(m_program.errorString()));
    const auto main = x().findWindow(QStringLiteral("Zenerův jev"), kBoundMs);
    QVERIFY2(main.has_value(), "the main window did not come up");
    m_main = *main;
    QVERIFY(XvfbSession::waitUntil([&] { return x().clientGeometry(m_main).size() == kMainClient; },
                                   kBoundMs));
}

void WindowStormTest::cleanup()
{
    if (QTest::currentTestFailed()) {
        const QString screen = QDir::temp().filePath(QStringLiteral("zener-storm-screen.png"));
        if (x().alive())
            XvfbSession::grab(QRect(QPoint(0, 0), kScreen)).save(screen);
        std::fprintf(stderr,
                     "the screen at the failure: %s; %d Detail windows closed, %d clicked again\n",
                     qPrintable(screen), m_detailsClosed, m_clicksAgain);
        // The actions up to the failing one, that one included.
        const int replay = std::min(m_actionCount + 1, m_actionsWanted);
        std::fprintf(stderr,
                     "storm seed %llu, %d of %d actions drawn; replay with ZENER_STORM_SEED=%llu "
                     "ZENER_STORM_ACTIONS=%d. The last actions:\n%s\n",
                     static_cast<unsigned long long>(m_seed), replay, m_actionsWanted,
                     static_cast<unsigned long long>(m_seed), replay, qPrintable(lastActions()));
    }
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(5000);
    }
}

void WindowStormTest::log(const QString &action)
{
    m_actions.push_back(QStringLiteral("%1: %2").arg(m_actionCount).arg(action));
    if (m_actions.size() > kActionsKept)
        m_actions.pop_front();
}

QString WindowStormTest::lastActions() const
{
    QStringList lines;
    for (const QString &a : m_actions)
        lines << QStringLiteral("  ") + a;
    return lines.join(QLatin1Char('\n'));
}

std::optional<qulonglong> WindowStormTest::visibleDetail() const
{
    const auto out = x().runTool(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--name"), QStringLiteral("^Detail$")});
    if (!out || out->trimmed().isEmpty())
        return std::nullopt;
    return out->split(QLatin1Char('\n'), Qt::SkipEmptyParts).first().toULongLong();
}

QList<qulonglong> WindowStormTest::detailWindows() const
{
    QList<qulonglong> windows;
    const auto out =
        x().runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                QStringLiteral("^Detail$")});
    if (out) {
        for (const QString &id : out->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const auto state = x().runTool(QStringLiteral("xprop"),
                                           {QStringLiteral("-id"), id, QStringLiteral("WM_STATE")});
            if (state && (state->contains(QLatin1String("Normal")) ||
                          state->contains(QLatin1String("Iconic"))))
                windows << id.toULongLong();
        }
    }
    return windows;
}

QString WindowStormTest::netWmState(qulonglong window) const
{
    return x()
        .runTool(QStringLiteral("xprop"),
                 {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")})
        .value_or(QString());
}

QString WindowStormTest::trap() const
{
    // The window manager manages the program's windows alone: any window beside the main one
    // is the Detail window, shown or minimised, while the program waits for it to close.
    const WindowStates wm(x());
    const QList<qulonglong> stacking = wm.stacking();
    const qsizetype main = stacking.indexOf(m_main);
    if (main < 0 || !wm.isNormal(m_main))
        return {};
    for (qsizetype i = 0; i < stacking.size(); ++i) {
        if (i == main)
            continue;
        if (wm.isMinimised(stacking[i]))
            return QStringLiteral("the main window is shown and the Detail window minimised");
        if (i < main)
            return QStringLiteral("the Detail window is stacked under the main window");
    }
    return {};
}

bool WindowStormTest::neverTrapped(const QString &when)
{
    QString found = trap();
    if (found.isEmpty())
        return true;
    log(QStringLiteral("(%1: %2; waiting)").arg(when, found));
    if (XvfbSession::waitUntil([&] { return (found = trap()).isEmpty(); }, kSettleMs))
        return true;
    QTest::qFail(qPrintable(QStringLiteral("%1: %2").arg(when, found)), __FILE__, __LINE__);
    return false;
}

QPoint WindowStormTest::titlePoint(qulonglong window, int fromRight) const
{
    const QRect client = x().clientGeometry(window);
    const QList<int> frame = x().frameExtents(window);
    const int top = frame.size() == 4 ? frame[2] : 20;
    const int right = frame.size() == 4 ? frame[1] : 1;
    const int y = client.top() - top / 2;
    if (fromRight == 0)
        return {client.left() + client.width() / 3, y};
    return {client.right() + right - fromRight, y};
}

namespace {

QPoint onScreen(QPoint p)
{
    return {std::clamp(p.x(), 0, kScreen.width() - 1), std::clamp(p.y(), 0, kScreen.height() - 1)};
}

} // namespace

bool WindowStormTest::click(QPoint at, int button) const
{
    return x().click(onScreen(at), button);
}

bool WindowStormTest::drag(QPoint from, QPoint to, int button) const
{
    from = onScreen(from);
    to = onScreen(to);
    const QString b = QString::number(button);
    const QPoint middle = (from + to) / 2;
    const QPoint start = onScreen(from + QPoint(3, 3));
    return x().xdotool(
        {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
         QStringLiteral("mousedown"), b, QStringLiteral("mousemove"), QString::number(start.x()),
         QString::number(start.y()), QStringLiteral("mousemove"), QString::number(middle.x()),
         QString::number(middle.y()), QStringLiteral("mousemove"), QString::number(to.x()),
         QString::number(to.y()), QStringLiteral("mouseup"), b});
}

std::optional<QRect> WindowStormTest::shownMenu() const
{
    const auto children = x().runTool(QStringLiteral("xwininfo"),
                                      {QStringLiteral("-root"), QStringLiteral("-children")});
    if (!children)
        return std::nullopt;
    // Lines such as "0x2002d4 (has no name): ()  151x197+300+44  +300+44".
    const QRegularExpression line(QStringLiteral(
        "(0x[0-9a-f]+) .*\\s(\\d+)x(\\d+)\\+-?\\d+\\+-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)"));
    for (auto it = line.globalMatch(*children); it.hasNext();) {
        const auto m = it.next();
        const QRect area(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(),
                         m.captured(3).toInt());
        if (area.width() < 60 || area.height() < 60 || area.width() > 600 || area.height() > 600)
            continue;
        const auto type =
            x().runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), m.captured(1),
                                                  QStringLiteral("_NET_WM_WINDOW_TYPE")});
        if (type && type->contains(QLatin1String("_NET_WM_WINDOW_TYPE_POPUP_MENU")) &&
            x().isVisible(m.captured(1).toULongLong(nullptr, 16)))
            return area;
    }
    return std::nullopt;
}

bool WindowStormTest::closeFromWindowMenu(qulonglong window)
{
    if (!click(titlePoint(window), 3))
        return false;
    std::optional<QRect> menu;
    if (!XvfbSession::waitUntil([&] { return (menu = shownMenu()).has_value(); }, kMenuMs))
        return false;
    // Close is the last entry, a line of the menu's font high above the bottom edge.
    return click(QPoint(menu->left() + 40, menu->bottom() - 11));
}

bool WindowStormTest::closeDetailByWindowManager(qulonglong detail, bool fromMenu)
{
    // A click that the window manager takes while it is still activating or minimising a
    // window can come to nothing; a user clicks again. A Detail window that three clicks, ten
    // seconds apart, do not close is the program's fault.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            ++m_clicksAgain;
            log(QStringLiteral("Detail still shown: again"));
        }
        if (fromMenu) {
            log(QStringLiteral("Detail: window menu, Close"));
            if (!closeFromWindowMenu(detail))
                continue;
        } else {
            log(QStringLiteral("Detail: close box"));
            click(titlePoint(detail, 11));
        }
        if (XvfbSession::waitUntil([&] { return !x().isVisible(detail); }, 10000)) {
            ++m_detailsClosed;
            return true;
        }
    }
    return false;
}

bool WindowStormTest::randomAction(std::mt19937_64 &random)
{
    // One of n choices; with nothing to choose from (a geometry that could not be read) 0. Every
    // pick draws one number, and an action draws the same picks whatever the windows' state, so
    // that a seed draws the same actions in every run.
    const auto pick = [&](int n) {
        const std::uint64_t r = random();
        return n > 0 ? int(r % std::uint64_t(n)) : 0;
    };
    const QRect main = x().clientGeometry(m_main);
    if (main.isEmpty())
        log(QStringLiteral("(the main window's geometry could not be read: %1)")
                .arg(x().lastToolError()));
    const std::optional<qulonglong> detail = visibleDetail();
    const QPoint bar = main.topLeft() + kScrollBar.topLeft();
    // Buttons other than the left one go only where they reach a window of the program: on
    // the desktop behind, openbox opens its own menus with them (which take the next click) or
    // turns to another desktop with the wheel.
    const QRect screen(QPoint(0, 0), kScreen);
    const auto reachesWindow = [&](qulonglong w, QPoint p) {
        return screen.contains(p) && x().isVisible(w) &&
               (w != m_main || !netWmState(w).contains(QLatin1String("SHADED")));
    };

    switch (pick(21)) {
    case 0:
    case 1: { // a click anywhere in the main window
        const QPoint p(pick(main.width()), pick(main.height()));
        log(QStringLiteral("click in the main window at (%1, %2)").arg(p.x()).arg(p.y()));
        return click(main.topLeft() + p);
    }
    case 2: { // an arrow of the scroll bar
        const bool right = pick(2);
        log(right ? QStringLiteral("right arrow") : QStringLiteral("left arrow"));
        return click(main.topLeft() + (right ? kRightArrow : kLeftArrow));
    }
    case 3: { // the track between the arrows
        const QPoint p = bar + QPoint(18 + pick(kScrollBar.width() - 36), 2 + pick(13));
        log(QStringLiteral("track click at x %1").arg(p.x() - main.left()));
        return click(p);
    }
    case 4: { // a drag along the scroll bar: of the thumb where it starts on the thumb
        const QPoint from = bar + QPoint(17 + pick(kScrollBar.width() - 34), 8);
        const QPoint to = bar + QPoint(pick(kScrollBar.width() + 40) - 20, 8 + pick(30) - 15);
        log(QStringLiteral("drag on the scroll bar from x %1 to (%2, %3)")
                .arg(from.x() - main.left())
                .arg(to.x() - main.left())
                .arg(to.y() - main.top()));
        return drag(from, to);
    }
    case 5:
    case 6: { // keys, to whichever window holds the focus
        const QString key = kKeys[pick(int(kKeys.size()))];
        log(QStringLiteral("key %1").arg(key));
        return x().xdotool({QStringLiteral("key"), key});
    }
    case 7:
    case 16:
    case 17: // the Detail button
        log(QStringLiteral("click on Detail"));
        return click(
            main.topLeft() + kDetailButton.topLeft() +
            QPoint(2 + pick(kDetailButton.width() - 4), 2 + pick(kDetailButton.height() - 4)));
    case 8: { // move a window by its title bar
        const bool onDetail = pick(2);
        const qulonglong w = detail && onDetail ? *detail : m_main;
        const QPoint from = titlePoint(w);
        const QPoint to(40 + pick(kScreen.width() - 400), 15 + pick(kScreen.height() - 560));
        log(QStringLiteral("move %1 by its title bar to (%2, %3)")
                .arg(w == m_main ? QStringLiteral("main") : QStringLiteral("Detail"))
                .arg(to.x())
                .arg(to.y()));
        return drag(from, to);
    }
    case 9: { // shade or unshade a window with the wheel on its title bar
        const bool onDetail = pick(2);
        const qulonglong w = detail && onDetail ? *detail : m_main;
        const bool shade = pick(2);
        log(QStringLiteral("%1 %2")
                .arg(shade ? QStringLiteral("shade") : QStringLiteral("unshade"))
                .arg(w == m_main ? QStringLiteral("main") : QStringLiteral("Detail")));
        const QPoint title = titlePoint(w);
        if (!screen.contains(title) || !x().isVisible(w)) {
            log(QStringLiteral("(its title bar is not on the screen)"));
            return true;
        }
        return click(title, shade ? 4 : 5);
    }
    case 10:
    case 18: { // minimise a window by its title-bar button, or by the request that button makes
        const bool onDetail = pick(2);
        const qulonglong w = detail && onDetail ? *detail : m_main;
        const bool byButton = pick(2);
        if (detail)
            ++m_minimisedWhileOpen[w == m_main ? 0 : 1];
        log(QStringLiteral("minimise %1 %2")
                .arg(w == m_main ? QStringLiteral("main") : QStringLiteral("Detail"),
                     byButton ? QStringLiteral("by its title-bar button")
                              : QStringLiteral("by request")));
        if (byButton)
            return click(titlePoint(w, 43));
        WindowStates(x()).requestMinimise(w);
        return true; // minimising a window that has just gone is no fault of the program
    }
    case 11:
    case 19: { // restore (activate) a window, minimised or not
        const QList<qulonglong> details = detailWindows();
        const bool onDetail = pick(2);
        const qulonglong w = !details.isEmpty() && onDetail ? details.first() : m_main;
        log(QStringLiteral("activate %1")
                .arg(w == m_main ? QStringLiteral("main") : QStringLiteral("Detail")));
        x().xdotool({QStringLiteral("windowactivate"), QString::number(w)});
        return true; // activating a window that has just gone is no fault of the program
    }
    case 12: { // make the main window smaller by its bottom-right corner, or give back its size
        const bool back = pick(2);
        const QPoint by(20 + pick(500), 20 + pick(300));
        if (main.size() != kMainClient || back) {
            log(QStringLiteral("main window back to its size"));
            return x().xdotool({QStringLiteral("windowsize"), QString::number(m_main),
                                QString::number(kMainClient.width()),
                                QString::number(kMainClient.height())});
        }
        const QPoint corner = main.bottomRight() + QPoint(1, 3);
        const QPoint to = corner - by;
        log(QStringLiteral("main window smaller by its corner, to (%1, %2)")
                .arg(to.x())
                .arg(to.y()));
        return drag(corner, to);
    }
    case 13:
    case 14: { // close the Detail window through the window manager
        const bool fromMenu = pick(2);
        if (detail && !netWmState(*detail).contains(QLatin1String("HIDDEN"))) {
            if (!closeDetailByWindowManager(*detail, fromMenu))
                QTest::qFail("a Detail window closed by the window manager stayed on the screen",
                             __FILE__, __LINE__);
            return !QTest::currentTestFailed();
        }
        log(QStringLiteral("(no Detail window to close)"));
        return true;
    }
    case 20: { // straight to 3 V and the Detail window: End in the main window, a click on Detail
        const QPoint at(2 + pick(kDetailButton.width() - 4), 2 + pick(kDetailButton.height() - 4));
        log(QStringLiteral("End in the main window, then click on Detail"));
        if (!x().xdotool({QStringLiteral("windowactivate"), QString::number(m_main),
                          QStringLiteral("key"), QStringLiteral("End")}))
            return true; // the main window has just been minimised or shaded
        return click(main.topLeft() + kDetailButton.topLeft() + at);
    }
    default: { // a wheel turn or a right click in the main window
        const QPoint p(pick(main.width()), pick(main.height()));
        const int button = 3 + pick(3);
        log(QStringLiteral("button %1 in the main window at (%2, %3)")
                .arg(button)
                .arg(p.x())
                .arg(p.y()));
        if (!reachesWindow(m_main, main.topLeft() + p)) {
            log(QStringLiteral("(the main window is not there)"));
            return true;
        }
        return click(main.topLeft() + p, button);
    }
    }
}

bool WindowStormTest::restoreWindows()
{
    // Every Detail window: restored if minimised, then closed through the window manager.
    for (int round = 0; round < 10; ++round) {
        const QList<qulonglong> details = detailWindows();
        if (details.isEmpty())
            break;
        for (qulonglong d : details) {
            log(QStringLiteral("after the storm: activate Detail"));
            x().xdotool(
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(d)});
            if (!XvfbSession::waitUntil([&] { return x().isVisible(d); }, kBoundMs))
                continue; // it went meanwhile
            if (!closeDetailByWindowManager(d, round % 2))
                return false;
        }
    }
    if (!detailWindows().isEmpty())
        return false;

    log(QStringLiteral("after the storm: activate main, unshade, size and place"));
    x().xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(m_main)});
    if (!XvfbSession::waitUntil([&] { return x().isVisible(m_main); }, kBoundMs))
        return false;
    const auto place = [&] {
        x().xdotool({QStringLiteral("windowmove"), QString::number(m_main),
                     QString::number(kMainOuterCorner.x()), QString::number(kMainOuterCorner.y())});
    };
    place(); // its title bar on the screen
    // Two quick presses on the title bar restore a maximised window, as a double click does; on
    // a busy machine the window manager may take them as two single clicks, so again until it
    // is restored.
    for (int attempt = 0; netWmState(m_main).contains(QLatin1String("MAXIMIZED")); ++attempt) {
        if (attempt == 5)
            return false;
        const QPoint title = titlePoint(m_main);
        x().xdotool({QStringLiteral("mousemove"), QString::number(title.x()),
                     QString::number(title.y()), QStringLiteral("click"),
                     QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                     QStringLiteral("40"), QStringLiteral("1")});
        XvfbSession::waitUntil(
            [&] { return !netWmState(m_main).contains(QLatin1String("MAXIMIZED")); }, 5000);
    }
    if (netWmState(m_main).contains(QLatin1String("SHADED"))) {
        place();
        x().click(titlePoint(m_main), 5);
        if (!XvfbSession::waitUntil(
                [&] { return !netWmState(m_main).contains(QLatin1String("SHADED")); }, kBoundMs))
            return false;
    }
    x().xdotool({QStringLiteral("windowsize"), QString::number(m_main),
                 QString::number(kMainClient.width()), QString::number(kMainClient.height())});
    place();
    return XvfbSession::waitUntil(
        [&] {
            const QRect client = x().clientGeometry(m_main);
            const QList<int> frame = x().frameExtents(m_main);
            return client.size() == kMainClient && frame.size() == 4 &&
                   QPoint(client.x() - frame[0], client.y() - frame[2]) == kMainOuterCorner;
        },
        kBoundMs);
}

void WindowStormTest::stormThenScriptedPath()
{
    const int actions = envInt("ZENER_STORM_ACTIONS", kDefaultActions);
    m_actionsWanted = actions;
    const QString seed = qEnvironmentVariable("ZENER_STORM_SEED");
    bool given = true;
    if (seed.isEmpty())
        m_seed = kDefaultSeed;
    else if (seed == QLatin1String("random"))
        m_seed = std::random_device{}() * 0x100000000ULL + std::random_device{}();
    else
        m_seed = seed.toULongLong(&given);
    QVERIFY2(given, "ZENER_STORM_SEED is a number, or \"random\"");
    std::printf("storm seed %llu, %d actions\n", static_cast<unsigned long long>(m_seed), actions);
    std::fflush(stdout);
    std::mt19937_64 random(m_seed);

    for (m_actionCount = 0; m_actionCount < actions; ++m_actionCount) {
        QVERIFY2(randomAction(random),
                 qPrintable(QStringLiteral("an action could not be carried out: ") +
                            x().lastToolError()));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(m_program.state() == QProcess::Running, "the program ended during the storm");
        if (!neverTrapped(QStringLiteral("after action %1").arg(m_actionCount)))
            return;
    }
    QVERIFY(x().windowManagerCaughtUp());
    if (!neverTrapped(QStringLiteral("after the storm")))
        return;

    QVERIFY2(restoreWindows(), "the windows could not be brought back after the storm");
    QVERIFY2(m_program.state() == QProcess::Running, "the program ended after the storm");

    // The scripted path, by clicks on the arrows: down to 0 V whatever the storm left, up to
    // 2 V (which puts every carrier home), down to 0 V and up to 3 V one step at a time.
    const QRect main = x().clientGeometry(m_main);
    const auto grabMain = [&] { return XvfbSession::grab(main); };
    const auto shows = [&](const QImage &expected) {
        return XvfbSession::waitUntil([&] { return sameScene(grabMain(), expected); }, kBoundMs);
    };
    const auto arrow = [&](bool right) {
        log(right ? QStringLiteral("path: right arrow") : QStringLiteral("path: left arrow"));
        return x().click(main.topLeft() + (right ? kRightArrow : kLeftArrow));
    };
    for (int i = 0; i < 3; ++i)
        QVERIFY(arrow(false));
    QVERIFY(arrow(true));
    QVERIFY(arrow(true));
    QVERIFY2(shows(restingScene(2)), "the main window does not show the 2 V scene");
    QVERIFY(arrow(false));
    QVERIFY2(shows(restingScene(1)), "the main window does not show the 1 V scene");
    QVERIFY(arrow(false));
    QVERIFY2(shows(restingScene(0)), "the main window does not show the 0 V scene");
    QVERIFY(arrow(true));
    QVERIFY2(shows(restingScene(1)), "the main window does not show the 1 V scene");
    QVERIFY(arrow(true));
    QVERIFY2(shows(restingScene(2)), "the main window does not show the 2 V scene");
    QElapsedTimer since3V;
    since3V.start();
    QVERIFY(arrow(true));
    // The flow markers go on from the phase that the storm left them in.
    QString failure;
    QVERIFY2(followAnimation(grabMain, since3V, {0, 1, 2, 3, 4, 5, 6, 7}, 10, 20, 60000,
                             QStringLiteral("zener-storm-3V.png"), &failure),
             qPrintable(failure));

    // The Detail window opens painted, playing its loop, and closes through the window manager.
    std::vector<QImage> loopFrames;
    for (const LoopRow &row : kLoop)
        loopFrames.push_back(detailClient(row, false));
    loopFrames.push_back(detailClient(kLoop[0], true));
    const auto loopTick = [&](const QImage &shot) {
        for (std::size_t i = 0; i < loopFrames.size(); ++i) {
            if (shot == loopFrames[i])
                return int(i);
        }
        return -1;
    };
    log(QStringLiteral("path: click on Detail"));
    QVERIFY(x().click(main.topLeft() + kDetailButton.center()));
    const auto detail = x().findWindow(QStringLiteral("Detail"), kBoundMs);
    QVERIFY2(detail.has_value(), "the Detail window did not open at 3 V after the storm");
    QRect detailClientArea;
    QVERIFY(XvfbSession::waitUntil(
        [&] {
            detailClientArea = x().clientGeometry(*detail);
            return detailClientArea.size() == kDetailClient;
        },
        kBoundMs));
    std::set<int> ticks;
    QVERIFY2(
        XvfbSession::waitUntil(
            [&] {
                const int t = loopTick(XvfbSession::grab(detailClientArea));
                if (t >= 0)
                    ticks.insert(t);
                return ticks.size() >= 3;
            },
            60000),
        qPrintable(
            QStringLiteral("the Detail window showed %1 ticks of its loop").arg(ticks.size())));
    QVERIFY2(closeDetailByWindowManager(*detail, m_seed % 2),
             "the Detail window did not leave the screen when closed");
    QVERIFY(detailWindows().isEmpty());

    // Input is back in the main window: a step down stops the animation at the 2 V scene.
    QVERIFY(arrow(false));
    QVERIFY2(shows(restingScene(2)), "the main window takes no input after the Detail window");

    // Closed by the window manager (close box or window menu), it ends the program with 0.
    if (m_seed % 2) {
        log(QStringLiteral("path: main window menu, Close"));
        QVERIFY(x().click(titlePoint(m_main), 3));
        QVERIFY(
            x().xdotool({QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")}));
    } else {
        log(QStringLiteral("path: main close box"));
        QVERIFY(x().click(titlePoint(m_main, 11)));
    }
    QVERIFY2(m_program.waitForFinished(kBoundMs), "the program did not end when closed");
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);
    std::printf("%d Detail windows closed by the window manager during and after the storm, %d "
                "of them with more than one click; while Detail was open, the main window "
                "minimised %d times and Detail %d times\n",
                m_detailsClosed, m_clicksAgain, m_minimisedWhileOpen[0], m_minimisedWhileOpen[1]);
}

ZENER_XVFB_TEST_MAIN(WindowStormTest)
#include "tst_window_storm.moc"
