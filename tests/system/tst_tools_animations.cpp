// The animations as a teacher gets them from zener-animations, read back with Pillow (another
// GIF reader than the giflib that wrote them): each frame is one tick of the program, drawn as
// the program draws it: the scene core's software surface everywhere but the native controls
// and the labels, and the desktop host's own offscreen paint there, both made here by this
// test's own windows; every loop is one whole period and comes back to its first frame; the
// files loop, store only what changed and enlarge by whole pixels. docs/ holds what the tool
// writes now.

#include "support/DesktopScene.h"
#include "support/RequiredTools.h"

#include "AnimatedGif.h"
#include "SharpTextFonts.h"
#include "SoftwareSurface.h"
#include "TButton.h"
#include "TLabel.h"
#include "TScrollBar.h"
#include "TTimer.h"
#include "Unit2.h"
#include "zener.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QRegion>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>
#include <optional>

namespace {

const QString kTool = QStringLiteral(ZENER_BINARY_DIR "/tools/zener-animations");
const QString kReader = QStringLiteral(ZENER_SOURCE_DIR "/tests/support/gif_frames.py");
const QString kDocs = QStringLiteral(ZENER_SOURCE_DIR "/docs");
const QStringList kFiles{QStringLiteral("zener-3v.gif"), QStringLiteral("zener-detail.gif"),
                         QStringLiteral("zener-steps.gif")};
constexpr int kScale = 2;

struct Run
{
    int exitCode = -1;
    QByteArray standardError;
};

Run runTool(const QStringList &arguments, const QString &workingDirectory = {})
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(kTool, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardError()};
}

// A GIF file as Pillow decodes it (tests/support/gif_frames.py): the blocks as the file
// stores them, then the composed frames one at a time, as RGB bytes.
class GifReader
{
public:
    explicit GifReader(const QString &path, const QString &frames = QStringLiteral("all"))
    {
        m_process.start(QStringLiteral("/usr/bin/python3"), {kReader, path, frames});
        QByteArray line;
        while (!line.endsWith('\n') && m_process.waitForReadyRead(60000))
            line += m_process.readLine();
        if (!line.endsWith('\n')) {
            m_process.waitForFinished(60000);
            m_error = QString::fromUtf8(m_process.readAllStandardError());
            return;
        }
        info = QJsonDocument::fromJson(line).object();
        m_blocks = info[QStringLiteral("frames")].toArray();
    }
    ~GifReader()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool ok() const { return !info.isEmpty(); }
    QString error() const { return m_error; }
    int width() const { return info[QStringLiteral("width")].toInt(); }
    int height() const { return info[QStringLiteral("height")].toInt(); }
    const QJsonArray &blocks() const { return m_blocks; }
    int frameCount() const { return int(m_blocks.size()); }

    // The next composed frame; null at the end of what was asked for.
    QImage next()
    {
        const qsizetype size = qsizetype(width()) * height() * 3;
        QByteArray bytes;
        while (bytes.size() < size) {
            if (m_process.bytesAvailable() == 0 && !m_process.waitForReadyRead(60000))
                return {};
            bytes += m_process.read(size - bytes.size());
        }
        QImage image(width(), height(), QImage::Format_RGB32);
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
        for (int y = 0; y < height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width(); ++x, p += 3)
                row[x] = qRgb(p[0], p[1], p[2]);
        }
        return image;
    }

    QJsonObject info;

private:
    QProcess m_process;
    QJsonArray m_blocks;
    QString m_error;
};

// The rectangle of an element in its window's client coordinates.
QRect inWindow(const TControl *control)
{
    QRect r = toQRect(control->BoundsRect());
    for (const TWinControl *p = control->Parent(); p && p->Parent(); p = p->Parent())
        r.translate(p->Left(), p->Top());
    return r;
}

