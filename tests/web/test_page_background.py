"""A tab that the browser freezes in the background, as it throttles a hidden tab, gives one
tick of each running timer when it comes back, never a burst for the periods it missed."""

import time
import unittest

import pagetest
from pagetest import DETAIL_LOOP, ZenerPage, ticks_within

ONE_STEP = "Right Right Right"
# Thirty periods of Timer3 pass while the tab is frozen.
FROZEN_S = 30 * pagetest.TICK_S


class PageBackgroundTest(unittest.TestCase):

    def setUp(self):
        self.zener = ZenerPage()
        self.zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")

    def tearDown(self):
        self.zener.close()

    def main_ticks(self, started):
        return lambda: pagetest.scenes().get(*["%s tick:%d" % (ONE_STEP, k) for k in
                                               range(ticks_within(time.monotonic() - started)
                                                     + 1)])

    def tick_now(self, started):
        """The Timer3 ticks that the main client area shows now, with the times just before
        and just after the look."""
        before = time.monotonic()
        scene = self.zener.wait_main(self.main_ticks(started), "a tick of the animation",
                                     timeout=30)
        return int(scene.script.split("tick:")[1]), before, time.monotonic()

    def test_one_tick_on_return(self):
        zener = self.zener
        page = zener.page
        started = time.monotonic()
        zener.play("> > >")
        while self.tick_now(started)[0] < 2:
            pass
        before, looked, _ = self.tick_now(started)
        page.set_lifecycle("frozen")
        frozen_at = time.monotonic()
        try:
            # The periods go by while the frozen page hands out nothing.
            while time.monotonic() - frozen_at < FROZEN_S:
                time.sleep(0.05)
        finally:
            # Taken before the request: the page may resume before the call returns.
            back = time.monotonic()
            page.set_lifecycle("active")
        # After the return the ticks go on from where they stood: between the start of the last
        # look and the freeze as many can have come as that time allows, since the return one for
        # the periods missed and as many as the time since allows. A burst would add the 30
        # frozen periods at once.
        seen = [self.tick_now(started)]
        k, _, after = seen[0]
        allowed = ticks_within(frozen_at - looked) + 1 + ticks_within(after - back)
        self.assertLessEqual(k - before, allowed, "a burst of %d ticks after the return (%d "
                             "allowed)" % (k - before, allowed))
        while len(seen) < 6:
            k, _, after = self.tick_now(started)
            k0, look0, _ = seen[-1]
            if k != k0:
                self.assertLessEqual(k - k0, ticks_within(after - look0),
                                     "ticks in a burst after the return: %r" % seen)
                seen.append((k, _, after))
        zener.assert_no_errors(self)

    def test_detail_loop_gives_one_tick_on_return(self):
        zener = self.zener
        page = zener.page
        zener.play("End")
        x, y, w, h = zener.client_rect("Button1")
        page.click(x + w / 2, y + h / 2)
        page.wait_for(lambda: zener.shown("Form2"), "the Detail window")
        loop = pagetest.scenes().get(*["End detail dtick:%d" % k for k in range(DETAIL_LOOP)])

        def loop_tick():
            frame = zener.grab("Form2")
            ticks = [k for k, s in enumerate(loop) if s.detail_key == frame.rgb]
            self.assertTrue(ticks, "no frame of the loop in the Detail window")
            return ticks[-1]

        # Frozen in the middle of the slide (ticks 5 to 17 move the electron every tick).
        def in_the_slide():
            looked = time.monotonic()
            k = loop_tick()
            return (k, looked) if 5 <= k <= 17 else None

        before, looked = page.wait_for(in_the_slide, "the slide of the loop")
        page.set_lifecycle("frozen")
        frozen_at = time.monotonic()
        try:
            # Fifteen periods: a burst would show, and the loop (37 ticks) would not come round.
            while time.monotonic() - frozen_at < 15 * pagetest.DETAIL_TICK_S:
                time.sleep(0.05)
        finally:
            # Taken before the request: the page may resume before the call returns.
            back = time.monotonic()
            page.set_lifecycle("active")
        after = loop_tick()
        # Between the look and the freeze as many ticks as that time allows, one on the return
        # for the periods missed, and as many as the time since allows; counted round the loop.
        allowed = (ticks_within(frozen_at - looked, pagetest.DETAIL_TICK_S) + 1 +
                   ticks_within(time.monotonic() - back, pagetest.DETAIL_TICK_S))
        self.assertLess(allowed, DETAIL_LOOP - 15, "too slow a look to tell a burst of the "
                        "frozen periods from the time that went by")
        passed = (after - before) % DETAIL_LOOP
        self.assertLessEqual(passed, allowed, "a burst of Timer1 ticks after the return "
                             "(%d to %d, %d allowed)" % (before, after, allowed))
        zener.assert_no_errors(self)


if __name__ == "__main__":
    pagetest.main()
