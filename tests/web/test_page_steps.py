"""The voltage steps by real input on the page's scroll bar, one row per way of reaching a state:
arrows, track, held arrow and track, thumb drags slow and fast, keys, touch, pen, and the skipped
steps (End from 0 V, Home from 3 V, a fast drag) with what each leaves as it was. After each
row the main client area equals the scene tool's frame of the same actions, for some number of
Timer3 ticks where the animation ran."""

import time
import unittest

import pagetest
from pagetest import ZenerPage, ticks_within

# name, actions on the page, the same actions for the scene tool ({k}: ticks of Timer3 while the
# animation ran there), the position they leave. A "|" marks a place where the frame is checked
# on the way, which fixes the ticks that ran before it. The keys at the ends of the range
# (Page Up and Home at 0 V, End at 3 V raising nothing) are the core's (tst_core_input); here
# each of the browser's keys steps the page's scroll bar once.
ROWS = (
    ("right arrow", ">", "Right", 1),
    ("left arrow at 0 V", "<", "", 0),
    ("right arrow to 3 V", "> > >", "Right Right Right tick:{k}", 3),
    ("right arrow at 3 V", "> > > >", "Right Right Right tick:{k}", 3),
    ("left arrow from 2 V", "> > <", "Right Right Left", 1),
    ("track right twice", "] ]", "Right Right", 2),
    ("track left from 2 V", "] ] [", "Right Right Left", 1),
    ("held right arrow", "hold>", "Right Right Right tick:{k}", 3),
    ("held track", "hold]", "Right Right Right tick:{k}", 3),
    ("keys right and down", "Right Down", "Right Right", 2),
    ("keys up and left", "Right Right Right Up Left", "Right Right Right tick:{k} Left Left", 1),
    ("page keys", "PgDn PgDn PgDn PgUp", "Right Right Right tick:{k} Left", 2),
    ("end from 0 V skips 1 and 2", "End", "End tick:{k}", 3),
    ("home from 3 V skips 2 and 1", "> > > Home", "Right Right Right tick:{k} Home", 0),
    ("home from 3 V, then to 1 V", "> > > Home Right", "Right Right Right tick:{k} Home Right",
     1),
    ("end from 1 V after home from 3 V",
     "> > > Home | Right End", "Right Right Right tick:{k} Home | Right End tick:{k}", 3),
    ("slow drag to 3 V", "drag:3", "Right Right Right tick:{k}", 3),
    ("fast drag to 3 V skips 1 and 2", "flick:3", "End tick:{k}", 3),
    ("slow drag from 3 V to 0 V", "End drag:0", "End tick:{k} Left Left Left", 0),
    ("fast drag from 3 V to 0 V", "> > > flick:0", "Right Right Right tick:{k} Home", 0),
    ("drag to 1 V", "drag:1", "Right", 1),
    ("touch on arrows and track", "tap> tap] tap>", "Right Right Right tick:{k}", 3),
    ("touch back", "tap> tap> tap<", "Right Right Left", 1),
    ("pen on arrows and track", "pen> pen] pen[ pen>", "Right Right Left Right", 2),
    ("pen drag to 3 V", "pendrag:3", "Right Right Right tick:{k}", 3),
)


def with_ticks(script, ticks):
    return script.replace("{k}", str(ticks))


def candidates_since(prefix, script, started):
    """A function giving the scene tool's frames of `prefix` + `script` for every count of
    ticks that can have run since `started` (one frame when no animation is involved)."""
    def candidates():
        if "{k}" not in script:
            return pagetest.scenes().get((prefix + " " + script).strip())
        most = ticks_within(time.monotonic() - started)
        return pagetest.scenes().get(*[(prefix + " " + with_ticks(script, k)).strip()
                                       for k in range(most + 1)])
    return candidates


class PageStepsTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.zener = ZenerPage()

    @classmethod
    def tearDownClass(cls):
        cls.zener.close()

    def fresh_start(self):
        self.zener.restart()

    def test_steps(self):
        zener = self.zener
        for name, actions, reference, position in ROWS:
            with self.subTest(row=name):
                if "pen" in actions and not zener.page.HAS_PEN:
                    self.skipTest("the browser's driver has no pen")
                self.fresh_start()
                prefix = ""
                found = None
                for part_actions, part_reference in zip(actions.split("|"),
                                                        reference.split("|")):
                    started = time.monotonic()
                    zener.play(part_actions)
                    found = zener.wait_main(candidates_since(prefix, part_reference, started),
                                            name)
                    prefix = found.script
                self.assertEqual(zener.position(), position)
                self.assertEqual(found.facts["position"], position)
                self.assertEqual(zener.value_text(), "%d V" % position)
                self.assertEqual(zener.button_enabled(), found.facts["button"],
                                 "Detail's enabled state")
                zener.assert_no_errors(self)

    def test_skipped_steps_leave_what_they_skip(self):
        """The frames of the skipped steps differ from the one-step path's exactly where the
        skipped step would have changed something (the signs, the markers, the button)."""
        scenes = pagetest.scenes()
        end = scenes.one("End")
        stepped = scenes.one("Right Right Right")
        self.assertTrue(end.main_key != stepped.main_key, "End from 0 V shows the signs")
        home = scenes.one("Right Right Right tick:5 Home")
        rest = scenes.one("Right Right Right tick:5 Left Left Left")
        self.assertTrue(home.main_key != rest.main_key, "Home from 3 V hides the markers")
        self.assertTrue(home.facts["button"])
        self.assertFalse(rest.facts["button"])


if __name__ == "__main__":
    pagetest.main()