// What the desktop host draws itself: the native controls and the labels' letters.
QRegion hostDrawn(const TForm &form)
{
    QRegion region;
    for (const auto &component : form.components()) {
        const auto *control = dynamic_cast<const TControl *>(component.get());
        if (control && control->Visible() &&
            (dynamic_cast<const TButton *>(control) || dynamic_cast<const TScrollBar *>(control) ||
             dynamic_cast<const TLabel *>(control)))
            region += inWindow(control);
    }
    return region;
}

// Where a label's letters may stand as any Qt lays them out: another Qt's fonts have other
// metrics, and with them an autosized label has another size and its line of text another
// place. The label's rectangle with half its height all round, and room to the right for a
// longer text, within the panel that holds it.
QRect lettersUnderAnyQt(const TLabel &label)
{
    const int margin = label.Height() / 2;
    QRect area = inWindow(&label).adjusted(-margin, -margin, margin + 40, margin);
    if (const TWinControl *panel = label.Parent(); panel && panel->Parent())
        area &= inWindow(panel);
    return area;
}

// The window's client area as it must look now: the scene core's software surface, and inside
// the native controls and labels the desktop host's offscreen paint.
QImage expectedFrame(const TForm &form)
{
    const QImage host =
        clientWidgetOf(&form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    SoftwareSurface core(host.width(), host.height(), {1, 2, 3});
    paintScene(form, core);
    QImage frame(host.size(), QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            const Colour c = core.pixel(x, y);
            row[x] = qRgb(c.r, c.g, c.b);
        }
    }
    for (const QRect &r : hostDrawn(form)) {
        const QRect inside = r & frame.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                frame.setPixel(x, y, host.pixel(x, y));
    }
    return frame;
}

// Where two frames of equal size first differ, or an empty string.
QString difference(const QImage &actual, const QImage &expected, const QRegion &hostArea = {})
{
    if (actual.size() != expected.size())
        return QStringLiteral("%1 x %2 pixels instead of %3 x %4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < actual.height(); ++y) {
        const auto *actualRow = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        const auto *expectedRow = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actualRow[x] & 0xFFFFFF;
            const QRgb e = expectedRow[x] & 0xFFFFFF;
            if (a != e)
                return QStringLiteral("pixel (%1, %2)%5: #%3 instead of #%4")
                    .arg(x)
                    .arg(y)
                    .arg(a, 6, 16, QLatin1Char('0'))
                    .arg(e, 6, 16, QLatin1Char('0'))
                    .arg(hostArea.contains(QPoint(x, y)) ? QStringLiteral(" (drawn by the host)")
                                                         : QString());
        }
    }
    return {};
}

// The smallest rectangle in which two frames differ; a 1 x 1 one at the origin when they are
// equal (a GIF frame stores at least one pixel).
QRect changedRect(const QImage &before, const QImage &after)
{
    QRect box;
    for (int y = 0; y < after.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(after.constScanLine(y));
        for (int x = 0; x < after.width(); ++x)
            if ((a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    }
    return box.isNull() ? QRect(0, 0, 1, 1) : box;
}

QRect blockRect(const QJsonValue &block)
{
    const QJsonObject b = block.toObject();
    return {b[QStringLiteral("x")].toInt(), b[QStringLiteral("y")].toInt(),
            b[QStringLiteral("width")].toInt(), b[QStringLiteral("height")].toInt()};
}

// From 0 V one volt at a time, the ticks then handed out here alone.
void stepTo(int volts)
{
    TScrollBar *bar = Form1->ScrollBar1;
    while (bar->Position() < volts)
        bar->scroll(TScrollCode::scLineDown);
    while (bar->Position() > volts)
        bar->scroll(TScrollCode::scLineUp);
    Form1->Timer3->SetEnabled(false);
}
void tick3()
{
    Form1->Timer3Timer(Form1->Timer3);
}
void tick1()
{
    Form2->Timer1Timer(Form2->Timer1);
}

// Back to the state of a fresh start through the window's own behaviour: at 3 V on until the
// current's phase is 0 again, then down one volt at a time.
void returnToStart()
{
    stepTo(3);
    while (FlowPhase != 0)
        tick3();
    for (int volts = 2; volts >= 0; --volts)
        stepTo(volts);
}

} // namespace

class TestToolsAnimations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesTheThreeFiles();
    void blocks_data();
    void blocks();
    void breakdownIsOneWholePeriod();
    void detailIsOneLoop();
    void stepsEndWhereTheBreakdownLoops();
    void scaleMakesBlocks_data();
    void scaleMakesBlocks();
    void colourLimit_data();
    void colourLimit();
    void refusesWrongArguments_data();
    void refusesWrongArguments();
    void reportsAFolderThatCannotBeMade();
    void docsAreUpToDate_data();
    void docsAreUpToDate();

private:
    // Reads `file` of the tool's run, checks every frame against `expected(i)`, the window as
    // it must look at frame i, and the rectangle it stores against what changed; returns the
    // first frame and the frame count.
    void checkFrames(const QString &file, const TForm &form,
                     const std::function<void(int)> &advanceTo, QImage *first, int *count);

    QTemporaryDir m_temp;
    QString m_out;
    QString m_scaled;
    int m_breakdownStart = -1; // the tick from the step to 3 V where zener-3v.gif begins
    QImage m_breakdownFirst;
};

