"""Touch on a tablet: the thumb follows a finger, and a sideways swipe anywhere on the windows
stays with the program; the browser's own swipe gestures (back in the history) must not take
the page away from the class."""

import unittest

import pagetest
from pagetest import ZenerPage

# Where swipes start, in main client coordinates, and which way they go.
SWIPES = (
    ("band diagram, to the right", (300, 150), 60),
    ("band diagram, to the left", (500, 150), -60),
    ("control box, to the right", (20, 400), 60),
    ("circuit, to the right", (300, 400), 60),
    ("graph, to the left", (700, 400), -60),
)


class PageTouchTest(unittest.TestCase):

    def setUp(self):
        self.zener = ZenerPage()
        self.zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")
        self.navigations = []
        page = self.zener.page
        original = page._on_event

        def on_event(message):
            if message.get("method") in ("Page.frameNavigated", "Page.frameStartedNavigating",
                                         "Page.navigatedWithinDocument"):
                self.navigations.append(message["method"])
            original(message)

        page._on_event = on_event

    def tearDown(self):
        self.zener.close()

    def swipe(self, x, y, dx):
        page = self.zener.page
        page.touch("touchStart", [(x, y)])
        for i in range(1, 7):
            page.touch("touchMove", [(x + dx * i, y + i)])
        page.touch("touchEnd", [])

    def test_thumb_follows_a_finger(self):
        zener = self.zener
        parts = zener.scrollbar_parts()
        x0 = sum(parts["thumb"]) / 2
        page = zener.page
        page.touch("touchStart", [(x0, parts["y"])])
        for x in range(int(x0), int(parts["track"][1]) + 1, 2):
            page.touch("touchMove", [(x, parts["y"])])
        page.touch("touchEnd", [])
        zener.wait_position(3)
        # Slowly over every position: the signs came at 1 V and stay.
        zener.wait_main(pagetest.scenes().get(*["Right Right Right tick:%d" % k
                                                for k in range(200)]), "3 V by touch")
        zener.assert_no_errors(self)

    def test_swipes_keep_the_program(self):
        zener = self.zener
        url = zener.page.evaluate("location.href")
        main = zener.client_rect("Form1")
        for name, (x, y), dx in SWIPES:
            with self.subTest(swipe=name):
                self.swipe(main[0] + x, main[1] + y, dx)
                # Then something the program answers: the right arrow by touch. When it has
                # come, anything the swipe set off in the browser has come too.
                self.assertEqual(zener.page.evaluate("location.href"), url,
                                 "the swipe took the page away")
                before = zener.position()
                parts = zener.scrollbar_parts()
                zener.page.tap(sum(parts["right"]) / 2, parts["y"])
                zener.page.wait_for(lambda: zener.page.evaluate("location.href") != url or
                                    zener.position() == min(3, before + 1), "the tap's step")
                self.assertEqual(zener.page.evaluate("location.href"), url,
                                 "the swipe took the page away")
                self.assertEqual(self.navigations, [], "the swipe navigated")
        zener.assert_no_errors(self)


if __name__ == "__main__":
    pagetest.main()
