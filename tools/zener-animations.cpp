// zener-animations [--scale N] DIR
//
// Writes the program's animations as looping GIF files for slides, worksheets and course
// pages, each frame one tick of the program's timer, drawn by the desktop program's own paint
// (offscreen, no display needed), every pixel exact:
//   DIR/zener-3v.gif      the main window's client area at 3 V, reached one volt at a time,
//                         over one whole period of the breakdown (the loop has no seam);
//   DIR/zener-detail.gif  the Detail window's client area over one loop of the tunnelling;
//   DIR/zener-steps.gif   0, 1 and 2 V held a few seconds each, then 3 V from the step until
//                         the breakdown reaches the loop of zener-3v.gif.
// With --scale N every pixel becomes an N x N block. DIR is created if it does not exist.

#include "AnimatedGif.h"
#include "ProgramIcon.h"
#include "QtHost.h"
#include "QtPeers.h"
#include "SharpTextFonts.h"
#include "TApplication.h"
#include "TControl.h"
#include "TForm.h"
#include "TLabel.h"
#include "TScrollBar.h"
#include "TTimer.h"
#include "Unit2.h"
#include "zener.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// How long 0, 1 and 2 V are each held in zener-steps.gif, in ticks of the main window (3 s).
constexpr int kHoldTicks = 20;
constexpr int kMaxScale = 16;

// Everything of a window that a tick can change: each element's place, size and visibility
// and the unit's phase counter. Two equal states draw the same picture and go on alike.
std::vector<int> sceneState(const TForm &form, std::int32_t counter)
{
    std::vector<int> state{counter};
    for (const auto &component : form.components()) {
        if (const auto *control = dynamic_cast<const TControl *>(component.get())) {
            const Rect &r = control->BoundsRect();
            state.insert(state.end(), {r.x, r.y, r.width, r.height, control->Visible() ? 1 : 0,
                                       control->Enabled() ? 1 : 0});
        }
    }
    return state;
}

// Where a window's animation loops: ticking from now on, the first state that comes again
// after `period` ticks is reached after `start` ticks.
struct Loop
{
    int start = 0;
    int period = 0;
};

// Ticks the window on until a state recurs. The window is left at the loop's first state
// again, `start + period` ticks from now.
Loop findLoop(const std::function<std::vector<int>()> &state, const std::function<void()> &tick)
{
    constexpr int kMaxTicks = 100000;
    std::map<std::vector<int>, int> seen;
    for (int t = 0; t <= kMaxTicks; ++t) {
        const auto [at, isNew] = seen.emplace(state(), t);
        if (!isNew)
            return {at->second, t - at->second};
        tick();
    }
    throw GifError("the animation does not repeat within " + std::to_string(kMaxTicks) + " ticks");
}

// The window's client area as the desktop program paints it, native controls and texts
// included.
GifFrame clientArea(const TForm &form)
{
    const QImage image =
        clientWidgetOf(&form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    GifFrame frame{image.width(), image.height(), {}};
    frame.pixels.resize(static_cast<std::size_t>(image.width()) *
                        static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) +
                         static_cast<std::size_t>(x)] = row[x] & 0xFFFFFFu;
    }
    return frame;
}

// A frame shows one tick: the timer's interval in GIF's hundredths of a second.
int tickDelay(const TTimer &timer)
{
    if (timer.Interval() == 0 || timer.Interval() % 10 != 0)
        throw GifError("a tick of " + std::to_string(timer.Interval()) +
                       " ms is no whole number of hundredths of a second");
    return static_cast<int>(timer.Interval() / 10);
}

class Animation
{
public:
    Animation(const QDir &dir, const char *name, const TForm &form, int scale)
        : m_form(form), m_path(dir.filePath(QString::fromLatin1(name)).toStdString()),
          m_first(clientArea(form)),
          m_gif(m_path, m_first.width, m_first.height, scale,
                std::string("drawn by zener-animations with Qt ") + qVersion())
    {
    }
    // The window as it stands now, for one tick.
    void frame(int delayCs)
    {
        if (m_gif.frameCount() == 0)
            m_gif.add(m_first, delayCs);
        else
            m_gif.add(clientArea(m_form), delayCs);
    }
    void finish() { m_gif.finish(); }
    const std::string &path() const { return m_path; }

private:
    const TForm &m_form;
    std::string m_path;
    GifFrame m_first;
    AnimatedGif m_gif;
};

