// A storm of random user input on the main window and the Detail window, as a class of students
// would make it on a projector during a lesson: keys, clicks, thumb drags, Tab, Space and Enter
// on the button, the Detail window opened and closed in every phase, resizing, minimising and
// restoring, all through the real window-system input path, with timer ticks in between.
//
// After every action the window must agree with a step-by-step model of the handlers kept by
// this test, written from the behaviour the program is meant to have. Before the storm, the
// model itself is run against the described tables (the voltage steps and what each leaves as
// it was, the first cycle and the life of a carrier pair, the Detail window's loop), so that a
// formula the model shared with a wrong handler would be caught there. The storm is seeded:
//   ZENER_STORM_SEED=<number>   replays one storm (the seed is printed on failure)
//   ZENER_STORM_SEED=random     a new storm each run
//   ZENER_STORM_ACTIONS=<n>     how many actions (default 4000)

#include "tst_detail_frames.h"
#include "tst_main_support.h"

#include <QElapsedTimer>
#include <QScrollArea>
#include <QWindow>

#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>

namespace {

constexpr std::uint32_t kDefaultSeed = 20250611;
constexpr int kDefaultActions = 4000;

// ---- The model ---------------------------------------------------------------------------------

// Which element of the main window holds the keyboard focus.
enum class Focus { ScrollBar, Button, Window };

const char *focusName(Focus f)
{
    switch (f) {
    case Focus::ScrollBar:
        return "ScrollBar1";
    case Focus::Button:
        return "Button1";
    case Focus::Window:
        return "the window";
    }
    return "?";
}

// Both windows as their handlers leave them, from the fresh start on.
struct Model
{
    // Main window.
    int position = 0;
    std::array<QPoint, 10> electron{}; // by pair, Panel2 coordinates
    std::array<QPoint, 10> hole{};
    std::array<bool, 4> band{true, false, false, false};  // Image1..Image4 (steps 0..3)
    std::array<bool, 4> graph{true, false, false, false}; // Image33..Image36
    bool plusSign = false;                                // Image5
    bool minusSign = false;                               // Image6
    bool button = false;
    std::array<bool, 6> markerShown{}; // Image37..Image42
    std::array<QPoint, 6> marker{};    // Image37..Image42, Panel3 coordinates
    std::int32_t flowPhase = 0;
    bool timer3 = false;
    Focus focus = Focus::ScrollBar;
    int changes = 0; // calls of the change handler

    // How often the storm reached the states worth reaching.
    int ticks3 = 0;
    int ticks1 = 0;
    int creations = 0;     // carrier pairs created anew at the junction
    int offRows = 0;       // ticks that left a hole above the 3 V row (climbs added to it)
    int frozenMarkers = 0; // changes to 0 or 1 V that left the flow markers shown
    int detailBelow3V = 0; // shows of the Detail window below 3 V
    int detailLoops = 0;   // ends of the tunnelling loop
    int jumpsUp = 0;       // changes to 3 V from 0 or 1 V

    // Detail window.
    bool detailShown = false;
    int shows = 0;
    int closes = 0;
    std::int32_t detailTick = 0;
    QPoint detailElectron{102, 178}; // Image3
    QPoint detailHole{100, 171};     // Image4
    bool arrow = false;              // Image2
    bool timer1 = false;

    Model()
    {
        for (std::size_t i = 0; i < 10; ++i) {
            electron[i] = {kDescribedPairs[i].electronHome, 182};
            hole[i] = {kDescribedPairs[i].holeHome, 208};
        }
        for (std::size_t m = 0; m < 6; ++m)
            marker[m] = describedMarkerPlace(kDescribedMarkers[m], 0);
    }

    QString label() const { return QStringLiteral("Napětí: %1V").arg(position); }

    // The scroll bar takes a new position: its change handler runs once if it differs.
    void scrollTo(int target)
    {
        target = std::clamp(target, 0, 3);
        if (target == position)
            return;
        jumpsUp += target == 3 && position < 2 ? 1 : 0;
        position = target;
        change();
    }

    // The voltage step handler, step by step.
    void change()
    {
        ++changes;
        timer3 = false;
        band = {false, false, false, false};
        band[std::size_t(position)] = true;
        graph = {false, false, false, false};
        const auto rows = [this](int holeTop, int electronTop) {
            for (QPoint &h : hole)
                h.setY(holeTop);
            for (QPoint &e : electron)
                e.setY(electronTop);
        };
        if (position == 0) {
            plusSign = minusSign = false;
            graph[0] = true;
            rows(208, 182);
        }
        if (position == 1) {
            plusSign = minusSign = true;
            graph[1] = true;
            rows(184, 208);
        }
        if (position < 2 && markerShown[0])
            ++frozenMarkers;
        if (position == 2) {
            graph[2] = true;
            disableButton();
            for (std::size_t i = 0; i < 10; ++i) {
                electron[i].setX(kDescribedPairs[i].electronHome);
                hole[i].setX(kDescribedPairs[i].holeHome);
            }
            rows(162, 231);
            markerShown.fill(false);
        }
        if (position == 3) {
            graph[3] = true;
            button = true;
            rows(138, 255);
            markerShown.fill(true);
            timer3 = true;
        }
    }

    void disableButton()
    {
        button = false;
        // A disabled button cannot hold the focus: it stays with the window.
        if (focus == Focus::Button)
            focus = Focus::Window;
    }

    // One tick of the breakdown animation.
    void tick3()
    {
        ++ticks3;
        flowPhase = flowPhase + 1 == 8 ? 0 : flowPhase + 1;
        for (QPoint &e : electron)
            e.rx() += 4;
        for (QPoint &h : hole)
            h.rx() -= 4;
        for (QPoint &e : electron) {
            if (e.x() == 434)
                e.setX(452);
        }
        for (QPoint &h : hole) {
            if (h.x() > 407)
                h.ry() -= 15;
        }
        for (QPoint &e : electron) {
            if (e.x() < 466)
                e.ry() += 15;
        }
        for (std::size_t i = 0; i < 10; ++i) {
            if (hole[i].x() < 100) {
                hole[i] = {425, 198};
                electron[i] = {430, 195};
                ++creations;
            }
        }
        offRows += std::any_of(hole.begin(), hole.end(),
                               [](QPoint h) { return h.x() <= 405 && h.y() < 138; });
        for (std::size_t m = 0; m < 6; ++m)
            marker[m] = describedMarkerPlace(kDescribedMarkers[m], flowPhase);
    }

