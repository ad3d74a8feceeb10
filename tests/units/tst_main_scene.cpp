// The main window as the user sees it: the 0 V scene of a fresh start, pixel for pixel against
// the pictures composited at their places, the elements of the layout, the keyboard focus, and
// the 3 V scene with its carriers and flow markers.

#include "tst_main_support.h"

#include <QApplication>
#include <QDir>

namespace {

// The scroll bar and the button are drawn by the desktop's style; they are checked by their
// settings, not their pixels.
const QList<QRect> kDesktopDrawn{QRect(33, 417, 121, 17), QRect(56, 456, 75, 25)};

// Writes both pictures as PNG files into the system's temporary folder, so that a failed
// comparison can be looked at afterwards. With the name "zener-first-frame" the files are
// zener-first-frame-actual.png and zener-first-frame-expected.png; a later failure under the same
// name replaces them. The results of the two saves are ignored, so a folder that cannot be written
// to does not change the outcome of the test.
void saveForInspection(const QImage &actual, const QImage &expected, const QString &name)
{
    const QString dir = QDir::tempPath();
    actual.save(dir + QStringLiteral("/%1-actual.png").arg(name));
    expected.save(dir + QStringLiteral("/%1-expected.png").arg(name));
}

} // namespace

class TestMainScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstFrameIsTheZeroVoltScene();
    void voltageLabel();
    void focusStartsOnTheScrollBar();
    void creationOrder();
    void elements_data();
    void elements();
    void controlSettings();
    void threeVoltScene_data();
    void threeVoltScene();
};

void TestMainScene::initTestCase()
{
    // A failed check leaves the function at once, so a null Form1 is never dereferenced below; a
    // failure in initTestCase also keeps the other slots from running.
    QVERIFY(Form1);
    QVERIFY(Form2);
    Form1->Show();
    // Active, not merely exposed: QApplication::focusWidget(), used in focusStartsOnTheScrollBar,
    // is null while none of the program's windows has the focus.
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(Form1)));
    QCOMPARE(clientWidgetOf(Form1)->size(), QSize(824, 505));
}

void TestMainScene::firstFrameIsTheZeroVoltScene()
{
    const QImage actual = grabClient();
    const QImage expected = composeScene(homeScene(0));
    QString report;
    const int differing = differingPixels(actual, expected, kClient, kDesktopDrawn, &report);
    // The pictures must be saved before the check, because a failing QVERIFY2 returns from the
    // slot.
    if (differing != 0)
        saveForInspection(actual, expected, QStringLiteral("zener-first-frame"));
    QVERIFY2(differing == 0,
             qPrintable(QString::number(differing) + QStringLiteral(" pixels:") + report));
}

void TestMainScene::voltageLabel()
{
    const TLabel *label = Form1->Label1;
    QCOMPARE(qstr(label->Caption()), QStringLiteral("Napětí: 0V"));
    const TFontDef font = label->Font();
    // The length is passed along with the data, so the conversion does not depend on a terminating
    // null.
    QCOMPARE(QString::fromUtf8(font.Name.data(), qsizetype(font.Name.size())),
             QStringLiteral("Times New Roman"));
    // The height is negative and its size is the font's pixel height: -16 here goes with the 16
    // passed to describedFont below.
    QCOMPARE(font.Height, -16);
    QVERIFY(font.Bold);
    QCOMPARE(font.Color, clWindowText);
    QCOMPARE(label->Color(), clSkyBlue);
    QVERIFY(!label->Transparent());
    QVERIFY(label->AutoSize());
    // Sized to its text, growing to the right from where it stands; a line of this font is 19
    // pixels high, the descender of "p" included.
    const QFontMetrics metrics(describedFont("Times New Roman", 16));
    // The width is measured instead of written down, since it depends on which installed font
    // stands in for Times New Roman; position and height are fixed numbers.
    QCOMPARE(toQRect(label->BoundsRect()),
             QRect(57, 13, metrics.horizontalAdvance(QStringLiteral("Napětí: 0V")), 19));

    for (const auto &[name, caption] : {std::pair{"Label2", "P"}, std::pair{"Label3", "N"}}) {
        const TLabel *side = element<TLabel>(name);
        QCOMPARE(qstr(side->Caption()), QString::fromLatin1(caption));
        const TFontDef sideFont = side->Font();
        QCOMPARE(QString::fromUtf8(sideFont.Name.data(), qsizetype(sideFont.Name.size())),
                 QStringLiteral("MS Sans Serif"));
        QCOMPARE(sideFont.Height, -35);
        QVERIFY(sideFont.Bold);
        QVERIFY(side->Transparent());
    }
}

