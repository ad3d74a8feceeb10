// The Detail window's tunnelling loop: the rest pose, the jump, the slide and the climb along the
// band edges, the arrow, the end of the loop, and what closing and reopening do to it.

#include "tst_detail_support.h"

#include <QCoreApplication>

// Drives the Detail animation by calling the timer's tick by hand and compares the sprites, the
// arrow and the count with tables. Whole loops run inside a modal show, which first puts the
// sprites into the rest pose, and are checked against kLoop; single rules are checked without a
// show, by setting DetailTick and the sprites' Lefts directly. Form2 and DetailTick are shared by
// all the tests and are not put back afterwards, so each test sets up or reads what it depends on.
class TestDetailLoop : public QObject
{
    Q_OBJECT

private slots:
    void nothingTicksBeforeTheFirstShow();
    void loopFromAShow_data();
    void loopFromAShow();
    void loopRepeatsEvery37Ticks();
    void bandEdges_data();
    void bandEdges();
    void endOfLoop_data();
    void endOfLoop();
    void closeAndReopen_data();
    void closeAndReopen();
};

// Has to stay the first slot: a count of 0 and no period started hold only until some other test
// shows the window or ticks.
void TestDetailLoop::nothingTicksBeforeTheFirstShow()
{
    QCoreApplication::processEvents();
    QCOMPARE(DetailTick, 0);
    QVERIFY(!Form2->Timer1->Enabled());
    QVERIFY(!Form2->Timer1->isTicking());
    QCOMPARE(Form2->Timer1->periodsStarted(), 0);
    QVERIFY(!widgetOf(Form2)->isVisible());
}

void TestDetailLoop::loopFromAShow_data()
{
    QTest::addColumn<int>("ticks");
    for (const LoopRow &row : kLoop)
        QTest::addRow("%d ticks after the show", row.ticks) << row.ticks;
}

void TestDetailLoop::loopFromAShow()
{
    QFETCH(int, ticks);
    // A show leaves the arrow as an earlier test left it, so the state expected right after the
    // show has to be read beforehand.
    const bool arrowBefore = Form2->Image2->Visible();
    const int result = showDetailModally([&] {
        tickDetail(ticks);
        // The tick number serves as the index, so row n of kLoop must be the one with ticks equal
        // to n.
        compareWithRow(kLoop[static_cast<std::size_t>(ticks)], arrowBefore);
    });
    QCOMPARE(result, 2);
}

void TestDetailLoop::loopRepeatsEvery37Ticks()
{
    // Ten loops and five ticks more, so a drift that builds up from loop to loop would show. With
    // a period of 37 that is 375 ticks.
    constexpr int kTicks = 10 * kLoopPeriod + 5;
    showDetailModally([] {
        for (int ticks = 1; ticks <= kTicks; ++ticks) {
            Form2->Timer1->tick();
            // Maps onto rows 1 to 37, never row 0, because the tick that ends a loop already
            // counts as the first of the next. Tick 37 gives 36 % 37 + 1 = 37, and tick 38 gives
            // 37 % 37 + 1 = 1.
            const int inFirstLoop = (ticks - 1) % kLoopPeriod + 1;
            compareWithRow(kLoop[static_cast<std::size_t>(inFirstLoop)], false);
            // A failed comparison returns only from the helper, so the loop has to stop itself and
            // name the tick.
            if (QTest::currentTestFailed()) {
                qWarning("loop differs %d ticks after the show", ticks);
                return;
            }
        }
    });
}

// The Top a sprite keeps where no rule covers its Left.
constexpr int kTopBefore = 3;

