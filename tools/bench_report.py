#!/usr/bin/env python3
"""Runs the desktop and page benchmarks and writes their figures, with the date, the machine and
the versions they were taken with, to one Markdown file (tools/dev bench: docs/performance.md).

  python3 tools/bench_report.py --build build-bench --page build-web/zener.html \
      --out docs/performance.md

The figures are the benchmarks' own (Google Benchmark's JSON output and web_bench.py --json);
this script only runs them and lays the figures out. Each benchmark says in its own header how it
measures.
"""

import argparse
import datetime
import json
import os
import pathlib
import platform
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]


def run(command, **kwargs):
    print("+ " + " ".join(str(part) for part in command), file=sys.stderr, flush=True)
    subprocess.run([str(part) for part in command], check=True, **kwargs)


def first_line(command):
    try:
        out = subprocess.run(command, capture_output=True, text=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        return "not found"
    lines = (out.stdout or out.stderr).strip().splitlines()
    return lines[0].strip() if lines else "not found"


def package_version(name):
    out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True,
                         text=True)
    return out.stdout.strip() if out.returncode == 0 and out.stdout.strip() else None


def first_package_version(*names):
    for name in names:
        version = package_version(name)
        if version:
            return "%s %s" % (name, version)
    return "not installed"


def cpu_model():
    try:
        for line in pathlib.Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or platform.machine()


def memory_gib():
    for line in pathlib.Path("/proc/meminfo").read_text().splitlines():
        if line.startswith("MemTotal:"):
            return int(line.split()[1]) / (1024 * 1024)
    return 0.0


def os_release():
    values = {}
    for line in pathlib.Path("/etc/os-release").read_text().splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            values[key] = value.strip('"')
    return values.get("PRETTY_NAME", "unknown")


def cmake_build_type(build):
    for line in (build / "CMakeCache.txt").read_text().splitlines():
        if line.startswith("CMAKE_BUILD_TYPE:"):
            return line.split("=", 1)[1] or "no build type"
    return "unknown"


def medians(path):
    """Benchmark name -> the run's median (or its one run) from Google Benchmark's JSON."""
    data = json.loads(pathlib.Path(path).read_text())
    found = {}
    for entry in data["benchmarks"]:
        name = entry.get("run_name", entry["name"])
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                found[name] = entry
        elif name not in found and not entry.get("error_occurred") and not entry.get("skipped"):
            found[name] = entry
    return found


def named(found, name):
    """The entry of benchmark NAME, whatever its run name adds (/iterations:1/manual_time)."""
    for key, entry in found.items():
        if key == name or key.startswith(name + "/"):
            return entry
    raise KeyError("no figures for %s among %s" % (name, sorted(found)))


