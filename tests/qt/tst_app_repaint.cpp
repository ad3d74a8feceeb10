// Which areas a change repaints: an element's old and new rectangles and nothing else, nothing
// at all for an operation that changes nothing, one repaint for all changes of one handler, and
// never the window's background under an opaque picture.

#include "tst_app_support.h"

#include "Host.h"

#include <QFontMetrics>

#include <map>

namespace {

// The diagram: a large opaque picture. The sprites: 17 x 17 elements showing a 12 x 12 picture
// with white (transparent) corners, as the carriers are. Image3 is the far-away sentinel whose
// repaint shows that everything marked before it has been repainted.
constexpr LayoutRow<TestForm> kRows[] = {
    {&TestForm::Image1, {.Name = "Image1", .Left = 10, .Top = 10, .Width = 300, .Height = 200}},
    {&TestForm::Image2,
     {.Name = "Image2", .Left = 100, .Top = 50, .Width = 17, .Height = 17, .Transparent = true}},
    {&TestForm::Image3,
     {.Name = "Image3", .Left = 360, .Top = 270, .Width = 17, .Height = 17, .Transparent = true}},
    {&TestForm::Label1,
     {.Name = "Label1",
      .Left = 10,
      .Top = 250,
      .Font = {.Name = "Times New Roman", .Height = -16, .Bold = true},
      .Caption = "Napětí: 0V"}},
    {&TestForm::Panel1,
     {.Name = "Panel1", .Left = 200, .Top = 220, .Width = 150, .Height = 60, .Color = clSkyBlue}},
    {&TestForm::Image4,
     {.Name = "Image4",
      .Parent = "Panel1",
      .Left = 10,
      .Top = 10,
      .Width = 17,
      .Height = 17,
      .Transparent = true}},
    {&TestForm::Timer1,
     {.Name = "Timer1", .Enabled = false, .Interval = 30},
     &TestForm::Timer1Timer},
};

// The 400 x 300 client area holds every position the tests use: the sentinel moved to Left 380
// still ends at 397, so no expected rectangle is cut off by the window's edge.
constexpr TFormDef kForm{.Name = "TestForm",
                         .Caption = "Test",
                         .ClientWidth = 400,
                         .ClientHeight = 300,
                         .Color = clWhite};

const pictures::Picture &sprite()
{
    // The lambda runs once, on the first call. It returns std::cref because a plain return would
    // decay to a copy; this way the reference names the very picture that keepPicture holds.
    static const pictures::Picture &picture = [] {
        pictures::Picture p = solidPicture(12, 12, 'r');
        for (const QPoint corner : {QPoint(0, 0), QPoint(11, 0), QPoint(0, 11), QPoint(11, 11)})
            p.setPixel(corner.x(), corner.y(), pictures::kWhite);
        return std::cref(keepPicture(std::move(p)));
    }();
    return picture;
}

const pictures::Picture &diagram(int width)
{
    // Keeps one picture per width. The pointers stay valid because keepPicture stores its pictures
    // in a static list, whose elements do not move when more are added.
    static std::map<int, const pictures::Picture *> made;
    // A width asked for the first time gets a null entry here, which the test below then fills in
    // place through the reference.
    auto &picture = made[width];
    if (!picture)
        picture = &keepPicture(solidPicture(width, 200, 'y'));
    return *picture;
}

// The test window, shown, with its pictures; the diagram's picture is `diagramWidth` wide.
std::unique_ptr<TestForm> showWindow(bool diagramTransparent = false, int diagramWidth = 300)
{
    // makeForm has loaded the layout by the time it returns, and that is what fills the Image
    // fields used below.
    auto form = makeForm(kRows, kForm);
    form->Image1->setPicture(&diagram(diagramWidth), diagramTransparent);
    for (TImage *image : {form->Image2, form->Image3, form->Image4})
        image->setPicture(&sprite(), true);
    if (!showAndWait(*form))
        return nullptr;
    // Gets the first paints over with, so that a recorder attached after this function returns
    // sees only what the test itself causes.
    flushRepaints();
    return form;
}

// What one case does to the window.
enum class Op { Left, Top, Visible, Caption, PanelSpriteLeft };

// Applies an operation with its argument.
void apply(TestForm &form, Op op, int value, const QString &text)
{
    // Only Caption uses `text`; the other operations read `value`, and for Visible any non-zero
    // value means shown.
    switch (op) {
    case Op::Left:
        form.Image2->SetLeft(value);
        break;
    case Op::Top:
        form.Image2->SetTop(value);
        break;
    case Op::Visible:
        form.Image2->SetVisible(value != 0);
        break;
    case Op::Caption:
        form.Label1->SetCaption(text.toStdString());
        break;
    case Op::PanelSpriteLeft:
        form.Image4->SetLeft(value);
        break;
    }
}

// Turns a region into text for failure messages, one entry per rectangle of the region:
// QRegion(310, 50, 11, 17) becomes "(310,50 11x17)", and an empty region becomes "nothing".
QString describe(const QRegion &region)
{
    QStringList rects;
    for (const QRect &r : region)
        rects
            << QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return rects.isEmpty() ? QStringLiteral("nothing") : rects.join(QLatin1Char(' '));
}

// A macro, not a function, so that a failing QVERIFY2 returns from the test itself. Both arguments
// are expanded twice and so must have no side effects.
#define COMPARE_REGION(actual, expected)                                                           \
    QVERIFY2(                                                                                      \
        (actual) == (expected),                                                                    \
        qPrintable(QStringLiteral("got %1, want %2").arg(describe(actual), describe(expected))))

// Measured at run time because the width depends on the font found on the machine. The font given
// here must stay the same as that of Label1's row in kRows.
int labelWidth(const QString &caption)
{
    return QFontMetrics(fontToQFont({.Name = "Times New Roman", .Height = -16, .Bold = true}))
        .horizontalAdvance(caption);
}

// A line of bold 16-pixel Times New Roman (or its stand-in), descenders included.
int labelHeight()
{
    return 19;
}

} // namespace