// The rows sit at both ends of each part and where rounding goes either way. On the steep parts
// Top grows by 4.83 per pixel of Left, in the electron's bend by 1.2 and in the hole's by 1.6.
void TestDetailLoop::bandEdges_data()
{
    QTest::addColumn<bool>("electron");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("expectedTop");

    // Electron: steep part 113..157, bend 158..164, flat from 165 on.
    QTest::newRow("electron 112 is on no edge") << true << 112 << kTopBefore;
    // 28 pixels before Left 141: 183.06 - 28 * 4.83 = 47.82, rounded to 48.
    QTest::newRow("electron 113 starts the steep part") << true << 113 << 48;
    QTest::newRow("electron 141 rounds 183.06 down") << true << 141 << 183;
    QTest::newRow("electron 142 rounds 187.89 up") << true << 142 << 188;
    QTest::newRow("electron 157 ends the steep part") << true << 157 << 260;
    QTest::newRow("electron 158 starts the bend") << true << 158 << 263;
    QTest::newRow("electron 160 rounds 265.4 down") << true << 160 << 265;
    QTest::newRow("electron 162 rounds 267.8 up") << true << 162 << 268;
    QTest::newRow("electron 164 rounds 270.2 down") << true << 164 << 270;
    QTest::newRow("electron 165 is on the flat part") << true << 165 << 270;
    QTest::newRow("electron 5000 is on the flat part") << true << 5000 << 270;

    // Hole: flat up to 75, bend 76..92, steep part 92..157; at 92 the steep part wins.
    QTest::newRow("hole -400 is on the flat part") << false << -400 << 90;
    QTest::newRow("hole 75 is on the flat part") << false << 75 << 90;
    QTest::newRow("hole 76 starts the bend") << false << 76 << 90;
    QTest::newRow("hole 80 rounds 96.4 down") << false << 80 << 96;
    QTest::newRow("hole 82 rounds 99.6 up") << false << 82 << 100;
    QTest::newRow("hole 90 rounds 112.4 down") << false << 90 << 112;
    QTest::newRow("hole 91 is in the bend") << false << 91 << 114;
    // Both rules cover 92. The bend would give 90 + 16 * 1.6 = 115.6, so 116; the steep part gives
    // 195 - 14 * 4.83 = 127.38, so 127.
    QTest::newRow("hole 92 takes the steep part, not 116") << false << 92 << 127;
    // Left of 106 the offset from Top 195 is negative: -43.47 here and -33.81 at Left 99. Only
    // rounding to the nearest passes both rows; rounding down would give 151 here, and cutting off
    // the fraction would give 162 there.
    QTest::newRow("hole 97 rounds 151.53 up, below zero") << false << 97 << 152;
    QTest::newRow("hole 99 rounds 161.19 down, below zero") << false << 99 << 161;
    QTest::newRow("hole 106 is the reference Left") << false << 106 << 195;
    QTest::newRow("hole 157 ends the steep part") << false << 157 << 441;
    QTest::newRow("hole 158 is on no edge") << false << 158 << kTopBefore;
}

void TestDetailLoop::bandEdges()
{
    QFETCH(bool, electron);
    QFETCH(int, left);
    QFETCH(int, expectedTop);

    TImage *sprite = electron ? Form2->Image3 : Form2->Image4;
    TImage *other = electron ? Form2->Image4 : Form2->Image3;
    // The other sprite stands where no rule reaches it, so it keeps its Top.
    other->SetLeft(electron ? 200 : 100);
    // Left 200 is past the hole's last edge pixel, 157, and Left 100 is before the electron's
    // first, 113.
    other->SetTop(kTopBefore);
    sprite->SetLeft(left);
    // No edge yields a Top as small as 3, so a sprite still at 3 was certainly not moved by a
    // rule.
    sprite->SetTop(kTopBefore);

    FollowBandEdges();

    QCOMPARE(sprite->Top(), expectedTop);
    QCOMPARE(sprite->Left(), left);
    QCOMPARE(other->Top(), kTopBefore);
}

// The end is judged by the electron's Left before the move: from 190 the tick goes on to 192 and
// stays there, and only the next tick resets. The limit lies between 190 and 191.
void TestDetailLoop::endOfLoop_data()
{
    QTest::addColumn<std::int32_t>("tickBefore");
    QTest::addColumn<int>("electronBefore");
    QTest::addColumn<int>("holeBefore");
    QTest::addColumn<std::int32_t>("tickAfter");
    QTest::addColumn<int>("electronLeft");
    QTest::addColumn<int>("electronTop");
    QTest::addColumn<int>("holeLeft");
    QTest::addColumn<int>("holeTop");
    QTest::addColumn<bool>("arrow");

    // Only the electron's Left ends a loop; the count itself is never compared with 37.
    QTest::newRow("electron 190 goes on")
        << 36 << 190 << 40 << 37 << 192 << 270 << 38 << 90 << false;
    // The reset and the first count fall into the same tick, hence 1 and not 0. The rest pose is
    // not on the band edge: the hole's Left of 100 would give Top 166, but 171 is wanted, so the
    // edge rule must not have the last word on this tick.
    QTest::newRow("electron 192 ends the loop")
        << 37 << 192 << 38 << 1 << 102 << 178 << 100 << 171 << false;
    QTest::newRow("electron 191 ends it early")
        << 12 << 191 << 60 << 1 << 102 << 178 << 100 << 171 << false;
    QTest::newRow("count 37 with the electron short of the end")
        << 37 << 150 << 80 << 38 << 151 << 231 << 78 << 93 << false;
    QTest::newRow("count 1000 with the electron short of the end")
        << 1000 << 180 << 50 << 1001 << 182 << 270 << 48 << 90 << false;
    QTest::newRow("count 1 with the electron at the end")
        << 1 << 300 << 10 << 1 << 102 << 178 << 100 << 171 << false;
    // The electron lands on 141 whatever its Left was, while the hole takes an ordinary step of 1.
    QTest::newRow("count 2 jumps from anywhere")
        << 2 << 120 << 130 << 3 << 141 << 183 << 129 << 306 << true;
    QTest::newRow("count 4 shows the arrow")
        << 4 << 143 << 97 << 5 << 144 << 198 << 96 << 147 << false;
    QTest::newRow("count 3 keeps the arrow")
        << 3 << 141 << 99 << 4 << 142 << 188 << 98 << 156 << true;
}