def unit_text(entry, field="real_time"):
    return "%.3g %s" % (entry[field], entry.get("time_unit", "ns"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build-bench", help="a build with ZENER_BENCH=ON")
    parser.add_argument("--page", default="build-web/zener.html")
    parser.add_argument("--out", default=str(ROOT / "docs" / "performance.md"))
    parser.add_argument("--rounds", type=int, default=21, help="loads of each page")
    parser.add_argument("--tick-core", default="1", help="the one core bench_tick runs on")
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    bench = build / "bench"
    load_at_start = os.getloadavg()[0]  # other work on the machine makes the figures slower
    work = pathlib.Path(tempfile.mkdtemp(prefix="zener-bench-report-"))
    try:
        run([bench / "bench_pictures", "--benchmark_repetitions=9",
             "--benchmark_report_aggregates_only=true",
             "--benchmark_out=%s" % (work / "pictures.json"), "--benchmark_out_format=json"],
            stdout=subprocess.DEVNULL)
        run(["taskset", "-c", args.tick_core, bench / "bench_tick", "--benchmark_repetitions=9",
             "--benchmark_report_aggregates_only=true",
             "--benchmark_out=%s" % (work / "tick.json"), "--benchmark_out_format=json"],
            stdout=subprocess.DEVNULL)
        run([bench / "bench_startup", "--benchmark_repetitions=21",
             "--benchmark_out=%s" % (work / "startup.json"), "--benchmark_out_format=json"],
            env=dict(os.environ, ZENER_BENCH_XVFB="1"), stdout=subprocess.DEVNULL)
        run([sys.executable, ROOT / "bench" / "web_bench.py", "--page", args.page,
             "--scenes", build / "tools" / "zener-scenes", "--rounds", str(args.rounds),
             "--firefox", "--json", work / "web.json"], stdout=subprocess.DEVNULL)
        two_cores = None
        if len(os.sched_getaffinity(0)) > 2:
            run(["taskset", "-c", "0,1", sys.executable, ROOT / "bench" / "web_bench.py",
                 "--page", args.page, "--scenes", build / "tools" / "zener-scenes",
                 "--rounds", str(args.rounds), "--json", work / "web2.json"],
                stdout=subprocess.DEVNULL)
            two_cores = json.loads((work / "web2.json").read_text())

        pictures = medians(work / "pictures.json")
        tick = medians(work / "tick.json")
        startup = {label: medians(work / ("startup-%s.json" % label))
                   for label in ("offscreen", "xvfb")}
        web = json.loads((work / "web.json").read_text())
    finally:
        for path in work.iterdir():
            path.unlink()
        work.rmdir()

    lines = []
    add = lines.append
    add("# Performance")
    add("")
    add("Written by `tools/dev bench` (`tools/bench_report.py`), which runs the benchmarks in "
        "`bench/`; every figure here is from that one run. Run it again to measure your machine; "
        "each benchmark's header says how it measures.")
    add("")
    add("## Where and with what")
    add("")
    add("| | |")
    add("|---|---|")
    add("| date | %s |" % datetime.date.today().isoformat())
    add("| machine | %s, %d cores, %.0f GiB |" % (cpu_model(), os.cpu_count(), memory_gib()))
    add("| load average as the run began | %.1f |" % load_at_start)
    add("| system | %s, Linux %s |" % (os_release(), platform.release()))
    add("| compiler | %s |" % first_line(["g++", "--version"]))
    add("| Qt | %s |" % first_package_version("libqt6core6t64", "libqt6core6"))
    add("| Google Benchmark | %s |" % first_package_version("libbenchmark-dev"))
    add("| emscripten | %s |" % first_line(["emcc", "--version"]))
    add("| Chromium | %s |" % web.get("browser", "unknown"))
    add("| Firefox | %s |" % first_line(["firefox-esr", "--version"]))
    add("| build | `%s`, %s |" % (build.name, cmake_build_type(build)))
    add("")

    add("## The desktop program")
    add("")
    add("Start-up (`bench/bench_startup`, medians of 21 runs): from just before the program is "
        "started as a new process to the end of the main window's first complete paint, and its "
        "peak resident memory, beside a bare Qt Widgets program that opens one empty 824 x 505 "
        "window, and the same window with one line of text. Goals: time within 1.2 times the "
        "empty window; memory within 1.2 times the empty window plus the pictures' own bytes.")
    add("")
    add("| | offscreen platform | Xvfb with openbox |")
    add("|---|---|---|")
    rows = []
    for label in ("offscreen", "xvfb"):
        empty = named(startup[label], "StartUp/%s/vs_empty_window" % label)
        text = named(startup[label], "StartUp/%s/vs_window_with_text" % label)
        rows.append({
            "first complete paint": "%.1f ms" % empty["real_time"],
            "empty window": "%.1f ms, ratio %.2f" % (empty["bare_ms"], empty["time_ratio"]),
            "window with one line of text": "%.1f ms, ratio %.2f" % (text["bare_ms"],
                                                                      text["time_ratio"]),
            "peak resident memory": "%.1f MiB" % (empty["peak_KiB"] / 1024),
            "empty window's memory": "%.1f MiB, ratio %.2f" % (empty["bare_KiB"] / 1024,
                                                              empty["mem_ratio"]),
            "memory less the pictures' bytes, ratio": "%.2f" % empty["mem_ratio_less_pictures"],
        })
    for key in rows[0]:
        add("| %s | %s | %s |" % (key, rows[0][key], rows[1][key]))
    add("")
    tick_run = named(tick, "BM_TickAndRepaint")
    floor_run = named(tick, "BM_FloorDirtyRects")
    per_tick = tick_run["real_time"] / tick_run["ticks/iteration"]
    per_floor = floor_run["real_time"] / floor_run["ticks/iteration"]
    add("One tick of the animation at 3 V with the repaint it causes, through the window's own "
        "paint path on the offscreen platform (`bench/bench_tick`, pinned to one core, median of "
        "9 runs of a whole cycle): **%.1f %s** a tick (the tick's period is 150 ms); the floor, "
        "the same rectangles filled and nothing else, %.1f %s, ratio %.2f."
        % (per_tick, tick_run.get("time_unit", "us"), per_floor, floor_run.get("time_unit", "us"),
           per_tick / per_floor))
    add("")
    every = named(pictures, "BM_BuildEveryPicture")
    add("Building every picture once (`bench/bench_pictures`, median of 9): %s." % unit_text(every))
    add("")

    add("## The page")
    add("")
    add("`bench/web_bench.py` in headless browsers, the page from `file://`, beside a minimal page "
        "that shows one 824 x 505 image (medians of %d loads each). \"Shown\" is navigation start "
        "to the first complete frame shown; \"begun\" is when the page began that frame. "
        "Targets: the page at most 600 kB, its first frame at most 2 times the minimal page's, "
        "at most 2 %% of one core while animating at 3 V." % args.rounds)
    add("")
    add("| | all %d cores | two cores (`taskset -c 0,1`) |" % web["cores"])
    add("|---|---|---|")
    add("| size of `zener.html` | %.1f kB | |" % (web["size_bytes"] / 1000))

    def side(report, key, measure):
        if report is None or key not in report:
            return ""
        figures = report[key][measure]
        return "%.0f ms against %.0f ms, ratio %.2f" % (figures["zener_ms"], figures["minimal_ms"],
                                                      figures["ratio"])

    add("| Chromium, first frame shown | %s | %s |" % (side(web, "chromium", "shown"),
                                                     side(two_cores, "chromium", "shown")))
    add("| Chromium, first frame begun | %s | %s |" % (side(web, "chromium", "begun"),
                                                     side(two_cores, "chromium", "begun")))
    add("| Firefox, first frame shown | %s | |" % side(web, "firefox", "shown"))
    add("| Firefox, first frame begun | %s | |" % side(web, "firefox", "begun"))
    cpu2 = ("%.2f %% of one core" % two_cores["cpu_at_3v"]["task"]) if two_cores else ""
    add("| Chromium, main-thread task time at 3 V over %.0f s | %.2f %% of one core | %s |"
        % (web["cpu_at_3v"]["wall"], web["cpu_at_3v"]["task"], cpu2))
    for report in (web, two_cores):
        for key in ("chromium", "firefox"):
            if report and key in report and report[key]["partial_frames"]:
                add("")
                add("**Not complete when first shown** (%s): %d frames had part of the scene "
                    "before the complete one." % (key, report[key]["partial_frames"]))
    add("")
    pathlib.Path(args.out).write_text("\n".join(lines))
    print("wrote %s" % args.out)


if __name__ == "__main__":
    main()
