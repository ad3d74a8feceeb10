"""The page's scroll bar under the pointer and the keyboard, where the page, not the program,
turns the input into scroll codes: a dragged thumb takes the nearest position, a click held
less than the repeat's pause steps once, and the keys with Alt are the browser's (Back and
Forward), not the scroll bar's."""

import time
import unittest

import pagetest
from cdp import ALT, CTRL
from pagetest import ZenerPage



class PageScrollBarTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.zener = ZenerPage()

    @classmethod
    def tearDownClass(cls):
        cls.zener.close()

    def setUp(self):
        self.zener.restart()
        self.zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")

    def settle(self):
        # Longer than the repeat's pause and a few of its repeats.
        time.sleep(0.6)

    def test_no_key_of_the_scroll_bar_scrolls_the_page(self):
        zener = self.zener
        page = zener.page
        # A page that can scroll (the program's own fits its window): room below and beside.
        zener.js("const d = document.createElement('div'); d.id = 'room';"
                 " d.style.cssText = 'position:absolute;left:0;top:0;width:3000px;height:3000px';"
                 " document.documentElement.appendChild(d);")
        try:
            self.assertEqual(zener.focused_id(), "ScrollBar1")
            # Space does on the scroll bar what it does on the desktop's: nothing; the keys at
            # the ends of the range step nowhere.
            for key, position in (("Space", 0), ("Left", 0), ("Home", 0), ("PgUp", 0),
                                  ("End", 3), ("Space", 3), ("Right", 3), ("Down", 3),
                                  ("PgDn", 3), ("End", 3)):
                with self.subTest(key=key, at=position):
                    page.key(key)
                    zener.wait_position(position)
                    self.settle()
                    self.assertEqual(zener.position(), position)
                    self.assertEqual(page.evaluate("[scrollX, scrollY]"), [0, 0],
                                     "%s scrolled the page" % key)
            self.assertEqual(zener.focused_id(), "ScrollBar1")
        finally:
            zener.js("document.getElementById('room').remove();")
        zener.assert_no_errors(self)

    def test_a_drag_takes_the_nearest_position(self):
        zener = self.zener
        parts = zener.scrollbar_parts()
        y = parts["y"]
        thumb_width = parts["thumb"][1] - parts["thumb"][0]
        step = ((parts["track"][1] - parts["track"][0]) - thumb_width) / 3
        x0 = sum(parts["thumb"]) / 2
        for name, fraction, position in (("0.6 of a step: the next", 0.6, 1),
                                         ("0.4 of a step: stays", 0.4, 0),
                                         ("1.6 steps: two on", 1.6, 2)):
            with self.subTest(name):
                zener.restart()
                zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")
                zener.page.drag(x0, y, x0 + fraction * step, y,
                                steps=max(1, int(fraction * step)))
                if position:
                    zener.wait_position(position)
                self.settle()
                self.assertEqual(zener.position(), position)
        zener.assert_no_errors(self)

    def test_a_click_held_less_than_the_pause_steps_once(self):
        zener = self.zener
        parts = zener.scrollbar_parts()
        x = sum(parts["right"]) / 2
        zener.page.press(x, parts["y"])
        time.sleep(0.25)
        zener.page.release(x, parts["y"])
        zener.wait_position(1)
        self.settle()
        self.assertEqual(zener.position(), 1)
        zener.assert_no_errors(self)

    def test_keys_with_alt_or_ctrl_are_the_browsers(self):
        zener = self.zener
        page = zener.page
        self.assertEqual(zener.focused_id(), "ScrollBar1")
        # Whether the page kept the key from the browser, seen after its own handlers (the
        # modifiers' own presses, which Firefox's input sends as keys, left out).
        zener.js("window.kept = []; window.addEventListener('keydown', function (e) {"
                 " if (!['Alt', 'Control', 'Meta', 'Shift'].includes(e.key))"
                 " window.kept.push(e.defaultPrevented); });")
        # Alt+Right has no page to go forward to; Ctrl+End is the browser's too.
        for name, modifiers in (("Alt+Right", ALT), ("Ctrl+End", CTRL)):
            with self.subTest(name):
                page.key(name.split("+")[1], modifiers=modifiers)
        # Alt+Left would go back in the history: handed to the page's focused element alone.
        zener.js("document.activeElement.dispatchEvent(new KeyboardEvent('keydown', "
                 "{key: 'ArrowLeft', altKey: true, bubbles: true, cancelable: true}));")
        self.settle()
        self.assertEqual(zener.position(), 0)
        self.assertEqual(zener.js("return window.kept;"), [False, False, False])
        # The plain key is the scroll bar's, and kept from the browser.
        page.key("Right")
        zener.wait_position(1)
        self.assertEqual(zener.js("return window.kept;"), [False, False, False, True])
        zener.assert_no_errors(self)


if __name__ == "__main__":
    pagetest.main()
