// The scroll bar through real keys and mouse input (what each key does is the core's, tested
// there; here each native key reaches it): every user action of the scroll-code table
// moves Position by its rule, held within 0..3, and raises OnChange once for each new value and
// never for an unchanged one; a thumb drag raises it while the thumb moves, nothing on release.

#include "tst_app_support.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QWindow>

namespace {

constexpr TFormDef kForm{.Name = "TestForm",
                         .Caption = "Test",
                         .ClientWidth = 200,
                         .ClientHeight = 150,
                         .Color = clWhite};

// The main window's control box: the voltage scroll bar (0..3, steps of 1) in a sky-blue panel;
// or a bar with another range and steps.
std::unique_ptr<TestForm> showScrollBarAt(int position, int min = 0, int max = 3,
                                          int smallChange = 1, int largeChange = 1)
{
    LayoutRow<TestForm> bar = kControlBoxScrollBar;
    bar.def.Min = min;
    bar.def.Max = max;
    bar.def.Position = position;
    bar.def.SmallChange = smallChange;
    bar.def.LargeChange = largeChange;
    const LayoutRow<TestForm> rows[] = {kControlBoxPanel, bar, kControlBoxButton};
    auto form = makeForm(rows, kForm);
    if (!showAndWait(*form))
        return nullptr;
    return form;
}

// The scroll bar's auto-repeat while a button is held, seen from outside: each repeat step is a
// timer event delivered to the scroll bar's widget (nothing else times it), whether or not the
// step moves the thumb. Counts those that came after the last OnChange.
class RepeatCounter : public QObject
{
public:
    RepeatCounter(TestForm &form, QWidget *widget)
    {
        widget->installEventFilter(this);
        form.onScrollBar1 = [this] { repeatsSinceChange = 0; };
    }

    int repeatsSinceChange = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++repeatsSinceChange; // before the step it makes: one that changes resets it
        return false;
    }
};

// The places on the scroll bar that the user clicks.
enum class Spot { LeftArrow, RightArrow, TrackLeftOfThumb, TrackRightOfThumb, Thumb };

// Where a spot lies now, in the scroll bar's own coordinates (the thumb moves).
QPoint spotOf(const TScrollBar &bar, Spot spot)
{
    auto *widget = static_cast<QScrollBar *>(widgetOf(&bar));
    QStyleOptionSlider option;
    option.initFrom(widget);
    option.subControls = QStyle::SC_All;
    option.orientation = widget->orientation();
    option.minimum = widget->minimum();
    option.maximum = widget->maximum();
    option.sliderPosition = widget->sliderPosition();
    option.sliderValue = widget->value();
    option.singleStep = widget->singleStep();
    option.pageStep = widget->pageStep();
    option.upsideDown = false;
    const QStyle::SubControl control = [spot] {
        switch (spot) {
        case Spot::LeftArrow:
            return QStyle::SC_ScrollBarSubLine;
        case Spot::RightArrow:
            return QStyle::SC_ScrollBarAddLine;
        case Spot::TrackLeftOfThumb:
            return QStyle::SC_ScrollBarSubPage;
        case Spot::TrackRightOfThumb:
            return QStyle::SC_ScrollBarAddPage;
        case Spot::Thumb:
            break;
        }
        return QStyle::SC_ScrollBarSlider;
    }();
    return widget->style()->subControlRect(QStyle::CC_ScrollBar, &option, control, widget).center();
}

// The window point of a point of the scroll bar.
QPoint inWindow(const TScrollBar &bar, QPoint p)
{
    return widgetOf(&bar)->mapTo(widgetOf(&bar)->window(), p);
}

QWindow *windowOf(const TestForm &form)
{
    return widgetOf(&form)->windowHandle();
}

QList<int> positions(std::initializer_list<int> list)
{
    return list;
}

} // namespace

Q_DECLARE_METATYPE(Spot)

class TestAppScrollBar : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void otherRangeAndSteps_data();
    void otherRangeAndSteps();
    void clicks_data();
    void clicks();
    void holdingTheRightArrowRepeats();
    void holdingInTheTrackStopsUnderThePointer();
    void thumbDrag_data();
    void thumbDrag();
    void wheelDoesNothing_data();
    void wheelDoesNothing();
};

