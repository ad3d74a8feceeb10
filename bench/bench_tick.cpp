// The cost of one animation tick at 3 V as the user gets it: Timer3Timer and the repaint it
// causes through the window's own paint path, over a whole 82-tick cycle of the carrier pairs.
// Beside it the floor: the same dirty rectangles drawn straight from the pictures with QPainter
// into a QImage. Reports both per tick and their ratio.

#include "PictureImages.h"
#include "Pictures.h"
#include "TImage.h"
#include "TPanel.h"
#include "TScrollBar.h"
#include "TTimer.h"
#include "Unit2.h"
#include "support/DesktopScene.h"
#include "zener.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kCycle = 82; // ticks after which every carrier pair stands where it stood

// Counts the paint events of the window's surfaces and records their areas in client
// coordinates.
class PaintRecorder : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *widget = static_cast<QWidget *>(watched);
            const QPoint offset = widget->mapTo(clientWidgetOf(Form1), QPoint(0, 0));
            const QRegion region = static_cast<QPaintEvent *>(event)->region();
            ++paints;
            for (const QRect &rect : region) {
                pixels += qint64(rect.width()) * rect.height();
                if (recording)
                    rects.push_back(rect.translated(offset));
            }
        }
        return false;
    }

    qint64 paints = 0;
    qint64 pixels = 0;
    bool recording = false;
    std::vector<QRect> rects;
};

PaintRecorder *recorder = nullptr;

// One tick as the event loop runs it: the handler through the timer (and so through the
// application object, which hands the marked areas to Qt when it returns), then the repaint.
void tickAndRepaint()
{
    Form1->Timer3->tick();
    QCoreApplication::sendPostedEvents();
}

// One picture placed in client coordinates, cut at its element and at its panel.
struct Layer
{
    QImage image;
    QRect shown; // client coordinates
    QPoint at;   // where the picture's top-left pixel lands
};

// What the floor draws for one tick: the dirty rectangles and the scene's layers after it.
struct FloorTick
{
    std::vector<QRect> dirty;
    std::vector<Layer> layers;
};
std::vector<FloorTick> floorCycle;

std::vector<Layer> sceneLayers()
{
    std::vector<Layer> layers;
    const auto add = [&layers](const TImage *element, const TPanel *panel) {
        if (!element->Visible())
            return;
        const QPoint panelAt = toQRect(panel->BoundsRect()).topLeft();
        const QRect panelArea = toQRect(panel->BoundsRect()) & QRect(QPoint(0, 0), QSize(824, 505));
        const QImage image = imageForPicture(*element->Picture(), element->keyColour());
        const QRect element_ = toQRect(element->BoundsRect()).translated(panelAt);
        const QRect pictureRect(element_.topLeft(), image.size());
        layers.push_back({image, element_ & pictureRect & panelArea, element_.topLeft()});
    };
    for (const auto &component : Form1->components()) {
        const auto *element = dynamic_cast<const TImage *>(component.get());
        if (!element)
            continue;
        if (element->Parent() == Form1->Panel2)
            add(element, Form1->Panel2);
        else if (element->Parent() == Form1->Panel3)
            add(element, Form1->Panel3);
    }
    return layers;
}

// Brings the window to 3 V and runs the animation until every pair has been created once, so
// that from here on the scene repeats every 82 ticks; then records one cycle for the floor.
void prepare()
{
    Form1->Show();
    for (int i = 0; i < 100 && !widgetOf(Form1)->windowHandle()->isExposed(); ++i)
        QCoreApplication::processEvents();
    widgetOf(Form1)->repaint();
    while (Form1->ScrollBar1->Position() != 3)
        Form1->ScrollBar1->scroll(TScrollCode::scLineDown);
    QCoreApplication::sendPostedEvents();
    for (int t = 0; t < 100; ++t)
        tickAndRepaint();

    recorder->recording = true;
    for (int t = 0; t < kCycle; ++t) {
        recorder->rects.clear();
        tickAndRepaint();
        floorCycle.push_back({recorder->rects, sceneLayers()});
    }
    recorder->recording = false;
    recorder->rects.clear();
}

void BM_TickAndRepaint(benchmark::State &state)
{
    const qint64 paints0 = recorder->paints;
    const qint64 pixels0 = recorder->pixels;
    for (auto _ : state) {
        for (int t = 0; t < kCycle; ++t)
            tickAndRepaint();
    }
    const double ticks = double(state.iterations()) * kCycle;
    state.SetItemsProcessed(std::int64_t(ticks));
    state.counters["paints/tick"] = double(recorder->paints - paints0) / ticks;
    state.counters["px/tick"] = double(recorder->pixels - pixels0) / ticks;
    state.counters["ticks/iteration"] = kCycle; // for readers of the JSON output
}

void BM_FloorDirtyRects(benchmark::State &state)
{
    QImage canvas(824, 505, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    qint64 pixels = 0;
    for (auto _ : state) {
        for (const FloorTick &tick : floorCycle) {
            QPainter painter(&canvas);
            for (const QRect &rect : tick.dirty) {
                // Every dirty rectangle lies under an opaque picture (band diagram, circuit).
                painter.setClipRect(rect);
                for (const Layer &layer : tick.layers) {
                    const QRect part = layer.shown & rect;
                    if (!part.isEmpty())
                        painter.drawImage(part.topLeft(), layer.image, part.translated(-layer.at));
                }
                pixels += qint64(rect.width()) * rect.height();
            }
        }
        benchmark::DoNotOptimize(canvas.constBits());
    }
    const double ticks = double(state.iterations()) * kCycle;
    state.SetItemsProcessed(std::int64_t(ticks));
    state.counters["px/tick"] = double(pixels) / ticks;
    state.counters["ticks/iteration"] = kCycle;
}

// Whether a run stopped with an error: Google Benchmark 1.7 flags it as error_occurred, 1.8 and
// later say why a run was skipped (an error being one reason) in skipped.
template <typename R> bool runFailed(const R &run)
{
    if constexpr (requires { run.skipped; })
        return bool(run.skipped);
    else
        return run.error_occurred;
}

// Passes every run on to the console and keeps the time per tick of each benchmark: the median
// when runs are repeated, otherwise the single run's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const std::string &name = run.run_name.function_name;
            const double perTickTime = run.GetAdjustedRealTime() / kCycle; // run's time unit
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = perTickTime;
            else if (run.run_type == Run::RT_Iteration && !runFailed(run))
                singles[name] = perTickTime;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double perTick(const std::string &name) const
    {
        if (const auto it = medians.find(name); it != medians.end())
            return it->second;
        const auto it = singles.find(name);
        return it == singles.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> medians;
    std::map<std::string, double> singles;
};

} // namespace

BENCHMARK(BM_TickAndRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorDirtyRects)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    DesktopApplication application(argc, argv);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);

    PaintRecorder paintRecorder;
    recorder = &paintRecorder;
    clientWidgetOf(Form1)->installEventFilter(&paintRecorder);
    for (const TPanel *panel : {Form1->Panel1, Form1->Panel2, Form1->Panel3})
        widgetOf(panel)->installEventFilter(&paintRecorder);
    prepare();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double tickTime = reporter.perTick("BM_TickAndRepaint");
    const double floorTime = reporter.perTick("BM_FloorDirtyRects");
    if (tickTime > 0 && floorTime > 0)
        std::printf("per tick: %.2f us with the window's repaint, %.2f us floor; ratio %.2f\n",
                    tickTime, floorTime, tickTime / floorTime);
    return 0;
}
