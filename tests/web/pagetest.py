"""What the page tests share: where the page and the scene tool are, a browser with the page
open (from file:// or from a private server on 127.0.0.1), the client areas as frames, the
reference frames that the scene tool draws with the program's own scene code, and real input on
the page's controls.

Settings (CTest passes them):
  ZENER_WEB_PAGE       the page, build-web/zener.html
  ZENER_SCENES         the scene tool, build/tools/zener-scenes
  ZENER_WEB_ARTIFACTS  where a failing test leaves its pictures (default: a temporary folder)
  ZENER_WEB_BROWSER    chromium (the default) or firefox, the browser ZenerPage opens
"""

import functools
import http.server
import json
import math
import os
import pathlib
import subprocess
import sys
import tempfile
import threading
import unittest

import cdp
from frames import differences, encode_png, masked, read_ppm

PAGE = os.environ.get("ZENER_WEB_PAGE", "")
BROWSER = os.environ.get("ZENER_WEB_BROWSER", "chromium")
SCENES = os.environ.get("ZENER_SCENES", "")

# The client areas' sizes, and what of the main window's client area the page draws with page
# controls or with the browser's text engine instead of the scene's pictures: the scroll bar,
# the button and the three labels (with room for the browser's own letter widths).
MAIN_SIZE = (824, 505)
DETAIL_SIZE = (130, 346)
SCROLLBAR_RECT = (33, 417, 121, 17)  # Panel1 (0, 376) + (33, 41)
BUTTON_RECT = (56, 456, 75, 25)  # Panel1 (0, 376) + (56, 80)
LABEL_RECTS = (
    (57, 389, 110, 21),  # Label1 "Napětí: nV", Panel1 (57, 13)
    (32, 8, 32, 42),  # Label2 "P", Panel2 (-24, -16) + (56, 24)
    (768, 8, 36, 42),  # Label3 "N", Panel2 (792, 24)
)
MAIN_MASKS = (SCROLLBAR_RECT, BUTTON_RECT) + LABEL_RECTS
# The page shows its desktop (the main window with a margin round it) as large as the browser's
# window takes it: in a viewport of the desktop's own size it is shown at scale 1, one CSS
# pixel a picture pixel, which the tests of exact frames open the page in. The scaled page has
# tests of its own (test_page_fit).
DESKTOP_SIZE = (840, 540)
TICK_S = 0.150  # Timer3
DETAIL_TICK_S = 0.100  # Timer1
DETAIL_LOOP = 37


def artifacts_dir():
    path = os.environ.get("ZENER_WEB_ARTIFACTS") or os.path.join(tempfile.gettempdir(),
                                                                    "zener-web-artifacts")
    os.makedirs(path, exist_ok=True)
    return path


def save_png(frame, name):
    path = os.path.join(artifacts_dir(), name + ".png")
    with open(path, "wb") as f:
        f.write(encode_png(frame))
    return path


# ---- Reference frames -------------------------------------------------------------------------

