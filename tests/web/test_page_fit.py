"""The page fills the browser's window: on a laptop, a projector, a tablet and a phone, at one
and two device pixels to a CSS pixel, the desktop is shown whole, centred, as large as fits,
with nothing to scroll, each client area's canvas on whole device pixels and each picture pixel
a block of device pixels of its own colour (every device pixel the picture pixel under its
centre: the blocks at most a device pixel apart in size, all one size at a whole-number scale),
the 0 V and 3 V scenes the scene's own once read back; the Detail window over the scene, where
it opens and where it is dragged to, leaves every other pixel of the scene as it was, and shows
its own loop so too; a resize leaves the program's state, its timer and its focus alone; and
clicks, taps and drags at the scaled places do what they do unscaled."""

import math
import unittest

import pagetest
from pagetest import (BUTTON_RECT, DETAIL_LOOP, DETAIL_SIZE, MAIN_MASKS, MAIN_SIZE,
                      SCROLLBAR_RECT, ZenerPage, fitted_scale)
from frames import differences, masked
from scaled import TIE, Axis, sampled, unblocked, unscaled

# Browser windows: a laptop, a projector, an older screen, a tablet upright, a phone upright.
WINDOWS = ((1366, 768), (1920, 1080), (1024, 768), (768, 1024), (390, 844))
RATIOS = (1, 2)
# Fractional scales with the Detail window open over the scene: a laptop, an older screen at two
# device pixels to a CSS pixel, a tablet upright.
DETAIL_WINDOWS = ((1366, 768, 1), (1024, 768, 2), (768, 1024, 1))
# The page's own controls, drawn by the browser over the canvas and smoothed at their edges: a
# pixel more each side. The labels are drawn in the canvas (in the browser's letters).
CONTROLS = (SCROLLBAR_RECT, BUTTON_RECT)


class PageFitTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.zener = ZenerPage()
        cls.zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")

    @classmethod
    def tearDownClass(cls):
        cls.zener.close()

    def canvas_axes(self, zener, form, ratio):
        """Where the client area's canvas lies in device pixels, as the columns and rows of its
        picture; fails unless each edge is on a whole device pixel."""
        x, y, w, h = zener.js("return h.rect(document.querySelector('#%s > canvas'));" % form)
        edges = (x * ratio, y * ratio, (x + w) * ratio, (y + h) * ratio)
        self.assertTrue(all(abs(e - round(e)) < TIE for e in edges),
                        "#%s's canvas is not on whole device pixels: %r" % (form, edges))
        x0, y0, x1, y1 = (round(e) for e in edges)
        size = MAIN_SIZE if form == "Form1" else DETAIL_SIZE
        return Axis(x0, (x1 - x0) / size[0], size[0]), Axis(y0, (y1 - y0) / size[1], size[1])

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

    def check_scene(self, width, height, ratio, scale, candidates, what, zener=None,
                    form="Form1", covers=()):
        """The scaled client area shows one of the scenes, each device pixel of it the picture
        pixel under its centre; the scene it shows. The canvas stands on whole device pixels, and
        the picture is read back from the middle of each block. `covers` are rectangles of the
        picture that another window lies over."""
        zener = zener or self.zener
        shot = zener.page.screenshot(0, 0, width, height)
        self.assertEqual((shot.width, shot.height), (width * ratio, height * ratio))
        columns, rows = self.canvas_axes(zener, form, ratio)
        per = scale * ratio
        main = form == "Form1"
        masks = tuple((mx - 1, my - 1, mw + 2, mh + 2) for mx, my, mw, mh in
                      (MAIN_MASKS if main else ())) + tuple(covers)
        near = tuple((mx - 1, my - 1, mw + 2, mh + 2) for mx, my, mw, mh in
                     (CONTROLS if main else ())) + tuple(covers)
        if main:
            near += tuple(r for r in MAIN_MASKS if r not in CONTROLS)
        name = "fit-%s-%dx%d-%d" % (form, width, height, ratio)

        def picture(scene):
            return scene.main if main else scene.detail

        if per >= 1:
            key = masked(unscaled(shot, columns, rows), masks).rgb
            found = [s for s in candidates if masked(picture(s), masks).rgb == key]
        else:
            # Shrunk (a phone), a device pixel shows the picture pixel under its centre.
            found = [s for s in candidates
                     if sampled(shot, columns, rows, picture(s), near, limit=1)[0] == 0]
        if not found:
            if per >= 1:
                count, examples = differences(unscaled(shot, columns, rows),
                                              picture(candidates[0]), masks)
            else:
                count, examples = sampled(shot, columns, rows, picture(candidates[0]), near)
            self.fail("%s read back shows none of the scenes: from %r it differs in %d pixels, "
                      "e.g. %r (page: %s)" % (what, candidates[0], count, examples[:4],
                                              pagetest.save_png(shot, name)))
        scene = found[0]
        count, examples = unblocked(shot, columns, rows, picture(scene), masks)
        self.assertEqual(count, 0, "%s: device pixels that are no picture pixel's block, "
                         "e.g. %r (page: %s)" % (what, examples, pagetest.save_png(shot, name)))
        count, examples = sampled(shot, columns, rows, picture(scene), near)
        self.assertEqual(count, 0, "%s: device pixels that show another than the picture pixel "
                         "under their centre, e.g. %r (page: %s)"
                         % (what, examples, pagetest.save_png(shot, name)))
        if per == int(per):
            # A whole-number scale: every block the same size.
            sizes = {len(b) for b in columns.blocks()} | {len(b) for b in rows.blocks()}
            self.assertEqual(sizes, {int(per)})
        return scene

    def test_fits_every_window_at_0_and_3_volts(self):
        zener = self.zener
        start = pagetest.scenes().one("")
        for ratio in RATIOS:
            for width, height in WINDOWS:
                with self.subTest(window=(width, height), ratio=ratio):
                    scale = self.zener.show_in(width, height, ratio)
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
                if fitted_scale(width, height) * ratio < 1:
                    continue
                with self.subTest(window=(width, height), ratio=ratio, volts=3):
                    scale = self.zener.show_in(width, height, ratio)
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
                self.zener.show_in(width, height, ratio)
                zener.page.key("Home")
                zener.wait_position(0)
                # The arrows by mouse and by touch, the track, the thumb dragged both ways,
                # by mouse and by pen: each step as unscaled. (Firefox's driver has no pen: the
                # mouse drags there instead.)
                pen = "pendrag:3" if zener.page.HAS_PEN else "drag:3"
                zener.play("> tap> [ ] drag:0 %s < tap< flick:0" % pen)
                self.assertEqual(zener.position(), 0)
        zener.assert_no_errors(self)

    def test_scene_around_the_detail_window(self):
        """The Detail window over the scene at fractional scales, where it stands and dragged
        by its title bar: the main client area outside the window, its rows along the window's
        top and bottom edges whole, is the scene's own, and the Detail client area shows its
        loop, both each device pixel the picture pixel under its centre."""
        zener = ZenerPage()
        self.addCleanup(zener.close)
        zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")
        # Home from 3 V leaves "Detail" enabled: the scene behind it stands still at 0 V.
        zener.play("> > > Home")
        behind = pagetest.scenes().get("Right Right Right Home")
        loop = pagetest.scenes().get(*["Right Right Right Home detail dtick:%d" % k
                                       for k in range(DETAIL_LOOP + 1)])
        x, y, w, h = zener.client_rect("Button1")
        zener.page.click(x + w / 2, y + h / 2)
        zener.page.wait_for(lambda: zener.shown("Form2"), "the Detail window to open")
        for width, height, ratio in DETAIL_WINDOWS:
            scale = zener.show_in(width, height, ratio)
            for place in ("where it stands", "dragged"):
                with self.subTest(window=(width, height), ratio=ratio, place=place):
                    if place == "dragged":
                        title = zener.js("return h.rect(document.getElementById('Form2')"
                                         ".closest('.window').querySelector('.caption'));")
                        tx, ty = title[0] + title[2] / 2, title[1] + title[3] / 2
                        before = zener.client_rect("Form2")
                        zener.page.drag(tx, ty, tx + 37 * scale, ty + 23 * scale, steps=4)
                        zener.page.wait_for(lambda: zener.client_rect("Form2") != before,
                                            "the Detail window dragged")
                    # The window's outer rectangle in the main picture's pixels, a pixel more
                    # each side for its own edges, which the browser blends with the scene.
                    main, outer = zener.js(
                        "return [h.rect(document.querySelector('#Form1 > canvas')),"
                        " h.rect(document.getElementById('Form2').closest('.window'))];")
                    u0 = math.floor((outer[0] - main[0]) * MAIN_SIZE[0] / main[2])
                    v0 = math.floor((outer[1] - main[1]) * MAIN_SIZE[1] / main[3])
                    u1 = math.ceil((outer[0] + outer[2] - main[0]) * MAIN_SIZE[0] / main[2])
                    v1 = math.ceil((outer[1] + outer[3] - main[1]) * MAIN_SIZE[1] / main[3])
                    cover = (u0 - 1, v0 - 1, u1 - u0 + 2, v1 - v0 + 2)
                    self.check_scene(width, height, ratio, scale, behind,
                                     "the scene around the Detail window", zener,
                                     covers=(cover,))
                    self.check_scene(width, height, ratio, scale, loop,
                                     "the Detail window's loop", zener, form="Form2")
        zener.assert_no_errors(self)


if __name__ == "__main__":
    pagetest.main()
