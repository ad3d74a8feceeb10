#!/usr/bin/env python3
"""The page's figures, measured in headless Chromium (a benchmark, not a test):

  size         zener.html in kB (target: at most 600 kB)
  first frame  from navigation start to the moment the browser shows the first complete frame
               of the 0 V scene, beside a minimal page that shows one 824 x 505 image, both
               from file://, alternating in one browser (target: at most 2 times the minimal
               page); also when each page began that frame
  CPU          the page's main-thread task time while animating at 3 V over 10 s, from the
               protocol's performance metrics (target: at most 2 % of one core)

  python3 bench/web_bench.py --page build-web/zener.html --scenes build/tools/zener-scenes

With --against OLD.html an older build of the page is loaded in the same rounds, in turn with
this one and the minimal page, so that a change's first frame is compared under the same load.

With --firefox it also takes the first frames in headless Firefox, through WebDriver BiDi, each
load in a new tab, the watched one with the watch run before the page's scripts (Firefox's own
time to open the tab's first document counts on both pages alike).

The browser runs on the cores this process may use, which the figures name: the minimal page
decodes and draws its image on the browser's other threads, and this page's start runs on its
main thread, so the ratio comes out lower on fewer cores. `taskset -c 0,1 python3 bench/...`
measures as on a two-core machine.

Each page is loaded twice a round. The watched load runs a watch in the page: "complete" is
judged there, on every animation frame: the client area's canvases, put together, equal the scene
tool's 0 V frame at a grid of sample points outside the controls and the labels, and each label's
place holds letters. The time it notes ("begun") is the clock's when the animation-frame callback
that finds the frame complete begins: the frame's own time stamp is the moment the frame was due,
which is earlier than its pixels when a long task held the page then. The watch compares a hash
of the sampled pixels with the reference's, not the samples themselves: a script is compiled as
the page's context is made, and the samples as a text in it took the page's start about 6 ms on
this machine, which the minimal page's watch does not.

"Begun" is not yet the frame a user sees. The minimal page's image is decoded only after that
callback, on one of the browser's raster threads (5 to 6 ms in traces), and either frame is then
drawn and shown. The other load ("shown") has nothing added to the page, and times the frame the
browser shows: its first contentful paint, the moment that frame was shown, read from a trace of
the load (in Firefox, the one in the page's paint timing, in whole milliseconds). That is the
complete frame when no frame before it had part of the scene: the watched load counts the frames
that had the window but not all of its scene, and the figures say so when there were any. The
watch itself costs the page's next frame several milliseconds, which is why the shown frame is
timed in a load of its own.
"""

import argparse
import base64
import json
import os
import pathlib
import statistics
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "web"))

import cdp  # noqa: E402
import pagetest  # noqa: E402
from frames import encode_png  # noqa: E402

# Looks at every animation frame from the first script on, and notes when the frame is complete.
# The sampled pixels are folded into a hash (FNV-1a over red, green and blue, as sample_hash
# does) and compared with the reference's.
WATCH_SCENE = r"""
(() => {
  const masks = %(masks)s, labels = %(labels)s, step = %(step)d, expected = %(hash)d;
  const masked = (x, y) => masks.some(([mx, my, mw, mh]) =>
    x >= mx && x < mx + mw && y >= my && y < my + mh);
  // The time this look begins, with the frame's pixels made: not the end of this look.
  const look = () => {
    const now = performance.now();
    const form = document.getElementById('Form1');
    if (form && document.fonts.status === 'loaded') {
      const canvases = form.tagName === 'CANVAS' ? [form] : [...form.querySelectorAll('canvas')];
      if (canvases.length) {
        const whole = new OffscreenCanvas(824, 505), g = whole.getContext('2d');
        const origin = form.getBoundingClientRect();
        for (const c of canvases) {
          const r = c.getBoundingClientRect();
          g.drawImage(c, Math.round(r.left - origin.left), Math.round(r.top - origin.top));
        }
        const d = g.getImageData(0, 0, 824, 505).data;
        const at = (x, y) => 4 * (y * 824 + x);
        let hash = 2166136261;
        for (let y = 0; y < 505; y += step) for (let x = 0; x < 824; x += step) {
          if (masked(x, y)) continue;
          const i = at(x, y);
          for (let c = 0; c < 3; ++c) hash = Math.imul(hash ^ d[i + c], 16777619);
        }
        let complete = (hash >>> 0) === expected;
        for (const [x0, y0, w, h] of labels) {
          if (!complete) break;
          let dark = 0;
          for (let y = y0; y < y0 + h; ++y) for (let x = x0; x < x0 + w; ++x) {
            const i = at(x, y); if (d[i] + d[i + 1] + d[i + 2] < 200) ++dark; }
          complete = dark > 20;
        }
        if (complete) { window.__firstFrame = now; return; }
      }
      // A frame with the window in it but not yet all of the scene.
      window.__partialFrames = (window.__partialFrames || 0) + 1;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})();
"""

WATCH_IMAGE = r"""
(() => {
  const look = () => {
    const now = performance.now();
    const img = document.querySelector('img');
    if (img && img.complete && img.naturalWidth === 824) {
      window.__firstFrame = now; return; }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})();
"""


