/*
 * Runs the picture export program as a separate process and checks what it leaves on disk against
 * the picture data of the pictures library linked into the test. One export into a temporary
 * directory is made first, and the checks on the pictures, the 32-pixel icon PNG and the icon file
 * read its output. The tests of icon sizes, wrong arguments and an impossible directory each use a
 * temporary directory of their own. File headers are read byte by byte with small helpers, so the
 * format is checked apart from Qt's image decoder.
 */
#include "Pictures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>

namespace {

const QString kTool = QStringLiteral(ZENER_BINARY_DIR "/tools/zener-pictures");

// Result of one run. An exit code of -1 stands for a run that did not start, did not end in time
// or crashed.
struct Run
{
    int exitCode = -1;
    QByteArray standardError;
};

Run runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(kTool, arguments);
    // waitForFinished is also false when the program never started, so a missing binary gives the
    // -1 result instead of a wait for output.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardError()};
}

// Reads a little-endian number of up to four bytes by going from the last byte to the first. The
// bytes E8 02 00 00 give 0, 0, 0x02 and then 0x2E8, which is 744. The caller must keep at + bytes
// within the array.
std::uint32_t le(const QByteArray &b, qsizetype at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

// Reads four bytes with the first as the highest, so in a bitmap row the leftmost pixel ends up in
// the top bit. The cast to an unsigned byte keeps values from 0x80 up from being sign-extended
// into the higher bits.
std::uint32_t be32(const QByteArray &b, qsizetype at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

// Colour type of a PNG file as its IHDR chunk gives it, with the bit depth: 2 is RGB, 6 RGBA.
std::pair<int, int> pngDepthAndColourType(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {-1, -1};
    // 26 bytes reach just past the two wanted: 8 of signature, 4 of chunk length, 4 of chunk type,
    // 4 each of width and height, then depth at 24 and colour type at 25. Failure gives -1 for
    // both, which equals no expected pair.
    const QByteArray head = f.read(26);
    if (head.size() < 26 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {-1, -1};
    return {static_cast<std::uint8_t>(head[24]), static_cast<std::uint8_t>(head[25])};
}

QStringList expectedFiles()
{
    QStringList files;
    for (std::string_view name : pictures::pictureNames())
        files << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) + ".png";
    files << QStringLiteral("MAINICON.png") << QStringLiteral("MAINICON.ico");
    // Both sides of the comparison are sorted with QStringList::sort, because the order of
    // QDir::entryList follows other rules for upper and lower case.
    files.sort();
    return files;
}

} // namespace

class TestExportTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesEveryFileIntoTheDirectoryOnly();
    void picturesRoundTripPixelForPixel_data();
    void picturesRoundTripPixelForPixel();
    void iconPng();
    void iconFile();
    void iconSizes();
    void refusesWrongArguments_data();
    void refusesWrongArguments();
    void reportsADirectoryThatCannotBeMade();

private:
    QTemporaryDir m_temp;
    // Set once by initTestCase and only read afterwards.
    QString m_out;
};

// Qt Test calls this before the other slots and skips them all if it fails, so they can rely on
// m_out being filled.
void TestExportTool::initTestCase()
{
    QVERIFY2(QFileInfo(kTool).isExecutable(), qPrintable(kTool));
    QVERIFY(m_temp.isValid());
    // A directory that does not exist yet, two levels deep: the tool makes it.
    m_out = m_temp.filePath(QStringLiteral("made/by/tool"));
    const Run run = runTool({m_out});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.standardError.isEmpty(), run.standardError.constData());
}

void TestExportTool::writesEveryFileIntoTheDirectoryOnly()
{
    // AllEntries includes directories, so a stray subdirectory fails the comparison as well as a
    // stray file.
    QStringList written = QDir(m_out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    written.sort();
    QCOMPARE(written, expectedFiles());
    QCOMPARE(QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("made")});
    QCOMPARE(QDir(m_temp.filePath(QStringLiteral("made")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("by")});

    // A second run into the same directory overwrites and succeeds.
    QCOMPARE(runTool({m_out}).exitCode, 0);
    written = QDir(m_out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    written.sort();
    QCOMPARE(written, expectedFiles());
}

void TestExportTool::picturesRoundTripPixelForPixel_data()
{
    QTest::addColumn<QString>("name");
    for (std::string_view name : pictures::pictureNames()) {
        const QString n = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        QTest::newRow(qPrintable(n)) << n;
    }
}

void TestExportTool::picturesRoundTripPixelForPixel()
{
    QFETCH(QString, name);
    const QString path = QDir(m_out).filePath(name + ".png");
    // The stored format needs its own check, because QImage::pixel returns the same colour for a
    // palette image as for an RGB one.
    QCOMPARE(pngDepthAndColourType(path), std::pair(8, 2));
    const QImage image(path);
    QVERIFY(!image.isNull());
    const pictures::Picture &p = pictures::picture(name.toStdString());
    QCOMPARE(image.width(), p.width());
    QCOMPARE(image.height(), p.height());
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const pictures::Rgb c = p.pixel(x, y);
            // qRgb sets alpha to 255, so this also requires an opaque pixel. Comparing by hand
            // lets the failure message name the coordinates.
            if (image.pixel(x, y) != qRgb(c.r, c.g, c.b))
                QFAIL(qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    }
}

void TestExportTool::iconPng()
{
    const QString path = QDir(m_out).filePath(QStringLiteral("MAINICON.png"));
    QCOMPARE(pngDepthAndColourType(path), std::pair(8, 6));
    const QImage image(path);
    QCOMPARE(image.size(), QSize(32, 32));
    const pictures::Icon &icon = pictures::mainIcon();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb got = image.pixel(x, y);
            if (icon.isTransparent(x, y)) {
                // Only alpha counts here: the colour under a transparent pixel is left open.
                QCOMPARE(qAlpha(got), 0);
            } else {
                const pictures::Rgb c = icon.colour(x, y);
                QCOMPARE(got, qRgba(c.r, c.g, c.b, 255));
            }
        }
    }
}