    // The Detail window's show, tick and close handlers.
    void show2()
    {
        ++shows;
        detailBelow3V += position < 3 ? 1 : 0;
        detailShown = true;
        detailTick = 1;
        restPose();
        timer1 = true;
    }
    void close2()
    {
        ++closes;
        detailShown = false;
        timer1 = false;
    }
    void restPose()
    {
        detailElectron = {102, 178};
        detailHole = {100, 171};
    }
    void tick1()
    {
        ++ticks1;
        ++detailTick;
        if (detailElectron.x() > 190) {
            detailTick = 1;
            ++detailLoops;
        }
        if (detailTick == 3)
            detailElectron.setX(140);
        if (detailTick < 3) {
            restPose();
        } else {
            detailElectron.rx() += detailElectron.x() < 158 ? 1 : 2;
            detailHole.rx() -= detailHole.x() > 92 ? 1 : 2;
            followBandEdges();
        }
        arrow = detailTick > 1 && detailTick < 5;
    }
    void followBandEdges()
    {
        const auto nearest = [](int product, int divisor, int base) {
            return int(std::lround(double(product) / divisor + base));
        };
        const int e = detailElectron.x();
        if (e >= 113 && e <= 157)
            detailElectron.setY(nearest((e - 106) * 256, 53, 14));
        if (e >= 158 && e <= 164)
            detailElectron.setY(nearest((e - 158) * 12, 10, 263));
        if (e >= 165)
            detailElectron.setY(270);
        const int h = detailHole.x();
        if (h <= 75)
            detailHole.setY(90);
        if (h >= 76 && h <= 92)
            detailHole.setY(nearest((h - 76) * 16, 10, 90));
        if (h >= 92 && h <= 157)
            detailHole.setY(nearest((h - 106) * 256, 53, 195));
    }

    // Keyboard focus in the main window: Tab order ScrollBar1, Button1 (while enabled).
    void tab(bool forward)
    {
        if (!button) {
            focus = Focus::ScrollBar;
            return;
        }
        if (focus == Focus::Window)
            focus = forward ? Focus::ScrollBar : Focus::Button;
        else
            focus = focus == Focus::ScrollBar ? Focus::Button : Focus::ScrollBar;
    }
};

// ---- The model against the description -------------------------------------------------------

// What each voltage step shows: the signs (hidden, shown or left as they were), whether the
// "Detail" button is enabled, the flow markers shown, and whether the carriers go home.
enum class Signs { Hidden, Shown, Unchanged };
enum class CarrierLefts { Unchanged, Home };
struct DescribedStep
{
    Signs signs;
    std::optional<bool> button; // empty: left as it was
    std::optional<bool> markers;
    CarrierLefts carriers;
    bool animation;
};
constexpr std::array<DescribedStep, 4> kDescribedSteps{{
    {Signs::Hidden, std::nullopt, std::nullopt, CarrierLefts::Unchanged, false},
    {Signs::Shown, std::nullopt, std::nullopt, CarrierLefts::Unchanged, false},
    {Signs::Unchanged, false, false, CarrierLefts::Home, false},
    {Signs::Unchanged, true, true, CarrierLefts::Unchanged, true},
}};

// The differences between the model after a change of the voltage to `step` and the step as
// described, given the model before it.
QStringList stepDifferences(const Model &before, const Model &m, int step)
{
    QStringList diffs;
    const auto expect = [&diffs](bool same, const QString &what) {
        if (!same)
            diffs << what;
    };
    const DescribedStep &d = kDescribedSteps[std::size_t(step)];
    expect(m.position == step, QStringLiteral("position %1").arg(m.position));
    expect(m.label() == QStringLiteral("Napětí: %1V").arg(step), m.label());
    for (std::size_t s = 0; s < 4; ++s)
        expect(m.band[s] == (int(s) == step) && m.graph[s] == (int(s) == step),
               QStringLiteral("band diagram or graph %1 shown wrongly").arg(s));
    const auto sign = [&d](bool wasShown) {
        return d.signs == Signs::Unchanged ? wasShown : d.signs == Signs::Shown;
    };
    expect(m.plusSign == sign(before.plusSign) && m.minusSign == sign(before.minusSign),
           QStringLiteral("signs"));
    expect(m.button == d.button.value_or(before.button), QStringLiteral("button"));
    for (std::size_t k = 0; k < 6; ++k)
        expect(m.markerShown[k] == d.markers.value_or(before.markerShown[k]) &&
                   m.marker[k] == before.marker[k],
               QStringLiteral("flow marker %1").arg(k + 1));
    expect(m.flowPhase == before.flowPhase, QStringLiteral("FlowPhase"));
    expect(m.timer3 == d.animation, QStringLiteral("Timer3"));
    const DescribedRows &rows = kDescribedRows[std::size_t(step)];
    for (std::size_t i = 0; i < 10; ++i) {
        const DescribedPair &pair = kDescribedPairs[i];
        const bool home = d.carriers == CarrierLefts::Home;
        expect(m.hole[i] == QPoint(home ? pair.holeHome : before.hole[i].x(), rows.hole) &&
                   m.electron[i] ==
                       QPoint(home ? pair.electronHome : before.electron[i].x(), rows.electron),
               QStringLiteral("pair %1 at (%2,%3) (%4,%5)")
                   .arg(i + 1)
                   .arg(m.hole[i].x())
                   .arg(m.hole[i].y())
                   .arg(m.electron[i].x())
                   .arg(m.electron[i].y()));
    }
    return diffs;
}

PairPlace modelPair(const Model &m, int pair)
{
    const std::size_t i = std::size_t(pair - 1);
    return {m.hole[i].x(), m.hole[i].y(), m.electron[i].x(), m.electron[i].y()};
}

QString describePlace(const PairPlace &p)
{
    return QStringLiteral("hole (%1,%2), electron (%3,%4)")
        .arg(p.holeLeft)
        .arg(p.holeTop)
        .arg(p.electronLeft)
        .arg(p.electronTop);
}

// ---- Reaching the real windows -----------------------------------------------------------------

QWidget *mainWindow()
{
    return widgetOf(Form1);
}
QWindow *mainHandle()
{
    return widgetOf(Form1)->windowHandle();
}
QWindow *detailHandle()
{
    return widgetOf(Form2)->windowHandle();
}

// The point of a widget in its top-level window's coordinates.
QPoint inWindow(const QWidget *widget, QPoint local)
{
    return widget->mapTo(widget->window(), local);
}

// Whether a window point of the main window shows its scene (not the scroll area's own scroll
// bars, not beyond the window).
bool showsScene(QPoint windowPoint)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(mainWindow());
    const QWidget *viewport = area->viewport();
    return viewport->rect().contains(viewport->mapFrom(mainWindow(), windowPoint));
}