void TestMainScene::focusStartsOnTheScrollBar()
{
    QCOMPARE(QApplication::focusWidget(), widgetOf(Form1->ScrollBar1));
    // The disabled button is no Tab stop: Tab wraps round to the scroll bar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // This holds only at 0 V, where Button1 is disabled. At 3 V the button is enabled and would be
    // the next Tab stop.
    QCOMPARE(QApplication::focusWidget(), widgetOf(Form1->ScrollBar1));
}

void TestMainScene::creationOrder()
{
    // The 46 components in creation order. The index of an entry matters: the last check of this
    // slot cuts Panel2's children out of the list by position, so an entry added or removed before
    // Label3 means adjusting that cut as well.
    const QStringList expected = {
        "Image33", "Image34", "Image35", "Image36", "Panel1",  "Label1",  "ScrollBar1", "Button1",
        "Panel2",  "Image4",  "Image1",  "Image2",  "Image3",  "Image9",  "Image5",     "Image6",
        "Image10", "Image8",  "Image7",  "Image17", "Image18", "Image19", "Image20",    "Image21",
        "Image22", "Image23", "Image24", "Image25", "Image26", "Image27", "Image28",    "Image15",
        "Image14", "Image13", "Image12", "Label2",  "Label3",  "Panel3",  "Image31",    "Image42",
        "Image40", "Image41", "Image39", "Image38", "Image37", "Timer3"};
    QStringList created;
    for (const auto &component : Form1->components())
        created << qstr(component->Name());
    QCOMPARE(created, expected);

    // Creation order is also each parent's stacking order.
    const auto names = [](const TWinControl *parent) {
        // Later children lie in front of earlier ones, so a changed order could hide carriers
        // behind a band diagram even with all bounds right.
        QStringList list;
        for (const TControl *child : parent->Controls())
            list << qstr(child->Name());
        return list;
    };
    QCOMPARE(names(Form1), QStringList({"Image33", "Image34", "Image35", "Image36", "Panel1",
                                        "Panel2", "Panel3"}));
    QCOMPARE(names(Form1->Panel1), QStringList({"Label1", "ScrollBar1", "Button1"}));
    QCOMPARE(names(Form1->Panel3), QStringList({"Image31", "Image42", "Image40", "Image41",
                                                "Image39", "Image38", "Image37"}));
    // Index 9 is Image4, the entry right after Panel2, and 28 entries on from there end with
    // Label3 at index 36. With the 7, 3 and 7 names above this makes 45 controls; the 46th
    // component, Timer3, is not a control and so appears in no parent's list.
    QCOMPARE(names(Form1->Panel2), expected.mid(9, 28));
}

