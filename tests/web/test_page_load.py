"""The page opened from disk and from a web server shows the 0 V scene pixel for pixel (also in
a browser without typed arrays' base64), as one self-contained file with the program's title,
language and icon, and its controls at the layout's places, where Tab moves between them and a
press beside them leaves the focus where it is."""

import json
import math
import unittest

import pagetest
from cdp import ProtocolError
from frames import Frame, differences, masked
from pagetest import MAIN_MASKS, MAIN_SIZE, ZenerPage, ink

class PageLoadTest(unittest.TestCase):

    def check_first_scene(self, zener):
        start = pagetest.scenes().one("")
        zener.wait_main([start], "the 0 V scene after loading %s" % zener.url)
        frame = zener.grab()
        for rect in pagetest.LABEL_RECTS:
            self.assertGreater(ink(frame, rect), 20, "no letters drawn in %r" % (rect,))
        self.assertEqual(zener.position(), 0)
        self.assertFalse(zener.button_enabled())
        zener.assert_no_errors(self)

    def check_self_contained(self, zener):
        page_url = zener.url
        if page_url.startswith("http") or pagetest.BROWSER == "chromium":
            # The record holds the page's own request (Firefox records none from file://).
            self.assertIn(page_url, zener.requests, "the browser's record of requests")
        outside = [u for u in zener.requests
                   if u != page_url and not u.startswith(("data:", "blob:"))]
        self.assertEqual(outside, [], "the page loaded something besides itself")

    def test_from_disk(self):
        zener = ZenerPage()
        try:
            self.assertTrue(zener.url.startswith("file://"))
            self.check_first_scene(zener)
            self.check_self_contained(zener)
        finally:
            zener.close()

    def test_from_local_server(self):
        zener = ZenerPage(server=True)
        try:
            self.assertTrue(zener.url.startswith("http://127.0.0.1:"))
            self.check_first_scene(zener)
            self.check_self_contained(zener)
        finally:
            zener.close()

    def test_the_published_folder_opens_the_page(self):
        # The repository's docs/ published as a web site: its own address leads to the page.
        if not (pagetest.page_path().parent / "index.html").is_file():
            self.skipTest("no index.html beside %s (only the published folder has one)"
                          % pagetest.page_path())
        server = pagetest.LocalServer(str(pagetest.page_path().parent))
        try:
            zener = ZenerPage(server=False)
            try:
                zener.url = server.url("")
                zener.page.navigate(zener.url)
                name = "/" + pagetest.page_path().name

                def arrived():
                    # A script asked for while the browser goes on to the page is cancelled
                    # with the document it ran in: not there yet.
                    try:
                        return zener.page.evaluate(
                            "location.pathname === %s && !!document.getElementById('Form1')"
                            % json.dumps(name))
                    except ProtocolError:
                        return False

                zener.page.wait_for(arrived, "%s from the folder's address" % name)
                self.check_first_scene(zener)
            finally:
                zener.close()
        finally:
            server.close()

    def test_in_a_browser_without_typed_array_base64(self):
        # A browser before Chrome 140, Firefox 133 or Safari 18.2 decodes the WebAssembly's and
        # the fonts' base64 with atob.
        zener = ZenerPage(before="delete Uint8Array.fromBase64;"
                                 " delete Uint8Array.prototype.setFromBase64;")
        try:
            self.assertEqual(zener.page.evaluate("typeof Uint8Array.prototype.setFromBase64"),
                             "undefined")
            self.check_first_scene(zener)
        finally:
            zener.close()

    def test_texts_measured_from_the_page_table_in_the_desktop_metrics(self):
        zener = ZenerPage()
        try:
            self.check_first_scene(zener)
            # The labels at each step come from the page's table: the page measured nothing.
            zener.play("Right Right Right")
            self.assertIsNone(zener.page.evaluate("ZenerPage.measureContext"))
            # The table's exact values are the browser's own measure of the same face: its
            # width, and the face's ascent and descent (from the browser's measure at 2048
            # pixels, the faces' units to the em, where its own rounding leaves them exact).
            measures = zener.js(
                "const c = document.createElement('canvas').getContext('2d');"
                " return textMetrics.map((t) => { c.font = ZenerPage.font(t[0], t[1], t[2]);"
                " const w = c.measureText(t[3]).width;"
                " c.font = ZenerPage.font(t[0], 2048, t[2]); const m = c.measureText(t[3]);"
                " return [t, [w, m.fontBoundingBoxAscent * t[1] / 2048,"
                " m.fontBoundingBoxDescent * t[1] / 2048]]; });")
            # (Firefox reports the faces' ascent a pixel higher for some texts; the page draws
            # with the table in either browser.)
            for known, measured in measures:
                if pagetest.BROWSER == "chromium":
                    for exact, browser in zip(known[4:], measured):
                        self.assertAlmostEqual(exact, browser, delta=0.01,
                                               msg="the table's metrics of %r" % (known[:4],))
            voltage = [t for t, _ in measures if t[3] == "Nap\u011bt\u00ed: 3V"]
            self.assertEqual([t[:3] for t in voltage], [["Times New Roman", 16, 1]])
            # The voltage label's line is 19 pixels high, as on the desktop and in its layout:
            # the program rounds the ascent and descent up.
            self.assertEqual(math.ceil(voltage[0][5]) + math.ceil(voltage[0][6]), 19)
            # A text the table does not hold is measured, in the table's ascent and descent of
            # its font.
            other = zener.js(
                "const put = (s) => { const b = new TextEncoder().encode(s);"
                " const p = _malloc(b.length); HEAPU8.set(b, p); return [p, b.length]; };"
                " const [tp, tl] = put('Nap\u011bt\u00ed: 10V'), [fp, fl] = put('Times New Roman');"
                " const out = _malloc(24); _zw_measure_text(tp, tl, fp, fl, 16, 1, out);"
                " const c = document.createElement('canvas').getContext('2d');"
                " c.font = ZenerPage.font('Times New Roman', 16, 1);"
                " return [[HEAPF64[out >> 3], HEAPF64[(out >> 3) + 1], HEAPF64[(out >> 3) + 2]],"
                " c.measureText('Nap\u011bt\u00ed: 10V').width];")
            self.assertEqual(other[0], [other[1]] + voltage[0][5:])
            self.assertIsNotNone(zener.page.evaluate("ZenerPage.measureContext"))
        finally:
            zener.close()

    def test_title_language_icon_and_caption(self):
        # The file is ASCII alone, its title's "u" with a ring a character reference.
        data = pagetest.page_path().read_bytes()
        self.assertEqual([i for i, b in enumerate(data) if b >= 128][:5], [],
                         "bytes beyond ASCII in the page")
        zener = ZenerPage()
        try:
            self.assertEqual(zener.page.evaluate("document.title"), "Zenerův jev")
            self.assertEqual(zener.page.evaluate("document.documentElement.lang"), "cs")
            # The icon comes after the first frame, in the one icon link of the page.
            icon = "document.querySelectorAll('link[rel~=icon]')"
            zener.page.wait_for_script(icon + "[0].href.startsWith('data:image/png;base64,')",
                                       "the icon")
            self.assertEqual(zener.page.evaluate(icon + ".length"), 1)
            # The frame around the client area carries the caption as text of the page.
            caption = zener.js(
                "const f = document.getElementById('Form1');"
                " const all = [...document.body.querySelectorAll('*')];"
                " return all.some(e => !f.contains(e) && !e.contains(f) &&"
                " e.textContent.trim() === 'Zenerův jev');")
            self.assertTrue(caption, "no caption \"Zenerův jev\" beside the client area")
        finally:
            zener.close()

    def test_controls_at_layout_places(self):
        zener = ZenerPage()
        try:
            main = zener.client_rect("Form1")
            self.assertEqual((main[2], main[3]), MAIN_SIZE)
            for name, expected in (("ScrollBar1", pagetest.SCROLLBAR_RECT),
                                   ("Button1", pagetest.BUTTON_RECT),
                                   ("Panel1", (0, 376, 185, 121)),
                                   ("Panel3", (256, 312, 209, 185))):
                with self.subTest(element=name):
                    r = zener.rect(name)
                    self.assertIsNotNone(r, "no #%s" % name)
                    self.assertEqual((r[0] - main[0], r[1] - main[1], r[2], r[3]), expected)
            self.assertIsNotNone(zener.rect("Panel2"), "no #Panel2")
            self.assertEqual(zener.page.evaluate(
                "document.getElementById('Button1').textContent.trim()"), "Detail")
            self.assertEqual(zener.focused_id(), "ScrollBar1", "focus does not start on the "
                             "scroll bar")
        finally:
            zener.close()

    def test_tab_moves_between_the_controls(self):
        zener = ZenerPage()
        try:
            page = zener.page
            self.assertEqual(zener.focused_id(), "ScrollBar1")
            # Where Tab and Shift+Tab go (over a disabled button, round the chain) is the core's
            # (tst_core_input); here each of the browser's keys reaches it and the focus shown
            # follows.
            zener.play("End")
            zener.wait_position(3)
            page.wait_for(zener.button_enabled, "Detail enabled at 3 V")
            page.key("Tab")
            self.assertEqual(zener.focused_id(), "Button1")
            # Arrow keys on the button move the focus, never the voltage.
            page.key("Left")
            self.assertEqual(zener.focused_id(), "ScrollBar1")
            self.assertEqual(zener.position(), 3)
            page.key("Tab", pagetest.cdp.SHIFT)
            self.assertEqual(zener.focused_id(), "Button1")
            zener.assert_no_errors(self)
        finally:
            zener.close()

    def test_a_press_outside_the_controls_keeps_the_focus(self):
        zener = ZenerPage()
        try:
            page = zener.page
            zener.play("End")
            page.wait_for(zener.button_enabled, "Detail enabled at 3 V")
            page.key("Tab")
            self.assertEqual(zener.focused_id(), "Button1")
            main = zener.client_rect("Form1")
            title = zener.js("return h.rect(document.getElementById('Form1').parentElement"
                             ".querySelector('.titlebar'));")
            presses = [("mouse", page.click), ("touch", page.tap)]
            if page.HAS_PEN:
                presses.append(("pen", lambda x, y: page.click(x, y, pointer="pen")))
            for place, (x, y) in (("band diagram", (main[0] + 400, main[1] + 100)),
                                  ("panel", (main[0] + 10, main[1] + 380)),
                                  ("title bar", (title[0] + title[2] / 2, title[1] + 5))):
                self.assertFalse(zener.js(
                    "return !!document.elementFromPoint(%f, %f).closest('.control');"
                    % (x, y)), "a control lies at the %s's point" % place)
                for pointer, press in presses:
                    with self.subTest(place=place, pointer=pointer):
                        press(x, y)
                        self.assertEqual(zener.focused_id(), "Button1")
            # A press on a control takes the focus, and does what it does.
            parts = zener.scrollbar_parts()
            page.click(sum(parts["left"]) / 2, parts["y"])
            zener.wait_position(2)
            self.assertEqual(zener.focused_id(), "ScrollBar1")
            zener.assert_no_errors(self)
        finally:
            zener.close()

    def test_every_pixel_a_uniform_block_at_scale_2(self):
        zener = ZenerPage()
        try:
            start = pagetest.scenes().one("")
            zener.wait_main([start], "the 0 V scene")
            zener.page.set_viewport(*pagetest.DESKTOP_SIZE, scale=2)
            w, h = zener.client_rect("Form1")[2:]
            self.assertEqual((w, h), MAIN_SIZE, "the client area changed its CSS size")
            big = zener.grab("Form1")
            self.assertEqual((big.width, big.height), (2 * w, 2 * h))
            # Each 2 x 2 block is one colour; taking one pixel of each gives the 1x picture.
            rows = []
            blocks_uneven = 0
            for v in range(h):
                top = big.rgb[(2 * v) * big.width * 3:(2 * v + 1) * big.width * 3]
                bottom = big.rgb[(2 * v + 1) * big.width * 3:(2 * v + 2) * big.width * 3]
                small = bytearray()
                for u in range(w):
                    a = top[6 * u:6 * u + 3]
                    if not (a == top[6 * u + 3:6 * u + 6] == bottom[6 * u:6 * u + 3]
                            == bottom[6 * u + 3:6 * u + 6]):
                        if not any(mx <= u < mx + mw and my <= v < my + mh
                                   for mx, my, mw, mh in MAIN_MASKS):
                            blocks_uneven += 1
                    small += a
                rows.append(bytes(small))
            self.assertEqual(blocks_uneven, 0, "picture pixels smoothed at scale 2")
            reduced = Frame(w, h, b"".join(rows))
            count, examples = differences(reduced, start.main, MAIN_MASKS)
            self.assertEqual(count, 0, "at scale 2 the picture differs: %r" % examples)
            self.assertEqual(masked(reduced, MAIN_MASKS), masked(start.main, MAIN_MASKS))
        finally:
            zener.close()


if __name__ == "__main__":
    pagetest.main()
