"""A storm of random trusted input on the page, as a class of students would make it on a
tablet or a projector: clicks and drags anywhere in the windows, keys, touch taps and swipes,
the Detail window opened and closed, the page resized and zoomed. The page must never throw or
report an error, and after the storm a known path of steps gives exact frames again.

  ZENER_STORM_SEED=<number>    replays one storm (a failure prints the seed and the last
                               actions; the default seed is fixed, so every run of a commit
                               makes the same storm)
  ZENER_STORM_SEED=random      a new storm each run
  ZENER_STORM_ACTIONS=<n>      how many actions (default 300)
"""

import os
import random
import sys
import time
import unittest

import pagetest
from pagetest import DETAIL_LOOP, MAIN_SIZE, ZenerPage, ticks_within

DEFAULT_SEED = 20261218
KEYS = ("Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "Tab", "Space", "Enter",
        "Escape", "a")


def storm_seed():
    value = os.environ.get("ZENER_STORM_SEED", str(DEFAULT_SEED))
    return random.SystemRandom().randrange(1 << 32) if value == "random" else int(value)


class PageStormTest(unittest.TestCase):

    def setUp(self):
        self.seed = storm_seed()
        self.actions = int(os.environ.get("ZENER_STORM_ACTIONS", "300"))
        self.zener = ZenerPage()
        self.zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")
        self.crashed = []
        self.actions_done = []  # what each action did, for the report of a failure
        original = self.zener.page._on_event

        def on_event(message):
            if message.get("method") in ("Inspector.targetCrashed", "Inspector.detached"):
                self.crashed.append(message["method"])
            original(message)

        self.zener.page._on_event = on_event

    def tearDown(self):
        self.zener.close()

    def fail_with_seed(self, message):
        # What the page reported, which may be why it then showed the wrong frame.
        errors = self.zener.page.errors
        if errors and "the page reported errors" not in message:
            message += "\nthe page reported errors: %r" % errors[:5]
        if self.actions_done:
            message += "\n  last actions: %s" % "; ".join(self.actions_done[-12:])
        self.fail("%s (storm seed %d, %d actions: ZENER_STORM_SEED=%d replays it)"
                  % (message, self.seed, self.actions, self.seed))

    # ---- the storm ----

    def storm(self):
        zener = self.zener
        page = zener.page
        log = self.actions_done
        rng = random.Random(self.seed)
        # What each action did, for the report of a failure.
        for name in ("click", "drag", "press", "release", "key", "tap", "touch", "set_viewport"):
            def recorded(*args, _name=name, _original=getattr(type(page), name), **kw):
                log.append("%s%r" % (_name, tuple(round(a) if isinstance(a, float) else a
                                                  for a in args)))
                return _original(page, *args, **kw)
            setattr(page, name, recorded)
        (width, height), scale = pagetest.DESKTOP_SIZE, 1
        kinds = []
        for n in range(self.actions):
            if not zener.rect("Form1"):
                self.fail_with_seed("the program is gone from the page (now at %s) after "
                                    "action %d, the last ones: %r" % (
                                        page.evaluate("location.href")[:80], n, log[-6:]))
            main = zener.client_rect("Form1")
            detail = zener.client_rect("Form2") if zener.shown("Form2") else None
            area = detail if detail and rng.random() < 0.4 else main

            def anywhere():
                # Mostly in the window, sometimes anywhere in the page.
                if rng.random() < 0.85:
                    return (area[0] + rng.uniform(-4, area[2] + 4),
                            area[1] + rng.uniform(-25, area[3] + 4))
                return rng.uniform(0, width), rng.uniform(0, height)

            def near_controls():
                bar = zener.client_rect("ScrollBar1")
                return (bar[0] + rng.uniform(-2, bar[2] + 2), bar[1] + rng.uniform(0, bar[3]))

            kind = rng.choices(
                ("click", "control click", "drag", "thumb drag", "hold", "key", "tap", "swipe",
                 "detail", "close", "resize", "zoom"),
                weights=(12, 14, 6, 8, 3, 20, 6, 4, 6, 4, 2, 2))[0]
            log.append(kind)
            kinds.append(kind)
            if kind == "click":
                page.click(*anywhere())
            elif kind == "control click":
                page.click(*near_controls())
            elif kind == "drag":
                x0, y0 = anywhere()
                x1, y1 = anywhere()
                page.drag(x0, y0, x1, y1, steps=rng.randint(1, 12))
            elif kind == "thumb drag":
                x0, y0 = near_controls()
                page.drag(x0, y0, x0 + rng.uniform(-150, 150), y0 + rng.uniform(-20, 20),
                          steps=rng.choice((1, 3, 30)))
            elif kind == "hold":
                x, y = near_controls()
                page.press(x, y)
                # Held over a few timer periods (on the page's own clock, not ours).
                page.evaluate("new Promise(r => setTimeout(r, %d))" % rng.randint(50, 700),
                              await_promise=True)
                page.release(x, y)
            elif kind == "key":
                page.key(rng.choice(KEYS), modifiers=pagetest.cdp.SHIFT if rng.random() < 0.15
                         else 0)
            elif kind == "tap":
                page.tap(*(near_controls() if rng.random() < 0.5 else anywhere()))
            elif kind == "swipe":
                x0, y0 = near_controls()
                page.touch("touchStart", [(x0, y0)])
                for i in range(1, 6):
                    page.touch("touchMove", [(x0 + i * rng.uniform(-30, 30), y0)])
                page.touch("touchEnd", [])
            elif kind == "detail":
                b = zener.client_rect("Button1")
                page.click(b[0] + b[2] / 2, b[1] + b[3] / 2)
            elif kind == "close":
                if rng.random() < 0.5:
                    page.key("Escape")
                elif detail:
                    box = zener.js(
                        "const f = document.getElementById('Form2'); let w = f;"
                        " while (w.parentElement && w.parentElement !== document.body &&"
                        " !w.parentElement.contains(document.getElementById('Form1')))"
                        " w = w.parentElement;"
                        " const b = [...w.querySelectorAll('button,[role=button]')]"
                        ".filter(e => !f.contains(e)); return b.length ? h.rect(b[0]) : null;")
                    if box:
                        page.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
            elif kind == "resize":
                width, height = rng.randint(500, 1600), rng.randint(400, 1200)
                page.set_viewport(width, height, scale)
            elif kind == "zoom":
                scale = rng.choice((1, 1.25, 1.5, 2))
                page.set_viewport(width, height, scale)
            if self.crashed:
                self.fail_with_seed("the page crashed at action %d (%s)" % (n, kind))
        for name in ("click", "drag", "press", "release", "key", "tap", "touch", "set_viewport"):
            delattr(page, name)
        return kinds

    # ---- the known path afterwards ----

    def click_arrow(self, which):
        parts = self.zener.scrollbar_parts()
        self.zener.page.click(sum(parts[which]) / 2, parts["y"])

    def bring_detail_into_view(self):
        """The storm's drags may have left the Detail window with part of it beyond the page's
        edge (its title bar stays on the desktop, and it opens again where it was left): then it
        is dragged by its title bar back to where it first opened, beside the main window, as a
        user would. Says whether it had to be moved."""
        page = self.zener.page
        main, detail, view = self.zener.js(
            "const o = (id) => h.rect(document.getElementById(id).closest('.window'));"
            " return [o('Form1'), o('Form2'), [innerWidth, innerHeight]];")
        if detail[0] >= 0 and detail[1] >= 0 and detail[0] + detail[2] <= view[0] \
                and detail[1] + detail[3] <= view[1]:
            return False
        # Its designed place: the outer corner at (192, 87), the main window's at (71, 34).
        dx = main[0] + (192 - 71) - detail[0]
        dy = main[1] + (87 - 34) - detail[1]
        x, y = detail[0] + detail[2] / 3, detail[1] + 12  # on the caption, left of its close box
        page.drag(x, y, x + dx, y + dy, steps=8)
        return True

    def known_path(self):
        zener = self.zener
        page = zener.page
        page.set_viewport(*pagetest.DESKTOP_SIZE, 1)
        if zener.shown("Form2"):
            page.key("Escape")
            page.wait_for(lambda: not zener.shown("Form2"), "the Detail window to close")
        # Down to 0 V by the left arrow, up to 2 V (which puts the carriers home and hides the
        # markers), and back to 0 V: the scene of a fresh start, whatever the storm left.
        while zener.position() != 0:
            before = zener.position()
            self.click_arrow("left")
            zener.wait_position(before - 1)
        for which, position in (("right", 1), ("right", 2), ("left", 1), ("left", 0)):
            self.click_arrow(which)
            zener.wait_position(position)
        scenes = pagetest.scenes()
        zener.wait_main([scenes.one("")], "0 V after the storm", timeout=30)
        self.assertFalse(zener.button_enabled())
        self.click_arrow("right")
        zener.wait_main([scenes.one("Right")], "1 V after the storm", timeout=30)
        self.click_arrow("right")
        zener.wait_main([scenes.one("Right Right")], "2 V after the storm", timeout=30)
        started = time.monotonic()
        self.click_arrow("right")
        # At 3 V the markers start from the phase the storm left them in (nothing resets it).
        found = zener.wait_main(
            lambda: scenes.get(*["Right Right Right tick:%d Left Right tick:%d" % (f, k)
                                 for f in range(8) for k in
                                 range(ticks_within(time.monotonic() - started) + 1)]),
            "3 V after the storm", timeout=30)
        self.assertTrue(found.facts["timer3"])
        # And the Detail window plays its loop from the rest pose.
        b = zener.client_rect("Button1")
        clicked = time.monotonic()
        page.click(b[0] + b[2] / 2, b[1] + b[3] / 2)
        page.wait_for(lambda: zener.shown("Form2"), "the Detail window")
        if self.bring_detail_into_view():
            # Moved, it is opened anew, from the start of its loop again.
            page.key("Escape")
            page.wait_for(lambda: not zener.shown("Form2"), "the Detail window to close")
            clicked = time.monotonic()
            page.click(b[0] + b[2] / 2, b[1] + b[3] / 2)
            page.wait_for(lambda: zener.shown("Form2"), "the Detail window")
        loop = scenes.get(*["End detail dtick:%d" % k for k in range(DETAIL_LOOP)])
        frame = zener.grab("Form2")
        most = ticks_within(time.monotonic() - clicked, pagetest.DETAIL_TICK_S)
        shown = [k for k, s in enumerate(loop) if s.detail_key == frame.rgb]
        self.assertTrue(shown and min(shown) <= most,
                        "Detail after the storm shows loop ticks %r, %d at most from the rest "
                        "pose" % (shown, most))

    def test_storm_then_exact_frames(self):
        print("storm seed %d, %d actions" % (self.seed, self.actions), file=sys.stderr)
        try:
            log = self.storm()
            zener = self.zener
            # Shown at scale 1 again, the client area has its own size whatever the storm did.
            zener.page.set_viewport(*pagetest.DESKTOP_SIZE, 1)
            zener.wait_for_client()
            self.assertEqual(zener.client_rect("Form1")[2:], list(MAIN_SIZE))
            if zener.page.errors:
                self.fail_with_seed("the page reported errors: %r" % zener.page.errors[:5])
            counts = {k: log.count(k) for k in set(log)}
            self.known_path()
            if zener.page.errors:
                self.fail_with_seed("the page reported errors: %r" % zener.page.errors[:5])
            print("actions: %r" % counts, file=sys.stderr)
        except AssertionError as e:
            if "storm seed" in str(e):
                raise
            self.fail_with_seed(str(e))


if __name__ == "__main__":
    pagetest.main()