void TestAppScrollBar::keys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("changes"); // Position at each OnChange

    // The key table, the steps, the holding at the ends and one OnChange per new value are the
    // core's (tst_core_input ScrollBarKeys, ScrollBarKeySteps, ScrollBarKeySequences); here each
    // of Qt's keys reaches the core as its own key and the real widget shows the new position.
    QTest::newRow("Right from 0") << 0 << QList<int>{Qt::Key_Right} << positions({1});
    QTest::newRow("Down from 0") << 0 << QList<int>{Qt::Key_Down} << positions({1});
    QTest::newRow("Left from 2") << 2 << QList<int>{Qt::Key_Left} << positions({1});
    QTest::newRow("Up from 2") << 2 << QList<int>{Qt::Key_Up} << positions({1});
    QTest::newRow("Page Down from 1") << 1 << QList<int>{Qt::Key_PageDown} << positions({2});
    QTest::newRow("Page Up from 1") << 1 << QList<int>{Qt::Key_PageUp} << positions({0});
    QTest::newRow("Home from 3: exactly one, Position 0")
        << 3 << QList<int>{Qt::Key_Home} << positions({0});
    QTest::newRow("End from 0") << 0 << QList<int>{Qt::Key_End} << positions({3});
    QTest::newRow("keys the scroll bar does not use: nothing")
        << 1 << QList<int>{Qt::Key_A, Qt::Key_Space, Qt::Key_Plus} << positions({});
}

void TestAppScrollBar::keys()
{
    QFETCH(int, start);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, changes);
    const auto form = showScrollBarAt(start);
    QVERIFY(form);
    // At activation the scroll bar, first in the keyboard order, takes the focus.
    QCOMPARE(QApplication::focusWidget(), widgetOf(form->ScrollBar1));
    QCOMPARE(form->ScrollBar1->Position(), start);

    int expectedPosition = start;
    for (const int key : keys) {
        QTest::keyClick(windowOf(*form), Qt::Key(key));
        // Position is held and the thumb stands on it.
        QCOMPARE(static_cast<QScrollBar *>(widgetOf(form->ScrollBar1))->value(),
                 form->ScrollBar1->Position());
    }
    if (!changes.empty())
        expectedPosition = changes.back();
    QCOMPARE(form->changes, changes);
    QCOMPARE(form->ScrollBar1->Position(), expectedPosition);
}

void TestAppScrollBar::otherRangeAndSteps_data()
{
    // A bar from 2 to 10 with a line step of 2 and a page step of 3.
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<Spot>>("spots");
    QTest::addColumn<QList<int>>("changes");

    // What the keys do at another range and steps is the core's (tst_core_input
    // ScrollBarKeySequences); one key here holds the real widget to the range it was given, the
    // clicks give Qt's own steps and ends.
    QTest::newRow("End: the widget reaches Max 10")
        << 7 << QList<int>{Qt::Key_End} << QList<Spot>{} << positions({10});
    QTest::newRow("right arrow: + SmallChange")
        << 4 << QList<int>{} << QList<Spot>{Spot::RightArrow} << positions({6});
    QTest::newRow("left arrow from 3: held at Min 2")
        << 3 << QList<int>{} << QList<Spot>{Spot::LeftArrow, Spot::LeftArrow} << positions({2});
    QTest::newRow("track right of the thumb: + LargeChange")
        << 4 << QList<int>{} << QList<Spot>{Spot::TrackRightOfThumb} << positions({7});
    QTest::newRow("track left of the thumb: - LargeChange")
        << 9 << QList<int>{} << QList<Spot>{Spot::TrackLeftOfThumb} << positions({6});
}

