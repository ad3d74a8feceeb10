// AutoScroll: a client area smaller than the scene extent shows scroll bars that shift every
// child together; a larger one shows the window's white right of and below the scene; nothing
// moves or changes size with the window.

#include "tst_app_support.h"

#include "FormWindow.h"

#include <QApplication>
#include <QKeySequence>
#include <QScrollBar>

namespace {

// The scene reaches x 280 (Panel2's right edge) and y 210 (Image1's bottom edge); the hidden
// Image2 lies further out and does not count.
constexpr LayoutRow<TestForm> kRows[] = {
    {&TestForm::Panel1,
     {.Name = "Panel1",
      .Left = -24,
      .Top = -16,
      .Width = 250,
      .Height = 180,
      .Color = clSkyBlue,
      .BevelOuter = TBevelCut::bvNone}},
    {&TestForm::Image1, {.Name = "Image1", .Left = 20, .Top = 170, .Width = 60, .Height = 40}},
    {&TestForm::Panel2,
     {.Name = "Panel2",
      .Left = 240,
      .Top = 100,
      .Width = 40,
      .Height = 30,
      .Color = clRed,
      .BevelOuter = TBevelCut::bvNone}},
    {&TestForm::Image2,
     {.Name = "Image2", .Left = 500, .Top = 400, .Width = 17, .Height = 17, .Visible = false}},
};

constexpr TFormDef kForm{.Name = "TestForm",
                         .Caption = "Test",
                         .ClientWidth = 300,
                         .ClientHeight = 200,
                         .Color = clWhite};

std::unique_ptr<TestForm> showScene()
{
    auto form = makeForm(kRows, kForm);
    // Red with a blue top-left pixel, so that its place can be found.
    pictures::Picture picture(60, 40, {255, 0, 0});
    picture.setPixel(0, 0, {0, 0, 255});
    form->Image1->setPicture(&keepPicture(std::move(picture)), false);
    if (!showAndWait(*form))
        return nullptr;
    return form;
}

FormWindow *windowOf(const TestForm &form)
{
    return static_cast<FormWindow *>(widgetOf(&form));
}

void resizeClient(TestForm &form, QSize size)
{
    widgetOf(&form)->resize(size);
    flushRepaints();
}

// Every element where the layout put it, at its size.
void compareWithLayout(const TestForm &form)
{
    QCOMPARE(toQRect(form.Panel1->BoundsRect()), QRect(-24, -16, 250, 180));
    QCOMPARE(widgetOf(form.Panel1)->geometry(), QRect(-24, -16, 250, 180));
    QCOMPARE(toQRect(form.Image1->BoundsRect()), QRect(20, 170, 60, 40));
    QCOMPARE(toQRect(form.Panel2->BoundsRect()), QRect(240, 100, 40, 30));
    QCOMPARE(widgetOf(form.Panel2)->geometry(), QRect(240, 100, 40, 30));
}

} // namespace

class TestAppAutoScroll : public QObject
{
    Q_OBJECT

private slots:
    void extentOfTheVisibleChildren();
    void scrollBarsByClientSize_data();
    void scrollBarsByClientSize();
    void scrollingShiftsEveryChildTogether();
    void largerWindowShowsWhiteRightAndBelow();
    void keysReachingTheWindowDoNotScroll_data();
    void keysReachingTheWindowDoNotScroll();
};

void TestAppAutoScroll::extentOfTheVisibleChildren()
{
    const auto form = makeForm(kRows, kForm);
    QCOMPARE(toQSize(form->scrollExtent()), QSize(280, 210));
}

void TestAppAutoScroll::scrollBarsByClientSize_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");

    QTest::newRow("larger, 300 x 220: none") << QSize(300, 220) << false << false;
    QTest::newRow("exactly the extent, 280 x 210: none") << QSize(280, 210) << false << false;
    QTest::newRow("one narrower, 279 x 260: horizontal") << QSize(279, 260) << true << false;
    QTest::newRow("one lower, 350 x 209: vertical") << QSize(350, 209) << false << true;
    QTest::newRow("both, 150 x 100") << QSize(150, 100) << true << true;
}

