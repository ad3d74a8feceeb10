// A lesson-long run of the breakdown animation and of the tunnelling loop, each checked tick by
// tick against the motion as described, over many whole periods of the two: 328 ticks of the
// animation (82 for every carrier pair, 8 for the flow markers) once every pair has been
// created, 37 ticks of the Detail window's loop. The counters stay in range, and the heap and
// the resident set, measured at the same phase before and after, do not grow.
//
// The windows are shown, so every tick marks areas for repainting as in the program; the marks
// are handed to the event loop once a period so that they do not pile up.

#include "tst_detail_frames.h"
#include "tst_main_support.h"

#include <QFile>

#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZENER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENER_ASAN 1
#endif
#endif
#ifdef ZENER_ASAN
// The sanitizer's own count of the bytes allocated and not yet freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The animation from the homes: the last pair is first created on tick 75; from then on every
// state comes back after 328 ticks.
constexpr int kAnimationSettled = 75;
constexpr int kAnimationPeriod = 328;
// The tunnelling loop: from the first tick after a show every state comes back after 37 ticks.
constexpr int kLoopSettled = 1;
// Periods run before the first measurement, so that Qt's own caches settle, and then between
// the two measurements.
constexpr int kWarmUpPeriods = 10;
constexpr int kMeasuredPeriods = 50;

// Memory the process holds: the heap in use (malloc's own count) and the resident set.
struct Memory
{
    long long heapBytes = 0;
    long long residentBytes = 0;
};

Memory memoryNow()
{
    Memory m;
#ifdef ZENER_ASAN
    // AddressSanitizer's allocator replaces malloc's and keeps its own count.
    m.heapBytes = static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    m.heapBytes = static_cast<long long>(info.uordblks + info.hblkhd);
#endif
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1)
            m.residentBytes = fields.at(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
    }
    return m;
}

// Hands the marked repaints to the event loop, so that they are painted and forgotten.
void paintMarked()
{
    QCoreApplication::processEvents();
}

} // namespace

class TestMainSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void breakdownAnimation();
    void tunnellingLoop();

private:
    // Checks that the heap in use and the resident set did not grow from `before` by more than
    // the slack.
    void compareMemory(const Memory &before, const char *what);
};

void TestMainSoak::initTestCase()
{
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(widgetOf(Form1)));
}

void TestMainSoak::compareMemory(const Memory &before, const char *what)
{
    paintMarked();
    const Memory after = memoryNow();
    qInfo("%s: heap in use %lld -> %lld bytes, resident %lld -> %lld kB", what, before.heapBytes,
          after.heapBytes, before.residentBytes / 1024, after.residentBytes / 1024);
    // The smallest heap block is 32 bytes: one left behind per tick would be half a megabyte over
    // the measured periods. Qt's own caches settle during the warm-up periods.
    constexpr long long kHeapSlack = 64 * 1024;
    QVERIFY2(
        after.heapBytes - before.heapBytes <= kHeapSlack,
        qPrintable(
            QStringLiteral("the heap grew by %1 bytes").arg(after.heapBytes - before.heapBytes)));
#ifndef ZENER_ASAN
    // (AddressSanitizer holds freed blocks in quarantine, which the resident set shows.)
    constexpr long long kResidentSlack = 1024 * 1024;
    QVERIFY2(after.residentBytes - before.residentBytes <= kResidentSlack,
             qPrintable(QStringLiteral("the resident set grew by %1 kB")
                            .arg((after.residentBytes - before.residentBytes) / 1024)));
#endif
}

