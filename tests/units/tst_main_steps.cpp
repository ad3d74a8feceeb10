// The voltage steps as the user makes them: keys, arrow and track clicks and thumb drags on the
// scroll bar, one step at a time and by jumps, and the scene each path of positions leaves.

#include "tst_main_support.h"

namespace {

// The index is the scroll bar position: at position 2, "Image3" and "Image35" are the two images
// expected to show.
const std::array<std::string_view, 4> kBands{"Image1", "Image2", "Image3", "Image4"};
const std::array<std::string_view, 4> kGraphs{"Image33", "Image34", "Image35", "Image36"};

} // namespace

// Each row of paths_data is a script that paths() plays from the start scene and then compares
// with the whole window. Qt Test runs init and cleanup around every row, so the change counter and
// the wrapped handler are fresh for each path.
class TestMainSteps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void paths_data();
    void paths();
    void detailButtonLeavesTheSceneAlone();

private:
    std::function<void(TObject *)> m_handler;
    int m_changes = 0;
};

void TestMainSteps::initTestCase()
{
    Form1->Show();
    // The scripts send key presses, so the window has to be active before the first row runs.
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(Form1)));
}

void TestMainSteps::init()
{
    // The reset comes before the counter is cleared and the wrapper installed, so a change it
    // causes is not counted.
    returnToStart();
    // Count the changes the scroll bar reports, and pass each on to the window.
    m_changes = 0;
    m_handler = Form1->ScrollBar1->OnChange;
    Form1->ScrollBar1->OnChange = [this](TObject *sender) {
        ++m_changes;
        m_handler(sender);
    };
}

void TestMainSteps::cleanup()
{
    // Without this, the next init would save the wrapper itself as m_handler, and the wrapper
    // would then call itself without end.
    Form1->ScrollBar1->OnChange = m_handler;
}

