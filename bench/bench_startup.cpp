// Start-up cost of the program beside two floors: a bare Qt Widgets program that opens one
// empty 824 x 505 window, and the same window with one line of text (which starts the font
// system before the first paint, as every window with text has to). Each run starts a child
// program as a new process and measures, from the moment before it is started, the time until
// its first window has been painted completely (the child says so through a pipe and ends),
// and its peak resident memory (from wait4). The program and a floor run in turn within each
// repetition; the medians and the ratios are reported on the offscreen platform and, with
// ZENER_BENCH_XVFB=1, also under a private Xvfb with openbox.
//
//   ZENER_BENCH_XVFB=1 build-bench/bench/bench_startup --benchmark_repetitions=21
//
// The goals: time within 1.2 x the empty window; memory within 1.2 x the empty window plus the
// bytes of the program's own pictures.

#include "../tests/support/XvfbSession.h"

#include "Pictures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct ChildRun
{
    double seconds = 0;
    long peakKiB = 0;
    bool ok = false;
};

// The environment of the children: the caller's, with the platform chosen here.
std::vector<std::string> g_environment;

void setPlatform(const std::string &platform, const std::string &display)
{
    g_environment.clear();
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("QT_QPA_PLATFORM=", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0 ||
            entry.rfind("WAYLAND_DISPLAY=", 0) == 0)
            continue;
        g_environment.push_back(entry);
    }
    g_environment.push_back("QT_QPA_PLATFORM=" + platform);
    if (!display.empty())
        g_environment.push_back("DISPLAY=" + display);
}

// Starts `program`, waits for its first complete paint and for its end.
ChildRun runOnce(const char *program, const char *option = nullptr)
{
    ChildRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return run;
    const std::string writeFd = std::to_string(pipeFds[1]);
    std::vector<char *> argv{const_cast<char *>(program), const_cast<char *>(writeFd.c_str())};
    if (option)
        argv.push_back(const_cast<char *>(option));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &e : g_environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return run;
    }
    char painted = 0;
    const bool gotPaint = ::read(pipeFds[0], &painted, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    ::close(pipeFds[0]);

    int status = 0;
    struct rusage usage = {};
    ::wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(end - start).count();
    run.peakKiB = usage.ru_maxrss;
    run.ok = gotPaint && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The bytes of every picture the program carries: 3 a pixel, and the icon's 4-bit pixels and
// 1-bit mask.
double pictureKiB()
{
    double bytes = 0;
    for (std::string_view name : pictures::pictureNames()) {
        const pictures::Picture &p = pictures::picture(name);
        bytes += 3.0 * p.width() * p.height();
    }
    const pictures::Icon &icon = pictures::mainIcon();
    bytes += icon.width * icon.height * (4.0 + 1.0) / 8.0;
    return bytes / 1024.0;
}

// One repetition starts the program and the floor one after the other, in alternating order, so
// that each ratio compares two runs made under the same conditions. The time reported is the
// program's. `floorOption` is the floor's option: none for the empty window, "text" for the
// window with one line of text.
void startUp(benchmark::State &state, const char *floorOption)
{
    static int round = 0;
    const double pictures = pictureKiB();
    for (auto _ : state) {
        ChildRun bare;
        ChildRun zener;
        if (round++ % 2 == 0) {
            bare = runOnce(ZENER_STARTUP_BARE, floorOption);
            zener = runOnce(ZENER_STARTUP_ZENER);
        } else {
            zener = runOnce(ZENER_STARTUP_ZENER);
            bare = runOnce(ZENER_STARTUP_BARE, floorOption);
        }
        if (!bare.ok || !zener.ok) {
            state.SkipWithError("a program did not paint its window and end cleanly");
            break;
        }
        state.SetIterationTime(zener.seconds);
        state.counters["bare_ms"] = bare.seconds * 1e3;
        state.counters["time_ratio"] = zener.seconds / bare.seconds;
        state.counters["bare_KiB"] = double(bare.peakKiB);
        state.counters["peak_KiB"] = double(zener.peakKiB);
        state.counters["mem_ratio"] = double(zener.peakKiB) / double(bare.peakKiB);
        state.counters["mem_ratio_less_pictures"] =
            (double(zener.peakKiB) - pictures) / double(bare.peakKiB);
    }
}

// Keeps the medians, to sum them up at the end.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run> &runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const auto &run : runs) {
            if (run.aggregate_name != "median")
                continue;
            std::map<std::string, double> &m = medians[run.run_name.function_name];
            m["ms"] = run.GetAdjustedRealTime();
            for (const auto &[name, counter] : run.counters)
                m[name] = counter.value;
        }
    }

    std::map<std::string, std::map<std::string, double>> medians;
};

