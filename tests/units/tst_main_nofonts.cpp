// On a desktop without the stand-in fonts (no Liberation Serif, no Liberation Sans, and of course
// no "Times New Roman" or "MS Sans Serif"), the labels still come out in some installed font at
// their pixel heights, with the Czech letters drawn as such.
//
// The test runs the program's windows with a private font configuration that lists only the
// installed font folders without Liberation in their path.

#include "tst_main_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The installed font folders that hold no Liberation font.
QStringList fontFoldersWithoutLiberation()
{
    QStringList folders;
    for (const QString &root :
         {QStringLiteral("/usr/share/fonts"), QStringLiteral("/usr/local/share/fonts")}) {
        QDirIterator it(root, {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString folder = QFileInfo(it.next()).absolutePath();
            if (!folder.contains(QLatin1String("liberation"), Qt::CaseInsensitive) &&
                !folders.contains(folder))
                folders << folder;
        }
    }
    return folders;
}

bool writeFontConfig(const QString &path, const QStringList &folders, const QString &cache)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                     "<fontconfig>\n";
    for (const QString &folder : folders)
        xml += "  <dir>" + folder.toUtf8() + "</dir>\n";
    xml += "  <cachedir>" + cache.toUtf8() + "</cachedir>\n</fontconfig>\n";
    return file.write(xml) == xml.size();
}

const QColor kSkyBlue(166, 202, 240);

} // namespace

class TestMainNoFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void labelsFindAFont_data();
    void labelsFindAFont();
    void czechLettersAreDrawn();
};

void TestMainNoFonts::initTestCase()
{
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(widgetOf(Form1)));
}

void TestMainNoFonts::labelsFindAFont_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("pixels");
    QTest::newRow("Label1, Times New Roman") << "Label1" << 16;
    QTest::newRow("Label2, MS Sans Serif") << "Label2" << 35;
    QTest::newRow("Label3, MS Sans Serif") << "Label3" << 35;
}

void TestMainNoFonts::labelsFindAFont()
{
    QFETCH(QString, label);
    QFETCH(int, pixels);
    const TLabel *element = ::element<TLabel>(label.toStdString());
    const QFont font = qfontOf(element);
    const QFontInfo info(font);
    // No stand-in is installed here: the font is some other one.
    QVERIFY2(!info.family().contains(QLatin1String("Liberation")), qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), pixels);
    QVERIFY(info.bold());
    const QFontMetrics metrics(font);
    for (const char32_t letter : {U'ě', U'í', U'ů', U'Č', U'š'})
        QVERIFY2(metrics.inFontUcs4(letter), qPrintable(info.family()));

    // The label paints its caption: pixels that are not the background.
    const QImage client = grabClient();
    const QPoint parentAt = widgetOf(element->Parent())->mapTo(clientWidgetOf(Form1), QPoint());
    const QRect shown = toQRect(element->BoundsRect()).translated(parentAt) & client.rect();
    QVERIFY(!shown.isEmpty());
    int ink = 0;
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
        for (int x = shown.left(); x <= shown.right(); ++x)
            ink += qGray(client.pixel(x, y)) < 96 ? 1 : 0;
    }
    QVERIFY2(ink > pixels, qPrintable(QStringLiteral("%1 dark pixels").arg(ink)));
}

void TestMainNoFonts::czechLettersAreDrawn()
{
    // "Napětí: 0V": above the "e" of "ě" stands its caron, higher than any small letter; a plain
    // "e", or a letter left out, would leave those rows blank.
    const TLabel *label = Form1->Label1;
    QCOMPARE(qstr(label->Caption()), QStringLiteral("Napětí: 0V"));
    const QFontMetrics metrics(qfontOf(label));
    const QImage client = grabClient();
    const QPoint at = toQRect(label->BoundsRect()).topLeft() + kPanel1At;
    const int from = at.x() + metrics.horizontalAdvance(QStringLiteral("Nap"));
    const int to = at.x() + metrics.horizontalAdvance(QStringLiteral("Napě")) - 2;
    const int xHeightTop = at.y() + metrics.ascent() - metrics.xHeight();
    const auto darkAbove = [&](int x0, int x1) {
        int dark = 0;
        for (int y = at.y(); y < xHeightTop - 1; ++y) {
            for (int x = x0; x <= x1; ++x)
                dark += qGray(client.pixel(x, y)) < 128 ? 1 : 0;
        }
        return dark;
    };
    QVERIFY2(darkAbove(from, to) > 0, "no caron over the e");
    // The "a" before it has nothing above its x-height: the check sees the difference.
    const int aFrom = at.x() + metrics.horizontalAdvance(QStringLiteral("N")) + 1;
    const int aTo = at.x() + metrics.horizontalAdvance(QStringLiteral("Na")) - 2;
    QCOMPARE(darkAbove(aFrom, aTo), 0);
    // And the label's background is the control box's sky blue between the letters.
    QCOMPARE(QColor(client.pixel(from - 1, at.y())), kSkyBlue);
    qInfo("drawn in %s", qPrintable(QFontInfo(qfontOf(label)).family()));
}

int main(int argc, char **argv)
{
    // Before anything reads the font configuration.
    QTemporaryDir dir;
    const QStringList folders = fontFoldersWithoutLiberation();
    if (!dir.isValid() || folders.isEmpty()) {
        std::fprintf(stderr, "no font folder without Liberation fonts is installed\n");
        return 1;
    }
    const QString config = dir.filePath(QStringLiteral("fonts.conf"));
    if (!writeFontConfig(config, folders, dir.filePath(QStringLiteral("cache")))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(config));
        return 1;
    }
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config));
    return runMainTest<TestMainNoFonts>(argc, argv);
}

#include "tst_main_nofonts.moc"