void TestMainScene::elements_data()
{
    // The address of the element travels as an integer, which QTest can store and compare without
    // a metatype for the toolkit's classes.
    QTest::addColumn<quintptr>("field");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QString>("picture");

    // The name doubles as the row's tag, and elements() looks the component up by that tag, so it
    // must be spelled exactly like the component's name. Taking the field as a TObject pointer
    // makes its address comparable with the one findComponent returns.
    const auto row = [](const char *name, const TObject *field, const char *parent, QRect bounds,
                        bool visible, bool transparent, const char *picture) {
        QTest::newRow(name) << quintptr(field) << QString::fromLatin1(parent) << bounds << visible
                            << transparent << QString::fromLatin1(picture);
    };
    TForm1 *f = Form1;
    // The four characteristics share one rectangle, and so do the four band diagrams below; at 0 V
    // just the first of each set is visible.
    row("Image33", f->Image33, "Form1", {544, 316, 249, 175}, true, false, "Characteristic0");
    row("Image34", f->Image34, "Form1", {544, 316, 249, 175}, false, false, "Characteristic1");
    row("Image35", f->Image35, "Form1", {544, 316, 249, 175}, false, false, "Characteristic2");
    row("Image36", f->Image36, "Form1", {544, 316, 249, 175}, false, false, "Characteristic3");
    row("Panel1", f->Panel1, "Form1", {0, 376, 185, 121}, true, false, "");
    // Bounds are relative to the parent: (33, 41) in Panel1, which stands at (0, 376), is (33,
    // 417) in the window, the first rectangle of kDesktopDrawn. Moving the scroll bar or the
    // button means changing that list too.
    row("ScrollBar1", f->ScrollBar1, "Panel1", {33, 41, 121, 17}, true, false, "");
    row("Button1", f->Button1, "Panel1", {56, 80, 75, 25}, true, false, "");
    // The panel starts outside the client area, so a child at (8, 8) stands at (-16, -8) in the
    // window. The band diagrams are also larger than the panel: 8 + 849 passes its width of 841 by
    // 16 pixels, and 8 + 353 its height of 329 by 32.
    row("Panel2", f->Panel2, "Form1", {-24, -16, 841, 329}, true, false, "");
    row("Image4", f->Image4, "Panel2", {8, 8, 849, 353}, false, false, "BandDiagram3");
    row("Image1", f->Image1, "Panel2", {8, 8, 849, 353}, true, false, "BandDiagram0");
    row("Image2", f->Image2, "Panel2", {8, 8, 849, 353}, false, false, "BandDiagram1");
    row("Image3", f->Image3, "Panel2", {8, 8, 849, 353}, false, false, "BandDiagram2");
    row("Image5", f->Image5, "Panel2", {784, 112, 49, 49}, false, false, "PlusSign");
    row("Image6", f->Image6, "Panel2", {40, 112, 49, 49}, false, false, "MinusSign");
    // The carriers where FormCreate puts them: at home, on the 0 V rows.
    for (const DescribedPair &pair : kDescribedPairs) {
        // The row takes null-terminated strings; the copy in a QByteArray supplies the terminator.
        // QTest copies the tag, so the arrays may go at the end of each round.
        const QByteArray hole(pair.hole.data(), qsizetype(pair.hole.size()));
        const QByteArray electron(pair.electron.data(), qsizetype(pair.electron.size()));
        row(hole.constData(), f->findComponent(pair.hole), "Panel2", {pair.holeHome, 208, 17, 17},
            true, true, "HoleSprite");
        row(electron.constData(), f->findComponent(pair.electron), "Panel2",
            {pair.electronHome, 182, 17, 17}, true, true, "ElectronSprite");
    }
    // A width of -1 marks a size that depends on the installed font; elements() then compares only
    // left and top.
    row("Label2", f->Label2, "Panel2", {56, 24, -1, -1}, true, true, "");
    row("Label3", f->Label3, "Panel2", {792, 24, -1, -1}, true, true, "");
    row("Panel3", f->Panel3, "Form1", {256, 312, 209, 185}, true, false, "");
    row("Image31", f->Image31, "Panel3", {8, 8, 193, 175}, true, false, "CircuitPicture");
    row("Image42", f->Image42, "Panel3", {110, 155, 57, 3}, false, true, "DashStripH");
    row("Image40", f->Image40, "Panel3", {128, 37, 57, 3}, false, true, "DashStripH");
    row("Image41", f->Image41, "Panel3", {22, 155, 57, 3}, false, true, "DashStripH");
    row("Image39", f->Image39, "Panel3", {34, 37, 57, 3}, false, true, "DashStripH");
    row("Image38", f->Image38, "Panel3", {182, 52, 3, 105}, false, true, "DashStripV");
    row("Image37", f->Image37, "Panel3", {22, 38, 3, 105}, false, true, "DashStripV");
}

void TestMainScene::elements()
{
    QFETCH(quintptr, field);
    QFETCH(QString, parent);
    QFETCH(QRect, bounds);
    QFETCH(bool, visible);
    QFETCH(bool, transparent);
    QFETCH(QString, picture);

    const TObject *named = Form1->findComponent(QTest::currentDataTag());
    QVERIFY(named);
    // The window's field of that name refers to the element.
    QCOMPARE(quintptr(named), field);
    const auto *control = dynamic_cast<const TControl *>(named);
    QVERIFY(control);
    QCOMPARE(qstr(control->Parent()->Name()), parent);
    if (bounds.width() >= 0) {
        QCOMPARE(toQRect(control->BoundsRect()), bounds);
    } else { // a label sized to its text
        QCOMPARE(control->Left(), bounds.left());
        QCOMPARE(control->Top(), bounds.top());
    }
    QCOMPARE(control->Visible(), visible);
    // The transparent column is compared for images only; voltageLabel checks that of the labels.
    if (const auto *pictureElement = dynamic_cast<const TImage *>(named)) {
        QCOMPARE(pictureElement->Transparent(), transparent);
        QVERIFY(pictureElement->Picture());
        // Compares addresses: the element must refer to the shared picture itself, and an equal
        // copy would fail.
        QVERIFY(pictureElement->Picture() == &pictures::picture(picture.toStdString()));
    } else {
        QVERIFY(picture.isEmpty());
    }
}