void TestToolsAnimations::initTestCase()
{
    QVERIFY2(QFileInfo(kTool).isExecutable(), qPrintable(kTool));
    QVERIFY(m_temp.isValid());
    m_out = m_temp.filePath(QStringLiteral("made/by/tool"));
    Run run = runTool({m_out});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.standardError.isEmpty(), run.standardError.constData());
    m_scaled = m_temp.filePath(QStringLiteral("scaled"));
    run = runTool({QStringLiteral("--scale"), QString::number(kScale), m_scaled});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.standardError.isEmpty(), run.standardError.constData());
}

void TestToolsAnimations::writesTheThreeFiles()
{
    QStringList written = QDir(m_out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    written.sort();
    QCOMPARE(written, kFiles);
    for (const QString &file : kFiles) {
        const QFileInfo info(QDir(m_out).filePath(file));
        // Readable by everyone, as the user's other files (the test runs under umask 022 or
        // looser): a course platform's upload takes it as it is.
        QVERIFY2(info.permissions() & QFileDevice::ReadOther, qPrintable(file));
    }
}

void TestToolsAnimations::blocks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("delay"); // hundredths of a second: one tick of the window's timer
    QTest::addColumn<QSize>("size");
    QTest::newRow("zener-3v.gif") << kFiles[0] << 15 << QSize(824, 505);
    QTest::newRow("zener-detail.gif") << kFiles[1] << 10 << QSize(130, 346);
    QTest::newRow("zener-steps.gif") << kFiles[2] << 15 << QSize(824, 505);
}

// Looping for ever (NETSCAPE2.0, count 0), each frame one tick long in the file and as Pillow
// plays it, each left in place for the next to draw over, the first one whole.
void TestToolsAnimations::blocks()
{
    QFETCH(QString, file);
    QFETCH(int, delay);
    QFETCH(QSize, size);
    GifReader gif(QDir(m_out).filePath(file), QStringLiteral("none"));
    QVERIFY2(gif.ok(), qPrintable(gif.error()));
    QCOMPARE(QSize(gif.width(), gif.height()), size);
    QVERIFY2(gif.info[QStringLiteral("loop")].isDouble(), "no NETSCAPE2.0 loop extension");
    QCOMPARE(gif.info[QStringLiteral("loop")].toInt(), 0);
    const QJsonArray blocks = gif.blocks();
    QVERIFY(blocks.size() > 1);
    QCOMPARE(gif.info[QStringLiteral("decoded")][QStringLiteral("frames")].toInt(),
             int(blocks.size()));
    const QJsonArray durations =
        gif.info[QStringLiteral("decoded")][QStringLiteral("durations")].toArray();
    QCOMPARE(blockRect(blocks[0]), QRect(QPoint(0, 0), size));
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QJsonObject b = blocks[i].toObject();
        const QByteArray where = QByteArray("frame ") + QByteArray::number(i);
        QVERIFY2(b[QStringLiteral("delay")].toInt() == delay, where.constData());
        QVERIFY2(durations[i].toInt() == delay * 10, where.constData());
        QVERIFY2(b[QStringLiteral("disposal")].toInt() == 1, where.constData());
        QVERIFY2(b[QStringLiteral("colours")].toInt() > 0, where.constData());
        QVERIFY2(QRect(QPoint(0, 0), size).contains(blockRect(b)), where.constData());
    }
}

