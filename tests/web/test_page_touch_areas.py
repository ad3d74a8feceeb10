"""For a coarse pointer (a finger), each control takes presses round what it draws, up to 44 CSS
pixels across on the screen, by a reach drawn nothing in: taps beside the scroll bar's arrows
step it, beside "Detail" open the Detail window, beside its close box close it and beside the
main window's maximise box put the page in full screen, at scale 1 and with the desktop scaled;
nothing drawn changes; with a fine pointer (a mouse) the same presses miss. In browser windows
of a laptop, a projector, a tablet and a phone, each control's reach (the scroll bar's, for each
of its parts) is a rectangle at least 44 pixels across each way, but where something stops it
at both ends (the browser's window, a panel that clips it, another control's reach, another
part of the scroll bar), and no reach takes a press on what another control draws.

In Chromium the pointer is switched on one page by its touch emulation; Firefox takes its
pointers from preferences as it starts, so there the page is started anew with the other
pointer and brought back to where it stood (the scroll bar's position, the browser's window,
the Detail window)."""

import json
import unittest

import pagetest
from pagetest import DESKTOP_SIZE, ZenerPage

# The browser's windows the reaches are measured in (width, height, device pixel ratio): the
# desktop's own size, a tablet upright and a laptop, a projector, a phone upright.
WINDOWS = ((840, 540, 1), (1024, 768, 1), (768, 1024, 2), (1366, 768, 1), (1920, 1080, 1),
           (390, 844, 2), (390, 844, 1))
FINGER = 44  # CSS pixels across that a finger's press takes
FIREFOX = pagetest.BROWSER == "firefox"
# Firefox's pointers, by the capabilities of its primary pointer and of all its pointers (1
# coarse, 2 fine, 4 hover): a finger alone, or a mouse alone. (Headless with neither, Firefox
# has no pointer, neither fine nor coarse.)
FIREFOX_POINTERS = {
    True: {"ui.primaryPointerCapabilities": 1, "ui.allPointerCapabilities": 1},
    False: {"ui.primaryPointerCapabilities": 6, "ui.allPointerCapabilities": 6},
}