void TestAppScrollBar::otherRangeAndSteps()
{
    QFETCH(int, start);
    QFETCH(QList<int>, keys);
    QFETCH(QList<Spot>, spots);
    QFETCH(QList<int>, changes);
    const auto form = showScrollBarAt(start, 2, 10, 2, 3);
    QVERIFY(form);
    const TScrollBar &bar = *form->ScrollBar1;
    QCOMPARE(bar.Position(), start);
    for (const int key : keys)
        QTest::keyClick(windowOf(*form), Qt::Key(key));
    for (const Spot spot : spots)
        QTest::mouseClick(windowOf(*form), Qt::LeftButton, {}, inWindow(bar, spotOf(bar, spot)));
    QCOMPARE(form->changes, changes);
    QCOMPARE(bar.Position(), changes.back());
    QCOMPARE(static_cast<QScrollBar *>(widgetOf(&bar))->value(), bar.Position());
}

void TestAppScrollBar::clicks_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<Spot>>("spots");
    QTest::addColumn<QList<int>>("changes");

    QTest::newRow("left arrow at 0: nothing") << 0 << QList<Spot>{Spot::LeftArrow} << positions({});
    QTest::newRow("left arrow at 2") << 2 << QList<Spot>{Spot::LeftArrow} << positions({1});
    QTest::newRow("right arrow at 0") << 0 << QList<Spot>{Spot::RightArrow} << positions({1});
    QTest::newRow("right arrow at 3: nothing")
        << 3 << QList<Spot>{Spot::RightArrow} << positions({});
    QTest::newRow("track right of the thumb at 0")
        << 0 << QList<Spot>{Spot::TrackRightOfThumb} << positions({1});
    QTest::newRow("track left of the thumb at 3")
        << 3 << QList<Spot>{Spot::TrackLeftOfThumb} << positions({2});
    QTest::newRow("track left of the thumb at 1")
        << 1 << QList<Spot>{Spot::TrackLeftOfThumb} << positions({0});
    QTest::newRow("right arrow four times from 0")
        << 0 << QList<Spot>{Spot::RightArrow, Spot::RightArrow, Spot::RightArrow, Spot::RightArrow}
        << positions({1, 2, 3});
    QTest::newRow("track right of the thumb three times from 0")
        << 0
        << QList<Spot>{Spot::TrackRightOfThumb, Spot::TrackRightOfThumb, Spot::TrackRightOfThumb}
        << positions({1, 2, 3});
    QTest::newRow("a click on the thumb: nothing")
        << 1 << QList<Spot>{Spot::Thumb} << positions({});
}

void TestAppScrollBar::clicks()
{
    QFETCH(int, start);
    QFETCH(QList<Spot>, spots);
    QFETCH(QList<int>, changes);
    const auto form = showScrollBarAt(start);
    QVERIFY(form);
    const TScrollBar &bar = *form->ScrollBar1;

    for (const Spot spot : spots) {
        const QPoint p = inWindow(bar, spotOf(bar, spot));
        QTest::mouseClick(windowOf(*form), Qt::LeftButton, {}, p);
        QCOMPARE(static_cast<QScrollBar *>(widgetOf(&bar))->value(), bar.Position());
    }
    QCOMPARE(form->changes, changes);
    QCOMPARE(bar.Position(), changes.empty() ? start : changes.back());
}