void stepTo(int volts)
{
    TScrollBar &bar = *Form1->ScrollBar1;
    while (bar.Position() < volts)
        bar.scroll(TScrollCode::scLineDown);
    while (bar.Position() > volts)
        bar.scroll(TScrollCode::scLineUp);
    // The ticks come from here, one per frame, never from the clock.
    Form1->Timer3->SetEnabled(false);
}

void tick3()
{
    Form1->Timer3Timer(Form1->Timer3);
}

void writeAnimations(const QDir &dir, int scale)
{
    const int mainDelay = tickDelay(*Form1->Timer3);
    const int detailDelay = tickDelay(*Form2->Timer1);
    auto mainState = [] { return sceneState(*Form1, FlowPhase); };
    const std::vector<int> freshStart = mainState();

    // One volt at a time up to 3 V; ticking on, the breakdown reaches its loop once every
    // pair has been created at the junction.
    for (int volts = 1; volts <= 3; ++volts)
        stepTo(volts);
    const Loop breakdown = findLoop(mainState, tick3);
    {
        Animation gif(dir, "zener-3v.gif", *Form1, scale);
        for (int t = 0; t < breakdown.period; ++t) {
            gif.frame(mainDelay);
            tick3();
        }
        gif.finish();
    }

    // Back to the state of a fresh start through the program's own behaviour: on until the
    // current's phase is 0 again, then down one volt at a time (2 V puts the carriers home and
    // hides the current).
    stepTo(3);
    while (FlowPhase != 0)
        tick3();
    for (int volts = 2; volts >= 0; --volts)
        stepTo(volts);
    if (mainState() != freshStart)
        throw GifError("the main window did not come back to the state of a fresh start");
    {
        Animation gif(dir, "zener-steps.gif", *Form1, scale);
        for (int volts = 0; volts <= 2; ++volts) {
            stepTo(volts);
            for (int t = 0; t < kHoldTicks; ++t)
                gif.frame(mainDelay);
        }
        stepTo(3);
        for (int t = 0; t < breakdown.start; ++t) {
            gif.frame(mainDelay);
            tick3();
        }
        gif.frame(mainDelay); // the first frame of zener-3v.gif
        gif.finish();
    }

    // The Detail window as "Detail" opens it: its show starts the loop in the rest pose.
    Form2->Form2Show(Form2);
    Form2->Timer1->SetEnabled(false);
    auto detailState = [] { return sceneState(*Form2, DetailTick); };
    auto tick1 = [] { Form2->Timer1Timer(Form2->Timer1); };
    const Loop tunnelling = findLoop(detailState, tick1);
    {
        Animation gif(dir, "zener-detail.gif", *Form2, scale);
        for (int t = 0; t < tunnelling.period; ++t) {
            gif.frame(detailDelay);
            tick1();
        }
        gif.finish();
    }
    TCloseAction action = TCloseAction::caHide;
    Form2->Form2Close(Form2, action);
}

int usage()
{
    std::fprintf(stderr,
                 "usage: zener-animations [--scale N] DIR\n"
                 "Writes DIR/zener-3v.gif, DIR/zener-detail.gif and DIR/zener-steps.gif;\n"
                 "with --scale N (1 to %d) each pixel is an N x N block.\n",
                 kMaxScale);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int scale = 1;
    const char *dirName = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            char *end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*argv[i] == '\0' || *end != '\0' || n < 1 || n > kMaxScale)
                return usage();
            scale = static_cast<int>(n);
        } else if (argv[i][0] != '-' && !dirName) {
            dirName = argv[i];
        } else {
            return usage();
        }
    }
    if (!dirName)
        return usage();

    // The desktop program's paint, offscreen: no display is needed, and every layout pixel is
    // one pixel of the picture, whatever the desktop's scaling.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
        qunsetenv(name);

    // Texts without font smoothing: smoothed letters bring more shades than a frame can hold.
    std::optional<SharpTextFonts> fonts;
    try {
        fonts.emplace();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zener-animations: %s\n", e.what());
        return 1;
    }

    static char programName[] = "zener";
    char *qtArgv[] = {programName, nullptr};
    QtHost host(1, qtArgv);
    TApplication application(programName, programIcon());
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);

    const QString dirPath = QString::fromLocal8Bit(dirName);
    QDir dir(dirPath);
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "zener-animations: cannot create directory %s\n", dirName);
        return 1;
    }
    try {
        writeAnimations(dir, scale);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zener-animations: %s\n", e.what());
        return 1;
    }
    return 0;
}
