"""The Detail window moves by its title bar, by mouse, by touch and by pen, at scale 1 and with
the desktop scaled: it moves by the pointer's way in the desktop's own pixels, the page getting
the pointer's own events, its title bar stays on the desktop, and it opens again where it was
left (as on the desktop: the designed place the first time, afterwards wherever the user last
left it). Its pictures are the loop's as before."""

import unittest

import pagetest
from pagetest import DESKTOP_SIZE, ZenerPage

ONE_STEP = "Right Right Right"
# The pointer types of the presses and moves the page gets from now on, in zenerPointers.
RECORD_POINTERS = ("window.zenerPointers = []; if (!window.zenerRecording) {"
                   " window.zenerRecording = true;"
                   " for (const kind of ['pointerdown', 'pointermove'])"
                   " addEventListener(kind, (e) => zenerPointers.push(e.pointerType), true); }")


class PageDetailDragTest(unittest.TestCase):

    def setUp(self):
        self.zener = ZenerPage()
        self.zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")
        self.zener.play("> > >")

    def tearDown(self):
        self.zener.close()

    def frames(self):
        """The outer rectangles of the main window and of Detail, in the viewport's pixels."""
        return self.zener.js(
            "const o = (id) => h.rect(document.getElementById(id).closest('.window'));"
            " return [o('Form1'), o('Form2')];")

    def title_point(self):
        main, detail = self.frames()
        # On the caption, left of the close box.
        return detail[0] + detail[2] / 3, detail[1] + 12 * self.scale

    def offset(self):
        """Detail's corner from the main window's, in the desktop's pixels."""
        main, detail = self.frames()
        return (round((detail[0] - main[0]) / self.scale, 3),
                round((detail[1] - main[1]) / self.scale, 3))

    def drag(self, dx, dy, pointer):
        page = self.zener.page
        x, y = self.title_point()
        if pointer == "touch":
            page.touch("touchStart", [(x, y)])
            for i in range(1, 9):
                page.touch("touchMove", [(x + dx * i / 8, y + dy * i / 8)])
            page.touch("touchEnd", [])
        else:
            page.drag(x, y, x + dx, y + dy, steps=8, pointer=pointer)

    def check_pictures(self):
        """Detail's client area shows a frame of the loop (whole pixels: at scale 1)."""
        loop = pagetest.scenes().get(*["%s detail dtick:%d" % (ONE_STEP, k)
                                       for k in range(pagetest.DETAIL_LOOP + 1)])
        keys = [scene.detail_key for scene in loop]
        self.zener.page.wait_for(lambda: self.zener.grab("Form2").rgb in keys,
                                 "a loop frame in the moved Detail window")

    def test_drags_and_opens_where_left(self):
        zener = self.zener
        # The desktop at scale 1, then at twice its size.
        for width, height, scale in (DESKTOP_SIZE + (1,),
                                     (DESKTOP_SIZE[0] * 2, DESKTOP_SIZE[1] * 2, 2)):
            self.scale = scale
            zener.show_in(width, height)
            self.zener.open_detail()
            for pointer, (dx, dy) in (("mouse", (-60, -40)), ("touch", (50, 20)),
                                      ("pen", (-30, -25))):
                with self.subTest(scale=scale, pointer=pointer):
                    if pointer == "pen" and not zener.page.HAS_PEN:
                        self.skipTest("the browser's driver has no pen")
                    before = self.offset()
                    zener.page.evaluate(RECORD_POINTERS)
                    self.drag(dx * scale, dy * scale, pointer)
                    zener.page.wait_for(lambda: self.offset() == (before[0] + dx, before[1] + dy),
                                        "Detail moved by %r from %r (now %r)"
                                        % ((dx, dy), before, self.offset()))
                    # The page had the pointer's own events: a pen's are a pen's, not a mouse's.
                    self.assertEqual(set(zener.page.evaluate("zenerPointers")), {pointer})
                    if scale == 1:
                        self.check_pictures()
                    # Closed and opened again, it is where it was left.
                    moved = self.offset()
                    self.zener.close_detail()
                    self.zener.open_detail()
                    self.assertEqual(self.offset(), moved)
                    if scale == 1:
                        self.check_pictures()
            # Dragged far up and left, the title bar stays on the desktop: the frame at the
            # desktop's corner, the main window's frame 4 pixels in from it.
            self.drag(-2000, -2000, "mouse")
            zener.page.wait_for(lambda: self.offset() == (-4, -4),
                                "Detail at the desktop's corner (now %r)" % (self.offset(),))
            # And far down and right: its bottom-right corner at the desktop's right edge and its
            # title bar's foot at the desktop's foot.
            self.drag(4000, 4000, "mouse")
            main, detail = self.frames()
            right = (main[0] - 4 * scale) + DESKTOP_SIZE[0] * scale
            zener.page.wait_for(lambda: abs(sum(self.frames()[1][0::2]) - right) < 0.01
                                and abs(self.frames()[1][1] + 22 * scale
                                        - (main[1] - 4 * scale + DESKTOP_SIZE[1] * scale)) < 0.01,
                                "Detail at the desktop's bottom-right (now %r)"
                                % (self.frames()[1],))
            self.zener.close_detail()
        zener.assert_no_errors(self)


if __name__ == "__main__":
    pagetest.main()