void TestDetailLoop::endOfLoop()
{
    QFETCH(std::int32_t, tickBefore);
    QFETCH(int, electronBefore);
    QFETCH(int, holeBefore);
    QFETCH(std::int32_t, tickAfter);
    QFETCH(int, electronLeft);
    QFETCH(int, electronTop);
    QFETCH(int, holeLeft);
    QFETCH(int, holeTop);
    QFETCH(bool, arrow);

    DetailTick = tickBefore;
    Form2->Image3->SetLeft(electronBefore);
    Form2->Image4->SetLeft(holeBefore);
    // Starts opposite to the expected state, so the row passes only if the tick itself sets the
    // arrow.
    Form2->Image2->SetVisible(!arrow);

    // Runs the handler although the timer is not enabled, so no show is needed, which would
    // overwrite the state set above.
    Form2->Timer1->tick();

    QCOMPARE(DetailTick, tickAfter);
    QCOMPARE(Form2->Image3->Left(), electronLeft);
    QCOMPARE(Form2->Image3->Top(), electronTop);
    QCOMPARE(Form2->Image4->Left(), holeLeft);
    QCOMPARE(Form2->Image4->Top(), holeTop);
    QCOMPARE(Form2->Image2->Visible(), arrow);
}

void TestDetailLoop::closeAndReopen_data()
{
    QTest::addColumn<int>("ticks");
    // Every phase of the loop, the show itself and the first tick of the second loop included.
    for (const LoopRow &row : kLoop)
        QTest::addRow("closed %d ticks after the show", row.ticks) << row.ticks;
}

void TestDetailLoop::closeAndReopen()
{
    QFETCH(int, ticks);
    const LoopRow &atClose = kLoop[static_cast<std::size_t>(ticks)];

    const bool arrowBefore = Form2->Image2->Visible();
    QCOMPARE(showDetailModally([&] { tickDetail(ticks); }), 2);

    // Closing stops the timer and changes nothing else.
    QVERIFY(!widgetOf(Form2)->isVisible());
    QVERIFY(!Form2->Timer1->Enabled());
    QVERIFY(!Form2->Timer1->isTicking());
    compareWithRow(atClose, arrowBefore);
    // Read after closing because the next show keeps it: a loop closed with the arrow visible
    // reopens with it visible, even in the rest pose.
    const bool arrowAtClose = Form2->Image2->Visible();

    // While hidden nothing moves.
    QCoreApplication::processEvents();
    compareWithRow(atClose, arrowBefore);

    const int periodsBefore = Form2->Timer1->periodsStarted();
    QCOMPARE(showDetailModally([&] {
                 // The show restarts the loop in the rest pose and leaves the arrow as it was.
                 QVERIFY(Form2->Timer1->Enabled());
                 // Exactly one more period: the show must start the timer afresh, and only once.
                 QCOMPARE(Form2->Timer1->periodsStarted(), periodsBefore + 1);
                 // Row 0 is expected whatever the phase at closing, so the loop starts over and
                 // does not resume.
                 compareWithRow(kLoop[0], arrowAtClose);
                 Form2->Timer1->tick();
                 compareWithRow(kLoop[1], arrowAtClose);
                 Form2->Timer1->tick();
                 compareWithRow(kLoop[2], arrowAtClose);
             }),
             2);
    QVERIFY(!Form2->Timer1->isTicking());
}

int main(int argc, char **argv)
{
    return runDetailTest<TestDetailLoop>(argc, argv);
}

#include "tst_detail_loop.moc"