// ICONDIR, one ICONDIRENTRY, BITMAPINFOHEADER, 16-colour palette, 4-bit colour bitmap and 1-bit
// mask, both bottom row first, rows padded to 32 bits.
void TestExportTool::iconFile()
{
    QFile f(QDir(m_out).filePath(QStringLiteral("MAINICON.ico")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // 32 pixels of 4 bits fill 16 bytes and 32 mask bits fill 4. Both are multiples of 4 already,
    // so no padding is added.
    constexpr int kXorBytes = 16 * 32;
    constexpr int kAndBytes = 4 * 32;
    constexpr int kImage = 40 + 64 + kXorBytes + kAndBytes;
    // 6 + 16 + 744 = 766 bytes. QCOMPARE leaves the function on a mismatch, so every fixed offset
    // below lies inside the array.
    QCOMPARE(b.size(), 6 + 16 + kImage);
    // ICONDIR
    QCOMPARE(le(b, 0, 2), 0u);
    QCOMPARE(le(b, 2, 2), 1u);
    QCOMPARE(le(b, 4, 2), 1u);
    // ICONDIRENTRY
    QCOMPARE(le(b, 6, 1), 32u);
    QCOMPARE(le(b, 7, 1), 32u);
    QCOMPARE(le(b, 8, 1), 16u);
    QCOMPARE(le(b, 9, 1), 0u);
    QCOMPARE(le(b, 10, 2), 1u);
    QCOMPARE(le(b, 12, 2), 4u);
    QCOMPARE(le(b, 14, 4), static_cast<std::uint32_t>(kImage));
    // The image data starts right after the two directory structures, at 6 + 16.
    QCOMPARE(le(b, 18, 4), 22u);
    // BITMAPINFOHEADER
    QCOMPARE(le(b, 22, 4), 40u);
    QCOMPARE(le(b, 26, 4), 32u);
    // The header's height counts the colour rows and the mask rows together, 32 + 32.
    QCOMPARE(le(b, 30, 4), 64u);
    QCOMPARE(le(b, 34, 2), 1u);
    QCOMPARE(le(b, 36, 2), 4u);
    QCOMPARE(le(b, 38, 4), 0u);
    const std::uint32_t sizeImage = le(b, 42, 4);
    // The format allows 0 here for uncompressed data, so either form passes. In the same way, 0
    // colours used means the full 16 at 4 bits.
    QVERIFY(sizeImage == 0 || sizeImage == kXorBytes + kAndBytes);
    const std::uint32_t coloursUsed = le(b, 54, 4);
    QVERIFY(coloursUsed == 0 || coloursUsed == 16);
    // Palette: blue, green, red, 0.
    for (int i = 0; i < 16; ++i) {
        const pictures::Rgb c = pictures::kStandardPalette[static_cast<std::size_t>(i)];
        const qsizetype at = 62 + 4 * i;
        QCOMPARE(le(b, at, 1), static_cast<std::uint32_t>(c.b));
        QCOMPARE(le(b, at + 1, 1), static_cast<std::uint32_t>(c.g));
        QCOMPARE(le(b, at + 2, 1), static_cast<std::uint32_t>(c.r));
        QCOMPARE(le(b, at + 3, 1), 0u);
    }
    const pictures::Icon &icon = pictures::mainIcon();
    // The palette starts at 22 + 40 = 62, the colour bitmap at 126 and the mask at 126 + 512 =
    // 638, which leaves exactly the last 128 bytes.
    constexpr qsizetype kXor = 62 + 64;
    constexpr qsizetype kAnd = kXor + kXorBytes;
    for (int y = 0; y < 32; ++y) {
        const int fileRow = 31 - y;
        for (int x = 0; x < 32; ++x) {
            const std::uint8_t pair = static_cast<std::uint8_t>(b[kXor + fileRow * 16 + x / 2]);
            // Two pixels share a byte, the left one in the high half: x = 5 is the low half of
            // byte 2 in its row.
            const int index = x % 2 == 0 ? pair >> 4 : pair & 0x0f;
            QCOMPARE(index, static_cast<int>(icon.index(x, y)));
            const std::uint8_t mask = static_cast<std::uint8_t>(b[kAnd + fileRow * 4 + x / 8]);
            // The leftmost pixel is the top bit, and a set bit means transparent. For x = 10 that
            // is byte 1, bit 0x20.
            QCOMPARE(bool(mask & (0x80 >> (x % 8))), icon.isTransparent(x, y));
        }
    }
    // The first row of the file is the icon's bottom row: cross-check one whole row by hand.
    QCOMPARE(be32(b, kAnd), [&] {
        std::uint32_t bits = 0;
        for (int x = 0; x < 32; ++x)
            bits = bits << 1 | (icon.isTransparent(x, 31) ? 1u : 0u);
        return bits;
    }());
}

void TestExportTool::refusesWrongArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList{};
    QTest::newRow("two") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    // A single argument, so a check of the argument count alone would take the option for a
    // directory name.
    QTest::newRow("--icons alone") << QStringList{QStringLiteral("--icons")};
    QTest::newRow("--icons and two")
        << QStringList{QStringLiteral("--icons"), QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--sizes"), QStringLiteral("a")};
}

// --icons writes the icon at the installed sizes and nothing else, each PNG the icon's RGBA
// raster at that size byte for byte.
void TestExportTool::iconSizes()
{
    QTemporaryDir temp;
    const QString dir = temp.filePath(QStringLiteral("icons"));
    const Run run = runTool({QStringLiteral("--icons"), dir});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.standardError.isEmpty(), run.standardError.constData());
    QStringList written = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    written.sort();
    // Sorted as text, not by number, which puts 128 before 16.
    QCOMPARE(written, (QStringList{"MAINICON-128.png", "MAINICON-16.png", "MAINICON-256.png",
                                   "MAINICON-32.png", "MAINICON-64.png"}));
    for (int size : {16, 32, 64, 128, 256}) {
        const QString path = QDir(dir).filePath(QStringLiteral("MAINICON-%1.png").arg(size));
        QCOMPARE(pngDepthAndColourType(path), std::pair(8, 6));
        // Fixes the byte order in memory as red, green, blue, alpha, whatever format the loader
        // chose, so bytes can be compared directly.
        const QImage image = QImage(path).convertToFormat(QImage::Format_RGBA8888);
        QCOMPARE(image.size(), QSize(size, size));
        const std::vector<std::uint8_t> rgba = pictures::iconRgba(pictures::mainIcon(), size);
        for (int y = 0; y < size; ++y) {
            const uchar *row = image.constScanLine(y);
            for (int x = 0; x < size * 4; ++x) {
                // Rows of the expected raster follow each other without gaps, four bytes a pixel.
                // At size 16, byte 5 of row 2 is at 2 * 16 * 4 + 5 = 133.
                const std::size_t at = static_cast<std::size_t>(y) * size * 4 + x;
                if (row[x] != rgba[at])
                    QFAIL(qPrintable(
                        QStringLiteral("%1 px: byte %2 of row %3").arg(size).arg(x).arg(y)));
            }
        }
    }
}

void TestExportTool::refusesWrongArguments()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir cwd;
    QProcess process;
    // The arguments are relative names, so anything written by mistake would land in this empty
    // directory, where the last check finds it. runTool sets no working directory, hence the
    // separate process here.
    process.setWorkingDirectory(cwd.path());
    process.start(kTool, arguments);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY(process.exitCode() != 0);
    QVERIFY(process.readAllStandardError().contains("usage: zener-pictures DIR"));
    QVERIFY(QDir(cwd.path()).isEmpty());
}

void TestExportTool::reportsADirectoryThatCannotBeMade()
{
    QTemporaryDir temp;
    const QString file = temp.filePath(QStringLiteral("plain-file"));
    {
        // The inner scope closes the file, so its content is on disk before the tool runs.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a directory");
    }
    const QString target = file + QStringLiteral("/pictures");
    const Run run = runTool({target});
    // Greater than zero, not just nonzero, since -1 is how runTool reports a crash or a timeout.
    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.standardError.contains("cannot create directory"), run.standardError.constData());
    QVERIFY(run.standardError.contains(target.toLocal8Bit()));
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("plain-file")});
}

// Starts a QCoreApplication without a GUI, which is enough for QImage and QProcess and needs no
// display.
QTEST_GUILESS_MAIN(TestExportTool)
#include "tst_tools_export.moc"