# The grid of sample points, every SAMPLE_STEP pixels across and down.
SAMPLE_STEP = 5


def sample_hash(frame):
    """The hash the watch makes of a frame that equals `frame` at the sample points."""
    value = 2166136261
    for y in range(0, frame.height, SAMPLE_STEP):
        for x in range(0, frame.width, SAMPLE_STEP):
            if any(mx <= x < mx + mw and my <= y < my + mh
                   for mx, my, mw, mh in pagetest.MAIN_MASKS):
                continue
            for channel in frame.pixel(x, y)[:3]:
                value = ((value ^ channel) * 16777619) & 0xFFFFFFFF
    return value


def watch_result(page, url):
    """What the watch found on a page of either driver: when the frame it found complete was
    begun, and how many frames before it had the window but not all of its scene."""
    begun = page.wait_for(lambda: page.evaluate("window.__firstFrame"),
                          "the first complete frame of %s" % url, timeout=120)
    return begun, page.evaluate("window.__partialFrames || 0")


def first_frame_ms(browser, url, watch):
    """The watched load: when the animation-frame callback that finds the frame complete
    begins, and how many frames before it had the window but not all of its scene."""
    page = browser.new_page(1100, 800)
    try:
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": watch})
        page.navigate(url)
        return watch_result(page, url)
    finally:
        page.send("Page.close")


def shown_ms(browser, url):
    """The load with nothing added to the page: from navigation start to the moment the browser
    shows its first frame with anything of the page in it (its first contentful paint), read
    from a trace of the load."""
    page = browser.new_page(1100, 800)

    def load():
        page.navigate(url)
        page.wait_for_script("performance.getEntriesByName('first-contentful-paint').length > 0",
                             "the first contentful paint of %s" % url)

    try:
        events, _ = page.trace("loading,blink.user_timing", load)
    finally:
        page.send("Page.close")
    return first_paint_ms(events, url)


def first_paint_ms(events, url):
    """From the navigation start of `url` to its first contentful paint, in a trace."""
    starts = [e for e in events if e["name"] == "navigationStart"
              and e["args"].get("data", {}).get("documentLoaderURL") == url]
    if len(starts) != 1:
        raise RuntimeError("%d navigation starts of %s in the trace" % (len(starts), url))
    navigation = starts[0]["args"]["data"]["navigationId"]
    paints = [e for e in events if e["name"] == "firstContentfulPaint"
              and e["args"].get("data", {}).get("navigationId") == navigation]
    if len(paints) != 1:
        raise RuntimeError("%d first contentful paints of %s in the trace" % (len(paints), url))
    return (paints[0]["ts"] - starts[0]["ts"]) / 1000


def firefox_first_frame_ms(firefox, url, watch):
    """first_frame_ms in Firefox: a new tab for each load, the watch run before the page."""
    firefox.new_tab()
    firefox.run_before_each_page(watch)
    firefox.navigate(url)
    return watch_result(firefox, url)


def firefox_shown_ms(firefox, url):
    """shown_ms in Firefox, a new tab for each load: its first contentful paint as the page's
    paint timing gives it."""
    firefox.new_tab()
    firefox.navigate(url)
    return firefox.wait_for(lambda: firefox.evaluate(
        "(performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime"),
        "the first contentful paint of %s in Firefox" % url, timeout=120)


def side_by_side(watched, shown, rounds, pages):
    """The pages, each [name, url, watch] and the minimal page last, loaded in turn, each once
    watched (watched(url, watch) gives when the frame was begun and the frames before it with
    part of the scene) and once as it stands (shown(url)): the medians of both measures, each
    load's figure and the ratios to the minimal page, as text, and the medians as a dictionary
    (zener_ms and minimal_ms, against_ms for a page measured against this one)."""
    figures = {"shown": [[] for _ in pages], "begun": [[] for _ in pages]}
    partial = 0
    for round_ in range(rounds):
        # Each round begins with another page: the load after another page's came out about
        # 2 ms sooner than the one before it, whichever page it was.
        sides = list(range(len(pages)))
        for side in sides[round_ % len(pages):] + sides[:round_ % len(pages)]:
            _, url, watch = pages[side]
            begun, before = watched(url, watch)
            figures["begun"][side].append(begun)
            figures["shown"][side].append(shown(url))
            partial += before

    def line(loads):
        minimal = statistics.median(loads[-1])
        return ", ".join("%s median %.0f ms (%s)%s" % (
            name, statistics.median(ms), " ".join("%.0f" % v for v in ms),
            "" if side == len(pages) - 1 else ": %.2f times" % (statistics.median(ms) / minimal))
            for side, ((name, _, _), ms) in enumerate(zip(pages, loads)))

    text = "shown: %s (target: at most 2)\n  begun: %s" % (line(figures["shown"]),
                                                           line(figures["begun"]))
    if partial:
        # Then the first frame shown with anything of the scene was not the complete one.
        text += ("\n  NOT COMPLETE when first shown: %d frames had part of the scene before the "
                 "complete one, so 'shown' does not time the complete frame" % partial)
    medians = {"rounds": rounds, "partial_frames": partial}
    for measure, loads in figures.items():
        zener_ms, minimal_ms = statistics.median(loads[0]), statistics.median(loads[-1])
        medians[measure] = {"zener_ms": zener_ms, "minimal_ms": minimal_ms,
                            "ratio": zener_ms / minimal_ms}
        if len(pages) > 2:
            medians[measure]["against_ms"] = statistics.median(loads[1])
    return text, medians