Focus realFocus()
{
    const QWidget *focused = mainWindow()->focusWidget();
    if (focused == widgetOf(Form1->ScrollBar1))
        return Focus::ScrollBar;
    if (focused == widgetOf(Form1->Button1))
        return Focus::Button;
    return Focus::Window;
}

} // namespace

class TestMainStorm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    // The model against the described tables.
    void modelSteps_data();
    void modelSteps();
    void modelClimbsAddToTheRowsOfAStep();
    void modelFirstCycleAndPairLife_data();
    void modelFirstCycleAndPairLife();
    void modelDetailLoop_data();
    void modelDetailLoop();
    // The real windows against the model.
    void storm();
    void cleanupTestCase();

private:
    // Actions on the main window while it takes input.
    void mainAction();
    void keyOnMain(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    bool mouseOnScrollBar();
    void clickButton(bool releaseOutside);
    void minimisedAction();

    // The modal Detail window: driven from inside its loop by queued calls.
    void modalStep();
    void modalAction();
    void closeDetail();

    // Ticks by calling the tick handlers, as the timer service would; checked after each.
    void tickMain(int ticks);
    void tickDetail(int ticks);

    // Compares both windows with the model; records the first difference.
    void check();
    void fail(const QString &what);

    std::uint32_t pick(std::uint32_t n) { return n ? m_rng() % n : 0; }
    void log(const QString &action);

    Model m_model;
    std::mt19937 m_rng;
    std::uint32_t m_seed = kDefaultSeed;
    int m_actions = kDefaultActions;
    int m_done = 0;
    bool m_minimised = false;
    int m_modalActionsLeft = 0;
    bool m_expectShow = false;
    int m_realShows = 0;
    int m_realCloses = 0;
    int m_realChanges = 0;
    int m_serviceTicks3 = 0;
    int m_serviceTicks1 = 0;
    int m_modelFaults = 0;
    std::optional<QString> m_failure;
    std::deque<QString> m_recent;
    QMap<QString, int> m_kinds;

    std::function<void(TObject *)> m_change;
    std::function<void(TObject *)> m_show;
    std::function<void(TObject *, TCloseAction &)> m_close;
    std::function<void(TObject *)> m_timer3;
    std::function<void(TObject *)> m_timer1;
};

void TestMainStorm::initTestCase()
{
    const QByteArray seed = qgetenv("ZENER_STORM_SEED");
    if (seed == "random")
        m_seed = std::random_device{}();
    else if (!seed.isEmpty())
        m_seed = seed.toUInt();
    if (qEnvironmentVariableIsSet("ZENER_STORM_ACTIONS"))
        m_actions = qEnvironmentVariableIntValue("ZENER_STORM_ACTIONS");
    m_rng.seed(m_seed);
    qInfo("storm seed %u, %d actions (ZENER_STORM_SEED=%u replays it)", m_seed, m_actions, m_seed);

    // The real handlers stay in place; the wrappers only count what the platform raises. The
    // timer service's own ticks are counted and not run, so that a storm replays exactly: the
    // storm calls the tick handlers itself.
    m_change = Form1->ScrollBar1->OnChange;
    Form1->ScrollBar1->OnChange = [this](TObject *sender) {
        ++m_realChanges;
        m_change(sender);
    };
    m_show = Form2->OnShow;
    Form2->OnShow = [this](TObject *sender) {
        ++m_realShows;
        m_show(sender);
        if (!m_expectShow)
            fail(QStringLiteral("the Detail window opened where it should not"));
        m_expectShow = false;
        // The modal loop starts after the show handler: drive it from inside.
        QTimer::singleShot(0, this, [this] { modalStep(); });
    };
    m_close = Form2->OnClose;
    Form2->OnClose = [this](TObject *sender, TCloseAction &action) {
        ++m_realCloses;
        m_close(sender, action);
    };
    m_timer3 = Form1->Timer3->OnTimer;
    Form1->Timer3->OnTimer = [this](TObject *) {
        ++m_serviceTicks3;
        if (!Form1->Timer3->Enabled())
            fail(QStringLiteral("Timer3 ticked while it should be stopped"));
    };
    m_timer1 = Form2->Timer1->OnTimer;
    Form2->Timer1->OnTimer = [this](TObject *) {
        ++m_serviceTicks1;
        if (!Form2->Timer1->Enabled())
            fail(QStringLiteral("Timer1 ticked while it should be stopped"));
    };

    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
}

void TestMainStorm::cleanupTestCase()
{
    Form1->ScrollBar1->OnChange = m_change;
    Form2->OnShow = m_show;
    Form2->OnClose = m_close;
    Form1->Timer3->OnTimer = m_timer3;
    Form2->Timer1->OnTimer = m_timer1;
}

void TestMainStorm::cleanup()
{
    if (QTest::currentTestFailed())
        ++m_modelFaults;
}

