// How long the program takes to build its pictures, one builder at a time and all together.
#include "Pictures.h"

#include <benchmark/benchmark.h>

namespace {

// Nothing ties this list to the builders measured one by one below: a new builder has to be added
// here by hand, or the total leaves it out.
void buildAll()
{
    // Two builders take a step, so steps 0 to 3 give eight of the pictures. The same four steps
    // are registered for the single benchmarks below.
    for (int step = 0; step < 4; ++step) {
        // DoNotOptimize makes the result count as used; without it the compiler could drop a build
        // whose result nobody reads.
        benchmark::DoNotOptimize(pictures::makeBandDiagram(step));
        benchmark::DoNotOptimize(pictures::makeCharacteristic(step));
    }
    benchmark::DoNotOptimize(pictures::makeJunctionDetail());
    benchmark::DoNotOptimize(pictures::makeJunctionDetailArrow());
    benchmark::DoNotOptimize(pictures::makeCircuitPicture());
    benchmark::DoNotOptimize(pictures::makeDashStripH());
    benchmark::DoNotOptimize(pictures::makeDashStripV());
    benchmark::DoNotOptimize(pictures::makePlusSign());
    benchmark::DoNotOptimize(pictures::makeMinusSign());
    benchmark::DoNotOptimize(pictures::makeElectronSprite());
    benchmark::DoNotOptimize(pictures::makeHoleSprite());
    benchmark::DoNotOptimize(pictures::makeMainIcon());
}

// Every picture and the icon, as start-up builds them: the figure to keep well under 10 ms.
void BM_BuildEveryPicture(benchmark::State &state)
{
    for (auto _ : state)
        buildAll();
}
BENCHMARK(BM_BuildEveryPicture)->Unit(benchmark::kMillisecond);

void BM_BandDiagram(benchmark::State &state)
{
    // The step is the argument of the registration, read before the loop so that only the building
    // is timed.
    const int step = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(pictures::makeBandDiagram(step));
}
// DenseRange includes both ends: 0, 1, 2 and 3 each run and are reported as a benchmark of their
// own, such as BM_BandDiagram/2.
BENCHMARK(BM_BandDiagram)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_JunctionDetail(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(pictures::makeJunctionDetail());
}
BENCHMARK(BM_JunctionDetail)->Unit(benchmark::kMicrosecond);

void BM_JunctionDetailArrow(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(pictures::makeJunctionDetailArrow());
}
BENCHMARK(BM_JunctionDetailArrow)->Unit(benchmark::kMicrosecond);

void BM_Characteristic(benchmark::State &state)
{
    const int step = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(pictures::makeCharacteristic(step));
}
BENCHMARK(BM_Characteristic)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// For builders called without arguments. The function is a template argument, so each builder gets
// its own instance and the call needs no run-time pointer.
template <auto Make> void BM_Builder(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Make());
}
// Name replaces the template's spelling in the report, and filters must match it. With no Unit
// given, times are in nanoseconds, unlike the microseconds above.
BENCHMARK(BM_Builder<pictures::makeCircuitPicture>)->Name("BM_CircuitPicture");
BENCHMARK(BM_Builder<pictures::makeDashStripH>)->Name("BM_DashStripH");
BENCHMARK(BM_Builder<pictures::makeDashStripV>)->Name("BM_DashStripV");
BENCHMARK(BM_Builder<pictures::makePlusSign>)->Name("BM_PlusSign");
BENCHMARK(BM_Builder<pictures::makeMinusSign>)->Name("BM_MinusSign");
BENCHMARK(BM_Builder<pictures::makeElectronSprite>)->Name("BM_ElectronSprite");
BENCHMARK(BM_Builder<pictures::makeHoleSprite>)->Name("BM_HoleSprite");
BENCHMARK(BM_Builder<pictures::makeMainIcon>)->Name("BM_MainIcon");

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