void TestToolsAnimations::checkFrames(const QString &file, const TForm &form,
                                      const std::function<void(int)> &advanceTo, QImage *first,
                                      int *count)
{
    GifReader gif(QDir(m_out).filePath(file));
    QVERIFY2(gif.ok(), qPrintable(gif.error()));
    const QJsonArray blocks = gif.blocks();
    QImage previous;
    for (int i = 0; i < gif.frameCount(); ++i) {
        const QImage frame = gif.next();
        QVERIFY2(!frame.isNull(), qPrintable(QStringLiteral("frame %1 not decoded").arg(i)));
        advanceTo(i);
        const QString diff = difference(frame, expectedFrame(form), hostDrawn(form));
        QVERIFY2(diff.isEmpty(),
                 qPrintable(QStringLiteral("%1, frame %2: %3").arg(file).arg(i).arg(diff)));
        if (i == 0)
            *first = frame;
        else
            QCOMPARE(blockRect(blocks[i]), changedRect(previous, frame));
        previous = frame;
    }
    *count = gif.frameCount();
}

// zener-3v.gif: the main window at 3 V, reached one volt at a time, from the first tick at
// which the breakdown is in its loop (every pair has been created at the junction once) over
// one whole period: a pair's life of 82 ticks and the current's 8 phases come round together
// after 328 ticks (49.2 s), and the tick after the last frame shows the first again.
void TestToolsAnimations::breakdownIsOneWholePeriod()
{
    returnToStart();
    for (int volts = 1; volts <= 3; ++volts)
        stepTo(volts);
    // The tick that the first frame shows, found by the picture alone.
    GifReader head(QDir(m_out).filePath(kFiles[0]), QStringLiteral("0"));
    QVERIFY2(head.ok(), qPrintable(head.error()));
    const QImage firstFrame = head.next();
    int start = 0;
    for (; start <= 400 && !difference(firstFrame, expectedFrame(*Form1)).isEmpty(); ++start)
        tick3();
    QVERIFY2(start <= 400, "the first frame is no tick of the first 400 after the step to 3 V");

    int count = 0;
    QImage first;
    int at = 0;
    checkFrames(
        kFiles[0], *Form1,
        [&](int i) {
            for (; at < i; ++at)
                tick3();
        },
        &first, &count);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(count, 328);
    tick3();
    const QString seam = difference(first, expectedFrame(*Form1));
    QVERIFY2(seam.isEmpty(), qPrintable(QStringLiteral("the tick after the last frame: ") + seam));
    // Every pair is in its loop from its first creation on; the hole of pair 1, the last to be
    // created (home Left 397), is created on tick 75, so no loop of the picture starts sooner.
    QCOMPARE(start, 75);
    m_breakdownStart = start;
    m_breakdownFirst = first;
}