// Lets Op be a column type for addColumn and QFETCH. It has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Op)

class TestAppRepaint : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each of these slots as a test, except that a slot ending in _data supplies the
    // rows for the slot of the same name without the suffix.
    void repaintedAreas_data();
    void repaintedAreas();
    void unchangedValuesRepaintNothing_data();
    void unchangedValuesRepaintNothing();
    void oneHandlerOneRepaint();
    void repaintedBeforeTheNextTick();
    void noBackgroundUnderAnOpaquePicture_data();
    void noBackgroundUnderAnOpaquePicture();
};

void TestAppRepaint::repaintedAreas_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRegion>("expected"); // in the surface's own coordinates

    // Image2's rectangle as kRows places it; the two must be changed together.
    const QRect at(100, 50, 17, 17);
    // The two areas overlap in 13 columns, so their union is the single rectangle (100,50 21x17).
    QTest::newRow("Left + 4 over the diagram: two 17 x 17 areas")
        << Op::Left << 104 << QString() << (QRegion(at) + QRegion(at.translated(4, 0)));
    // Here the areas do not touch: columns 117 to 249 between them must stay unpainted, so
    // repainting one bounding rectangle would fail.
    QTest::newRow("Left far away: two apart")
        << Op::Left << 250 << QString() << (QRegion(at) + QRegion(at.translated(150, 0)));
    QTest::newRow("Top - 15") << Op::Top << 35 << QString()
                              << (QRegion(at) + QRegion(at.translated(0, -15)));
    QTest::newRow("hidden: its rectangle") << Op::Visible << 0 << QString() << QRegion(at);
    const QString caption = QStringLiteral("Napětí: 3V a víc");
    QTest::newRow("caption: the old and the new rectangle")
        << Op::Caption << 0 << caption
        << (QRegion(10, 250, labelWidth(QStringLiteral("Napětí: 0V")), labelHeight()) +
            QRegion(10, 250, labelWidth(caption), labelHeight()));
    // Measured from the panel's corner, not the window's: Image4 is a child of Panel1 and is
    // painted on the panel's own widget.
    QTest::newRow("sprite in a panel: the panel's two areas")
        << Op::PanelSpriteLeft << 14 << QString()
        << (QRegion(10, 10, 17, 17) + QRegion(14, 10, 17, 17));
}