void TestMainStorm::modelSteps_data()
{
    QTest::addColumn<QString>("path");
    // Positions of the scroll bar one after another (a number) and Timer3 ticks (tN).
    QTest::newRow("one step at a time") << "1 2 3 2 1 0";
    QTest::newRow("up and down twice") << "1 2 3 2 1 0 1 2 3 2 1 0";
    QTest::newRow("3 V animated, back through 2 V") << "1 2 3 t40 2 1 0";
    QTest::newRow("jump from 3 V to 0 V") << "1 2 3 t33 0";
    QTest::newRow("jump from 3 V to 1 V and up again") << "1 2 3 t77 1 3 t5 2";
    QTest::newRow("jump from 0 V to 3 V") << "3 t12 0 3 t9 2";
    QTest::newRow("jump from 0 V to 2 V") << "2 3 t4 0 2";
    QTest::newRow("jumps from 0 V to 3 V after a run") << "1 2 3 t100 0 3 t50 1 3";
}

// Every change of the voltage in the model shows the step as described and leaves as it was
// what the step leaves.
void TestMainStorm::modelSteps()
{
    QFETCH(QString, path);
    Model m;
    QCOMPARE(m.position, 0);
    QVERIFY2(stepDifferences(m, m, 0).isEmpty(), "the fresh start is not the 0 V scene");
    for (const QString &word : path.split(QLatin1Char(' '))) {
        if (word.startsWith(QLatin1Char('t'))) {
            for (int i = word.mid(1).toInt(); i > 0; --i)
                m.tick3();
            continue;
        }
        const Model before = m;
        m.scrollTo(word.toInt());
        const QStringList diffs = stepDifferences(before, m, word.toInt());
        QVERIFY2(diffs.isEmpty(), qPrintable(QStringLiteral("from %1 V to %2 V: %3")
                                                 .arg(before.position)
                                                 .arg(word, diffs.join(QStringLiteral("; ")))));
    }
}

// A pair that has made one move since its creation when 3 V is left, and 3 V is entered again
// without 2 V: its remaining climbs and falls add to the 3 V rows.
void TestMainStorm::modelClimbsAddToTheRowsOfAStep()
{
    Model m;
    for (int step = 1; step <= 3; ++step)
        m.scrollTo(step);
    const int created = kDescribedPairs[0].firstCreation;
    for (int t = 1; t <= created + 1; ++t)
        m.tick3();
    QCOMPARE(modelPair(m, 1), describedPairLife(1));
    QCOMPARE(modelPair(m, 1).holeTop, 183);
    QCOMPARE(modelPair(m, 1).electronTop, 210);
    m.scrollTo(0);
    m.scrollTo(3);
    for (int t = 0; t < 3; ++t)
        m.tick3();
    QCOMPARE(modelPair(m, 1).holeTop, 93);
    QCOMPARE(modelPair(m, 1).electronTop, 300);
    for (int t = 0; t < 10; ++t)
        m.tick3();
    QCOMPARE(modelPair(m, 1).holeTop, 93);
    QCOMPARE(modelPair(m, 1).electronTop, 300);
}

void TestMainStorm::modelFirstCycleAndPairLife_data()
{
    QTest::addColumn<int>("pair");
    for (int pair = 1; pair <= 10; ++pair)
        QTest::addRow("pair %d", pair) << pair;
}

// Through 2 V to 3 V: the pair drifts from its homes on the 3 V rows, its hole is first created
// anew on the tick of the first-cycle table with its electron last at the Left given there, and
// from then on it follows the life of a pair, twice round; the flow markers follow the phase.
void TestMainStorm::modelFirstCycleAndPairLife()
{
    QFETCH(int, pair);
    const DescribedPair &d = kDescribedPairs[std::size_t(pair - 1)];
    Model m;
    for (int step = 1; step <= 3; ++step)
        m.scrollTo(step);
    QCOMPARE(modelPair(m, pair), (PairPlace{d.holeHome, 138, d.electronHome, 255}));
    for (int t = 1; t <= d.firstCreation + 2 * 82; ++t) {
        m.tick3();
        const PairPlace place = modelPair(m, pair);
        PairPlace expected{};
        if (t < d.firstCreation)
            expected = {d.holeHome - 4 * t, 138, d.electronHome + 4 * t, 255};
        else
            expected = describedPairLife((t - d.firstCreation) % 82);
        QVERIFY2(place == expected,
                 qPrintable(QStringLiteral("tick %1: %2 instead of %3")
                                .arg(t)
                                .arg(describePlace(place), describePlace(expected))));
        if (t == d.firstCreation - 1)
            QCOMPARE(place.electronLeft, d.electronLastLeft);
        QCOMPARE(m.flowPhase, t % 8);
        for (std::size_t k = 0; k < 6; ++k)
            QCOMPARE(m.marker[k], describedMarkerPlace(kDescribedMarkers[k], t % 8));
    }
    QCOMPARE(describedPairLife(82), describedPairLife(0));
}

void TestMainStorm::modelDetailLoop_data()
{
    QTest::addColumn<bool>("arrowBefore");
    QTest::addColumn<int>("closeAfter"); // ticks before a close and a new show
    QTest::newRow("first show") << false << 0;
    QTest::newRow("shown again, arrow left shown") << true << 0;
    QTest::newRow("closed while the arrow shows") << false << 2;
    QTest::newRow("closed in the slide") << false << 20;
    QTest::newRow("closed at the end of a loop") << false << 36;
}

// From a show, the model's Detail window runs through the loop table tick by tick, three times
// round.
void TestMainStorm::modelDetailLoop()
{
    QFETCH(bool, arrowBefore);
    QFETCH(int, closeAfter);
    Model m;
    m.arrow = arrowBefore;
    if (closeAfter > 0) {
        m.show2();
        for (int t = 0; t < closeAfter; ++t)
            m.tick1();
        m.close2();
        arrowBefore = m.arrow;
        const Model closed = m;
        QCOMPARE(m.timer1, false);
        QCOMPARE(m.detailTick, closed.detailTick);
    }
    m.show2();
    QCOMPARE(m.timer1, true);
    for (int t = 0; t <= 3 * kLoopPeriod + 1; ++t) {
        if (t > 0)
            m.tick1();
        const LoopRow &row = loopRowAfter(t);
        const bool arrow = row.arrow == Arrow::Unchanged ? arrowBefore : row.arrow == Arrow::Shown;
        QVERIFY2(m.detailTick == row.detailTick &&
                     m.detailElectron == QPoint(row.electronLeft, row.electronTop) &&
                     m.detailHole == QPoint(row.holeLeft, row.holeTop) && m.arrow == arrow,
                 qPrintable(QStringLiteral("tick %1: DetailTick %2, electron (%3,%4), hole "
                                           "(%5,%6), arrow %7")
                                .arg(t)
                                .arg(m.detailTick)
                                .arg(m.detailElectron.x())
                                .arg(m.detailElectron.y())
                                .arg(m.detailHole.x())
                                .arg(m.detailHole.y())
                                .arg(m.arrow)));
    }
}