// zener-detail.gif: the Detail window from its show, one loop of its 37 ticks (3.7 s); the tick
// after the last frame is the rest pose of the first again.
void TestToolsAnimations::detailIsOneLoop()
{
    Form2->Form2Show(Form2);
    Form2->Timer1->SetEnabled(false);
    int count = 0;
    QImage first;
    int at = 0;
    checkFrames(
        kFiles[1], *Form2,
        [&](int i) {
            for (; at < i; ++at)
                tick1();
        },
        &first, &count);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(count, 37);
    tick1();
    const QString seam = difference(first, expectedFrame(*Form2));
    QVERIFY2(seam.isEmpty(), qPrintable(QStringLiteral("the tick after the last frame: ") + seam));
    TCloseAction action = TCloseAction::caHide;
    Form2->Form2Close(Form2, action);
}

// zener-steps.gif: 0, 1 and 2 V for 3 s (20 ticks) each, then 3 V from the step on, one frame a
// tick, up to the first frame of zener-3v.gif.
void TestToolsAnimations::stepsEndWhereTheBreakdownLoops()
{
    if (m_breakdownStart < 0)
        QSKIP("needs breakdownIsOneWholePeriod");
    returnToStart();
    constexpr int kHold = 20;
    int ticks = 0;
    int count = 0;
    QImage first;
    checkFrames(
        kFiles[2], *Form1,
        [&](int i) {
            if (i < 3 * kHold) {
                stepTo(i / kHold);
                return;
            }
            if (i == 3 * kHold) {
                stepTo(3);
                return;
            }
            for (; ticks < i - 3 * kHold; ++ticks)
                tick3();
        },
        &first, &count);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(count, 3 * kHold + m_breakdownStart + 1);
    GifReader last(QDir(m_out).filePath(kFiles[2]), QString::number(count - 1));
    QVERIFY2(last.ok(), qPrintable(last.error()));
    const QString diff = difference(last.next(), m_breakdownFirst);
    QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("the last frame: ") + diff));
}

void TestToolsAnimations::scaleMakesBlocks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("frames"); // which frames to compare pixel for pixel
    QTest::newRow("zener-3v.gif") << kFiles[0] << QStringLiteral("0,1,2");
    QTest::newRow("zener-detail.gif") << kFiles[1] << QStringLiteral("all");
    QTest::newRow("zener-steps.gif") << kFiles[2] << QStringLiteral("0,20,40,60,61");
}

// With --scale 2 the same frames, each pixel a 2 x 2 block, each stored rectangle twice as
// large.
void TestToolsAnimations::scaleMakesBlocks()
{
    QFETCH(QString, file);
    QFETCH(QString, frames);
    GifReader plain(QDir(m_out).filePath(file), frames);
    GifReader scaled(QDir(m_scaled).filePath(file), frames);
    QVERIFY2(plain.ok(), qPrintable(plain.error()));
    QVERIFY2(scaled.ok(), qPrintable(scaled.error()));
    QCOMPARE(QSize(scaled.width(), scaled.height()), QSize(plain.width(), plain.height()) * kScale);
    QCOMPARE(scaled.frameCount(), plain.frameCount());
    for (int i = 0; i < plain.frameCount(); ++i) {
        const QJsonObject p = plain.blocks()[i].toObject();
        const QJsonObject s = scaled.blocks()[i].toObject();
        const QRect r = blockRect(p);
        QCOMPARE(blockRect(s), QRect(r.topLeft() * kScale, r.size() * kScale));
        QCOMPARE(s[QStringLiteral("delay")], p[QStringLiteral("delay")]);
    }
    int compared = 0;
    for (QImage small = plain.next(); !small.isNull(); small = plain.next(), ++compared) {
        const QImage big = scaled.next();
        QVERIFY(!big.isNull());
        for (int y = 0; y < big.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(big.constScanLine(y));
            const auto *source = reinterpret_cast<const QRgb *>(small.constScanLine(y / kScale));
            for (int x = 0; x < big.width(); ++x)
                if (row[x] != source[x / kScale])
                    QFAIL(qPrintable(QStringLiteral("frame %1 of those compared, pixel (%2, %3)")
                                         .arg(compared)
                                         .arg(x)
                                         .arg(y)));
        }
    }
    QVERIFY(compared > 0);
}

