// The projector zoom: with Qt's QT_SCALE_FACTOR=2 every picture pixel of the main window is an
// exact 2 x 2 block of screen pixels (no smoothing, no seams between elements), the text is
// drawn anew at the larger size rather than enlarged, and the animation keeps its steps.

#include "tst_main_support.h"

#include <QWindow>
#include <QtTest>

namespace {

// Where the desktop draws (scroll bar, button) or text is rendered at the screen's own size.
const QList<QRect> kNotPictures{
    QRect(33, 417, 121, 17), // scroll bar
    QRect(56, 456, 75, 25),  // button
};

QRect labelRect(const TLabel *label)
{
    const TWinControl *parent = label->Parent();
    return toQRect(label->BoundsRect()).translated(toQRect(parent->BoundsRect()).topLeft());
}

QList<QRect> textAndDesktopRects()
{
    QList<QRect> rects = kNotPictures;
    for (const TLabel *label : {Form1->Label1, Form1->Label2, Form1->Label3})
        rects << labelRect(label);
    return rects;
}

// The screen image of the client area at the zoom factor, in device pixels.
QImage grabZoomed()
{
    const QPixmap pixmap = clientWidgetOf(Form1)->grab();
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the window pixels (outside `skip`) whose 2 x 2 block is not entirely the expected
// colour; reports the first few.
int blocksOff(const QImage &zoomed, const QImage &expected, const QList<QRect> &skip,
              QString *report)
{
    int off = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QPoint p(x, y);
            if (std::any_of(skip.begin(), skip.end(),
                            [&](const QRect &r) { return r.contains(p); }))
                continue;
            const QRgb want = expected.pixel(x, y);
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb got = zoomed.pixel(2 * x + dx, 2 * y + dy);
                    if (got != want) {
                        if (++off <= 5)
                            *report += QStringLiteral(" (%1,%2)+(%3,%4): %5 not %6")
                                           .arg(x)
                                           .arg(y)
                                           .arg(dx)
                                           .arg(dy)
                                           .arg(got & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                           .arg(want & 0xFFFFFF, 6, 16, QLatin1Char('0'));
                        dx = dy = 2; // one count per window pixel
                    }
                }
            }
        }
    }
    return off;
}

} // namespace

class TestMainZoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { returnToStart(); }
    void everyPicturePixelIsATwoByTwoBlock_data();
    void everyPicturePixelIsATwoByTwoBlock();
    void textIsDrawnAtTheLargerSize();
};

void TestMainZoom::initTestCase()
{
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(widgetOf(Form1)));
    QCOMPARE(widgetOf(Form1)->devicePixelRatioF(), 2.0);
    // The layout keeps its pixel sizes; only the screen pixels double.
    QCOMPARE(clientWidgetOf(Form1)->size(), QSize(824, 505));
}

void TestMainZoom::everyPicturePixelIsATwoByTwoBlock_data()
{
    QTest::addColumn<int>("ticks");
    QTest::newRow("0 V at start") << -1;
    QTest::newRow("3 V, first tick") << 1;
    QTest::newRow("3 V, tick 30: pairs created, markers moving") << 30;
}

void TestMainZoom::everyPicturePixelIsATwoByTwoBlock()
{
    QFETCH(int, ticks);
    // The carriers are drawn where the program has put them: this test is about drawing.
    SceneToDraw scene = homeScene(0);
    if (ticks >= 0) {
        QVERIFY(play(QStringLiteral("End tick:%1").arg(ticks)));
        scene = homeScene(3);
        scene.signs = false; // End from 0 V skips the step that shows them
        scene.markers = true;
        scene.phase = FlowPhase;
        for (std::size_t i = 0; i < kDescribedPairs.size(); ++i) {
            const PairPlace place = pairPlace(int(i) + 1);
            scene.holes[i] = {place.holeLeft, place.holeTop};
            scene.electrons[i] = {place.electronLeft, place.electronTop};
        }
    }
    QCoreApplication::sendPostedEvents();
    const QImage zoomed = grabZoomed();
    QCOMPARE(zoomed.size(), QSize(1648, 1010));
    QString report;
    const int off = blocksOff(zoomed, composeScene(scene), textAndDesktopRects(), &report);
    QVERIFY2(off == 0, qPrintable(QString::number(off) + QStringLiteral(" pixels:") + report));
}

void TestMainZoom::textIsDrawnAtTheLargerSize()
{
    // An enlarged 1x text would make every 2 x 2 block of the label uniform; text drawn at the
    // screen's size has edges inside the blocks.
    const QImage zoomed = grabZoomed();
    const QRect label = labelRect(Form1->Label1);
    int split = 0;
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            const QRgb a = zoomed.pixel(2 * x, 2 * y);
            if (zoomed.pixel(2 * x + 1, 2 * y) != a || zoomed.pixel(2 * x, 2 * y + 1) != a ||
                zoomed.pixel(2 * x + 1, 2 * y + 1) != a)
                ++split;
        }
    }
    QVERIFY2(split > 20, qPrintable(QString::number(split)));
}

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    return runMainTest<TestMainZoom>(argc, argv);
}

#include "tst_main_zoom.moc"