void TestMainStorm::log(const QString &action)
{
    ++m_kinds[action.section(QLatin1String(" x"), 0, 0)
                  .section(QLatin1String(" from"), 0, 0)
                  .section(QLatin1String(" to "), 0, 0)
                  .section(QLatin1String(" at "), 0, 0)];
    m_recent.push_back(QStringLiteral("#%1 %2").arg(m_done).arg(action));
    if (m_recent.size() > 12)
        m_recent.pop_front();
}

void TestMainStorm::fail(const QString &what)
{
    if (m_failure)
        return;
    QStringList recent(m_recent.begin(), m_recent.end());
    m_failure = QStringLiteral("seed %1 (ZENER_STORM_SEED=%1), action %2: %3\n  last actions: %4")
                    .arg(m_seed)
                    .arg(m_done)
                    .arg(what, recent.join(QStringLiteral("; ")));
}

void TestMainStorm::storm()
{
    QVERIFY2(m_modelFaults == 0, "the model disagrees with the description (see above), so a "
                                 "storm against it would prove nothing");
    check();
    QElapsedTimer clock;
    clock.start();
    for (m_done = 0; m_done < m_actions && !m_failure; ++m_done) {
        if (m_minimised)
            minimisedAction();
        else
            mainAction();
        // Repaints and the platform's own events between two actions.
        QCoreApplication::processEvents();
        check();
    }
    if (m_minimised) {
        mainWindow()->showNormal();
        mainWindow()->activateWindow();
        m_minimised = false;
    }
    if (m_failure)
        QFAIL(qPrintable(*m_failure));
    const Model &m = m_model;
    qInfo("%d actions in %lld ms: %d changes, %d + %d ticks, %d pairs created, %d ticks with a "
          "hole resting above its row, %d jumps down leaving the markers shown, %d shows of the "
          "Detail window (%d below 3 V), %d tunnelling loops, %d jumps up; the timer service "
          "raised %d + %d "
          "ticks meanwhile",
          m_done, clock.elapsed(), m.changes, m.ticks3, m.ticks1, m.creations, m.offRows,
          m.frozenMarkers, m.shows, m.detailBelow3V, m.detailLoops, m.jumpsUp, m_serviceTicks3,
          m_serviceTicks1);
    for (auto it = m_kinds.cbegin(); it != m_kinds.cend(); ++it)
        qInfo("%6d  %s", it.value(), qPrintable(it.key()));
    // A storm that never reached the interesting states would prove little.
    QVERIFY2(m_model.shows >= 10, "the storm opened the Detail window too rarely");
    QVERIFY2(m_model.changes >= m_actions / 20, "the storm changed the voltage too rarely");
}

// ---- Main window actions -----------------------------------------------------------------------

void TestMainStorm::tickMain(int ticks)
{
    log(QStringLiteral("Timer3Timer x%1").arg(ticks));
    for (int i = 0; i < ticks && !m_failure; ++i) {
        m_model.tick3();
        Form1->Timer3Timer(Form1->Timer3);
        check();
    }
}

void TestMainStorm::tickDetail(int ticks)
{
    log(QStringLiteral("Timer1Timer x%1").arg(ticks));
    for (int i = 0; i < ticks && !m_failure; ++i) {
        m_model.tick1();
        Form2->Timer1Timer(Form2->Timer1);
        check();
    }
}

void TestMainStorm::mainAction()
{
    static constexpr Qt::Key kKeys[] = {
        Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down,   Qt::Key_Home,
        Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Tab,    Qt::Key_Backtab,
        Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter,    Qt::Key_Escape, Qt::Key_A,
    };
    const std::uint32_t roll = pick(100);
    // Home and End come more often than other keys: jumps over 2 V are where a scene keeps
    // what the step before left.
    const auto anyKey = [this] {
        return pick(4) == 0 ? (pick(2) ? Qt::Key_Home : Qt::Key_End)
                            : kKeys[pick(std::size(kKeys))];
    };
    if (roll < 35) {
        if (m_model.timer3)
            tickMain(pick(2) == 0 ? 1 + int(pick(90)) : 1);
        else
            keyOnMain(anyKey());
    } else if (roll < 60) {
        const Qt::Key key = anyKey();
        keyOnMain(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    } else if (roll < 82) {
        if (!mouseOnScrollBar())
            keyOnMain(kKeys[pick(8)]);
    } else if (roll < 90) {
        clickButton(pick(5) == 0);
    } else if (roll < 92) {
        // A click on the band diagram or the circuit: nothing there takes input.
        const QPoint at =
            inWindow(clientWidgetOf(Form1), QPoint(200 + int(pick(400)), 100 + int(pick(150))));
        if (showsScene(at)) {
            log(QStringLiteral("click on the scene"));
            QTest::mouseClick(mainHandle(), Qt::LeftButton, {}, at);
        }
    } else if (roll < 96) {
        const QSize size(300 + int(pick(900)), 200 + int(pick(700)));
        log(QStringLiteral("resize to %1x%2").arg(size.width()).arg(size.height()));
        mainWindow()->resize(size);
    } else if (roll < 97) {
        log(QStringLiteral("minimise"));
        mainWindow()->showMinimized();
        m_minimised = true;
    } else {
        log(QStringLiteral("wait"));
        QTest::qWait(int(pick(4)));
    }
}

void TestMainStorm::minimisedAction()
{
    // A minimised window takes no input; its animation goes on.
    if (m_model.timer3 && pick(3) != 0) {
        tickMain(1 + int(pick(20)));
        return;
    }
    log(QStringLiteral("restore"));
    mainWindow()->showNormal();
    mainWindow()->activateWindow();
    m_minimised = false;
}

void TestMainStorm::keyOnMain(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    log(QStringLiteral("key %1 on %2")
            .arg(QKeySequence(key | modifiers).toString(),
                 QLatin1String(focusName(m_model.focus))));
    bool opens = false;
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (tab) {
        m_model.tab(key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
    } else if (m_model.focus == Focus::ScrollBar) {
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            m_model.scrollTo(m_model.position - 1);
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            m_model.scrollTo(m_model.position + 1);
            break;
        case Qt::Key_Home:
            m_model.scrollTo(0);
            break;
        case Qt::Key_End:
            m_model.scrollTo(3);
            break;
        default:
            break;
        }
    } else if (m_model.focus == Focus::Button) {
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // The neighbour in the same panel, either way round: the scroll bar.
            m_model.focus = Focus::ScrollBar;
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            opens = true;
            break;
        default:
            break;
        }
    }
    if (opens) {
        m_expectShow = true;
        m_model.show2();
        m_modalActionsLeft = int(pick(40));
    }
    QTest::keyClick(mainHandle(), key, modifiers);
    m_expectShow = false;
}