void TestAppScrollBar::holdingTheRightArrowRepeats()
{
    const auto form = showScrollBarAt(0);
    QVERIFY(form);
    const TScrollBar &bar = *form->ScrollBar1;
    const QPoint arrow = inWindow(bar, spotOf(bar, Spot::RightArrow));
    RepeatCounter repeats(*form, widgetOf(&bar));

    QTest::mousePress(windowOf(*form), Qt::LeftButton, {}, arrow);
    // The desktop's repeat rate decides how soon; three steps reach the end and no more, however
    // many repeats come at the end.
    QTRY_COMPARE_WITH_TIMEOUT(form->changes, positions({1, 2, 3}), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(repeats.repeatsSinceChange >= 4, 5000);
    QTest::mouseRelease(windowOf(*form), Qt::LeftButton, {}, arrow);
    QCOMPARE(form->changes, positions({1, 2, 3}));
}

void TestAppScrollBar::holdingInTheTrackStopsUnderThePointer()
{
    const auto form = showScrollBarAt(0);
    QVERIFY(form);
    const TScrollBar &bar = *form->ScrollBar1;
    auto *widget = static_cast<QScrollBar *>(widgetOf(&bar));
    // A point of the track that the thumb covers at 2, found by moving it there and back.
    widget->setSliderPosition(2);
    const QPoint underThumbAt2 = inWindow(bar, spotOf(bar, Spot::Thumb));
    widget->setSliderPosition(0);
    form->changes.clear();
    RepeatCounter repeats(*form, widget);

    QTest::mousePress(windowOf(*form), Qt::LeftButton, {}, underThumbAt2);
    QTRY_COMPARE_WITH_TIMEOUT(form->changes, positions({1, 2}), 5000);
    // Once the thumb is under the pointer the repeat goes no further, however many repeats come.
    QTRY_VERIFY_WITH_TIMEOUT(repeats.repeatsSinceChange >= 10, 5000);
    QTest::mouseRelease(windowOf(*form), Qt::LeftButton, {}, underThumbAt2);
    QCOMPARE(form->changes, positions({1, 2}));
}

void TestAppScrollBar::thumbDrag_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<Spot>>("via"); // the ends of the drag's legs, each done pixel by pixel
    QTest::addColumn<bool>("fast");       // each leg in one move
    QTest::addColumn<QList<int>>("changes");

    QTest::newRow("0 to 3: once for each position reached")
        << 0 << QList<Spot>{Spot::RightArrow} << false << positions({1, 2, 3});
    QTest::newRow("3 to 0") << 3 << QList<Spot>{Spot::LeftArrow} << false << positions({2, 1, 0});
    QTest::newRow("0 to 3 and back to 0") << 0 << QList<Spot>{Spot::RightArrow, Spot::LeftArrow}
                                          << false << positions({1, 2, 3, 2, 1, 0});
    QTest::newRow("0 to 3 in one move: passes over 1 and 2")
        << 0 << QList<Spot>{Spot::RightArrow} << true << positions({3});
}

void TestAppScrollBar::thumbDrag()
{
    QFETCH(int, start);
    QFETCH(QList<Spot>, via);
    QFETCH(bool, fast);
    QFETCH(QList<int>, changes);
    const auto form = showScrollBarAt(start);
    QVERIFY(form);
    const TScrollBar &bar = *form->ScrollBar1;
    QWindow *window = windowOf(*form);

    QPoint at = inWindow(bar, spotOf(bar, Spot::Thumb));
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QList<int> positionsWhileMoving;
    for (const Spot end : via) {
        // Past the thumb's last place: as far as the arrow's centre.
        const QPoint target(inWindow(bar, spotOf(bar, end)).x(), at.y());
        const int step = target.x() > at.x() ? 1 : -1;
        while (at != target) {
            at.rx() = fast ? target.x() : at.x() + step;
            QTest::mouseMove(window, at);
        }
        positionsWhileMoving = form->changes;
    }
    QCOMPARE(positionsWhileMoving, changes);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    // The release raises nothing more.
    QCOMPARE(form->changes, changes);
    QCOMPARE(bar.Position(), changes.back());
    QCOMPARE(static_cast<QScrollBar *>(widgetOf(&bar))->value(), bar.Position());
}

void TestAppScrollBar::wheelDoesNothing_data()
{
    QTest::addColumn<int>("delta"); // in eighths of a degree, one notch is 120

    QTest::newRow("down a notch") << -120;
    QTest::newRow("up a notch") << 120;
    QTest::newRow("down three notches") << -360;
}

// The program gives the wheel no meaning on its scroll bar, where Qt's would step it.
void TestAppScrollBar::wheelDoesNothing()
{
    QFETCH(int, delta);
    const auto form = showScrollBarAt(1);
    QVERIFY(form);
    QWidget *widget = widgetOf(form->ScrollBar1);
    const QPointF centre = QRectF(widget->rect()).center();
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    QCoreApplication::processEvents();
    QCOMPARE(form->ScrollBar1->Position(), 1);
    QCOMPARE(static_cast<QScrollBar *>(widget)->value(), 1);
    QCOMPARE(form->changes, QList<int>());
}

int main(int argc, char **argv)
{
    return runAppTest<TestAppScrollBar>(argc, argv);
}

#include "tst_app_scrollbar.moc"