class Scenes:
    """Reference frames drawn by the scene tool: the program's units and scene core on a
    software surface. A scene is a script of actions from a fresh start:
      Right Left Up Down PgDn PgUp Home End   a scroll code of the voltage scroll bar
      tick:N                                  N ticks of Timer3
      detail                                  the Detail window shown ("Detail" clicked)
      dtick:N                                 N ticks of Timer1
      close                                   the Detail window closed
    """

    def __init__(self):
        if not SCENES or not os.access(SCENES, os.X_OK):
            raise FileNotFoundError("no scene tool at ZENER_SCENES=%r" % SCENES)
        # The tool writes each frame here, and it is read and removed at once; the folder
        # itself goes when the tests' process ends.
        self._folder = tempfile.TemporaryDirectory(prefix="zener-scenes-")
        self._dir = self._folder.name
        self._cache = {}  # script -> Scene
        self._count = 0

    def get(self, *scripts):
        """The scenes of the scripts (one Scene each, in order)."""
        missing = [s for s in dict.fromkeys(scripts) if s not in self._cache]
        for start in range(0, len(missing), 200):
            self._render(missing[start:start + 200])
        return [self._cache[s] for s in scripts]

    def one(self, script):
        return self.get(script)[0]

    def _render(self, scripts):
        names = []
        args = [SCENES, self._dir]
        for script in scripts:
            self._count += 1
            name = "s%d" % self._count
            names.append(name)
            args.append("%s=%s" % (name, script))
        run = subprocess.run(args, capture_output=True, text=True, timeout=300)
        if run.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (SCENES, run.returncode, run.stderr))
        facts = {}
        for line in run.stdout.splitlines():
            if line.strip():
                entry = json.loads(line)
                facts[entry["name"]] = entry
        for name, script in zip(names, scripts):
            main_path = os.path.join(self._dir, name + ".main.ppm")
            detail_path = os.path.join(self._dir, name + ".detail.ppm")
            scene = Scene(script, read_ppm(main_path),
                          read_ppm(detail_path) if os.path.exists(detail_path) else None,
                          facts[name])
            os.unlink(main_path)
            if os.path.exists(detail_path):
                os.unlink(detail_path)
            self._cache[script] = scene


class Scene:
    """One reference state: the main client area, the Detail client area while it is shown,
    and what the scene tool reports of the state (position, button, descriptions, counters)."""

    def __init__(self, script, main, detail, facts):
        self.script = script
        self.main = main
        self.detail = detail
        self.facts = facts
        self.main_key = masked(main, MAIN_MASKS).rgb
        self.detail_key = detail.rgb if detail is not None else None

    def __repr__(self):
        return "Scene(%r)" % self.script


@functools.lru_cache(maxsize=None)
def scenes():
    return Scenes()


def ticks_within(seconds, period=TICK_S):
    """The most ticks a timer of `period` can have given in `seconds` (it never bursts)."""
    return int(math.floor(seconds / period)) + 1