bool TestMainStorm::mouseOnScrollBar()
{
    QScrollBar *bar = scrollBarWidget();
    if (!showsScene(inWindow(bar, bar->rect().center())))
        qobject_cast<QScrollArea *>(mainWindow())->ensureWidgetVisible(bar, 0, 0);
    const auto part = [bar](QStyle::SubControl control) {
        return scrollBarPart(control, bar->value());
    };
    const auto visible = [bar](const QRect &r) {
        return r.isValid() && !r.isEmpty() && showsScene(inWindow(bar, r.topLeft())) &&
               showsScene(inWindow(bar, r.bottomRight()));
    };
    const int position = m_model.position;
    switch (pick(7)) {
    case 0:
    case 1:
    case 2:
    case 3: { // a click on an arrow or in the track on either side of the thumb
        static constexpr QStyle::SubControl kParts[] = {
            QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubPage,
            QStyle::SC_ScrollBarAddPage};
        static constexpr const char *kNames[] = {"left arrow", "right arrow", "track left",
                                                 "track right"};
        const std::uint32_t which = pick(4);
        const QRect r = part(kParts[which]);
        if (!visible(r))
            return false;
        log(QStringLiteral("click on the %1").arg(QLatin1String(kNames[which])));
        m_model.focus = Focus::ScrollBar;
        m_model.scrollTo(position + (which % 2 ? 1 : -1));
        QTest::mouseClick(mainHandle(), Qt::LeftButton, {}, inWindow(bar, r.center()));
        return true;
    }
    default: { // the thumb dragged, slowly (every position on the way) or in one move
        const QRect thumb = part(QStyle::SC_ScrollBarSlider);
        if (!visible(thumb))
            return false;
        const bool beyond = pick(6) == 0;
        int target = int(pick(4));
        QPoint to = scrollBarPart(QStyle::SC_ScrollBarSlider, target).center();
        if (beyond) { // past the end of the bar: the thumb stops at the end
            target = pick(2) ? 3 : 0;
            to.setX(target == 3 ? bar->width() + 15 : -15);
        }
        const int stepPx = pick(3) == 0 ? 10000 : 1 + int(pick(8));
        const QPoint from = thumb.center();
        if (!showsScene(inWindow(bar, to)))
            return false;
        log(QStringLiteral("drag the thumb from %1 to %2%3, %4 px a move")
                .arg(position)
                .arg(target)
                .arg(beyond ? QStringLiteral(" (past the end)") : QString())
                .arg(stepPx));
        m_model.focus = Focus::ScrollBar;
        if (stepPx >= 10000) {
            m_model.scrollTo(target);
        } else {
            for (int p = position; p != target;) {
                p += target > p ? 1 : -1;
                m_model.scrollTo(p);
            }
        }
        QTest::mousePress(mainHandle(), Qt::LeftButton, {}, inWindow(bar, from));
        const int direction = to.x() > from.x() ? 1 : -1;
        for (int x = from.x(); x != to.x();) {
            x = std::abs(to.x() - x) <= stepPx ? to.x() : x + direction * stepPx;
            QTest::mouseMove(mainHandle(), inWindow(bar, QPoint(x, from.y())));
        }
        QTest::mouseRelease(mainHandle(), Qt::LeftButton, {}, inWindow(bar, to));
        return true;
    }
    }
}