int runPlatform(std::vector<char *> args, const std::string &label, MedianReporter &reporter)
{
    // Loads the libraries and the font cache into memory before anything is measured.
    for (int i = 0; i < 3; ++i) {
        runOnce(ZENER_STARTUP_BARE);
        runOnce(ZENER_STARTUP_BARE, "text");
        runOnce(ZENER_STARTUP_ZENER);
    }
    const std::string empty = "StartUp/" + label + "/vs_empty_window";
    const std::string text = "StartUp/" + label + "/vs_window_with_text";
    // Each platform is a run of its own: --benchmark_out=FILE.json writes FILE-offscreen.json
    // and FILE-xvfb.json.
    std::string out;
    for (char *&arg : args) {
        const std::string_view flag = "--benchmark_out=";
        if (std::string_view(arg).substr(0, flag.size()) != flag)
            continue;
        std::string file(arg + flag.size());
        const auto dot = file.rfind('.');
        out = std::string(flag) + (dot == std::string::npos
                                       ? file + "-" + label
                                       : file.substr(0, dot) + "-" + label + file.substr(dot));
        arg = out.data();
    }
    benchmark::ClearRegisteredBenchmarks();
    for (const auto &[name, option] :
         {std::pair{empty, (const char *)nullptr}, std::pair{text, "text"}}) {
        benchmark::RegisterBenchmark(name.c_str(), startUp, option)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    int argc = int(args.size());
    benchmark::Initialize(&argc, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string &name : {empty, text}) {
        const auto found = reporter.medians.find(name);
        if (found == reporter.medians.end()) {
            std::fprintf(stderr, "%s: no medians (use --benchmark_repetitions=N, N >= 2)\n",
                         name.c_str());
            return 1;
        }
    }
    std::map<std::string, double> &e = reporter.medians[empty];
    std::map<std::string, double> &t = reporter.medians[text];
    std::printf("\n%s, medians:\n", label.c_str());
    std::printf("  first complete paint %.1f ms; empty window %.1f ms, ratio %.2f (goal 1.20); "
                "window with one line of text %.1f ms, ratio %.2f\n",
                e["ms"], e["bare_ms"], e["time_ratio"], t["bare_ms"], t["time_ratio"]);
    std::printf("  peak resident memory %.0f KiB; empty window %.0f KiB, ratio %.2f, less the "
                "pictures' %.0f KiB %.2f (goal 1.20); window with text %.0f KiB, ratio %.2f\n\n",
                e["peak_KiB"], e["bare_KiB"], e["mem_ratio"], pictureKiB(),
                e["mem_ratio_less_pictures"], t["bare_KiB"], t["mem_ratio"]);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Repetitions give the medians; ask for them unless the command line does.
    std::vector<char *> args(argv, argv + argc);
    const bool repetitionsGiven = std::any_of(args.begin(), args.end(), [](const char *a) {
        return std::strncmp(a, "--benchmark_repetitions", 23) == 0;
    });
    static char defaultRepetitions[] = "--benchmark_repetitions=21";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven)
        args.push_back(defaultRepetitions);
    args.push_back(aggregatesOnly);

    MedianReporter reporter;
    setPlatform("offscreen", {});
    int result = runPlatform(args, "offscreen", reporter);

    if (qEnvironmentVariableIntValue("ZENER_BENCH_XVFB") == 1) {
        XvfbSession session;
        QString error;
        if (!session.start(&error)) {
            std::fprintf(stderr, "cannot start Xvfb: %s\n", qPrintable(error));
            return 1;
        }
        setPlatform("xcb", session.display().toStdString());
        result |= runPlatform(args, "xvfb", reporter);
        session.stop();
    }
    return result;
}
