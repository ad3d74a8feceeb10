// What the Detail window's client area shows at points of the loop: columns 114..242 of the
// junction picture (with the arrow while it shows), the hole and then the electron at their
// places with their white corners left out, and white wherever the pictures do not reach.

#include "tst_detail_support.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace {

constexpr QSize kClientSize = detail_frames::kClientSize;

QString firstDifference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .arg(expected.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        }
    }
    return {};
}

} // namespace

class TestDetailPixels : public QObject
{
    Q_OBJECT

private slots:
    void clientArea_data();
    void clientArea();
    void junctionColumnsShown();
};

void TestDetailPixels::clientArea_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("arrow");
    QTest::addColumn<QPoint>("electron");
    QTest::addColumn<QPoint>("hole");

    QTest::newRow("rest pose at the show") << 0 << false << QPoint(102, 178) << QPoint(100, 171);
    QTest::newRow("rest pose with the arrow") << 1 << true << QPoint(102, 178) << QPoint(100, 171);
    QTest::newRow("jump") << 2 << true << QPoint(141, 183) << QPoint(99, 161);
    QTest::newRow("arrow gone") << 4 << false << QPoint(143, 193) << QPoint(97, 152);
    QTest::newRow("hole at 92") << 9 << false << QPoint(148, 217) << QPoint(92, 127);
    QTest::newRow("electron in the bend") << 20 << false << QPoint(160, 265) << QPoint(70, 90);
    QTest::newRow("hole half out at the left") << 25 << false << QPoint(170, 270) << QPoint(60, 90);
    QTest::newRow("electron cut at the right") << 32 << false << QPoint(184, 270) << QPoint(46, 90);
    QTest::newRow("only the electron's first column")
        << 36 << false << QPoint(192, 270) << QPoint(38, 90);
}

void TestDetailPixels::clientArea()
{
    QFETCH(int, ticks);
    QFETCH(bool, arrow);
    QFETCH(QPoint, electron);
    QFETCH(QPoint, hole);

    QImage actual;
    showDetailModally([&] {
        tickDetail(ticks);
        // The show leaves the arrow as it was; the first row wants it hidden.
        if (ticks == 0)
            Form2->Image2->SetVisible(false);
        actual = clientWidgetOf(Form2)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    });

    const QImage expected = detailClient(arrow, electron, hole);
    const QString difference = firstDifference(actual, expected);
    if (!difference.isEmpty()) {
        const QString stem = QDir::temp().filePath(
            QStringLiteral("tst_detail_pixels_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
        actual.save(stem + "_actual.png");
        expected.save(stem + "_expected.png");
    }
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The strip is columns 114..242 of the junction picture at client x 0..128, all 333 rows at
// client y 0..332; client column 129 and rows 333..345 are white.
void TestDetailPixels::junctionColumnsShown()
{
    QImage actual;
    showDetailModally([&] {
        // Both sprites out of the way: the hole beyond the left edge, the electron past the
        // right one.
        Form2->Image4->SetLeft(40);
        Form2->Image3->SetLeft(300);
        Form2->Image2->SetVisible(false);
        actual = clientWidgetOf(Form2)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    });
    QCOMPARE(actual.size(), kClientSize);

    const pictures::Picture &junction = pictures::picture("JunctionDetail");
    for (int y = 0; y < 333; ++y) {
        for (int x = 0; x < 129; ++x) {
            if (actual.pixel(x, y) != detail_frames::rgbOf(junction.pixel(x + 114, y)))
                QFAIL(qPrintable(QStringLiteral("client (%1, %2)").arg(x).arg(y)));
        }
    }
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < kClientSize.height(); ++y)
        QCOMPARE(actual.pixel(129, y), white);
    for (int y = 333; y < kClientSize.height(); ++y) {
        for (int x = 0; x < kClientSize.width(); ++x)
            QCOMPARE(actual.pixel(x, y), white);
    }
}

int main(int argc, char **argv)
{
    return runDetailTest<TestDetailPixels>(argc, argv);
}

#include "tst_detail_pixels.moc"