void TestMainSteps::paths_data()
{
    // Words separated by spaces: key names, < and > for the arrows, [ and ] for the track, drag:N
    // through every position on the way, flick:N in one jump, tick:N for animation ticks.
    QTest::addColumn<QString>("script");
    // Calls of OnChange, not actions: Home at 0 gives none, drag:3 from 0 gives three and flick:3
    // gives one.
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("signs");
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("markers");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("drift"); // pixels the carriers stand away from home
    QTest::addColumn<int>("phase");

    const auto row = [](const char *name, const char *script, int changes, int position, bool signs,
                        bool button, bool markers, bool running, int drift, int phase) {
        QTest::newRow(name) << QString::fromLatin1(script) << changes << position << signs << button
                            << markers << running << drift << phase;
    };
    // One step at a time.
    row("Right: 0 to 1", "Right", 1, 1, true, false, false, false, 0, 0);
    row("Right: 0 to 2", "Right Right", 2, 2, true, false, false, false, 0, 0);
    row("Right: 0 to 3", "Right Right Right", 3, 3, true, true, true, true, 0, 0);
    row("Down: 0 to 3", "Down Down Down", 3, 3, true, true, true, true, 0, 0);
    row("right arrow: 0 to 3", "> > >", 3, 3, true, true, true, true, 0, 0);
    row("track right of thumb: 0 to 3", "] ] ]", 3, 3, true, true, true, true, 0, 0);
    row("Page Down: 0 to 3", "PgDn PgDn PgDn", 3, 3, true, true, true, true, 0, 0);
    row("slow drag: 0 to 3", "drag:3", 3, 3, true, true, true, true, 0, 0);
    // Three changes up and three down make 6. Passing 2 disables the button, hides the markers and
    // sends the carriers home, but the phase keeps the 2 ticks it has counted.
    row("3 to 0 by Left", "Right Right Right tick:2 Left Left Left", 6, 0, false, false, false,
        false, 0, 2);
    row("3 to 2 by left arrow: carriers home", "> > > tick:2 <", 4, 2, true, false, false, false, 0,
        2);
    row("3 to 2 by track left of thumb", "] ] ] tick:2 [", 4, 2, true, false, false, false, 0, 2);
    row("3 to 2 by Page Up", "PgDn PgDn PgDn tick:1 PgUp", 4, 2, true, false, false, false, 0, 1);
    row("slow drag 3 to 1", "drag:3 tick:2 drag:1", 5, 1, true, false, false, false, 0, 2);

    // Actions that leave the position as it is.
    row("Home at 0", "Home", 0, 0, false, false, false, false, 0, 0);
    row("left arrow at 0", "<", 0, 0, false, false, false, false, 0, 0);
    row("Page Up at 0", "PgUp", 0, 0, false, false, false, false, 0, 0);
    row("End at 3", "Right Right Right End", 3, 3, true, true, true, true, 0, 0);
    // The click at the end of the range changes nothing, so the count stays 3; the single tick
    // before it accounts for drift 4 and phase 1.
    row("right arrow at 3", "Right Right Right tick:1 >", 3, 3, true, true, true, true, 4, 1);

    // Jumps up: the signs stay hidden.
    row("End from 0", "End", 1, 3, false, true, true, true, 0, 0);
    // Position 1 shows the signs and 2 leaves them as they are, so a jump over 1 arrives with them
    // still hidden.
    row("fast drag 0 to 2", "flick:2", 1, 2, false, false, false, false, 0, 0);
    row("fast drag 0 to 3", "flick:3", 1, 3, false, true, true, true, 0, 0);
    row("End from 1: signs shown at 1 stay", "Right End", 2, 3, true, true, true, true, 0, 0);

    // Jumps down from 3: markers frozen, button enabled, carriers where the ticks left them.
    row("Home from 3", "Right Right Right tick:2 Home", 4, 0, false, true, true, false, 8, 2);
    // The jump skips 2, the step that would tidy up: the button and markers stay on, and two ticks
    // of 4 pixels leave a drift of 8. Only the timer stops.
    row("fast drag 3 to 1", "Right Right Right tick:2 flick:1", 4, 1, true, true, true, false, 8,
        2);
    row("fast drag 3 to 0", "End tick:1 flick:0", 2, 0, false, true, true, false, 4, 1);

    // Back to 3 without passing 2: the carriers resume where they were.
    row("Home then End", "Right Right Right tick:2 Home End", 5, 3, false, true, true, true, 8, 2);
    // 3 + 1 + 3 changes make 7. The way back up passes 2, so the drift of 8 is gone, while the
    // phase stays 2 because no step resets it.
    row("Home then up through 2: carriers home", "Right Right Right tick:2 Home Right Right Right",
        7, 3, true, true, true, true, 0, 2);
}

void TestMainSteps::paths()
{
    QFETCH(QString, script);
    QFETCH(int, changes);
    QFETCH(int, position);
    QFETCH(bool, signs);
    QFETCH(bool, button);
    QFETCH(bool, markers);
    QFETCH(bool, running);
    QFETCH(int, drift);
    QFETCH(int, phase);

    QVERIFY(play(script));

    QCOMPARE(m_changes, changes);
    QCOMPARE(Form1->ScrollBar1->Position(), position);
    // The component and the Qt widget beneath it are compared separately, so that the two cannot
    // drift apart unnoticed; the button and Timer3 get the same double check below.
    QCOMPARE(scrollBarWidget()->value(), position);
    QCOMPARE(qstr(Form1->Label1->Caption()), QStringLiteral("Napětí: %1V").arg(position));

    // Exactly the step's band diagram and graph.
    for (int step = 0; step < 4; ++step) {
        QCOMPARE(image(kBands[std::size_t(step)])->Visible(), step == position);
        QCOMPARE(image(kGraphs[std::size_t(step)])->Visible(), step == position);
    }
    QCOMPARE(image("Image5")->Visible(), signs);
    QCOMPARE(image("Image6")->Visible(), signs);
    QCOMPARE(Form1->Button1->Enabled(), button);
    QCOMPARE(widgetOf(Form1->Button1)->isEnabled(), button);
    QCOMPARE(Form1->Timer3->Enabled(), running);
    QCOMPARE(Form1->Timer3->isTicking(), running);

    QCOMPARE(FlowPhase, phase);
    for (const DescribedMarker &m : kDescribedMarkers) {
        const TImage *marker = image(m.name);
        QCOMPARE(marker->Visible(), markers);
        // The place is checked for hidden markers too, since it follows the phase and not the
        // visibility.
        QCOMPARE(toQRect(marker->BoundsRect()).topLeft(), describedMarkerPlace(m, phase));
    }

    // Every carrier on the rows of the step, `drift` pixels from home.
    const DescribedRows rows = kDescribedRows[std::size_t(position)];
    // Holes move left and electrons right by the same amount. One drift for all pairs holds
    // because the scripts tick at most twice, before any carrier reaches the junction.
    for (const DescribedPair &pair : kDescribedPairs) {
        QCOMPARE(toQRect(image(pair.hole)->BoundsRect()),
                 QRect(pair.holeHome - drift, rows.hole, 17, 17));
        QCOMPARE(toQRect(image(pair.electron)->BoundsRect()),
                 QRect(pair.electronHome + drift, rows.electron, 17, 17));
    }
}