void TestMainStorm::clickButton(bool releaseOutside)
{
    QWidget *button = widgetOf(Form1->Button1);
    if (!showsScene(inWindow(button, button->rect().center())))
        qobject_cast<QScrollArea *>(mainWindow())->ensureWidgetVisible(button, 0, 0);
    const QPoint at = inWindow(button, button->rect().center());
    const QPoint outside = inWindow(button, QPoint(button->width() + 20, button->height() / 2));
    if (!showsScene(at) || !showsScene(outside)) {
        keyOnMain(Qt::Key_Tab);
        return;
    }
    log(QStringLiteral("%1 on the \"Detail\" button (%2)")
            .arg(releaseOutside ? QStringLiteral("press and release outside")
                                : QStringLiteral("click"))
            .arg(m_model.button ? QStringLiteral("enabled") : QStringLiteral("disabled")));
    if (m_model.button) {
        m_model.focus = Focus::Button;
        if (!releaseOutside) {
            m_expectShow = true;
            m_model.show2();
            m_modalActionsLeft = int(pick(40));
        }
    }
    QTest::mousePress(mainHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(mainHandle(), Qt::LeftButton, {}, releaseOutside ? outside : at);
    m_expectShow = false;
}

// ---- The modal Detail window ---------------------------------------------------------------

void TestMainStorm::modalStep()
{
    if (!Form2->isModal()) {
        // Not yet inside the modal loop (or it failed to start).
        if (!widgetOf(Form2)->isVisible()) {
            fail(QStringLiteral("the Detail window did not stay open"));
            return;
        }
        QTimer::singleShot(0, this, [this] { modalStep(); });
        return;
    }
    if (m_failure || m_modalActionsLeft-- <= 0) {
        closeDetail();
        return;
    }
    modalAction();
    QCoreApplication::processEvents();
    check();
    ++m_done;
    QTimer::singleShot(0, this, [this] { modalStep(); });
}

void TestMainStorm::modalAction()
{
    const std::uint32_t roll = pick(100);
    if (roll < 35) {
        tickDetail(pick(3) == 0 ? 1 + int(pick(60)) : 1);
    } else if (roll < 60) {
        if (m_model.timer3)
            tickMain(pick(3) == 0 ? 1 + int(pick(60)) : 1);
        else
            tickDetail(1);
    } else if (roll < 72) {
        // Keys in the main window: it takes no input while the Detail window is open.
        static constexpr Qt::Key kKeys[] = {Qt::Key_Home,   Qt::Key_End,     Qt::Key_Right,
                                            Qt::Key_Left,   Qt::Key_Tab,     Qt::Key_Space,
                                            Qt::Key_Return, Qt::Key_PageDown};
        const Qt::Key key = kKeys[pick(std::size(kKeys))];
        log(QStringLiteral("key %1 on the main window behind").arg(QKeySequence(key).toString()));
        QTest::keyClick(mainHandle(), key);
    } else if (roll < 84) {
        // Clicks in the main window: on the scroll bar's arrows and on "Detail".
        QScrollBar *bar = scrollBarWidget();
        const QPoint points[] = {
            inWindow(bar, scrollBarPart(QStyle::SC_ScrollBarAddLine, bar->value()).center()),
            inWindow(bar, scrollBarPart(QStyle::SC_ScrollBarSubLine, bar->value()).center()),
            inWindow(widgetOf(Form1->Button1), widgetOf(Form1->Button1)->rect().center()),
        };
        const QPoint at = points[pick(3)];
        if (showsScene(at)) {
            log(QStringLiteral("click on the main window behind"));
            QTest::mouseClick(mainHandle(), Qt::LeftButton, {}, at);
        }
    } else if (roll < 94) {
        // Input in the Detail window itself: none of its elements takes any.
        static constexpr Qt::Key kKeys[] = {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return,
                                            Qt::Key_Right, Qt::Key_Escape};
        if (pick(2)) {
            const Qt::Key key = kKeys[pick(std::size(kKeys))];
            log(QStringLiteral("key %1 in the Detail window").arg(QKeySequence(key).toString()));
            QTest::keyClick(detailHandle(), key);
        } else {
            const QPoint at(int(pick(130)), int(pick(340)));
            log(QStringLiteral("click in the Detail window at %1,%2").arg(at.x()).arg(at.y()));
            QTest::mouseClick(detailHandle(), Qt::LeftButton, {}, at);
        }
    } else {
        log(QStringLiteral("wait"));
        QTest::qWait(int(pick(3)));
    }
}

void TestMainStorm::closeDetail()
{
    const bool closeBox = pick(2) != 0;
    log(closeBox ? QStringLiteral("Detail closed by its close box")
                 : QStringLiteral("Detail closed"));
    m_model.close2();
    if (closeBox)
        detailHandle()->close();
    else
        Form2->Close();
}

// ---- The comparison --------------------------------------------------------------------------

void TestMainStorm::check()
{
    if (m_failure)
        return;
    QStringList diffs;
    const auto expect = [&diffs](bool same, const QString &what) {
        if (!same)
            diffs << what;
    };
    const auto place = [](QPoint p) { return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()); };
    const Model &m = m_model;

    // The main window.
    expect(Form1->ScrollBar1->Position() == m.position && scrollBarWidget()->value() == m.position,
           QStringLiteral("position %1 instead of %2")
               .arg(Form1->ScrollBar1->Position())
               .arg(m.position));
    expect(m_realChanges == m.changes,
           QStringLiteral("%1 changes instead of %2").arg(m_realChanges).arg(m.changes));
    expect(qstr(Form1->Label1->Caption()) == m.label(),
           QStringLiteral("label \"%1\" instead of \"%2\"")
               .arg(qstr(Form1->Label1->Caption()), m.label()));
    static constexpr std::string_view kBands[] = {"Image1", "Image2", "Image3", "Image4"};
    static constexpr std::string_view kGraphs[] = {"Image33", "Image34", "Image35", "Image36"};
    int bands = 0;
    int graphs = 0;
    for (std::size_t s = 0; s < 4; ++s) {
        bands += image(kBands[s])->Visible() ? 1 : 0;
        graphs += image(kGraphs[s])->Visible() ? 1 : 0;
        expect(image(kBands[s])->Visible() == m.band[s] &&
                   image(kGraphs[s])->Visible() == m.graph[s],
               QStringLiteral("band diagram or graph of step %1 shown wrongly").arg(s));
    }
    expect(bands == 1 && graphs == 1,
           QStringLiteral("%1 band diagrams and %2 graphs shown").arg(bands).arg(graphs));
    expect(image("Image5")->Visible() == m.plusSign && image("Image6")->Visible() == m.minusSign,
           QStringLiteral("signs shown wrongly"));
    expect(Form1->Button1->Enabled() == m.button &&
               widgetOf(Form1->Button1)->isEnabled() == m.button,
           QStringLiteral("Detail button enabled: %1").arg(Form1->Button1->Enabled()));
    expect(Form1->Timer3->Enabled() == m.timer3 && Form1->Timer3->isTicking() == m.timer3,
           QStringLiteral("Timer3 running: %1").arg(Form1->Timer3->isTicking()));
    // The animation runs exactly while the voltage is 3 V.
    expect(Form1->Timer3->isTicking() == (Form1->ScrollBar1->Position() == 3),
           QStringLiteral("Timer3 running at %1 V").arg(Form1->ScrollBar1->Position()));
    expect(FlowPhase == m.flowPhase,
           QStringLiteral("FlowPhase %1 instead of %2").arg(FlowPhase).arg(m.flowPhase));
    expect(FlowPhase >= 0 && FlowPhase <= 7, QStringLiteral("FlowPhase %1").arg(FlowPhase));

    for (std::size_t i = 0; i < 10; ++i) {
        const DescribedPair &d = kDescribedPairs[i];
        const TImage *e = image(d.electron);
        const TImage *h = image(d.hole);
        expect(toQRect(e->BoundsRect()) == QRect(m.electron[i], QSize(17, 17)) && e->Visible(),
               QStringLiteral("electron of pair %1 at %2 instead of %3")
                   .arg(i + 1)
                   .arg(place(toQRect(e->BoundsRect()).topLeft()), place(m.electron[i])));
        expect(toQRect(h->BoundsRect()) == QRect(m.hole[i], QSize(17, 17)) && h->Visible(),
               QStringLiteral("hole of pair %1 at %2 instead of %3")
                   .arg(i + 1)
                   .arg(place(toQRect(h->BoundsRect()).topLeft()), place(m.hole[i])));
        // The ranges the animation allows: holes never left of 101, electrons never right of
        // 772, a new electron at 430 or past the junction from 452 on; off the 3 V rows by at
        // most the four climbs or falls of one creation.
        const bool rowsOf3 = m.position == 3;
        const int holeRow = kDescribedRows[std::size_t(m.position)].hole;
        const int electronRow = kDescribedRows[std::size_t(m.position)].electron;
        expect(h->Left() >= 101 && h->Left() <= 425 &&
                   (rowsOf3 ? h->Top() >= 138 - 60 && h->Top() <= 198 : h->Top() == holeRow),
               QStringLiteral("hole of pair %1 out of range at %2")
                   .arg(i + 1)
                   .arg(place(toQRect(h->BoundsRect()).topLeft())));
        expect((e->Left() == 430 || (e->Left() >= 452 && e->Left() <= 772)) &&
                   (rowsOf3 ? e->Top() >= 195 && e->Top() <= 255 + 60 : e->Top() == electronRow),
               QStringLiteral("electron of pair %1 out of range at %2")
                   .arg(i + 1)
                   .arg(place(toQRect(e->BoundsRect()).topLeft())));
    }
    for (std::size_t k = 0; k < 6; ++k) {
        const DescribedMarker &d = kDescribedMarkers[k];
        const TImage *marker = image(d.name);
        expect(toQRect(marker->BoundsRect()).topLeft() == m.marker[k] &&
                   marker->Visible() == m.markerShown[k],
               QStringLiteral("flow marker %1 at %2 (shown %3) instead of %4 (shown %5)")
                   .arg(QLatin1String(d.name.data(), qsizetype(d.name.size())),
                        place(toQRect(marker->BoundsRect()).topLeft()))
                   .arg(marker->Visible())
                   .arg(place(m.marker[k]))
                   .arg(m.markerShown[k]));
        const QPoint first = describedMarkerPlace(d, 0);
        const QPoint last = describedMarkerPlace(d, 7);
        const QPoint at = toQRect(marker->BoundsRect()).topLeft();
        expect(at.x() >= std::min(first.x(), last.x()) && at.x() <= std::max(first.x(), last.x()) &&
                   at.y() >= std::min(first.y(), last.y()) &&
                   at.y() <= std::max(first.y(), last.y()),
               QStringLiteral("flow marker %1 out of its range")
                   .arg(QLatin1String(d.name.data(), qsizetype(d.name.size()))));
    }
    if (!Form2->isModal() && !m_minimised)
        expect(realFocus() == m.focus,
               QStringLiteral("focus on %1 instead of %2")
                   .arg(QLatin1String(focusName(realFocus())), QLatin1String(focusName(m.focus))));

    // The Detail window.
    expect(widgetOf(Form2)->isVisible() == m.detailShown && Form2->isModal() == m.detailShown,
           QStringLiteral("Detail window shown: %1").arg(widgetOf(Form2)->isVisible()));
    expect(m_realShows == m.shows && m_realCloses == m.closes,
           QStringLiteral("%1 shows and %2 closes instead of %3 and %4")
               .arg(m_realShows)
               .arg(m_realCloses)
               .arg(m.shows)
               .arg(m.closes));
    expect(Form2->Timer1->Enabled() == m.timer1 && Form2->Timer1->isTicking() == m.timer1,
           QStringLiteral("Timer1 running: %1").arg(Form2->Timer1->isTicking()));
    // Timer1 runs exactly while the Detail window is shown.
    expect(Form2->Timer1->isTicking() == widgetOf(Form2)->isVisible(),
           QStringLiteral("Timer1 running %1 with the Detail window shown %2")
               .arg(Form2->Timer1->isTicking())
               .arg(widgetOf(Form2)->isVisible()));
    expect(DetailTick == m.detailTick,
           QStringLiteral("DetailTick %1 instead of %2").arg(DetailTick).arg(m.detailTick));
    expect(
        toQRect(Form2->Image3->BoundsRect()) == QRect(m.detailElectron, QSize(17, 17)),
        QStringLiteral("Detail electron at %1 instead of %2")
            .arg(place(toQRect(Form2->Image3->BoundsRect()).topLeft()), place(m.detailElectron)));
    expect(toQRect(Form2->Image4->BoundsRect()) == QRect(m.detailHole, QSize(17, 17)),
           QStringLiteral("Detail hole at %1 instead of %2")
               .arg(place(toQRect(Form2->Image4->BoundsRect()).topLeft()), place(m.detailHole)));
    expect(
        Form2->Image2->Visible() == m.arrow,
        QStringLiteral("arrow shown %1 instead of %2").arg(Form2->Image2->Visible()).arg(m.arrow));
    if (m.shows > 0) {
        expect(DetailTick >= 1 && DetailTick <= 37,
               QStringLiteral("DetailTick %1").arg(DetailTick));
        const QPoint e = toQRect(Form2->Image3->BoundsRect()).topLeft();
        const QPoint h = toQRect(Form2->Image4->BoundsRect()).topLeft();
        expect(e.x() >= 102 && e.x() <= 192 && e.x() != 140 && e.y() >= 178 && e.y() <= 270 &&
                   h.x() >= 38 && h.x() <= 100 && h.y() >= 90 && h.y() <= 171,
               QStringLiteral("Detail sprites out of range: %1, %2").arg(place(e), place(h)));
    }

    if (!diffs.isEmpty())
        fail(diffs.join(QStringLiteral("; ")));
}

int main(int argc, char **argv)
{
    return runMainTest<TestMainStorm>(argc, argv);
}

#include "tst_main_storm.moc"