void TestMainScene::controlSettings()
{
    const TForm1 *f = Form1;
    QCOMPARE(qstr(f->Caption()), QStringLiteral("Zenerův jev"));
    QCOMPARE(f->Color(), clWhite);

    QCOMPARE(f->Panel1->Color(), clSkyBlue);
    QCOMPARE(f->Panel1->BevelOuter(), TBevelCut::bvRaised);
    QCOMPARE(f->Panel2->BevelOuter(), TBevelCut::bvNone);
    QCOMPARE(f->Panel3->Color(), clWhite);
    QCOMPARE(f->Panel3->BevelOuter(), TBevelCut::bvNone);
    QCOMPARE(f->Panel1->TabOrder(), 0);
    QCOMPARE(f->Panel2->TabOrder(), 1);
    QCOMPARE(f->Panel3->TabOrder(), 2);

    const TScrollBar *bar = f->ScrollBar1;
    QCOMPARE(bar->Min(), 0);
    QCOMPARE(bar->Max(), 3);
    QCOMPARE(bar->Position(), 0);
    QCOMPARE(bar->SmallChange(), 1);
    QCOMPARE(bar->LargeChange(), 1);
    QCOMPARE(bar->TabOrder(), 0);

    const TButton *button = f->Button1;
    QCOMPARE(qstr(button->Caption()), QStringLiteral("Detail"));
    QVERIFY(!button->Enabled());
    // The element's own state and that of the Qt widget behind it are checked separately, as one
    // could change without the other.
    QVERIFY(!widgetOf(button)->isEnabled());
    QCOMPARE(button->TabOrder(), 1);
    const TFontDef font = button->Font();
    QCOMPARE(QString::fromUtf8(font.Name.data(), qsizetype(font.Name.size())),
             QStringLiteral("Times New Roman"));
    QCOMPARE(font.Height, -11);
    QVERIFY(font.Bold);
    QCOMPARE(widgetOf(button)->font().pixelSize(), 11);
    QVERIFY(widgetOf(button)->font().bold());

    const TTimer *timer = f->Timer3;
    QCOMPARE(qstr(timer->Name()), QStringLiteral("Timer3"));
    QVERIFY(!timer->Enabled());
    QVERIFY(!timer->isTicking());
    QCOMPARE(timer->Interval(), 150u);
    // FlowPhase outlives a single slot, so 0 is right here only because no earlier slot has raised
    // a tick.
    QCOMPARE(FlowPhase, 0);
}

void TestMainScene::threeVoltScene_data()
{
    // `earlierTicks`: ticks of an earlier run at 3 V, left by a step down to 2 V (carriers home,
    // markers hidden) and back; the markers go on from the phase that run left.
    QTest::addColumn<int>("earlierTicks");
    QTest::addColumn<int>("ticks");
    QTest::newRow("at the step, before the first tick") << 0 << 0;
    QTest::newRow("first tick: markers at phase 1") << 0 << 1;
    QTest::newRow("tick 3: pair 10 created, electron over hole") << 0 << 3;
    QTest::newRow("tick 4: pair 10 jumped, climbing and falling") << 0 << 4;
    QTest::newRow("tick 8: markers back at phase 0") << 0 << 8;
    QTest::newRow("tick 30: pairs 7 to 10 created") << 0 << 30;
    // Rows with earlier ticks tell the two counts apart: the carriers start again from home, the
    // markers do not. With 5 earlier ticks and 4 new ones the carriers stand at tick 4 and the
    // markers at (5 + 4) mod 8 = 1.
    QTest::newRow("back at 3 V from phase 5, before the first tick") << 5 << 0;
    QTest::newRow("back at 3 V from phase 5, tick 4: phase 1") << 5 << 4;
    QTest::newRow("back at 3 V after 11 ticks (phase 3), tick 30") << 11 << 30;
}

void TestMainScene::threeVoltScene()
{
    QFETCH(int, earlierTicks);
    QFETCH(int, ticks);
    // The rows share one window, so each must first undo what the row before it left. The expected
    // scene counts the marker phase from 0 at this point.
    returnToStart();
    QVERIFY(play(QStringLiteral("Right Right Right")));
    if (earlierTicks > 0) {
        for (int i = 0; i < earlierTicks; ++i)
            tick();
        QVERIFY(play(QStringLiteral("Left Right")));
    }
    for (int i = 0; i < ticks; ++i)
        tick();

    const QImage actual = grabClient();
    // The carriers depend on the new ticks alone, the markers also on the phase at the start: 11
    // earlier ticks give 11 mod 8 = 3.
    const QImage expected = composeScene(describedThreeVoltScene(ticks, earlierTicks % 8));
    QString report;
    const int differing = differingPixels(actual, expected, kClient, kDesktopDrawn, &report);
    // Both tick counts go into the name so that failing rows do not overwrite each other's
    // pictures: the last row saves zener-3V-11-30-actual.png and its expected twin.
    if (differing != 0)
        saveForInspection(actual, expected,
                          QStringLiteral("zener-3V-%1-%2").arg(earlierTicks).arg(ticks));
    QVERIFY2(differing == 0,
             qPrintable(QString::number(differing) + QStringLiteral(" pixels:") + report));
}

int main(int argc, char **argv)
{
    return runMainTest<TestMainScene>(argc, argv);
}

#include "tst_main_scene.moc"
