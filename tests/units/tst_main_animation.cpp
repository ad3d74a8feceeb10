// The breakdown animation at 3 V, tick by tick: the life of every carrier pair, the first cycle
// from the homes, the flow markers' phases, and the phase and the rows across voltage steps.

#include "tst_main_support.h"

#include <type_traits>

static_assert(std::is_same_v<decltype(FlowPhase), std::int32_t>);

class TestMainAnimation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pairLife_data();
    void pairLife();
    void creationsFollowOneAnother();
    void markers_data();
    void markers();
    void phaseKeptAcrossSteps_data();
    void phaseKeptAcrossSteps();
    void restOffTheRows_data();
    void restOffTheRows();
};

namespace {

QByteArray describe(const PairPlace &p)
{
    return QByteArray("hole (") + QByteArray::number(p.holeLeft) + ", " +
           QByteArray::number(p.holeTop) + "), electron (" + QByteArray::number(p.electronLeft) +
           ", " + QByteArray::number(p.electronTop) + ")";
}

} // namespace

// Every test starts as the program does and steps up to 3 V one step at a time.
void TestMainAnimation::init()
{
    returnToStart();
    QVERIFY(play(QStringLiteral("Right Right Right")));
    QVERIFY(Form1->Timer3->Enabled());
}

void TestMainAnimation::pairLife_data()
{
    QTest::addColumn<int>("pair");
    for (int pair = 1; pair <= 10; ++pair)
        QTest::addRow("pair %d", pair) << pair;
}

void TestMainAnimation::pairLife()
{
    QFETCH(int, pair);
    const DescribedPair &d = kDescribedPairs[std::size_t(pair - 1)];

    // First cycle: both drift from their homes on the 3 V rows, with no climb, fall or jump.
    for (int t = 1; t < d.firstCreation; ++t) {
        tick();
        const PairPlace drifting{d.holeHome - 4 * t, 138, d.electronHome + 4 * t, 255};
        QVERIFY2(pairPlace(pair) == drifting,
                 "tick " + QByteArray::number(t) + ": " + describe(pairPlace(pair)));
    }
    QCOMPARE(pairPlace(pair).electronLeft, d.electronLastLeft);

    // Then the life from the junction, with a period of 82 ticks, twice round.
    for (int k = 0; k <= 2 * 82; ++k) {
        tick();
        const PairPlace expected = describedPairLife(k % 82);
        QVERIFY2(pairPlace(pair) == expected, "k " + QByteArray::number(k) + ": " +
                                                  describe(pairPlace(pair)) + " instead of " +
                                                  describe(expected));
    }
}

void TestMainAnimation::creationsFollowOneAnother()
{
    // Over three periods, record on which tick each pair stands at the creation place.
    QList<QPair<int, int>> created;
    for (int t = 1; t <= 3 * 82; ++t) {
        tick();
        for (int pair = 1; pair <= 10; ++pair) {
            const PairPlace place = pairPlace(pair);
            if (place == describedPairLife(0))
                created.append({t, pair});
            // No hole is drawn left of 101, no electron right of 772.
            QVERIFY2(place.holeLeft >= 101 && place.electronLeft <= 772,
                     "tick " + QByteArray::number(t) + ": " + describe(place));
        }
    }
    QList<QPair<int, int>> expected;
    for (int t = 1; t <= 3 * 82; ++t) {
        for (int pair = 1; pair <= 10; ++pair) {
            const int first = kDescribedPairs[std::size_t(pair - 1)].firstCreation;
            if (t >= first && (t - first) % 82 == 0)
                expected.append({t, pair});
        }
    }
    QCOMPARE(created, expected);
}

void TestMainAnimation::markers_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("phase");
    for (int ticks = 0; ticks <= 8; ++ticks)
        QTest::addRow("%d ticks", ticks) << ticks << ticks % 8;
    QTest::newRow("15 ticks") << 15 << 7;
    QTest::newRow("17 ticks") << 17 << 1;
}

void TestMainAnimation::markers()
{
    QFETCH(int, ticks);
    QFETCH(int, phase);
    // Through the timer's own tick, as the timer service raises it.
    for (int i = 0; i < ticks; ++i)
        Form1->Timer3->tick();
    QCOMPARE(FlowPhase, phase);
    for (const DescribedMarker &m : kDescribedMarkers) {
        const TImage *marker = image(m.name);
        QVERIFY(marker->Visible());
        QCOMPARE(toQRect(marker->BoundsRect()),
                 QRect(describedMarkerPlace(m, phase), m.vertical ? QSize(3, 105) : QSize(57, 3)));
    }
}

void TestMainAnimation::phaseKeptAcrossSteps_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("phase");
    QTest::newRow("down to 2 and back") << "tick:3 Left Right" << 3;
    QTest::newRow("down to 0 and back") << "tick:5 Left Left Left Right Right Right" << 5;
    QTest::newRow("Home and End") << "tick:7 Home End" << 7;
    QTest::newRow("twice round the phases") << "tick:6 Left Right tick:6 Home End" << 4;
}

void TestMainAnimation::phaseKeptAcrossSteps()
{
    QFETCH(QString, script);
    QFETCH(int, phase);
    QVERIFY(play(script));
    // Back at 3 V the markers stand where they were last drawn, and go on from there.
    QCOMPARE(FlowPhase, phase);
    for (int next : {phase, (phase + 1) % 8}) {
        for (const DescribedMarker &m : kDescribedMarkers) {
            QVERIFY(image(m.name)->Visible());
            QCOMPARE(toQRect(image(m.name)->BoundsRect()).topLeft(), describedMarkerPlace(m, next));
        }
        tick();
    }
}

void TestMainAnimation::restOffTheRows_data()
{
    // Pair 10 is created on tick 3; on tick 4 it has made one move (hole at Top 183, electron at
    // Top 210). Home and End then set the 3 V rows absolutely, and the three remaining climbs and
    // falls come on top of them.
    QTest::addColumn<int>("ticksAfter");
    QTest::addColumn<PairPlace>("expected");
    QTest::newRow("last climb and fall") << 3 << PairPlace{409, 93, 464, 300};
    QTest::newRow("at rest, drifting") << 4 << PairPlace{405, 93, 468, 300};
    QTest::newRow("last drawn places off the rows") << 80 << PairPlace{101, 93, 772, 300};
    QTest::newRow("created anew") << 81 << PairPlace{425, 198, 430, 195};
    QTest::newRow("back on its rows") << 85 << PairPlace{409, 138, 464, 255};
}

void TestMainAnimation::restOffTheRows()
{
    QFETCH(int, ticksAfter);
    QFETCH(PairPlace, expected);
    QVERIFY(play(QStringLiteral("tick:4")));
    QCOMPARE(pairPlace(10), (PairPlace{421, 183, 452, 210}));
    QVERIFY(play(QStringLiteral("Home End")));
    QCOMPARE(pairPlace(10), (PairPlace{421, 138, 452, 255}));
    for (int i = 0; i < ticksAfter; ++i)
        tick();
    QVERIFY2(pairPlace(10) == expected, describe(pairPlace(10)).constData());
}

int main(int argc, char **argv)
{
    return runMainTest<TestMainAnimation>(argc, argv);
}

#include "tst_main_animation.moc"