# Measured in the page, for the controls named in `measured`: the rectangle each draws (the
# scroll bar: each of its parts, along it), and the rectangle it takes presses in: what it
# draws and its reach round it, as the style places them (the reach a transparent box, the
# scroll bar's, the button's and the close box's their ::before, the maximise box's a span),
# clipped by the elements round it that clip it (a panel, a client area) and by the browser's
# window. For each end of that rectangle: what stops it there (the window or an element that
# clips it, another control's rectangle within a pixel beyond it, another part of the scroll
# bar), or null where nothing does. Then the presses themselves, each the element the browser
# finds under the point: at points a pixel and a half inside each control's rectangles (nearer
# an edge the browser may find the element beside), whether what a control draws takes its own
# presses (for a control that takes no input, under a modal window: whether no measured control
# takes them), and whether all of its rectangle does.
PROBE = r"""
((measured) => {
  const named = [['scroll bar', '#ScrollBar1'], ['Detail', '#Button1'],
                 ['close box', '.closebox'], ['maximise box', '.maxbox']];
  const controls = named.map(([name, selector]) => ({name, el: document.querySelector(selector)}))
      .filter(c => c.el && c.el.getClientRects().length && !c.el.closest('[hidden]'));
  const box = (e) => { const r = e.getBoundingClientRect();
    return {left: r.left, top: r.top, right: r.right, bottom: r.bottom}; };
  const meet = (a, b) => ({left: Math.max(a.left, b.left), top: Math.max(a.top, b.top),
                           right: Math.min(a.right, b.right),
                           bottom: Math.min(a.bottom, b.bottom)});
  const join = (a, b) => !b ? a : {left: Math.min(a.left, b.left), top: Math.min(a.top, b.top),
                                   right: Math.max(a.right, b.right),
                                   bottom: Math.max(a.bottom, b.bottom)};
  const list = (r) => [r.left, r.top, r.right - r.left, r.bottom - r.top];
  const what = (e) => !e ? 'nothing' : e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') +
      (typeof e.className === 'string' && e.className
       ? '.' + e.className.split(' ').join('.') : '');
  const bar = document.getElementById('ScrollBar1');
  // The scroll bar's parts as it draws them, each a span along it.
  const spans = () => {
    const left = box(bar.querySelector('.arrow.left'));
    const right = box(bar.querySelector('.arrow.right'));
    const thumbElement = bar.querySelector('.thumb'), thumb = box(thumbElement);
    const parts = [['left arrow', left.left, left.right],
                   ['right arrow', right.left, right.right]];
    if (!thumbElement.hidden) {
      parts.splice(1, 0, ['track before the thumb', left.right, thumb.left],
                   ['thumb', thumb.left, thumb.right],
                   ['track beyond the thumb', thumb.right, right.left]);
    }
    return parts.filter(([, x0, x1]) => x1 - x0 >= 0.5);
  };
  // What takes a press at (x, y): a control, or null.
  const hit = (x, y) => {
    const e = document.elementFromPoint(x, y);
    const c = e && controls.find(c => c.el.contains(e));
    return c ? c.name : null;
  };
  // A control's reach as the style places it: the desktop scaled by the page, a pseudo-element
  // placed from the control's padding box.
  const reachOf = (e) => {
    const span = e.querySelector(':scope > .reach');
    if (span) return box(span);
    const style = getComputedStyle(e, '::before');
    if (style.position !== 'absolute' || style.content === 'none') return null;
    const r = box(e), s = (r.right - r.left) / e.offsetWidth;
    const left = r.left + e.clientLeft * s, top = r.top + e.clientTop * s;
    return {left: left + parseFloat(style.left) * s, top: top + parseFloat(style.top) * s,
            right: left + e.clientWidth * s - parseFloat(style.right) * s,
            bottom: top + e.clientHeight * s - parseFloat(style.bottom) * s};
  };
  // The browser's window, and every element round the control that clips it.
  const clipOf = (e) => {
    let clip = {left: 0, top: 0, right: innerWidth, bottom: innerHeight};
    const by = ['the window'];
    for (let a = e.parentElement; a && a !== document.body; a = a.parentElement) {
      const style = getComputedStyle(a);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
      clip = meet(clip, box(a));
      by.push(what(a));
    }
    return {clip, by: by.join(' or ')};
  };
  for (const c of controls) {
    c.drawn = box(c.el);
    const {clip, by} = clipOf(c.el);
    const whole = join(c.drawn, reachOf(c.el));
    c.rect = meet(whole, clip);
    c.clipped = {left: whole.left < clip.left - 0.01, right: whole.right > clip.right + 0.01,
                 up: whole.top < clip.top - 0.01, down: whole.bottom > clip.bottom + 0.01};
    c.clippedBy = by;
  }
  // Another control's rectangle beyond the end of c's, within a pixel of it and across from it.
  const neighbour = (c, end) => {
    for (const o of controls) {
      if (o === c) continue;
      const a = c.rect, b = o.rect;
      const across = end === 'left' || end === 'right'
          ? b.top < a.bottom && b.bottom > a.top : b.left < a.right && b.right > a.left;
      const near = end === 'left' ? b.left < a.left && b.right >= a.left - 1
                 : end === 'right' ? b.right > a.right && b.left <= a.right + 1
                 : end === 'up' ? b.top < a.top && b.bottom >= a.top - 1
                 : b.bottom > a.bottom && b.top <= a.bottom + 1;
      if (across && near) return o.name;
    }
    return null;
  };
  // Points a pixel apart across a rectangle, `inset` pixels inside its edges.
  const grid = (r, inset) => {
    const xs = [], ys = [], points = [];
    for (let x = r.left + inset; x < r.right - inset; ++x) xs.push(x);
    for (let y = r.top + inset; y < r.bottom - inset; ++y) ys.push(y);
    if (r.right - r.left > 2 * inset) xs.push(r.right - inset);
    if (r.bottom - r.top > 2 * inset) ys.push(r.bottom - inset);
    for (const x of xs) for (const y of ys) points.push([x, y]);
    return points;
  };
  const out = [];
  for (const c of controls) {
    const own = measured.includes(c.name);
    const targets = c.el !== bar ? [[c.name, c.drawn, c.rect, null, null]]
        : spans().map(([part, x0, x1], i, all) => [
            'scroll bar: ' + part, {...c.drawn, left: x0, right: x1},
            {...c.rect, left: i ? x0 : c.rect.left, right: i < all.length - 1 ? x1 : c.rect.right},
            i ? 'scroll bar: ' + all[i - 1][0] : null,
            i < all.length - 1 ? 'scroll bar: ' + all[i + 1][0] : null]);
    for (const [name, drawn, rect, before, after] of targets) {
      const result = {name, measured: own, drawn: list(drawn), wrong: []};
      out.push(result);
      // What it draws takes its own presses; under a modal window, none of a measured control.
      for (const [x, y] of grid(drawn, 1.5)) {
        const h = hit(x, y);
        if ((own ? h !== c.name : measured.includes(h)) && result.wrong.length < 5)
          result.wrong.push([x, y, h]);
      }
      if (!own) continue;
      result.rect = list(rect);
      result.width = rect.right - rect.left;
      result.height = rect.bottom - rect.top;
      const middle = [(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2];
      result.ends = {};
      for (const [end, [dx, dy], part] of [['left', [-1, 0], before], ['right', [1, 0], after],
                                           ['up', [0, -1], null], ['down', [0, 1], null]]) {
        const edge = {left: [rect.left, middle[1]], right: [rect.right, middle[1]],
                      up: [middle[0], rect.top], down: [middle[0], rect.bottom]}[end];
        result.ends[end] = {
          stop: part || (c.clipped[end] ? c.clippedBy : null) || neighbour(c, end),
          beyond: what(document.elementFromPoint(edge[0] + 2 * dx, edge[1] + 2 * dy))};
      }
      // It takes no press on what another control draws.
      result.covers = controls.filter(o => o !== c).filter(o => {
        const m = meet(rect, o.drawn);
        return m.right - m.left > 0.01 && m.bottom - m.top > 0.01;
      }).map(o => o.name);
      // All of its rectangle takes its presses.
      result.holes = [];
      for (const [x, y] of grid(rect, 1.5)) {
        const h = hit(x, y);
        if (h !== c.name && result.holes.length < 5) result.holes.push([x, y, h]);
      }
    }
  }
  return out;
})
"""