def cpu_at_3v(browser, url, seconds):
    page = browser.new_page(1100, 800)
    page.send("Performance.enable", {"timeDomain": "threadTicks"})
    page.navigate(url)
    page.wait_for_script("!!document.getElementById('Form1')")
    page.wait_for_script("document.activeElement && document.activeElement.closest"
                         "('#ScrollBar1') !== null", "the focus on the scroll bar")
    page.key("End")
    page.wait_for_script("(document.querySelector('#ScrollBar1[aria-valuenow],"
                         " #ScrollBar1 [aria-valuenow]') || {}).getAttribute?.('aria-valuenow')"
                         " === '3'", "3 V")
    time.sleep(1)
    m0 = page.metrics()
    w0 = time.monotonic()
    time.sleep(seconds)
    m1 = page.metrics()
    w1 = time.monotonic()
    page.send("Page.close")
    wall = w1 - w0
    return {"task": (m1["TaskDuration"] - m0["TaskDuration"]) / wall * 100,
            "script": (m1["ScriptDuration"] - m0["ScriptDuration"]) / wall * 100,
            "wall": wall}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--page", default=os.environ.get("ZENER_WEB_PAGE", "build-web/zener.html"))
    parser.add_argument("--scenes", default=os.environ.get("ZENER_SCENES",
                                                           "build/tools/zener-scenes"))
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--cpu-seconds", type=float, default=10)
    parser.add_argument("--firefox", action="store_true",
                        help="also the first frames in headless Firefox (WebDriver BiDi)")
    parser.add_argument("--against", metavar="PAGE",
                        help="also the first frames of another build of the page (an older "
                             "one), in the same rounds")
    parser.add_argument("--json", metavar="FILE",
                        help="also write the figures to FILE as JSON (tools/bench_report.py)")
    args = parser.parse_args()
    report = {"cores": len(os.sched_getaffinity(0))}
    page_path = pathlib.Path(args.page).resolve()
    pagetest.SCENES = os.path.abspath(args.scenes)

    print("cores: %d (the browser runs on those this process may use)"
          % len(os.sched_getaffinity(0)))
    size_kb = page_path.stat().st_size / 1000
    print("size: %s %d bytes = %.1f kB (target: at most 600 kB)"
          % (page_path, page_path.stat().st_size, size_kb))
    report["size_bytes"] = page_path.stat().st_size

    reference = pagetest.scenes().one("").main
    watch_scene = WATCH_SCENE % {"masks": json.dumps([list(r) for r in pagetest.MAIN_MASKS]),
                                 "labels": json.dumps([list(r) for r in pagetest.LABEL_RECTS]),
                                 "step": SAMPLE_STEP, "hash": sample_hash(reference)}
    folder = tempfile.TemporaryDirectory(prefix="zener-bench-")  # removed when main returns
    minimal = pathlib.Path(folder.name, "minimal.html")
    minimal.write_text(
        "<!DOCTYPE html><html lang=cs><head><meta charset=utf-8><title>Obrázek</title></head>"
        "<body style='margin:0'><img width=824 height=505 alt='' src='data:image/png;base64,%s'>"
        "</body></html>" % base64.b64encode(encode_png(reference)).decode())
    pages = [["zener.html", page_path.as_uri(), watch_scene]]
    if args.against:
        pages.append(["against", pathlib.Path(args.against).resolve().as_uri(), watch_scene])
        print("against: %s" % args.against)
    pages.append(["minimal page", minimal.as_uri(), WATCH_IMAGE])

    with cdp.Browser() as browser:
        report["browser"] = browser.version.get("product", "")
        text, report["chromium"] = side_by_side(
            lambda url, watch: first_frame_ms(browser, url, watch),
            lambda url: shown_ms(browser, url), args.rounds, pages)
        print("first frame %s" % text)
        cpu = cpu_at_3v(browser, page_path.as_uri(), args.cpu_seconds)
        report["cpu_at_3v"] = cpu
        print("CPU at 3 V: %.2f %% of one core in tasks (%.2f %% in script) over %.1f s "
              "(target: at most 2 %%)" % (cpu["task"], cpu["script"], cpu["wall"]))

    if args.firefox:
        import bidi

        with bidi.Firefox(1100, 800) as firefox:
            text, report["firefox"] = side_by_side(
                lambda url, watch: firefox_first_frame_ms(firefox, url, watch),
                lambda url: firefox_shown_ms(firefox, url), args.rounds, pages)
            print("first frame in Firefox %s" % text)

    if args.json:
        pathlib.Path(args.json).write_text(json.dumps(report, indent=1))


if __name__ == "__main__":
    main()