void TestMainSteps::detailButtonLeavesTheSceneAlone()
{
    // Position 3 enables the button, and five ticks move the scene away from its start, so an
    // unwanted reset would show up in the comparison.
    QVERIFY(play(QStringLiteral("Right Right Right tick:5")));
    const auto scene = [] {
        QList<QRect> places;
        QList<bool> shown;
        for (const auto &component : Form1->components()) {
            // Components that are not controls have no bounds or visibility and are skipped. The
            // lists keep the order of components(), so two snapshots compare entry by entry.
            if (const auto *control = dynamic_cast<const TControl *>(component.get())) {
                places << toQRect(control->BoundsRect());
                shown << control->Visible();
            }
        }
        return std::tuple(places, shown, qstr(Form1->Label1->Caption()), Form1->Button1->Enabled());
    };
    const auto before = scene();
    const std::int32_t phase = FlowPhase;

    // Ticks that the timer service hands out meanwhile are counted, not run, so that the scene
    // shows only what the click itself changes.
    const std::function<void(TObject *)> handler = Form1->Timer3->OnTimer;
    int serviceTicks = 0;
    Form1->Timer3->OnTimer = [&serviceTicks](TObject *) { ++serviceTicks; };

    // These stay false if the queued call below does not run, so a window that fails to open fails
    // the test.
    bool shownModally = false;
    bool tickingBehind = false;
    bool mainUnchanged = false;
    // Queued before the click, because the click does not return while the modal window is open;
    // the modal loop runs this call. The results go into flags, to be verified once the click has
    // returned.
    QTimer::singleShot(0, widgetOf(Form2), [&] {
        shownModally = Form2->isModal() && widgetOf(Form2)->isVisible();
        tickingBehind = Form1->Timer3->Enabled() && Form1->Timer3->isTicking();
        mainUnchanged = scene() == before && FlowPhase == phase;
        // Ends the modal loop and lets mouseClick return, so it comes after the observations.
        Form2->Close();
    });
    QTest::mouseClick(widgetOf(Form1->Button1), Qt::LeftButton);
    // Restored before the checks: a failing QVERIFY returns at once and would leave Timer3 with a
    // lambda that refers to the dead local serviceTicks.
    Form1->Timer3->OnTimer = handler;

    QVERIFY(shownModally);
    QVERIFY(tickingBehind);
    QVERIFY(mainUnchanged);
    QVERIFY(!widgetOf(Form2)->isVisible());
    QCOMPARE(Form1->ScrollBar1->Position(), 3);
    QVERIFY(Form1->Timer3->isTicking());
}

int main(int argc, char **argv)
{
    return runMainTest<TestMainSteps>(argc, argv);
}

#include "tst_main_steps.moc"
