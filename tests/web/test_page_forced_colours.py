"""In forced colours (a high-contrast theme) the windows' controls keep their shapes, drawn in
the system's colours: the scroll bar's arrows are arrows, its thumb stands out from its track,
"Detail" and the close box keep their frames and letters, and the active window's caption is
unlike an inactive one's; the program's pictures are the same pixels as without. Chromium shows
the page with forced colours emulated, in a light and in a dark theme; Firefox with the
browser's colours forced over the page's (its own preference for it)."""

import collections
import unittest

import pagetest
from pagetest import ZenerPage

# The system colours the controls may be drawn in.
SYSTEM_COLOURS = ("Canvas", "CanvasText", "ButtonFace", "ButtonText", "ButtonBorder",
                  "Highlight", "HighlightText", "GrayText", "Field", "FieldText")

THEMES = ("light", "dark") if pagetest.BROWSER != "firefox" else ("the browser's",)


def open_page(theme=None):
    """The page at 0 V, in forced colours of that theme, or as it is (None)."""
    if pagetest.BROWSER == "firefox":
        zener = ZenerPage(preferences={"browser.display.document_color_use": 2} if theme else None)
    else:
        zener = ZenerPage()
        if theme:
            zener.page.send("Emulation.setEmulatedMedia", {"features": [
                {"name": "forced-colors", "value": "active"},
                {"name": "prefers-color-scheme", "value": theme}]})
    return zener


def inset(rect, by):
    x, y, w, h = (round(v) for v in rect)
    return (x + by, y + by, w - 2 * by, h - 2 * by)


def colours(shot, rect):
    """How often each colour occurs in the rectangle, most common first."""
    x, y, w, h = rect
    return collections.Counter(shot.crop(x, y, w, h).rgb[i:i + 3]
                               for i in range(0, w * h * 3, 3)).most_common()


def ground(shot, rect):
    """The rectangle's most common colour."""
    return tuple(colours(shot, rect)[0][0])


def distance(a, b):
    return sum(abs(p - q) for p, q in zip(a, b))


def glyph_columns(shot, rect):
    """The glyph in the rectangle, as (column, [rows]) for each column that has some of it: the
    pixels nearer the colour farthest from the ground than the ground itself."""
    x0, y0, w, h = rect
    back = ground(shot, rect)
    ink = max((tuple(c) for c, _ in colours(shot, rect)), key=lambda c: distance(c, back))
    columns = []
    for x in range(x0, x0 + w):
        rows = [y for y in range(y0, y0 + h)
                if distance(shot.pixel(x, y), ink) < distance(shot.pixel(x, y), back)]
        if rows:
            columns.append((x, rows))
    return columns


class PageForcedColoursTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        zener = open_page()
        try:
            zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")
            cls.plain_caption = cls.caption_colour(zener, "Form1")
        finally:
            zener.close()

    @staticmethod
    def caption_colour(zener, form):
        bar = zener.js("return h.rect(document.getElementById(%r + '-window')"
                       ".querySelector('.titlebar'));" % form)
        shot = zener.page.screenshot(0, 0, *pagetest.DESKTOP_SIZE)
        # The caption's ground beyond the icon and the text, before the boxes.
        return ground(shot, (round(bar[0] + bar[2] * 0.5), round(bar[1]) + 2,
                             round(bar[2] * 0.3), round(bar[3]) - 4))

    def palette(self, zener):
        """The system colours as the page resolves them, as RGB triples; one that the browser
        makes translucent (Chromium's highlight) as it shows over each opaque one."""
        found = zener.js(
            "const e = document.createElement('div'); e.style.forcedColorAdjust = 'none';"
            " document.body.append(e); const out = {};"
            " for (const name of %r) { e.style.backgroundColor = name;"
            " const m = getComputedStyle(e).backgroundColor.match(/[\\d.]+/g).map(Number);"
            " out[name] = m.length > 3 ? m : m.concat([1]); } e.remove(); return out;"
            % list(SYSTEM_COLOURS))
        opaque = {name: tuple(v[:3]) for name, v in found.items() if v[3] == 1}
        palette = dict(opaque)
        for name, (r, g, b, alpha) in found.items():
            if alpha < 1:
                for under, below in opaque.items():
                    palette["%s over %s" % (name, under)] = tuple(
                        round(c * alpha + u * (1 - alpha)) for c, u in zip((r, g, b), below))
        return palette

    def assert_system_colour(self, colour, palette, what):
        names = [name for name, value in palette.items()
                 if max(abs(p - q) for p, q in zip(value, colour)) <= 1]
        self.assertTrue(names, "%s is %r, none of the system's colours %r"
                        % (what, colour, palette))

    def check_arrow(self, shot, rect, pointing, what):
        """An arrow's glyph is a triangle: its columns grow from the tip to the base, and stand
        centred on one row."""
        columns = glyph_columns(shot, inset(rect, 2))
        heights = [len(rows) for _, rows in columns]
        if pointing == "right":
            heights.reverse()
        self.assertGreaterEqual(len(heights), 3, "%s: no triangle, columns %r" % (what, heights))
        self.assertEqual(heights, sorted(heights), "%s does not widen from its tip: %r"
                         % (what, heights))
        self.assertGreaterEqual(heights[-1] - heights[0], 4,
                                "%s is a bar, not a triangle: %r" % (what, heights))
        middles = {(rows[0] + rows[-1]) / 2 for _, rows in columns}
        self.assertLessEqual(max(middles) - min(middles), 1, "%s is not level" % what)

    def test_controls_in_the_system_colours_and_pictures_as_they_are(self):
        start = pagetest.scenes().one("")
        for theme in THEMES:
            with self.subTest(theme=theme):
                zener = open_page(theme)
                try:
                    self.check_theme(zener, start)
                finally:
                    zener.close()

    def check_theme(self, zener, start):
        self.assertTrue(zener.page.evaluate("matchMedia('(forced-colors: active)').matches"),
                        "the page is not in forced colours")
        palette = self.palette(zener)
        # The pictures are the program's own: the 0 V scene exactly, outside the controls.
        zener.wait_main([start], "the 0 V scene in forced colours")
        # Below 3 V "Detail" is dimmed: its letters in the system's colour for it.
        button = zener.client_rect("Button1")
        shot = zener.page.screenshot(0, 0, *pagetest.DESKTOP_SIZE)
        letters = glyph_columns(shot, inset(button, 4))
        self.assertTrue(letters, "no letters on the dimmed \"Detail\"")
        dimmed = shot.pixel(letters[0][0], letters[0][1][0])

        zener.page.key("End")
        zener.wait_position(3)
        zener.page.evaluate("new Promise(r => requestAnimationFrame(() =>"
                            " requestAnimationFrame(r)))", await_promise=True)
        shot = zener.page.screenshot(0, 0, *pagetest.DESKTOP_SIZE)
        parts = zener.scrollbar_parts()
        bar = zener.client_rect("ScrollBar1")
        y, height = bar[1], bar[3]
        left = (parts["left"][0], y, parts["left"][1] - parts["left"][0], height)
        right = (parts["right"][0], y, parts["right"][1] - parts["right"][0], height)
        thumb = (parts["thumb"][0], y, parts["thumb"][1] - parts["thumb"][0], height)
        track = (parts["track"][0], y, parts["thumb"][0] - parts["track"][0], height)

        self.check_arrow(shot, left, "left", "the left arrow")
        self.check_arrow(shot, right, "right", "the right arrow")
        # The thumb stands out from the track, each in a system colour.
        thumb_colour = ground(shot, inset(thumb, 3))
        track_colour = ground(shot, inset(track, 3))
        self.assert_system_colour(thumb_colour, palette, "the thumb")
        self.assert_system_colour(track_colour, palette, "the track")
        self.assertGreater(distance(thumb_colour, track_colour), 200,
                           "the thumb %r is hardly unlike the track %r"
                           % (thumb_colour, track_colour))
        for name, rect in (("the left arrow", left), ("the right arrow", right)):
            self.assert_system_colour(ground(shot, inset(rect, 2)), palette, name)
        # "Detail" is framed, lettered, and no longer dimmed.
        face = ground(shot, inset(button, 3))
        self.assert_system_colour(face, palette, "the face of \"Detail\"")
        frame = shot.pixel(round(button[0] + button[2] / 2), round(button[1]))
        self.assertGreater(distance(frame, shot.pixel(round(button[0] + button[2] / 2),
                                                      round(button[1]) - 2)), 100,
                           "\"Detail\" has no frame")
        letters = glyph_columns(shot, inset(button, 4))
        self.assertTrue(letters, "no letters on \"Detail\"")
        ink = shot.pixel(letters[0][0], letters[0][1][0])
        self.assertGreater(distance(ink, face), 200, "\"Detail\" is hardly legible")
        self.assertNotEqual(ink, dimmed, "\"Detail\" looks the same dimmed and not")

        # The active caption is unlike the inactive one.
        active = self.caption_colour(zener, "Form1")
        self.assertNotEqual(active, self.plain_caption, "forced colours did not come")
        self.assert_system_colour(active, palette, "the active caption")
        zener.open_detail()
        inactive = self.caption_colour(zener, "Form1")
        self.assertEqual(self.caption_colour(zener, "Form2"), active,
                         "the Detail window's caption, active, is not as the main one's was")
        self.assert_system_colour(inactive, palette, "the inactive caption")
        self.assertGreater(distance(active, inactive), 150,
                           "the inactive caption %r looks like the active one %r"
                           % (inactive, active))
        # The close box: framed, its cross legible.
        box = zener.js("return h.rect(document.querySelector('#Form2-window .closebox'));")
        shot = zener.page.screenshot(0, 0, *pagetest.DESKTOP_SIZE)
        cross = glyph_columns(shot, inset(box, 2))
        self.assertGreaterEqual(len(cross), 3, "the close box has no cross")
        self.assert_system_colour(ground(shot, inset(box, 1)), palette, "the close box")
        # The Detail window's picture is a frame of its loop.
        loop = pagetest.scenes().get(*["End detail dtick:%d" % k
                                       for k in range(pagetest.DETAIL_LOOP + 1)])
        self.assertIn(zener.grab("Form2").rgb, {scene.detail_key for scene in loop},
                      "the Detail window's picture is none of its loop's frames")
        zener.assert_no_errors(self)


if __name__ == "__main__":
    pagetest.main()
