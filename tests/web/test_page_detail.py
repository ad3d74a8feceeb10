"""The Detail window in the page: it opens from a real click on "Detail" at its place beside the
main window, plays the tunnelling loop frame for frame, keeps all other input from the main
window while the main animation goes on behind it, closes by its close box and by Escape, and
opens again from the rest pose as often as wanted."""

import time
import unittest

import pagetest
from pagetest import DETAIL_LOOP, DETAIL_SIZE, ZenerPage, ticks_within

ONE_STEP = "Right Right Right"

# Where the Detail window's outer corner lies from the main window's outer corner: (192, 87)
# against (71, 34) on the screen. Both frames are the same, so their client areas lie as far apart.
DETAIL_OFFSET = (192 - 71, 87 - 34)


class PageDetailTest(unittest.TestCase):

    def setUp(self):
        self.zener = ZenerPage()
        self.zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")

    def tearDown(self):
        self.zener.close()

    # ---- helpers ----

    def detail_open(self):
        return self.zener.shown("Form2")

    def loop_scenes(self, before):
        """The scene tool's Detail frames of one show: the show itself and one whole loop
        (the loop repeats every 37 ticks from the first tick on)."""
        return pagetest.scenes().get(*["%s detail dtick:%d" % (before, k)
                                       for k in range(DETAIL_LOOP + 1)])

    def detail_ticks(self, loop):
        """The loop ticks (0 to 37) whose frame the Detail client area shows now; fails when
        it shows none."""
        frame = self.zener.grab("Form2")
        ticks = {k for k, scene in enumerate(loop) if scene.detail_key == frame.rgb}
        if not ticks:
            path = pagetest.save_png(frame, "detail.page")
            self.fail("the Detail client area shows no frame of the loop (%s)" % path)
        return ticks

    @staticmethod
    def unwrap(ticks, last):
        """The least tick count from the show, `last` or more, whose loop frame is among
        `ticks` (counts past 37 show the frame of the count less a whole number of loops)."""
        if last > 0 and not ticks - {0}:
            raise AssertionError("the frame of the show came back later")
        m = last
        while True:
            base = m if m <= DETAIL_LOOP else (m - 1) % DETAIL_LOOP + 1
            if base in ticks:
                return m
            m += 1

    def close_box(self):
        box = self.zener.js(
            "const f = document.getElementById('Form2');"
            " let w = f; while (w.parentElement && w.parentElement !== document.body &&"
            " !w.parentElement.contains(document.getElementById('Form1'))) w = w.parentElement;"
            " const b = [...w.querySelectorAll('button,[role=button]')]"
            ".filter(e => !f.contains(e));"
            " return b.length ? h.rect(b[0]) : null;")
        self.assertIsNotNone(box, "the Detail window has no close box")
        return box

    def check_loop_plays(self, loop, ticks_wanted):
        """Takes Detail frames until `ticks_wanted` loop ticks from the show have been seen,
        each frame a tick of the loop, in order, never ahead of the time; returns the ticks."""
        started = time.monotonic()
        seen = [self.unwrap(self.detail_ticks(loop), 0)]
        while seen[-1] < ticks_wanted:
            k = self.unwrap(self.detail_ticks(loop), seen[-1])
            self.assertLessEqual(k - seen[0], ticks_within(time.monotonic() - started,
                                                           pagetest.DETAIL_TICK_S),
                                 "more Timer1 ticks than the time allows: %r" % seen)
            seen.append(k)
            self.assertLess(time.monotonic() - started, 120, "the loop is too slow: %r" % seen)
        return seen

    # ---- the cases ----

    def test_button_dead_below_3v(self):
        zener = self.zener
        x, y, w, h = zener.client_rect("Button1")
        zener.page.click(x + w / 2, y + h / 2)
        zener.play("> >")
        zener.page.click(x + w / 2, y + h / 2)
        zener.page.key("Tab")
        zener.page.key("Space")
        self.assertFalse(self.detail_open())
        zener.assert_no_errors(self)

    def test_opens_at_its_place_and_plays_the_loop(self):
        zener = self.zener
        zener.play("> > >")
        self.zener.open_detail()
        main = zener.client_rect("Form1")
        detail = zener.client_rect("Form2")
        self.assertEqual((detail[2], detail[3]), DETAIL_SIZE)
        self.assertEqual((detail[0] - main[0], detail[1] - main[1]), DETAIL_OFFSET)
        caption = zener.js(
            "const f = document.getElementById('Form2');"
            " let w = f; while (w.parentElement && w.parentElement !== document.body &&"
            " !w.parentElement.contains(document.getElementById('Form1'))) w = w.parentElement;"
            " return [...w.querySelectorAll('*')].some(e => !f.contains(e) &&"
            " e.textContent.trim() === 'Detail');")
        self.assertTrue(caption, "no caption \"Detail\" on the Detail window")
        loop = self.loop_scenes(ONE_STEP)
        seen = self.check_loop_plays(loop, DETAIL_LOOP + 3)
        self.assertGreaterEqual(len(set(seen)), 6, "too few distinct loop frames: %r" % seen)
        zener.assert_no_errors(self)

    def test_main_window_takes_no_input_while_open(self):
        zener = self.zener
        zener.play("> > >")
        entered = time.monotonic()
        parts = zener.scrollbar_parts()
        self.zener.open_detail()
        # The keys and clicks that would change the voltage, and the button itself.
        for key in ("Home", "Left", "PgUp", "Tab"):
            zener.page.key(key)
        zener.page.click(sum(parts["left"]) / 2, parts["y"])
        zener.page.tap(sum(parts["left"]) / 2, parts["y"])
        zener.page.click((parts["track"][0] + parts["thumb"][0]) / 2, parts["y"])
        x, y, w, h = zener.client_rect("Button1")
        zener.page.click(x + w / 2, y + h / 2)
        self.assertEqual(zener.position(), 3)
        self.assertTrue(self.detail_open())
        # The main animation goes on behind the window: a later tick comes up.
        cover = zener.detail_window_rect()
        first = zener.wait_main(
            lambda: pagetest.scenes().get(*["%s tick:%d" % (ONE_STEP, k) for k in
                                            range(ticks_within(time.monotonic() - entered) + 1)]),
            "the main scene behind the Detail window", extra_masks=(cover,))
        ticks = int(first.script.split("tick:")[1])
        zener.wait_main(
            lambda: pagetest.scenes().get(*["%s tick:%d" % (ONE_STEP, k) for k in
                                            range(ticks + 1, ticks_within(
                                                time.monotonic() - entered) + 1)]),
            "a later tick behind the Detail window", extra_masks=(cover,))
        self.assertEqual(zener.position(), 3)
        zener.assert_no_errors(self)

    def test_close_box_and_escape_close_it_and_it_opens_again(self):
        zener = self.zener
        zener.play("> > >")
        loop = self.loop_scenes(ONE_STEP)
        for way in ("close box", "Escape", "close box"):
            with self.subTest(closing=way):
                clicked = time.monotonic()
                self.zener.open_detail()
                # Each show starts from the rest pose: the first frame is no more ticks on from
                # it than the time since the click allows.
                first = self.unwrap(self.detail_ticks(loop), 0)
                most = ticks_within(time.monotonic() - clicked, pagetest.DETAIL_TICK_S)
                self.assertLessEqual(first, most, "not from the rest pose: tick %d" % first)
                self.check_loop_plays(loop, 8)
                if way == "Escape":
                    zener.page.key("Escape")
                else:
                    x, y, w, h = self.close_box()
                    zener.page.click(x + w / 2, y + h / 2)
                zener.page.wait_for(lambda: not self.detail_open(), "the Detail window to close")
        # The main window takes input again.
        zener.page.wait_for(lambda: zener.focused_id() in ("ScrollBar1", "Button1", None),
                            "the focus back in the main window")
        parts = zener.scrollbar_parts()
        zener.page.click(sum(parts["left"]) / 2, parts["y"])
        zener.wait_position(2)
        zener.assert_no_errors(self)

    def test_opens_below_3v_after_home(self):
        """Home from 3 V leaves "Detail" enabled, so the window opens at 0 V too."""
        zener = self.zener
        zener.play("> > > Home")
        self.assertTrue(zener.button_enabled())
        self.zener.open_detail()
        loop = self.loop_scenes("Right Right Right Home")
        self.check_loop_plays(loop, 5)
        zener.page.key("Escape")
        zener.page.wait_for(lambda: not self.detail_open(), "the Detail window to close")


if __name__ == "__main__":
    pagetest.main()