void TestToolsAnimations::colourLimit_data()
{
    QTest::addColumn<int>("colours");      // the first frame: that many colours over all its pixels
    QTest::addColumn<int>("newColours");   // the second: its left half in that many others
    QTest::addColumn<bool>("shifted");     // or: every pixel the next colour, but one kept
    QTest::addColumn<int>("failingFrame"); // 0 when both are written
    // The first frame's colours run row by row: with 128 of them its right half holds 64.
    QTest::newRow("256 colours") << 256 << 1 << false << 0;
    QTest::newRow("257 colours") << 257 << 1 << false << 1;
    QTest::newRow("then 192 more, 256 in all") << 128 << 192 << false << 0;
    QTest::newRow("then 193 more, 257 in all") << 128 << 193 << false << 2;
    // 256 colours changed, so no index is left for the one unchanged pixel: it is written too.
    QTest::newRow("256 changed around one kept") << 256 << 0 << true << 0;
}

// A frame of at most 256 colours is written exactly, whatever it shares with the one before;
// one colour more, and the writer says so and leaves no file behind, not even in part.
void TestToolsAnimations::colourLimit()
{
    QFETCH(int, colours);
    QFETCH(int, newColours);
    QFETCH(bool, shifted);
    QFETCH(int, failingFrame);
    constexpr int kSide = 32;
    auto first = [](int k) { return std::uint32_t(k) << 8 | 0x40u; };
    auto other = [](int k) { return 0x800000u | std::uint32_t(k); };
    GifFrame one{kSide, kSide, std::vector<std::uint32_t>(kSide * kSide)};
    for (int i = 0; i < kSide * kSide; ++i)
        one.pixels[std::size_t(i)] = first(i % colours);
    GifFrame two = one;
    for (int i = 0; i < kSide * kSide; ++i) {
        if (shifted && i != 5 * kSide + 5)
            two.pixels[std::size_t(i)] = first((i + 1) % colours);
        else if (!shifted && i % kSide < kSide / 2)
            two.pixels[std::size_t(i)] = other((i / kSide * kSide / 2 + i % kSide) % newColours);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("limit.gif"));
    QString message;
    try {
        AnimatedGif gif(path.toStdString(), kSide, kSide, 1, {});
        gif.add(one, 15);
        gif.add(two, 15);
        gif.finish();
    } catch (const GifError &e) {
        message = QString::fromUtf8(e.what());
    }
    if (failingFrame) {
        QVERIFY2(message.contains(QLatin1String("more than 256 colours")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("frame %1:").arg(failingFrame)),
                 qPrintable(message));
        QVERIFY(message.contains(path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{});
        return;
    }
    QVERIFY2(message.isEmpty(), qPrintable(message));
    GifReader gif(path);
    QVERIFY2(gif.ok(), qPrintable(gif.error()));
    QCOMPARE(gif.frameCount(), 2);
    for (const GifFrame *want : {&one, &two}) {
        const QImage got = gif.next();
        QVERIFY(!got.isNull());
        for (int i = 0; i < kSide * kSide; ++i)
            QCOMPARE(got.pixel(i % kSide, i / kSide) & 0xFFFFFF, want->pixels[std::size_t(i)]);
    }
}

void TestToolsAnimations::refusesWrongArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList{};
    QTest::newRow("two folders") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("--scale alone") << QStringList{QStringLiteral("--scale")};
    QTest::newRow("--scale without folder") << QStringList{QStringLiteral("--scale"), "2"};
    QTest::newRow("--scale 0") << QStringList{QStringLiteral("--scale"), "0", "a"};
    QTest::newRow("--scale 17") << QStringList{QStringLiteral("--scale"), "17", "a"};
    QTest::newRow("--scale 2x") << QStringList{QStringLiteral("--scale"), "2x", "a"};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--fps"), "10", "a"};
}

