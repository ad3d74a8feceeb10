"""The main window's maximise box puts the page in full screen and takes it out again (by the
box, and by Escape), leaving the program's focus and state alone: a real button of the page,
named in Czech, that a press does not take the focus to. In full screen and out of it the desktop
fills the browser's window as it then is (in Firefox full screen is the whole screen; Chromium's
emulated window keeps its size)."""

import unittest

import pagetest
from pagetest import DESKTOP_SIZE, ZenerPage


class PageFullScreenTest(unittest.TestCase):

    def setUp(self):
        self.zener = ZenerPage()
        self.zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")

    def tearDown(self):
        self.zener.close()

    def box(self):
        zener = self.zener
        found = zener.js(
            "const b = document.querySelector('#Form1-window .titlebar button');"
            " return b ? [b.getAttribute('aria-label'), b.getAttribute('aria-pressed'),"
            " h.rect(b)] : null;")
        self.assertIsNotNone(found, "no button in the main window's title bar")
        return found

    def full(self):
        return self.zener.page.evaluate("document.fullscreenElement === document.documentElement")

    def fills_window(self):
        """Whether the desktop is shown as large as the browser's window takes it now: the main
        window's frame (the desktop less its margin of 4 pixels each side) at that scale."""
        width, height, frame = self.zener.js(
            "return [innerWidth, innerHeight,"
            " h.rect(document.getElementById('Form1').closest('.window'))];")
        scale = min(width / DESKTOP_SIZE[0], height / DESKTOP_SIZE[1])
        return abs(frame[2] - (DESKTOP_SIZE[0] - 8) * scale) < 0.05

    def click_box(self):
        label, pressed, (x, y, w, h) = self.box()
        self.zener.page.click(x + w / 2, y + h / 2)

    def test_box_enters_and_leaves_full_screen(self):
        zener = self.zener
        label, pressed, rect = self.box()
        self.assertEqual(label, "Celá obrazovka")
        self.assertEqual(pressed, "false")
        self.assertFalse(self.full())
        self.assertEqual(zener.focused_id(), "ScrollBar1")
        for leave in ("box", "Escape"):
            with self.subTest(leave=leave):
                self.click_box()
                zener.page.wait_for(lambda: self.full() and self.box()[1] == "true",
                                    "full screen from the box, and the box pressed")
                zener.page.wait_for(self.fills_window, "the desktop filling the full screen")
                # The press left the focus on the scroll bar, and its keys still step it.
                self.assertEqual(zener.focused_id(), "ScrollBar1")
                zener.page.key("Right")
                zener.wait_position(1)
                if leave == "box":
                    self.click_box()
                else:
                    zener.page.key("Escape")
                zener.page.wait_for(lambda: not self.full() and self.box()[1] == "false",
                                    "out of full screen by " + leave + ", the box not pressed")
                zener.page.wait_for(self.fills_window, "the desktop filling the window again")
                self.assertEqual(zener.focused_id(), "ScrollBar1")
                zener.page.key("Left")
                zener.wait_position(0)
        zener.assert_no_errors(self)


if __name__ == "__main__":
    pagetest.main()