void TestAppAutoScroll::scrollBarsByClientSize()
{
    QFETCH(QSize, client);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    const auto form = showScene();
    QVERIFY(form);
    resizeClient(*form, client);
    QCOMPARE(windowOf(*form)->horizontalScrollBar()->isVisible(), horizontal);
    QCOMPARE(windowOf(*form)->verticalScrollBar()->isVisible(), vertical);
    compareWithLayout(*form);
}

void TestAppAutoScroll::scrollingShiftsEveryChildTogether()
{
    const auto form = showScene();
    QVERIFY(form);
    resizeClient(*form, QSize(200, 150));
    FormWindow *window = windowOf(*form);
    window->horizontalScrollBar()->setValue(10);
    window->verticalScrollBar()->setValue(40);
    flushRepaints();

    QWidget *viewport = window->viewport();
    const QImage shown = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Everything 10 to the left and 40 up: Image1's corner (20, 170), Panel1's inside at
    // (100, 100), the white below Panel1 at (19, 170), and Panel2 beyond the view.
    QCOMPARE(shown.pixelColor(10, 130), QColor(0, 0, 255));
    QCOMPARE(shown.pixelColor(11, 130), QColor(255, 0, 0));
    QCOMPARE(shown.pixelColor(9, 130), QColor(255, 255, 255));
    QCOMPARE(shown.pixelColor(90, 60), QColor(166, 202, 240));
    QCOMPARE(widgetOf(form->Panel1)->mapTo(viewport, QPoint(0, 0)), QPoint(-34, -56));
    QCOMPARE(widgetOf(form->Panel2)->mapTo(viewport, QPoint(0, 0)), QPoint(230, 60));
    QCOMPARE(clientWidgetOf(form)->mapTo(viewport, QPoint(0, 0)), QPoint(-10, -40));
    // Scrolling moves the view, not the elements.
    compareWithLayout(*form);
}

void TestAppAutoScroll::largerWindowShowsWhiteRightAndBelow()
{
    const auto form = showScene();
    QVERIFY(form);
    resizeClient(*form, QSize(500, 400));
    QVERIFY(!windowOf(*form)->horizontalScrollBar()->isVisible());
    QVERIFY(!windowOf(*form)->verticalScrollBar()->isVisible());
    const QImage shown = grabClient(*form);
    QCOMPARE(shown.size(), QSize(500, 400));
    const QColor white(255, 255, 255);
    QCOMPARE(shown.pixelColor(280, 100), white); // right of Panel2
    QCOMPARE(shown.pixelColor(279, 100), QColor(255, 0, 0));
    QCOMPARE(shown.pixelColor(30, 210), white); // below Image1
    QCOMPARE(shown.pixelColor(30, 209), QColor(255, 0, 0));
    QCOMPARE(shown.pixelColor(499, 399), white);
    QCOMPARE(clientWidgetOf(form)->mapTo(widgetOf(form), QPoint(0, 0)), QPoint(0, 0));
    compareWithLayout(*form);
}

void TestAppAutoScroll::keysReachingTheWindowDoNotScroll_data()
{
    QTest::addColumn<int>("key");

    for (const int key :
         {int(Qt::Key_Right), int(Qt::Key_Down), int(Qt::Key_Left), int(Qt::Key_Up),
          int(Qt::Key_PageDown), int(Qt::Key_PageUp), int(Qt::Key_End), int(Qt::Key_Home)})
        QTest::addRow("%s", QKeySequence(key).toString().toLatin1().constData()) << key;
}

// No control holds the focus, the window is smaller than its scene and scrolled to the middle:
// the keys reach the window itself, and it does not scroll on them as a scroll area would.
void TestAppAutoScroll::keysReachingTheWindowDoNotScroll()
{
    QFETCH(int, key);
    const auto form = showScene();
    QVERIFY(form);
    resizeClient(*form, QSize(150, 100));
    FormWindow *window = windowOf(*form);
    window->horizontalScrollBar()->setValue(50);
    window->verticalScrollBar()->setValue(50);
    form->SetActiveControl(nullptr, FocusReason::Other);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window));
    QTest::keyClick(window, Qt::Key(key));
    QCOMPARE(window->horizontalScrollBar()->value(), 50);
    QCOMPARE(window->verticalScrollBar()->value(), 50);
}

int main(int argc, char **argv)
{
    return runAppTest<TestAppAutoScroll>(argc, argv);
}

#include "tst_app_autoscroll.moc"