void TestToolsAnimations::refusesWrongArguments()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir cwd;
    const Run run = runTool(arguments, cwd.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.standardError.contains("usage: zener-animations [--scale N] DIR"));
    QVERIFY(QDir(cwd.path()).isEmpty());
}

void TestToolsAnimations::reportsAFolderThatCannotBeMade()
{
    QTemporaryDir temp;
    const QString file = temp.filePath(QStringLiteral("plain-file"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a folder");
    }
    const QString target = file + QStringLiteral("/slides");
    const Run run = runTool({target});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.standardError.contains("cannot create directory"), run.standardError.constData());
    QVERIFY(run.standardError.contains(target.toLocal8Bit()));
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("plain-file")});
}

void TestToolsAnimations::docsAreUpToDate_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : kFiles)
        QTest::newRow(qPrintable(file)) << file;
}

// docs/ holds what the tool writes now. Where the controls and letters were drawn by another
// Qt than this one (the comment of the file names it), only those may differ.
void TestToolsAnimations::docsAreUpToDate()
{
    QFETCH(QString, file);
    const QString update =
        QStringLiteral(
            "docs/%1 is not what zener-animations writes now; bring docs/ up to date with "
            "`tools/dev animations` (or build/tools/zener-animations docs)")
            .arg(file);
    QFile committed(QDir(kDocs).filePath(file));
    QVERIFY2(committed.open(QIODevice::ReadOnly), qPrintable(update));
    QFile fresh(QDir(m_out).filePath(file));
    QVERIFY(fresh.open(QIODevice::ReadOnly));
    if (committed.readAll() == fresh.readAll())
        return;

    GifReader docs(committed.fileName());
    GifReader made(fresh.fileName());
    QVERIFY2(docs.ok(), qPrintable(docs.error()));
    QVERIFY2(made.ok(), qPrintable(made.error()));
    const QJsonValue docsComment = docs.info[QStringLiteral("comments")];
    QVERIFY2(docsComment != made.info[QStringLiteral("comments")],
             qPrintable(update + QStringLiteral(" (drawn with the same Qt)")));
    qInfo("docs/%s was drawn with another Qt (%s): comparing all but the controls and letters",
          qPrintable(file), qPrintable(docsComment.toArray().first().toString()));
    QVERIFY2(docs.frameCount() == made.frameCount(), qPrintable(update));
    const TForm &form = file == kFiles[1] ? static_cast<const TForm &>(*Form2) : *Form1;
    // The host's parts of every frame of these files: the controls and labels of the main
    // window at each step (the label and the scroll bar's thumb only move), none in Detail;
    // every label's letters wherever another Qt may have laid them out.
    QRegion hostArea = hostDrawn(form);
    for (const auto &component : form.components())
        if (const auto *label = dynamic_cast<const TLabel *>(component.get()))
            hostArea += lettersUnderAnyQt(*label);
    for (int i = 0; i < docs.frameCount(); ++i) {
        QImage a = docs.next();
        QImage b = made.next();
        QVERIFY(!a.isNull() && !b.isNull());
        QVERIFY2(docs.blocks()[i].toObject()[QStringLiteral("delay")] ==
                     made.blocks()[i].toObject()[QStringLiteral("delay")],
                 qPrintable(update));
        for (const QRect &r : hostArea) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (a.rect().contains(x, y))
                        a.setPixel(x, y, b.pixel(x, y));
        }
        const QString diff = difference(a, b);
        QVERIFY2(diff.isEmpty(),
                 qPrintable(update + QStringLiteral(": frame %1, %2").arg(i).arg(diff)));
    }
}

int main(int argc, char **argv)
{
    if (const int missing = exitStatusForMissingTools(); missing >= 0)
        return missing;
    // The letters as the tool draws them: without font smoothing.
    SharpTextFonts fonts;
    DesktopApplication application(argc, argv);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    TestToolsAnimations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tools_animations.moc"
