"""For a coarse pointer (a finger), the scroll bar's arrows take taps beside and below what they
draw, up to 44 CSS pixels across, at scale 1 and with the desktop scaled; nothing drawn changes;
with a fine pointer (a mouse) the same taps miss."""

import unittest

import pagetest
from pagetest import DESKTOP_SIZE, ZenerPage


class PageTouchAreasTest(unittest.TestCase):

    def setUp(self):
        self.zener = ZenerPage()
        self.zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")

    def tearDown(self):
        self.zener.close()

    def coarse(self, on):
        page = self.zener.page
        # Chromium's touch emulation makes its primary pointer a coarse one.
        page.send("Emulation.setTouchEmulationEnabled", {"enabled": on, "maxTouchPoints": 1})
        page.wait_for(lambda: page.evaluate("matchMedia('(pointer: coarse)').matches") == on,
                      "pointer: %s" % ("coarse" if on else "fine"))

    def taps(self, stepped, scale):
        """Taps beside the arrows, within 44 screen pixels across them: 15 px left of the left
        arrow (where the arrow is under 29 px), below the right arrow and above the left one;
        whether each stepped is `stepped`."""
        zener = self.zener
        page = zener.page
        zener.play("> >")
        parts = zener.scrollbar_parts()
        bar = zener.rect("ScrollBar1")
        arrow = 17 * scale
        beside = min(15, 44 - arrow - 1)
        across = (44 - arrow) / 2 - 1
        for name, (x, y), step in (("left of the left arrow", (bar[0] - beside, parts["y"]), -1),
                                   ("below the right arrow",
                                    (sum(parts["right"]) / 2, bar[1] + bar[3] + across), 1),
                                   ("above the left arrow",
                                    (sum(parts["left"]) / 2, bar[1] - across), -1)):
            with self.subTest(tap=name, coarse=stepped):
                before = zener.position()
                page.tap(x, y)
                if stepped:
                    zener.wait_position(before + step)
                else:
                    # A step it would take comes before the tap's answer to a script.
                    page.evaluate("new Promise(r => setTimeout(r, 300))", await_promise=True)
                    self.assertEqual(zener.position(), before, "a tap beside the arrow stepped")

    def test_taps_beside_the_arrows(self):
        zener = self.zener
        before = zener.grab("Form1").rgb
        self.coarse(True)
        # Nothing drawn changed.
        after = zener.grab("Form1")
        self.assertEqual(after.rgb, before)
        self.taps(True, 1)
        zener.page.set_viewport(DESKTOP_SIZE[0] * 2, DESKTOP_SIZE[1] * 2)
        zener.page.wait_for(lambda: abs(zener.rect("Form1")[2] - 824 * 2) < 0.01, "scale 2")
        zener.page.key("Home")
        zener.wait_position(0)
        self.taps(True, 2)
        zener.page.set_viewport(*DESKTOP_SIZE)
        zener.page.wait_for(lambda: abs(zener.rect("Form1")[2] - 824) < 0.01, "scale 1")
        zener.page.key("Home")
        zener.wait_position(0)
        self.coarse(False)
        self.taps(False, 1)
        zener.assert_no_errors(self)


if __name__ == "__main__":
    pagetest.main()
