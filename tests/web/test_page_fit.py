"""The page fills the browser's window: on a laptop, a projector, a tablet and a phone, at one
and two device pixels to a CSS pixel, the desktop is shown whole, centred, as large as fits,
with nothing to scroll, each picture pixel a block of device pixels of its own colour, the 0 V
and 3 V scenes the scene's own once read back; a resize leaves the program's state, its timer
and its focus alone; and clicks, taps and drags at the scaled places do what they do unscaled."""

import unittest

import pagetest
from pagetest import DESKTOP_SIZE, MAIN_MASKS, MAIN_SIZE, ZenerPage
from frames import differences, masked
from scaled import Axis, unblocked, unscaled

# Browser windows: a laptop, a projector, an older screen, a tablet upright, a phone upright.
WINDOWS = ((1366, 768), (1920, 1080), (1024, 768), (768, 1024), (390, 844))
RATIOS = (1, 2)


def expected_scale(width, height):
    return min(width / DESKTOP_SIZE[0], height / DESKTOP_SIZE[1])


class PageFitTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.zener = ZenerPage()
        cls.zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")

    @classmethod
    def tearDownClass(cls):
        cls.zener.close()

    def show_in(self, width, height, ratio):
        """The page in a window of that size; the desktop's scale once the page has fitted
        it."""
        zener = self.zener
        zener.page.set_viewport(width, height, ratio)
        scale = expected_scale(width, height)
        zener.page.wait_for(
            lambda: abs(zener.client_rect("Form1")[2] - MAIN_SIZE[0] * scale) < 0.01,
            "the client area %g times its size in %d x %d" % (scale, width, height))
        return scale

    def check_fits(self, width, height, ratio, scale):
        zener = self.zener
        view = zener.js(
            "const d = document.documentElement; return [innerWidth, innerHeight,"
            " d.scrollWidth, d.scrollHeight, scrollX, scrollY];")
        self.assertEqual(view[:2], [width, height])
        self.assertLessEqual(view[2], width, "the page scrolls sideways")
        self.assertLessEqual(view[3], height, "the page scrolls up and down")
        self.assertEqual(view[4:], [0, 0])
        # The desktop, as the main window's frame and its margin: centred, and touching two
        # opposite edges of the window (as large as fits), to a device pixel.
        frame = zener.js("return h.rect(document.getElementById('Form1').closest('.window'));")
        margin = 4 * scale
        left, top = frame[0] - margin, frame[1] - margin
        right, bottom = width - (frame[0] + frame[2] + margin), height - (frame[1] + frame[3] + margin)
        pixel = 1 / ratio + 0.01
        # (Its corner is on a device pixel: it stands up to a pixel left of and above centre.)
        self.assertLessEqual(abs(left - right), 2 * pixel, "not centred across: %r" % frame)
        self.assertLessEqual(abs(top - bottom), 2 * pixel, "not centred up and down: %r" % frame)
        self.assertGreaterEqual(min(left, top, right, bottom), -0.01, "beyond the window")
        self.assertLessEqual(min(left + right, top + bottom), 2 * pixel,
                             "smaller than the window takes it: %r" % frame)

    def check_scene(self, width, height, ratio, scale, candidates, what):
        """The scaled client area shows one of the scenes, each pixel of it a block; the scene
        it shows. The browser may put the picture up to a device pixel off the place its layout
        gives (it snaps layers to device pixels), so each place within a pixel of it is tried."""
        zener = self.zener
        x, y = zener.client_rect("Form1")[:2]
        shot = zener.page.screenshot(0, 0, width, height)
        self.assertEqual((shot.width, shot.height), (width * ratio, height * ratio))
        per = scale * ratio
        offsets = sorted({(dx, dy) for dx in (0, -1, 1, -0.5, 0.5) for dy in (0, -1, 1, -0.5, 0.5)},
                         key=lambda d: abs(d[0]) + abs(d[1]))
        # The controls are the page's own elements, drawn smoothed at their edges: a pixel more.
        masks = tuple((mx - 1, my - 1, mw + 2, mh + 2) for mx, my, mw, mh in MAIN_MASKS)
        name = "fit-%dx%d-%d" % (width, height, ratio)
        keys = [masked(s.main, masks).rgb for s in candidates] if per >= 1 else None
        for dx, dy in offsets:
            columns = Axis(x * ratio + dx, per, MAIN_SIZE[0])
            rows = Axis(y * ratio + dy, per, MAIN_SIZE[1])
            if per >= 1:
                key = masked(unscaled(shot, columns, rows), masks).rgb
                found = [s for s, k in zip(candidates, keys) if k == key]
            else:
                # Shrunk (a phone), a device pixel shows one of the picture pixels it lies on.
                found = [s for s in candidates
                         if unblocked(shot, columns, rows, s.main, masks, limit=1)[0] == 0]
            if found:
                break
        else:
            columns = Axis(x * ratio, per, MAIN_SIZE[0])
            rows = Axis(y * ratio, per, MAIN_SIZE[1])
            if per >= 1:
                count, examples = differences(unscaled(shot, columns, rows),
                                              candidates[0].main, masks)
            else:
                count, examples = unblocked(shot, columns, rows, candidates[0].main, masks)
            self.fail("%s read back shows none of the scenes: from %r it differs in %d pixels, "
                      "e.g. %r (page: %s)" % (what, candidates[0], count, examples[:4],
                                              pagetest.save_png(shot, name)))
        scene = found[0]
        count, examples = unblocked(shot, columns, rows, scene.main, masks)
        self.assertEqual(count, 0, "%s: device pixels that are no picture pixel's block, "
                         "e.g. %r (page: %s)" % (what, examples, pagetest.save_png(shot, name)))
        if per == int(per) and columns.origin == int(columns.origin) \
                and rows.origin == int(rows.origin):
            # A whole-number scale on whole device pixels: every block the same size.
            sizes = {len(b) for b in columns.blocks()} | {len(b) for b in rows.blocks()}
            self.assertEqual(sizes, {int(per)})
        return scene

    def test_fits_every_window_at_0_and_3_volts(self):
        zener = self.zener
        start = pagetest.scenes().one("")
        for ratio in RATIOS:
            for width, height in WINDOWS:
                with self.subTest(window=(width, height), ratio=ratio):
                    scale = self.show_in(width, height, ratio)
                    self.check_fits(width, height, ratio, scale)
                    self.check_scene(width, height, ratio, scale, [start], "0 V")
        # The resizes left the program as it was: at 0 V, the focus on the scroll bar.
        self.assertEqual(zener.position(), 0)
        self.assertEqual(zener.focused_id(), "ScrollBar1")
        # At 3 V the animation goes on through every resize.
        zener.page.key("End")
        zener.wait_position(3)
        animation = pagetest.scenes().get(*["End tick:%d" % k for k in range(400)])
        ticks = []
        # (Read back where each picture pixel has a block: shrunk, the animation's many
        # frames would each have to be matched pixel by pixel.)
        for ratio in RATIOS:
            for width, height in WINDOWS:
                if expected_scale(width, height) * ratio < 1:
                    continue
                with self.subTest(window=(width, height), ratio=ratio, volts=3):
                    scale = self.show_in(width, height, ratio)
                    self.check_fits(width, height, ratio, scale)
                    scene = self.check_scene(width, height, ratio, scale, animation, "3 V")
                    ticks.append(animation.index(scene))
        self.assertGreater(len(set(ticks)), 1, "the animation stood still: ticks %r" % ticks)
        self.assertEqual(zener.position(), 3)
        self.assertEqual(zener.focused_id(), "ScrollBar1")
        zener.assert_no_errors(self)

    def test_input_at_scaled_places(self):
        zener = self.zener
        for width, height, ratio in ((1366, 768, 1), (1920, 1080, 2), (390, 844, 2)):
            with self.subTest(window=(width, height), ratio=ratio):
                self.show_in(width, height, ratio)
                zener.page.key("Home")
                zener.wait_position(0)
                # The arrows by mouse and by touch, the track, the thumb dragged both ways,
                # by mouse and by pen: each step as unscaled.
                zener.play("> tap> [ ] drag:0 pendrag:3 < tap< flick:0")
                self.assertEqual(zener.position(), 0)
        zener.assert_no_errors(self)


if __name__ == "__main__":
    pagetest.main()
