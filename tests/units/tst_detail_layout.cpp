// The Detail window as start-up makes it: its own properties, its elements in their order with
// their bounds, pictures and flags, and its timer.

#include "tst_detail_support.h"

#include "Pictures.h"
#include "TPanel.h"

#include <QScrollArea>
#include <QScrollBar>

#include <map>

// Checks the Detail window against fixed values: the form itself, the four images looked up by
// name, their stacking in the panel, the timer and, last, the window while shown. Qt Test runs the
// private slots in declaration order and the class has no init slot, so Form2 and DetailTick carry
// over from one slot to the next. The timer check needs a count of 0 and leaves it at 1, so
// nothing that ticks belongs ahead of it.
class TestDetailLayout : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void elements_data();
    void elements();
    void stackingOrder();
    void timer();
    void noScrollBarsWhenShown();
};

void TestDetailLayout::window()
{
    QWidget *window = widgetOf(Form2);
    QCOMPARE(qstr(Form2->Caption()), QString("Detail"));
    QVERIFY(!window->isVisible());
    QCOMPARE(window->pos(), QPoint(192, 87));
    QCOMPARE(window->size(), QSize(130, 346));
    // Equal minimum and maximum sizes pin the window at 130 x 346, in keeping with the absent
    // maximize button below.
    QCOMPARE(window->minimumSize(), QSize(130, 346));
    QCOMPARE(window->maximumSize(), QSize(130, 346));
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(Form2->Color(), clWhite);
    QVERIFY(Application->MainForm() != Form2);
}

void TestDetailLayout::elements_data()
{
    QTest::addColumn<QString>("name");
    // Bounds are relative to Panel1, not to the window. The panel starts at (-64, -16), so the
    // electron's (102, 178) is (38, 162) in the window.
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("transparent");

    QTest::newRow("Image1") << "Image1" << QRect(-50, 16, 339, 345) << "JunctionDetail" << true
                            << false;
    QTest::newRow("Image2") << "Image2" << QRect(-50, 16, 339, 345) << "JunctionDetailArrow"
                            << false << false;
    QTest::newRow("Image4") << "Image4" << QRect(100, 171, 17, 17) << "HoleSprite" << true << true;
    QTest::newRow("Image3") << "Image3" << QRect(102, 178, 17, 17) << "ElectronSprite" << true
                            << true;
}

void TestDetailLayout::elements()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    QFETCH(QString, picture);
    QFETCH(bool, visible);
    QFETCH(bool, transparent);

    auto *image = dynamic_cast<TImage *>(Form2->findComponent(name.toStdString()));
    QVERIFY(image);
    // at() throws for a name that is not in this map, so a new data row needs an entry here too.
    const std::map<QString, TImage *> fields{{"Image1", Form2->Image1},
                                             {"Image2", Form2->Image2},
                                             {"Image3", Form2->Image3},
                                             {"Image4", Form2->Image4}};
    QCOMPARE(image, fields.at(name));
    QCOMPARE(image->Parent(), static_cast<TWinControl *>(Form2->Panel1));
    QCOMPARE(toQRect(image->BoundsRect()), bounds);
    QCOMPARE(image->Visible(), visible);
    QCOMPARE(image->Transparent(), transparent);
    // Compared by address: the image must use the library's own picture object, and a copy with
    // equal pixels would fail.
    QCOMPARE(image->Picture(), &pictures::picture(picture.toStdString()));
}

void TestDetailLayout::stackingOrder()
{
    auto *panel = dynamic_cast<TPanel *>(Form2->findComponent("Panel1"));
    QVERIFY(panel);
    QCOMPARE(panel, Form2->Panel1);
    QCOMPARE(panel->Parent(), static_cast<TWinControl *>(Form2));
    QCOMPARE(toQRect(panel->BoundsRect()), QRect(-64, -16, 193, 353));
    QCOMPARE(panel->Color(), clWhite);
    QCOMPARE(panel->BevelOuter(), TBevelCut::bvNone);
    QVERIFY(panel->Visible());

    // Controls() lists the rearmost child first, so the order of these vectors matters and not
    // just their contents.
    const std::vector<TControl *> inWindow{Form2->Panel1};
    QCOMPARE(Form2->Controls(), inWindow);
    // The electron lies over the hole, both over the junction pictures.
    const std::vector<TControl *> inPanel{Form2->Image1, Form2->Image2, Form2->Image4,
                                          Form2->Image3};
    QCOMPARE(panel->Controls(), inPanel);
}

void TestDetailLayout::timer()
{
    auto *timer = dynamic_cast<TTimer *>(Form2->findComponent("Timer1"));
    QVERIFY(timer);
    QCOMPARE(timer, Form2->Timer1);
    QCOMPARE(timer->Interval(), 100u);
    QVERIFY(!timer->Enabled());
    QVERIFY(!timer->isTicking());
    QCOMPARE(DetailTick, 0);

    // Its tick is Timer1Timer: from the layout's state one tick counts 1 and keeps the rest
    // pose, with the arrow hidden.
    timer->tick();
    QCOMPARE(DetailTick, 1);
    QCOMPARE(toQRect(Form2->Image3->BoundsRect()), QRect(102, 178, 17, 17));
    QCOMPARE(toQRect(Form2->Image4->BoundsRect()), QRect(100, 171, 17, 17));
    QVERIFY(!Form2->Image2->Visible());
}

void TestDetailLayout::noScrollBarsWhenShown()
{
    // Filled in while the window is open and compared after it has closed. A failed QVERIFY in the
    // lambda leaves only the lambda; the two flags then stay true and fail the checks at the end.
    QSize client;
    bool horizontal = true;
    bool vertical = true;
    showDetailModally([&] {
        auto *area = qobject_cast<QScrollArea *>(widgetOf(Form2));
        QVERIFY(area);
        client = clientWidgetOf(Form2)->size();
        horizontal = area->horizontalScrollBar()->isVisible();
        vertical = area->verticalScrollBar()->isVisible();
    });
    // The extent is the panel's far corner: -64 + 193 = 129 and -16 + 353 = 337. The images reach
    // further, but the panel clips them and they do not count. Since 129 x 337 fits into 130 x
    // 346, neither scroll bar is needed.
    QCOMPARE(toQSize(Form2->scrollExtent()), QSize(129, 337));
    QCOMPARE(client, QSize(130, 346));
    QVERIFY(!horizontal);
    QVERIFY(!vertical);
}

int main(int argc, char **argv)
{
    return runDetailTest<TestDetailLayout>(argc, argv);
}

#include "tst_detail_layout.moc"
