// PlusSign and MinusSign: black bars on white, 39 x 39.

#include "Pictures.h"
#include "tst_pictures_support.h"

#include <QTest>

using namespace picturetest;
using pictures::kBlack;
using pictures::kWhite;
using pictures::Picture;

class SignsTest : public QObject
{
    Q_OBJECT

private slots:
    void bars_data();
    void bars();
};

void SignsTest::bars_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("upright");
    QTest::newRow("PlusSign") << "PlusSign" << true;
    QTest::newRow("MinusSign") << "MinusSign" << false;
}

// The horizontal bar is columns 6-32 on rows 17-22; the plus adds the upright bar, columns
// 17-22 on rows 6-32. Every other pixel is white.
void SignsTest::bars()
{
    QFETCH(QString, name);
    QFETCH(bool, upright);
    const Picture &p = pictures::picture(name.toStdString());
    QCOMPARE(p.width(), 39);
    QCOMPARE(p.height(), 39);
    const Box horizontal{6, 17, 32, 22};
    const Box vertical{17, 6, 22, 32};
    int black = 0;
    for (int y = 0; y < 39; ++y) {
        for (int x = 0; x < 39; ++x) {
            const bool bar = horizontal.contains(x, y) || (upright && vertical.contains(x, y));
            QCOMPARE(pixelAt(p, x, y), wanted(x, y, bar ? kBlack : kWhite));
            black += bar;
        }
    }
    QCOMPARE(black, upright ? 27 * 6 * 2 - 36 : 27 * 6);
}

QTEST_APPLESS_MAIN(SignsTest)
#include "tst_pictures_signs.moc"
