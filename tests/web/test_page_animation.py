"""At 3 V the page animates: every frame taken while it runs equals the scene tool's frame after
some number of Timer3 ticks, the numbers never go back, never run ahead of the time that has
passed (one tick per 150 ms at most, no bursts), and the animation gets through the first pair
creations. Leaving 3 V stops it."""

import time
import unittest

import pagetest
from pagetest import ZenerPage, ticks_within

ONE_STEP = "Right Right Right"


class PageAnimationTest(unittest.TestCase):

    def setUp(self):
        self.zener = ZenerPage()
        self.zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")

    def tearDown(self):
        self.zener.close()

    def frames_at_3v(self, reference, until_tick, started, distinct=1):
        """Takes frames until one shows tick `until_tick` or later and `distinct` different
        ticks have been seen; returns the ticks seen.
        `started` is the time taken just before the step to 3 V was sent: no tick can come
        before it."""
        zener = self.zener
        seen = []
        while not seen or seen[-1] < until_tick or len(set(seen)) < distinct:
            frame, key = zener.grab_main_key()
            # A frame taken now can show no more ticks than can have run until now.
            most = ticks_within(time.monotonic() - started)
            candidates = pagetest.scenes().get(*["%s tick:%d" % (reference, k)
                                                 for k in range(most + 1)])
            by_key = {}
            for k, scene in enumerate(candidates):
                by_key.setdefault(scene.main_key, k)
            if key not in by_key:
                self.fail(zener.describe_mismatch(frame, candidates[-20:],
                                                  "frame %d at 3 V" % len(seen)))
            k = by_key[key]
            if seen:
                self.assertGreaterEqual(k, seen[-1], "the animation went back: %r" % seen)
            seen.append(k)
            self.assertLess(time.monotonic() - started, 120, "the animation is too slow: %r"
                            % seen)
        return seen

    def test_frames_are_ticks_of_the_animation(self):
        zener = self.zener
        started = time.monotonic()
        zener.play("> > >")
        # Pair 10 is created anew on tick 3 and pair 9 on tick 11.
        seen = self.frames_at_3v(ONE_STEP, until_tick=14, started=started, distinct=4)
        self.assertGreaterEqual(len(set(seen)), 4, "too few distinct frames: %r" % seen)
        zener.assert_no_errors(self)

    def test_skipped_step_animates_from_its_own_state(self):
        zener = self.zener
        started = time.monotonic()
        zener.play("End")
        seen = self.frames_at_3v("End", until_tick=10, started=started, distinct=3)
        self.assertGreaterEqual(len(set(seen)), 3)

    def test_leaving_3v_stops_the_animation(self):
        zener = self.zener
        at_3v = time.monotonic()
        zener.play("> > >")
        seen = self.frames_at_3v(ONE_STEP, until_tick=3, started=at_3v)
        zener.play("Home")
        # Home from 3 V leaves the carriers and markers where the last tick put them: no more
        # ticks than the time since the step to 3 V allows.
        most = ticks_within(time.monotonic() - at_3v)
        found = zener.wait_main(pagetest.scenes().get(
            *["%s tick:%d Home" % (ONE_STEP, k) for k in range(seen[-1], most + 1)]),
            "the frozen scene after Home")
        # It stays frozen: later frames still equal it, over more than a tick's time.
        stopped = time.monotonic()
        while time.monotonic() - stopped < 4 * pagetest.TICK_S:
            self.assertTrue(zener.main_matches(found), "the scene moved after leaving 3 V")


if __name__ == "__main__":
    pagetest.main()
