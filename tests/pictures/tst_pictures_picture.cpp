// A new picture: every pixel the fill colour, its bytes r, g, b and 255 in order, whatever the
// size, a single row or column or none at all included.

#include "Picture.h"
#include "tst_pictures_support.h"

#include <QTest>

#include <cstddef>

using namespace picturetest;
using pictures::Picture;
using pictures::Rgb;

// Runs one table of sizes and fills through a single check, which builds a Picture, compares its
// dimensions and then looks at its pixels both through pixel() and in the raw bytes of data().
// Declaring Rgb to Qt's meta-type system lets it serve as a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(Rgb)

class PictureTest : public QObject
{
    Q_OBJECT

private slots:
    void filled_data();
    void filled();
};

void PictureTest::filled_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<Rgb>("fill");
    // With a zero width or height the pixel loops never reach their body, so these two rows check
    // only the reported dimensions.
    QTest::newRow("no columns") << 0 << 5 << Rgb{10, 20, 30};
    QTest::newRow("no rows") << 5 << 0 << Rgb{10, 20, 30};
    QTest::newRow("1 x 1") << 1 << 1 << Rgb{10, 20, 30};
    QTest::newRow("one row") << 7 << 1 << Rgb{255, 0, 0};
    QTest::newRow("one column") << 1 << 9 << Rgb{0, 128, 255};
    QTest::newRow("3 x 4") << 3 << 4 << Rgb{1, 2, 3};
    QTest::newRow("band diagram's size, white") << 866 << 386 << pictures::kWhite;
    QTest::newRow("band diagram's size, black") << 866 << 386 << pictures::kBlack;
}

void PictureTest::filled()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Rgb, fill);
    const Picture picture(width, height, fill);
    QCOMPARE(picture.width(), width);
    QCOMPARE(picture.height(), height);
    const std::uint8_t *bytes = picture.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows follow each other without padding, four bytes a pixel: in the 3 x 4 picture,
            // (2, 1) starts at 4 * (1 * 3 + 2) = 20.
            const std::size_t at = 4 * (static_cast<std::size_t>(y) * width + x);
            // The strings are built only on a mismatch, sparing that work for the 334276 pixels of
            // an 866 x 386 picture; alpha is appended because pixelAt() leaves it out.
            if (picture.pixel(x, y) != fill || bytes[at] != fill.r || bytes[at + 1] != fill.g ||
                bytes[at + 2] != fill.b || bytes[at + 3] != 255)
                QCOMPARE(pixelAt(picture, x, y) + QStringLiteral(" alpha %1").arg(bytes[at + 3]),
                         wanted(x, y, fill) + QStringLiteral(" alpha 255"));
        }
    }
}

QTEST_APPLESS_MAIN(PictureTest)
#include "tst_pictures_picture.moc"