void TestMainSoak::breakdownAnimation()
{
    returnToStart();
    // The timer service's own ticks would add to the count; they are held off, and the soak
    // raises every tick itself.
    const std::function<void(TObject *)> handler = Form1->Timer3->OnTimer;
    Form1->Timer3->OnTimer = [](TObject *) {};
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(scrollBarWidget(), Qt::Key_Right);
    QVERIFY(Form1->Timer3->isTicking());

    std::array<const TImage *, 10> electrons{};
    std::array<const TImage *, 10> holes{};
    for (std::size_t i = 0; i < 10; ++i) {
        electrons[i] = image(kDescribedPairs[i].electron);
        holes[i] = image(kDescribedPairs[i].hole);
    }
    std::array<const TImage *, 6> markers{};
    for (std::size_t k = 0; k < 6; ++k)
        markers[k] = image(kDescribedMarkers[k].name);

    // Where everything stands after tick t of the timer started from the homes: each pair
    // drifts from its home until its first creation, then lives its 82-tick life; the markers
    // follow the phase t mod 8.
    const auto differs = [&](int t) -> std::optional<QString> {
        if (FlowPhase != t % 8)
            return QStringLiteral("FlowPhase %1").arg(FlowPhase);
        for (std::size_t i = 0; i < 10; ++i) {
            const PairPlace expected = describedPairAfter(int(i) + 1, t);
            const PairPlace actual{holes[i]->Left(), holes[i]->Top(), electrons[i]->Left(),
                                   electrons[i]->Top()};
            if (!(actual == expected))
                return QStringLiteral("pair %1 at hole (%2,%3), electron (%4,%5)")
                    .arg(i + 1)
                    .arg(actual.holeLeft)
                    .arg(actual.holeTop)
                    .arg(actual.electronLeft)
                    .arg(actual.electronTop);
        }
        for (std::size_t k = 0; k < 6; ++k) {
            if (toQPoint(markers[k]->BoundsRect().topLeft()) !=
                describedMarkerPlace(kDescribedMarkers[k], t % 8))
                return QStringLiteral("flow marker %1").arg(k + 1);
        }
        return std::nullopt;
    };

    constexpr int kWarmUpEnd = kAnimationSettled + kWarmUpPeriods * kAnimationPeriod;
    constexpr int kLastTick = kWarmUpEnd + kMeasuredPeriods * kAnimationPeriod;
    Memory before;
    for (int t = 1; t <= kLastTick; ++t) {
        Form1->Timer3Timer(Form1->Timer3);
        if (const auto difference = differs(t)) {
            Form1->Timer3->OnTimer = handler;
            QFAIL(qPrintable(QStringLiteral("tick %1: %2").arg(t).arg(*difference)));
        }
        if ((t - kAnimationSettled) % kAnimationPeriod == 0)
            paintMarked();
        if (t == kWarmUpEnd)
            before = memoryNow();
    }
    Form1->Timer3->OnTimer = handler;
    QVERIFY(Form1->Timer3->isTicking());
    compareMemory(before,
                  qPrintable(QStringLiteral("%1 periods of Timer3 ticks").arg(kMeasuredPeriods)));
}

void TestMainSoak::tunnellingLoop()
{
    // The loop runs while the Detail window is shown modally, as it does in the program.
    const std::function<void(TObject *)> handler = Form2->Timer1->OnTimer;
    Form2->Timer1->OnTimer = [](TObject *) {};
    const bool arrowBefore = Form2->Image2->Visible();

    QString failure;
    Memory before;
    QTimer::singleShot(0, this, [&] {
        const auto differs = [&](int ticks) -> std::optional<QString> {
            const LoopRow &row = loopRowAfter(ticks);
            const bool arrow =
                row.arrow == Arrow::Unchanged ? arrowBefore : row.arrow == Arrow::Shown;
            if (DetailTick != row.detailTick || DetailTick < 1 || DetailTick > 37 ||
                Form2->Image3->Left() != row.electronLeft ||
                Form2->Image3->Top() != row.electronTop || Form2->Image4->Left() != row.holeLeft ||
                Form2->Image4->Top() != row.holeTop || Form2->Image2->Visible() != arrow)
                return QStringLiteral("DetailTick %1, electron (%2,%3), hole (%4,%5), arrow %6")
                    .arg(DetailTick)
                    .arg(Form2->Image3->Left())
                    .arg(Form2->Image3->Top())
                    .arg(Form2->Image4->Left())
                    .arg(Form2->Image4->Top())
                    .arg(Form2->Image2->Visible());
            return std::nullopt;
        };
        constexpr int kWarmUpEnd = kLoopSettled + kWarmUpPeriods * kLoopPeriod;
        constexpr int kLastTick = kWarmUpEnd + kMeasuredPeriods * kLoopPeriod;
        for (int t = 0; t <= kLastTick && failure.isEmpty(); ++t) {
            if (t > 0)
                Form2->Timer1Timer(Form2->Timer1);
            if (const auto difference = differs(t))
                failure = QStringLiteral("tick %1: %2").arg(t).arg(*difference);
            if ((t - kLoopSettled) % kLoopPeriod == 0)
                paintMarked();
            if (t == kWarmUpEnd)
                before = memoryNow();
        }
        Form2->Close();
    });
    const int result = Form2->ShowModal();
    Form2->Timer1->OnTimer = handler;

    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(result, 2);
    QVERIFY(!Form2->Timer1->isTicking());
    compareMemory(before,
                  qPrintable(QStringLiteral("%1 periods of Timer1 ticks").arg(kMeasuredPeriods)));
}

int main(int argc, char **argv)
{
    return runMainTest<TestMainSoak>(argc, argv);
}

#include "tst_main_soak.moc"
