// The application object and the windows' own properties: the title made from the program
// file's name, the icon, the layout fonts and their stand-ins, and a window as its definition
// gives it (caption, place, size, frame buttons, hidden when created).

#include "tst_app_support.h"

#include "Pictures.h"

#include <QApplication>
#include <QFontInfo>
#include <QIcon>
#include <QRawFont>

namespace {

// The width of the dark run on one row of a glyph drawn black on white.
int darkRunWidth(const QImage &image, int y)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// Whether a family draws serifs: the foot of its capital I is much wider than its stem. The
// letter is drawn large so that the test does not hang on hinting.
bool hasSerifs(const QString &family, bool bold)
{
    QFont big(family);
    big.setPixelSize(80);
    big.setBold(bold);
    big.setStyleStrategy(QFont::NoFontMerging);
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(big);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(20, 100), QStringLiteral("I"));
    }
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (darkRunWidth(image, y) > 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    if (top < 0)
        return false;
    const int stem = darkRunWidth(image, (top + bottom) / 2);
    const int foot = darkRunWidth(image, bottom - 1);
    return foot >= stem + stem / 2;
}

} // namespace

class TestAppApplication : public QObject
{
    Q_OBJECT

private slots:
    void titleOfThisProgram();
    void fonts_data();
    void fonts();
    void iconIsMainIcon();
    void windowAsDefined_data();
    void windowAsDefined();
};

void TestAppApplication::titleOfThisProgram()
{
    // This program's file is tst_app_application.
    QCOMPARE(qstr(Application->Title()), QStringLiteral("tst_app_application"));
}

void TestAppApplication::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("serif");

    QTest::newRow("the windows' font") << "MS Sans Serif" << -11 << false << false;
    QTest::newRow("the voltage label's") << "Times New Roman" << -16 << true << true;
    QTest::newRow("the button's") << "Times New Roman" << -11 << true << true;
    QTest::newRow("the P and N letters'") << "MS Sans Serif" << -35 << true << false;
}

void TestAppApplication::fonts()
{
    QFETCH(QString, name);
    QFETCH(int, height);
    QFETCH(bool, bold);
    QFETCH(bool, serif);
    const QByteArray utf8 = name.toUtf8();
    const QFont font = fontToQFont({.Name = std::string_view(utf8.constData(), size_t(utf8.size())),
                                    .Height = height,
                                    .Bold = bold});
    const QFontInfo info(font);
    // A negative height is the character height in pixels.
    QCOMPARE(info.pixelSize(), -height);
    QCOMPARE(info.bold(), bold);
    QCOMPARE(hasSerifs(info.family(), bold), serif);

    // The family itself holds the Czech letters; no other font stands in for them.
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    for (const QChar letter : QStringLiteral("ěíůĚÍŮčřšžýáéúťďňČŘŠŽÝÁÉÚŤĎŇ"))
        QVERIFY2(raw.supportsCharacter(letter), qPrintable(QString(letter)));
    QVERIFY(QFontMetrics(font).inFont(QChar(u'ě')));
}

void TestAppApplication::iconIsMainIcon()
{
    const pictures::Icon &mainIcon = pictures::mainIcon();
    QCOMPARE(mainIcon.width, 32);
    QCOMPARE(mainIcon.height, 32);
    const QImage icon = QApplication::windowIcon()
                            .pixmap(QSize(32, 32))
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb got = icon.pixel(x, y);
            if (mainIcon.isTransparent(x, y)) {
                QCOMPARE(qAlpha(got), 0);
            } else {
                const pictures::Rgb c = mainIcon.colour(x, y);
                QCOMPARE(got, qRgb(c.r, c.g, c.b));
            }
        }
    }
}

void TestAppApplication::windowAsDefined_data()
{
    QTest::addColumn<bool>("fixed");
    QTest::newRow("sizeable, with a maximise button (the main window)") << false;
    QTest::newRow("one size, no maximise button (the Detail window)") << true;
}

void TestAppApplication::windowAsDefined()
{
    QFETCH(bool, fixed);
    const TFormDef def{.Name = "Form9",
                       .Caption = "Zenerův jev",
                       .Left = 192,
                       .Top = 87,
                       .ClientWidth = 130,
                       .ClientHeight = 346,
                       .FixedSize = fixed,
                       .Maximize = !fixed,
                       .Color = clWhite};
    const auto form = makeForm({}, def);
    QWidget *window = widgetOf(form);
    QVERIFY(!window->isVisible());
    QCOMPARE(qstr(form->Name()), QStringLiteral("Form9"));
    QCOMPARE(qstr(form->Caption()), QStringLiteral("Zenerův jev"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Zenerův jev"));
    QCOMPARE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), !fixed);
    QVERIFY(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(window->size(), QSize(130, 346));
    if (fixed) {
        QCOMPARE(window->minimumSize(), QSize(130, 346));
        QCOMPARE(window->maximumSize(), QSize(130, 346));
    } else {
        QVERIFY(window->maximumSize().width() > 130);
    }
    // No icon of its own: the application's.
    QCOMPARE(window->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());

    QVERIFY(showAndWait(*form));
    QCOMPARE(window->frameGeometry().topLeft(), QPoint(192, 87));
    QCOMPARE(clientWidgetOf(form)->size(), QSize(130, 346));
    QCOMPARE(grabClient(*form).pixelColor(64, 200), QColor(255, 255, 255));
}

int main(int argc, char **argv)
{
    return runAppTest<TestAppApplication>(argc, argv);
}

#include "tst_app_application.moc"