void TestAppRepaint::repaintedAreas()
{
    QFETCH(Op, op);
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(QRegion, expected);
    const auto form = showWindow();
    QVERIFY(form);
    QWidget *surface = op == Op::PanelSpriteLeft ? widgetOf(form->Panel1) : clientWidgetOf(form);
    QWidget *other = op == Op::PanelSpriteLeft ? clientWidgetOf(form) : widgetOf(form->Panel1);
    // The recorder is a QObject child of the surface yet lives on the stack. Declared after
    // `form`, it is destroyed first and detaches itself; the other way round, the widget would try
    // to delete it.
    PaintRecorder recorder(surface);
    PaintRecorder otherRecorder(other);

    apply(*form, op, value, text);
    // Waits for the first paint event, then flushes, so that a late second repaint is also counted
    // in the comparison.
    QTRY_VERIFY(!recorder.regions.empty());
    flushRepaints();

    COMPARE_REGION(recorder.united(), expected);
    // The other surface is left alone.
    COMPARE_REGION(otherRecorder.united(), QRegion());
}

// Each value equals what kRows already gives the element, or, for the hidden case, the state set
// up beforehand.
void TestAppRepaint::unchangedValuesRepaintNothing_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hiddenFirst");

    QTest::newRow("Left to its Left") << Op::Left << 100 << QString() << false;
    QTest::newRow("Top to its Top") << Op::Top << 50 << QString() << false;
    QTest::newRow("Visible to true when shown") << Op::Visible << 1 << QString() << false;
    QTest::newRow("Visible to false when hidden") << Op::Visible << 0 << QString() << true;
    QTest::newRow("Caption to its text")
        << Op::Caption << 0 << QStringLiteral("Napětí: 0V") << false;
    QTest::newRow("Left of a sprite in a panel to its Left")
        << Op::PanelSpriteLeft << 10 << QString() << false;
}

void TestAppRepaint::unchangedValuesRepaintNothing()
{
    QFETCH(Op, op);
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(bool, hiddenFirst);
    const auto form = showWindow();
    QVERIFY(form);
    // The hiding is a real change with a repaint of its own, which must be over before the
    // recorders are attached.
    if (hiddenFirst) {
        form->Image2->SetVisible(false);
        flushRepaints();
    }
    PaintRecorder client(clientWidgetOf(form));
    PaintRecorder panel(widgetOf(form->Panel1));

    apply(*form, op, value, text);
    // The sentinel: once its area has been repainted, so has anything marked before it.
    form->Image3->SetVisible(false);
    // An absent repaint cannot be waited for, so the wait is for the sentinel's, which is certain
    // to come.
    QTRY_VERIFY(!client.regions.empty());
    flushRepaints();

    // Exactly the sentinel's rectangle: any area marked by the operation would show up as an
    // extra.
    COMPARE_REGION(client.united(), QRegion(360, 270, 17, 17));
    COMPARE_REGION(panel.united(), QRegion());
    // Confirms that the operation really left the values as they were, so a row that no longer
    // matches kRows is noticed.
    QCOMPARE(toQRect(form->Image2->BoundsRect()), QRect(100, 50, 17, 17));
    QCOMPARE(qstr(form->Label1->Caption()), QStringLiteral("Napětí: 0V"));
}

void TestAppRepaint::oneHandlerOneRepaint()
{
    const auto form = showWindow();
    QVERIFY(form);
    PaintRecorder recorder(clientWidgetOf(form));

    // What a tick handler does: several moves, then back to the event loop.
    form->Image2->SetLeft(104);
    // Moving in two steps passes through (104, 50), and that rectangle is expected too: pixel
    // (120, 50) lies in it but in neither the first nor the last position.
    form->Image2->SetTop(54);
    form->Image3->SetLeft(380);
    form->Label1->SetCaption("Napětí: 1V");
    QTRY_VERIFY(!recorder.regions.empty());
    flushRepaints();

    // One paint event for all four setter calls; the union alone could not tell one repaint from
    // several.
    QCOMPARE(recorder.regions.size(), std::size_t(1));
    const QRegion expected =
        QRegion(100, 50, 17, 17) + QRegion(104, 50, 17, 17) + QRegion(104, 54, 17, 17) +
        QRegion(360, 270, 17, 17) + QRegion(380, 270, 17, 17) +
        QRegion(10, 250, labelWidth(QStringLiteral("Napětí: 0V")), labelHeight()) +
        QRegion(10, 250, labelWidth(QStringLiteral("Napětí: 1V")), labelHeight());
    COMPARE_REGION(recorder.united(), expected);
}