# ---- A local server ---------------------------------------------------------------------------

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class LocalServer:
    """The page's folder served on 127.0.0.1 at a free port, for as long as the object lives."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self._server.server_address[1]
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def url(self, name):
        return "http://127.0.0.1:%d/%s" % (self.port, name)

    def close(self):
        self._server.shutdown()
        self._server.server_close()


def page_path():
    if not PAGE:
        raise FileNotFoundError("ZENER_WEB_PAGE does not name the page")
    path = pathlib.Path(PAGE).resolve()
    if not path.is_file():
        raise FileNotFoundError("no page at %s (build it with tools/dev web)" % path)
    return path


def file_url():
    return page_path().as_uri()


# ---- Script run in the page -------------------------------------------------------------------

# Rectangles in CSS pixels relative to the viewport, where input events land; a screenshot adds
# the page's scroll offset.
_HELPERS = r"""
(() => {
  const rect = (el) => { const r = el.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height]; };
  // The element that carries the scroll bar's value: #ScrollBar1 or a slider inside it.
  const valueElement = () => {
    const bar = document.getElementById('ScrollBar1');
    if (!bar) return null;
    if (bar.hasAttribute('aria-valuenow') || bar.type === 'range') return bar;
    return bar.querySelector('[aria-valuenow],[role=scrollbar],[role=slider],input[type=range]')
      || bar;
  };
  // The runs of elements along the scroll bar's middle row, left to right.
  const barRuns = () => {
    const bar = document.getElementById('ScrollBar1');
    const [x0, y0, w, h] = rect(bar);
    const y = y0 + h / 2;
    const runs = [];
    for (let x = Math.ceil(x0); x < x0 + w; ++x) {
      const el = document.elementFromPoint(x, y);
      const last = runs[runs.length - 1];
      if (last && last.el === el) { last.x1 = x + 1; continue; }
      runs.push({el, x0: x, x1: x + 1});
    }
    return runs.map(r => ({x0: r.x0, x1: r.x1, tag: r.el ? r.el.tagName : '',
      id: r.el ? r.el.id : '', cls: r.el ? String(r.el.className) : '',
      part: r.el ? (r.el.getAttribute('data-part') || r.el.getAttribute('part') || '') : '',
      isBar: r.el === bar, inBar: !!(r.el && bar.contains(r.el))}));
  };
  return {rect, valueElement, barRuns};
})()
"""


def fitted_scale(width, height):
    """The desktop's scale in a browser's window of that size: as large as it fits."""
    return min(width / DESKTOP_SIZE[0], height / DESKTOP_SIZE[1])


class ZenerPage:
    """A browser with the page open; closes both on close()."""

    preferences = None  # Firefox's preferences to start it with

    def __init__(self, url=None, width=DESKTOP_SIZE[0], height=DESKTOP_SIZE[1], server=False,
                 before=None, preferences=None):
        """`before`, if given, is a script the browser runs in the page before the page's own;
        `preferences`, Firefox's preferences to start it with (Chromium has none)."""
        self.preferences = preferences
        self.server = LocalServer(str(page_path().parent)) if server else None
        if url is None:
            url = self.server.url(page_path().name) if server else file_url()
        self.url = url
        self.browser = None
        try:
            self._open(width, height, before)
            self.page.navigate(url)
            self.wait_for_client()
        except BaseException:
            self.close()
            raise

    def _open(self, width, height, before):
        """Starts the browser with a blank page, recording the page's requests."""
        if self.preferences:
            raise ValueError("Chromium takes no Firefox preferences: %r" % self.preferences)
        self.browser = cdp.Browser()
        self.page = self.browser.new_page(width, height)
        self.page.send("Network.enable")
        self.requests = []
        self._watch_requests()
        if before:
            self.page.send("Page.addScriptToEvaluateOnNewDocument", {"source": before})

    def restart(self):
        """Loads the page again: the program's fresh start, waited for up to its 0 V scene."""
        self.page.navigate(self.url)
        self.wait_for_client()
        self.wait_main([scenes().one("")], "the 0 V scene after loading %s" % self.url)

    def _watch_requests(self):
        page = self.page
        original = page._on_event

        def on_event(message):
            if message.get("method") == "Network.requestWillBeSent":
                self.requests.append(message["params"]["request"]["url"])
            original(message)

        page._on_event = on_event

    def close(self):
        if self.browser:
            self.browser.close()
        if self.server:
            self.server.close()

    # ---- script ----

    def js(self, body):
        """Evaluates `body` as the body of a function that gets the helpers as `h`."""
        return self.page.evaluate("((h) => { %s })(%s)" % (body, _HELPERS))

    def wait_for_client(self):
        self.page.wait_for_script(
            "(() => { const f = document.getElementById('Form1');"
            " if (!f) return false; const r = f.getBoundingClientRect();"
            " return r.width === %d && r.height === %d; })()" % MAIN_SIZE,
            "the main client area #Form1 of %d x %d" % MAIN_SIZE)

    def rect(self, element_id):
        """The element's rectangle in CSS pixels of the viewport, or None when it is not
        there."""
        return self.js("const e = document.getElementById(%s); return e ? h.rect(e) : null;"
                       % json.dumps(element_id))

    def shown(self, element_id):
        """Whether the element is there and rendered (not display:none, not hidden)."""
        return self.js("const e = document.getElementById(%s); if (!e) return false;"
                       " const r = e.getBoundingClientRect();"
                       " return r.width > 0 && r.height > 0 &&"
                       " getComputedStyle(e).visibility !== 'hidden';"
                       % json.dumps(element_id))

    def position(self):
        """The voltage scroll bar's position as the page states it (aria-valuenow or value)."""
        value = self.js("const v = h.valueElement(); if (!v) return null;"
                        " return v.getAttribute('aria-valuenow') ?? v.value;")
        return None if value is None else int(value)

    def value_text(self):
        return self.js("const v = h.valueElement(); return v ? v.getAttribute('aria-valuetext')"
                       " : null;")

    def button_enabled(self):
        return self.js("const b = document.getElementById('Button1');"
                       " return !(b.disabled || b.getAttribute('aria-disabled') === 'true');")

    def focused_id(self):
        """The id of the focused element, or of its nearest ancestor that has an id."""
        return self.js("let e = document.activeElement;"
                       " while (e && !e.id) e = e.parentElement; return e ? e.id : null;")

    # ---- frames ----

    def client_rect(self, form):
        r = self.rect(form)
        if r is None:
            raise AssertionError("no #%s in the page" % form)
        return r

    def grab(self, form="Form1"):
        x, y, w, h = self.client_rect(form)
        if any(v != int(v) for v in (x, y, w, h)):
            raise AssertionError("#%s lies at %r, not at whole CSS pixels" % (form, (x, y, w, h)))
        sx, sy = self.page.evaluate("[scrollX, scrollY]")
        return self.page.screenshot(int(x + sx), int(y + sy), int(w), int(h))

    def grab_main_key(self, extra_masks=()):
        frame = self.grab("Form1")
        return frame, masked(frame, MAIN_MASKS + tuple(extra_masks)).rgb

    def detail_window_rect(self):
        """The Detail window's outer rectangle relative to the main client area: the outermost
        element around #Form2 below the body."""
        main = self.client_rect("Form1")
        outer = self.js("let e = document.getElementById('Form2'); if (!e) return null;"
                        " while (e.parentElement && e.parentElement !== document.body &&"
                        " !e.parentElement.contains(document.getElementById('Form1')))"
                        " e = e.parentElement; return h.rect(e);")
        if outer is None:
            return None
        x0 = math.floor(outer[0] - main[0])
        y0 = math.floor(outer[1] - main[1])
        return (x0, y0, math.ceil(outer[0] + outer[2] - main[0]) - x0,
                math.ceil(outer[1] + outer[3] - main[1]) - y0)

    def wait_main(self, scenes_, what, timeout=None, extra_masks=()):
        """Waits until the main client area shows one of the scenes and returns it. `scenes_`
        is a list, or a function giving the list anew at each look (for an animation that
        goes on while the test waits)."""
        masks = MAIN_MASKS + tuple(extra_masks)
        last = [None, []]

        def matches():
            # The frame first, then the scenes it may show: a list made from the time that has
            # passed holds every tick the page can have given by the time of its frame, however
            # long the making of the list takes on a busy machine.
            frame, key = self.grab_main_key(extra_masks)
            candidates = scenes_() if callable(scenes_) else scenes_
            last[0], last[1] = frame, candidates
            for s in candidates:
                if (masked(s.main, masks).rgb if extra_masks else s.main_key) == key:
                    return s
            return None

        try:
            return self.page.wait_for(matches, what, timeout=timeout, interval=0.01)
        except cdp.Timeout as e:
            raise AssertionError(self.describe_mismatch(last[0], last[1], what, extra_masks)) \
                from e

    def describe_mismatch(self, frame, scenes_, what, extra_masks=()):
        name = "".join(c if c.isalnum() else "_" for c in what)[:60]
        lines = ["%s: the main client area shows none of %d reference frames" %
                 (what, len(scenes_))]
        if frame is not None and scenes_:
            masks = MAIN_MASKS + tuple(extra_masks)
            lines.append("page frame: %s" % save_png(frame, name + ".page"))
            # The nearest of a sample of the references (a full count is slow in Python).
            sample = scenes_[::max(1, len(scenes_) // 12)]
            best = min(sample, key=lambda s: differences(frame, s.main, masks, 0)[0])
            count, examples = differences(frame, best.main, masks)
            lines.append("nearest reference %r differs in %d pixels, e.g. %r: %s" % (
                best.script, count, examples[:4], save_png(best.main, name + ".reference")))
        return "\n".join(lines)

    def main_matches(self, scene):
        frame, key = self.grab_main_key()
        return key == scene.main_key

    # ---- the scroll bar ----

    def scrollbar_parts(self):
        """The scroll bar's parts in viewport CSS pixels: the arrows and the thumb as
        (x0, x1) spans along its middle row, and the row's y. The arrows are the first and
        last runs of one element; the thumb is the run of an element marked as the thumb, or
        else the one run in between whose element occurs only once."""
        runs = self.js("return h.barRuns();")
        bar = self.client_rect("ScrollBar1")
        y = bar[1] + bar[3] / 2
        if len(runs) < 3:
            raise AssertionError("the scroll bar has no arrows and thumb to hit: %r" % runs)
        left, right = runs[0], runs[-1]
        middle = runs[1:-1]
        thumb = [r for r in middle
                 if "thumb" in (r["id"] + " " + r["cls"] + " " + r["part"]).lower()]
        if not thumb:
            def identity(r):
                return (r["tag"], r["id"], r["cls"], r["part"])
            counts = {}
            for r in middle:
                counts[identity(r)] = counts.get(identity(r), 0) + 1
            thumb = [r for r in middle if counts[identity(r)] == 1 and len(middle) > 1]
            if len(thumb) != 1:
                raise AssertionError("no thumb found in the scroll bar: %r" % runs)
        thumb = thumb[0]
        return {"left": (left["x0"], left["x1"]), "right": (right["x0"], right["x1"]),
                "thumb": (thumb["x0"], thumb["x1"]),
                "track": (left["x1"], right["x0"]), "y": y}

    def scroll_action(self, word):
        """Does one user action on the scroll bar (the words of the desktop tests' scripts):
        keys Right Left Up Down Home End PgDn PgUp; > and < click the arrows; ] and [ click
        the track right or left of the thumb; hold> and hold] hold the mouse button on the
        right arrow or at the right end of the track until the scroll bar reaches 3; drag:N and
        flick:N drag the thumb to position N in small moves or in one move; tap> tap< tap]
        tap[ the clicks by touch; pen> pen< pen] pen[ the clicks and pendrag:N the slow drag
        by pen."""
        page = self.page
        if word in ("Right", "Left", "Up", "Down", "Home", "End", "PgDn", "PgUp"):
            page.key(word)
            return
        parts = self.scrollbar_parts()
        y = parts["y"]
        pointer, symbol = pointer_of(word)
        if symbol in (">", "<", "]", "["):
            if symbol == ">":
                x = sum(parts["right"]) / 2
            elif symbol == "<":
                x = sum(parts["left"]) / 2
            elif symbol == "]":
                x = (parts["thumb"][1] + parts["track"][1]) / 2
            else:
                x = (parts["track"][0] + parts["thumb"][0]) / 2
            if symbol in ("]", "[") and abs(x - sum(parts["thumb"]) / 2) < 1:
                raise AssertionError("no track beside the thumb for %s: %r" % (word, parts))
            if pointer == "touch":
                page.tap(x, y)
            else:
                page.click(x, y, pointer=pointer)
            return
        if pointer == "touch":
            raise ValueError("by touch only the clicks: %r" % word)
        if symbol in ("hold>", "hold]"):
            # Held on the right arrow, or in the track at its right end, the action repeats
            # until the scroll bar reaches its end.
            x = sum(parts["right"]) / 2 if symbol == "hold>" else parts["track"][1] - 2
            page.press(x, y)
            try:
                self.wait_position(3)
            finally:
                page.release(x, y)
            return
        if symbol.startswith(("drag:", "flick:")):
            target = int(symbol.split(":")[1])
            x0 = sum(parts["thumb"]) / 2
            thumb_width = parts["thumb"][1] - parts["thumb"][0]
            travel = (parts["track"][1] - parts["track"][0]) - thumb_width
            start = parts["track"][0] + thumb_width / 2
            x1 = start + travel * target / 3
            if symbol.startswith("drag:"):
                page.drag(x0, y, x1, y, steps=max(1, int(abs(x1 - x0))), pointer=pointer)
            else:
                page.drag(x0, y, x1, y, steps=1, pointer=pointer)
            return
        raise ValueError("unknown action %r" % word)

    def play(self, script):
        """Plays the actions of a script, waiting after each until the scroll bar stands where
        that action puts it (so that the next one finds the thumb at its new place)."""
        position = self.position()
        for word in script.split():
            self.scroll_action(word)
            position = next_position(position, word)
            self.wait_position(position)

    def show_in(self, width, height, ratio=1):
        """The page in a browser's window of that size; the desktop's scale once the page has
        fitted it, two frames on (a media query's change of the device pixel ratio comes with
        a frame)."""
        self.page.set_viewport(width, height, ratio)
        scale = fitted_scale(width, height)
        self.page.wait_for(
            lambda: abs(self.client_rect("Form1")[2] - MAIN_SIZE[0] * scale) < 0.01,
            "the client area %g times its size in %d x %d" % (scale, width, height))
        self.page.evaluate("new Promise(done => requestAnimationFrame(() =>"
                           " requestAnimationFrame(() => done(true))))", await_promise=True)
        return scale

    def open_detail(self):
        """Clicks "Detail" and waits for its window."""
        x, y, w, h = self.client_rect("Button1")
        self.page.click(x + w / 2, y + h / 2)
        self.page.wait_for(lambda: self.shown("Form2"), "the Detail window to open")

    def close_detail(self):
        """Closes the Detail window with Escape, the page's key for it, and waits for it to go."""
        self.page.key("Escape")
        self.page.wait_for(lambda: not self.shown("Form2"), "the Detail window to close")

    def wait_position(self, position, timeout=None):
        return self.page.wait_for(lambda: self.position() == position,
                                  "scroll bar position %d (now %r)" % (position,
                                                                       self.position()),
                                  timeout=timeout)

    def assert_no_errors(self, test):
        test.assertEqual(self.page.errors, [], "the page reported errors")


class FirefoxZenerPage(ZenerPage):
    """The page in Firefox (through WebDriver BiDi) instead of Chromium."""

    def _open(self, width, height, before):
        import bidi

        self.page = self.browser = bidi.Firefox(width, height, self.preferences)
        self.requests = self.browser.requests
        if before:
            self.page.run_before_each_page(before)


if BROWSER == "firefox":
    ZenerPage = FirefoxZenerPage  # noqa: F811 (the tests' page, in the browser named)


def pointer_of(word):
    """The pointer an action of the scripts is done with ("mouse", "touch" for tap..., "pen"
    for pen...), and the action without that prefix."""
    for prefix, pointer in (("tap", "touch"), ("pen", "pen")):
        if word.startswith(prefix):
            return pointer, word[len(prefix):]
    return "mouse", word


def next_position(position, word):
    """Where a user action of the scripts puts the voltage scroll bar (0 to 3)."""
    symbol = pointer_of(word)[1]
    if symbol in ("Right", "Down", ">", "]", "PgDn"):
        position += 1
    elif symbol in ("Left", "Up", "<", "[", "PgUp"):
        position -= 1
    elif symbol == "Home":
        position = 0
    elif symbol in ("End", "hold>", "hold]"):
        position = 3
    elif symbol.startswith(("drag:", "flick:")):
        position = int(symbol.split(":")[1])
    return max(0, min(3, position))


def ink(frame, rect):
    """How many pixels of the rectangle are dark, as letters are."""
    x0, y0, w, h = rect
    count = 0
    for y in range(max(0, y0), min(frame.height, y0 + h)):
        for x in range(max(0, x0), min(frame.width, x0 + w)):
            r, g, b = frame.pixel(x, y)
            if r + g + b < 200:
                count += 1
    return count


def main():
    unittest.main(verbosity=2)


if __name__ == "__main__":
    sys.exit("run a test file, not this module")