class PageTouchAreasTest(unittest.TestCase):

    def setUp(self):
        self.zener = self.start(False)

    def tearDown(self):
        self.zener.close()

    @staticmethod
    def start(coarse):
        """The page at its start, in Firefox with a coarse or a fine pointer (Chromium's
        pointer is switched on the page)."""
        zener = ZenerPage(preferences=FIREFOX_POINTERS[coarse] if FIREFOX else None)
        try:
            zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")
        except BaseException:
            zener.close()
            raise
        return zener

    def coarse(self, on):
        if FIREFOX:
            self.restart_with_pointer(on)
        else:
            # Chromium's touch emulation makes its primary pointer a coarse one.
            self.zener.page.send("Emulation.setTouchEmulationEnabled",
                                 {"enabled": on, "maxTouchPoints": 1})
        page = self.zener.page
        page.wait_for(lambda: page.evaluate("matchMedia('(pointer: coarse)').matches") == on,
                      "pointer: %s" % ("coarse" if on else "fine"))
        if FIREFOX:
            # Firefox's pointer as the preferences name it (headless Chromium's, with its touch
            # emulation off, is neither).
            self.assertEqual(page.evaluate("matchMedia('(pointer: fine)').matches"), not on)
        return self.zener

    def restart_with_pointer(self, coarse):
        """Firefox started anew with that pointer, the page brought back to the scroll bar's
        position, the browser's window and the Detail window it stood at."""
        old = self.zener
        if old.page.evaluate("matchMedia('(pointer: coarse)').matches") == coarse:
            return
        position = old.position()
        width, height, ratio = old.page.evaluate("[innerWidth, innerHeight, devicePixelRatio]")
        detail = old.shown("Form2")
        errors = old.page.errors
        old.close()
        self.zener = self.start(coarse)
        self.assertEqual(errors, [], "the page reported errors before the restart")
        if (width, height, ratio) != (*DESKTOP_SIZE, 1):
            self.zener.show_in(width, height, ratio)
        if position:
            for _ in range(position):
                self.zener.page.key("Right")
            self.zener.wait_position(position)
        if detail:
            self.zener.page.wait_for(self.zener.button_enabled, "Detail enabled")
            self.zener.open_detail()

    def taps(self, stepped, scale):
        """Presses beside the arrows (taps for a coarse pointer, clicks for a fine one), within
        44 screen pixels across them: 15 px left of the left arrow (where the arrow is under
        29 px), below the right arrow and above the left one; whether each stepped is
        `stepped`, which the pointer's being coarse should give."""
        zener = self.zener
        zener.play("> >")
        parts = zener.scrollbar_parts()
        bar = zener.rect("ScrollBar1")
        arrow = 17 * scale
        beside = min(15, 44 - arrow - 1)
        across = (44 - arrow) / 2 - 1
        # Below it the scroll bar reaches half the 22 pixels of the desktop between it and
        # Detail, 11: the tap lies within them (Chromium would move a tap farther out onto the
        # nearest control; Firefox takes what lies under the tap's point).
        below = min(across, 11 * scale - 1.5)
        for name, (x, y), step in (("left of the left arrow", (bar[0] - beside, parts["y"]), -1),
                                   ("below the right arrow",
                                    (sum(parts["right"]) / 2, bar[1] + bar[3] + below), 1),
                                   ("above the left arrow",
                                    (sum(parts["left"]) / 2, bar[1] - across), -1)):
            with self.subTest(tap=name, coarse=stepped):
                before = zener.position()
                self.press(x, y, stepped)
                if stepped:
                    zener.wait_position(before + step)
                else:
                    self.settle()
                    self.assertEqual(zener.position(), before, "a tap beside the arrow stepped")

    def test_taps_beside_the_arrows(self):
        zener = self.zener
        before = zener.grab("Form1").rgb
        zener = self.coarse(True)
        # Nothing drawn changed.
        after = zener.grab("Form1")
        self.assertEqual(after.rgb, before)
        self.taps(True, 1)
        zener.show_in(DESKTOP_SIZE[0] * 2, DESKTOP_SIZE[1] * 2)
        zener.page.key("Home")
        zener.wait_position(0)
        self.taps(True, 2)
        zener.show_in(*DESKTOP_SIZE)
        zener.page.key("Home")
        zener.wait_position(0)
        zener = self.coarse(False)
        self.taps(False, 1)
        zener.assert_no_errors(self)

    # ---- Detail, the close box and the maximise box ----

    def to_three_volts(self):
        zener = self.zener
        zener.page.key("End")
        zener.wait_position(3)
        zener.page.wait_for(zener.button_enabled, "Detail enabled at 3 V")

    def full_screen(self):
        """Whether the page is in full screen, its maximise box pressed."""
        return self.zener.page.evaluate(
            "document.fullscreenElement === document.documentElement &&"
            " document.querySelector('.maxbox').getAttribute('aria-pressed') === 'true'")

    def settle(self):
        # What a tap would do comes before the tap's answer to a script.
        self.zener.page.evaluate("new Promise(r => setTimeout(r, 300))", await_promise=True)

    def beside(self, rect, reaches):
        """Presses beside a drawn rectangle, within the reach the page gives it on each side
        (left, right, above, below, in screen pixels) where it reaches 1.5 pixels or more, and
        at its lower left corner where it reaches both ways there: 2 pixels inside the reach's
        edge, or half way out to it where it reaches less than 4 (the browser finds what lies
        under a touch to a pixel)."""
        x, y, w, h = rect
        left, right, up, down = (max(r / 2, r - 2) if r >= 1.5 else 0 for r in reaches)
        taps = []
        if left:
            taps.append(("left of it", (x - left, y + h / 2)))
        if right:
            taps.append(("right of it", (x + w + right, y + h / 2)))
        if up:
            taps.append(("above it", (x + w / 2, y - up)))
        if down:
            taps.append(("below it", (x + w / 2, y + h + down)))
        if left and down:
            taps.append(("below and left of it", (x - left, y + h + down)))
        return taps

    def press(self, x, y, coarse):
        """A finger's tap for a coarse pointer, a mouse's click for a fine one. (A tap is
        Chromium's to move onto a control some 10 pixels away, whatever the pointer: with a
        fine one, taps 9 pixels above "Detail" opened it. A fine pointer is a mouse's.)"""
        if coarse:
            self.zener.page.tap(x, y)
        else:
            self.zener.page.click(x, y)

    @staticmethod
    def detail_reaches(scale):
        """What "Detail" (75 x 25) reaches beyond what it draws, in screen pixels: as much up as
        down, but for the 10 pixels of the desktop it leaves the scroll bar above it, and as
        much to each side."""
        span = FINGER / scale
        up = min(max(0, (span - 25) / 2), 10)
        down = max(0, span - 25 - up)
        side = max(0, (span - 75) / 2)
        return tuple(r * scale for r in (side, side, up, down))

    @staticmethod
    def box_reaches(scale):
        """What a title bar's box (16 x 14) reaches beyond what it draws, in screen pixels: up
        and to the right no further than its window's frame, 6 pixels of the desktop, and the
        rest down into the window and to the left along the title bar."""
        span = FINGER / scale
        up = min(max(0, (span - 14) / 2), 6)
        right = min(max(0, (span - 16) / 2), 6)
        return tuple(r * scale for r in (max(0, span - 16 - right), right, up,
                                         max(0, span - 14 - up)))

    def tap_detail(self, scale, coarse):
        zener = self.zener
        for name, (x, y) in self.beside(zener.rect("Button1"), self.detail_reaches(scale)):
            with self.subTest(control="Detail", press=name, scale=scale, coarse=coarse):
                self.press(x, y, coarse)
                if coarse:
                    zener.page.wait_for(lambda: zener.shown("Form2"),
                                        "Detail opened by a tap %s" % name)
                    self.zener.close_detail()
                else:
                    self.settle()
                    self.assertFalse(zener.shown("Form2"), "a click %s opened Detail" % name)

    def tap_close_box(self, scale, coarse):
        zener = self.zener
        self.zener.open_detail()
        box = zener.js("return h.rect(document.querySelector('.closebox'));")
        for name, (x, y) in self.beside(box, self.box_reaches(scale)):
            with self.subTest(control="close box", press=name, scale=scale, coarse=coarse):
                if not zener.shown("Form2"):
                    self.zener.open_detail()
                self.press(x, y, coarse)
                if coarse:
                    zener.page.wait_for(lambda: not zener.shown("Form2"),
                                        "Detail closed by a tap %s its close box" % name)
                else:
                    self.settle()
                    self.assertTrue(zener.shown("Form2"),
                                    "a click %s its close box closed Detail" % name)
        if zener.shown("Form2"):
            self.zener.close_detail()

    def tap_maximise_box(self, scale, coarse):
        zener = self.zener
        page = zener.page
        box = zener.js("return h.rect(document.querySelector('.maxbox'));")
        for name, (x, y) in self.beside(box, self.box_reaches(scale)):
            with self.subTest(control="maximise box", press=name, scale=scale, coarse=coarse):
                self.press(x, y, coarse)
                try:
                    if coarse:
                        page.wait_for(self.full_screen,
                                      "full screen from a tap %s the maximise box" % name)
                    else:
                        self.settle()
                        self.assertFalse(self.full_screen(),
                                         "a click %s the maximise box put the page in full screen"
                                         % name)
                finally:
                    page.evaluate("document.fullscreenElement ? document.exitFullscreen()"
                                  " : null", await_promise=True)
                    page.wait_for(lambda: not page.evaluate("!!document.fullscreenElement"),
                                  "out of full screen")
                    # Firefox gives the page its window back a little after it leaves full
                    # screen: the next press is made where the box stands again.
                    page.wait_for(lambda: zener.js(
                        "return h.rect(document.querySelector('.maxbox'));") == box,
                        "the maximise box back at %r" % (box,))

    def test_taps_beside_detail_and_the_title_bar_boxes(self):
        zener = self.zener
        page = zener.page
        # Nothing drawn changes: the whole desktop at 0 V, and Detail's title bar at 3 V.
        before = page.screenshot(0, 0, *DESKTOP_SIZE).rgb
        page = self.coarse(True).page
        self.assertTrue(page.screenshot(0, 0, *DESKTOP_SIZE).rgb == before,
                        "the desktop looks otherwise for a coarse pointer")
        self.to_three_volts()
        self.coarse(False)
        self.zener.open_detail()
        title = self.zener.js(
            "return h.rect(document.querySelector('#Form2-window .titlebar'));")
        before = self.zener.page.screenshot(*title).rgb
        page = self.coarse(True).page
        self.assertTrue(page.screenshot(*title).rgb == before,
                        "Detail's title bar looks otherwise for a coarse pointer")
        self.zener.close_detail()
        for coarse in (True, False):
            zener = self.coarse(coarse)
            for width, height in (DESKTOP_SIZE, (1260, 810), (1920, 1080)):
                scale = self.zener.show_in(width, height)
                self.tap_detail(scale, coarse)
                self.tap_close_box(scale, coarse)
                self.tap_maximise_box(scale, coarse)
        zener.assert_no_errors(self)

    # ---- every control's reach, at the sizes of real screens ----

    def check_reaches(self, window, measured, scale):
        """Measures the reaches of the `measured` controls in the page as it stands, and checks
        that what every control draws takes its own presses (for a control that takes no
        input, under a modal window: that no measured control takes them)."""
        # Firefox lays the desktop out in units of a 60th of a CSS pixel before scaling it by
        # `scale`: a reach's two ends each rounded to one, the reach on the screen may come out
        # short of 44 pixels by two of them scaled (43.99 pixels at scale 1.22).
        slack = 2 / 60 * scale if FIREFOX else 0.01
        results = self.zener.page.evaluate("(%s)(%s)" % (PROBE, json.dumps(measured)))
        self.assertTrue({r["name"].split(":")[0] for r in results} >= set(measured),
                        "a control is missing: %r" % [r["name"] for r in results])
        for result in results:
            name = result["name"]
            with self.subTest(window=window, control=name):
                self.assertEqual(result["wrong"], [],
                                 "presses on what %s draws %r go elsewhere (x, y, to)"
                                 % (name, result["drawn"]))
                if not result["measured"]:
                    continue
                self.assertEqual(result["covers"], [],
                                 "%s takes presses on what another control draws" % name)
                self.assertEqual(result["holes"], [],
                                 "within the reach of %s %r, presses go elsewhere (x, y, to)"
                                 % (name, result["rect"]))
                ends = result["ends"]
                for size, way, sides in ((result["width"], "wide", ("left", "right")),
                                         (result["height"], "tall", ("up", "down"))):
                    # Short of a finger's 44 pixels only where something stops it at both ends.
                    if size >= FINGER - slack:
                        continue
                    free = ["%s (beyond: %s)" % (side, ends[side]["beyond"]) for side in sides
                            if not ends[side]["stop"]]
                    self.assertEqual(free, [], "%s takes presses %.2f screen pixels %s (drawn %r,"
                                     " taking presses in %r), and nothing stops it at that end"
                                     % (name, size, way, result["drawn"], result["rect"]))

    def test_reaches_at_window_sizes(self):
        zener = self.coarse(True)
        self.to_three_volts()
        for width, height, ratio in WINDOWS:
            window = "%d x %d at %d" % (width, height, ratio)
            scale = self.zener.show_in(width, height, ratio)
            self.check_reaches(window, ["scroll bar", "Detail", "maximise box"], scale)
            # Detail's close box, the rest of the page taking no input under it.
            self.zener.open_detail()
            self.check_reaches(window, ["close box"], scale)
            self.zener.close_detail()
        zener.assert_no_errors(self)


if __name__ == "__main__":
    pagetest.main()