void TestAppRepaint::repaintedBeforeTheNextTick()
{
    const auto form = showWindow();
    QVERIFY(form);
    PaintRecorder recorder(clientWidgetOf(form));
    const QRegion moved = QRegion(100, 50, 17, 17) + QRegion(104, 50, 17, 17);
    bool repaintedAtSecondTick = false;
    // Set before the timer is enabled, so the first tick finds it. Timer1Timer raises timer1Ticks
    // before calling it, hence 1 on the first tick.
    form->onTimer1 = [&] {
        if (form->timer1Ticks == 1) {
            form->Image2->SetLeft(104);
            // A slow handler: it returns only once the next tick is due, past the clock's
            // millisecond rounding of the due time.
            const Clock &clock = host()->clock();
            // Spinning without returning to the event loop holds back the repaint until the next
            // tick is due as well, so the two compete once the handler returns.
            while (clock.nowMs() < form->Timer1->dueMs() + 1) {
            }
        } else if (form->timer1Ticks == 2) {
            // True when `moved` lies wholly within what has been painted; painting more than that
            // is allowed here.
            repaintedAtSecondTick = (recorder.united() & moved) == moved;
            // Stops the count at 2, the exact value that the test waits for.
            form->Timer1->SetEnabled(false);
        }
    };
    form->Timer1->SetEnabled(true);
    QTRY_COMPARE(form->timer1Ticks, 2);
    // Checked here and not in the handler, where a failing QVERIFY would return only from the
    // lambda.
    QVERIFY(repaintedAtSecondTick);
}

void TestAppRepaint::noBackgroundUnderAnOpaquePicture_data()
{
    QTest::addColumn<bool>("diagramTransparent");
    QTest::addColumn<int>("diagramWidth"); // the picture's; its element is 300 wide at Left 10
    QTest::addColumn<int>("from");         // the sprite's Left before and after, at Top 50
    QTest::addColumn<int>("to");
    QTest::addColumn<QRegion>("background"); // where the window's colour may be painted

    QTest::newRow("sprite over the opaque diagram: no background at all")
        << false << 300 << 100 << 104 << QRegion();
    QTest::newRow("sprite over a transparent diagram: both areas")
        << true << 300 << 100 << 104 << (QRegion(100, 50, 17, 17) + QRegion(104, 50, 17, 17));
    // The diagram ends at 10 + 300 = 310. The sprite's two areas together span columns 300 to 320,
    // which leaves 310 to 320, 11 columns, beyond it.
    QTest::newRow("sprite across the diagram's right edge: only the part beyond it")
        << false << 300 << 300 << 304 << QRegion(310, 50, 11, 17);
    // The picture ends at 10 + 250 = 260 though the element reaches 310, so the sprite at 270 and
    // 274 has only the window's colour beneath it.
    QTest::newRow("sprite where the element reaches past its picture: both areas")
        << false << 250 << 270 << 274 << (QRegion(270, 50, 17, 17) + QRegion(274, 50, 17, 17));
}

void TestAppRepaint::noBackgroundUnderAnOpaquePicture()
{
    QFETCH(bool, diagramTransparent);
    QFETCH(int, diagramWidth);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QRegion, background);
    const auto form = showWindow(diagramTransparent, diagramWidth);
    QVERIFY(form);
    // Where `from` is 100 this changes nothing; otherwise its repaint is flushed before recording
    // starts.
    form->Image2->SetLeft(from);
    flushRepaints();
    PaintRecorder recorder(clientWidgetOf(form));
    // The form has collected a clip for each background fill since it was first shown; those must
    // go before the move under test.
    form->backgroundClips.clear();

    form->Image2->SetLeft(to);
    QTRY_VERIFY(!recorder.regions.empty());
    flushRepaints();

    // The fills are compared as a union, so neither their number nor an empty clip among them
    // matters.
    QRegion painted;
    for (const QRegion &clip : form->backgroundClips)
        painted += clip;
    COMPARE_REGION(painted, background);
}

int main(int argc, char **argv)
{
    return runAppTest<TestAppRepaint>(argc, argv);
}

#include "tst_app_repaint.moc"
