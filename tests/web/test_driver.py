"""The page tests' own tools, on small pages of known content: the PNG and PPM codecs, the
screenshot at whole CSS pixels, trusted mouse, touch and key input, the frozen tab and the trace
of a load, in Chromium and, but for the last two, in Firefox."""

import os
import tempfile
import time
import unittest
import urllib.parse

import cdp
from frames import Frame, decode_png, differences, encode_png, masked, read_ppm

# Four blocks of known colours at whole pixels, a button counting clicks and touches, a field
# taking keys, and a timer counting its ticks.
FIXTURE = """<!DOCTYPE html><html><body style="margin:0">
<div style="position:absolute;left:10px;top:20px;width:3px;height:2px;background:rgb(1,2,3)">
</div>
<div style="position:absolute;left:13px;top:20px;width:2px;height:2px;background:rgb(250,128,7)">
</div>
<div style="position:absolute;left:10px;top:22px;width:5px;height:1px;background:#ffffff"></div>
<button id=b style="position:absolute;left:100px;top:100px;width:50px;height:30px">B</button>
<input id=i style="position:absolute;left:100px;top:200px">
<script>
  window.clicks = 0; window.touches = 0; window.ticks = 0;
  const b = document.getElementById('b');
  b.addEventListener('click', (e) => { if (e.isTrusted) ++clicks; });
  b.addEventListener('pointerdown', (e) => { if (e.isTrusted && e.pointerType === 'touch')
    ++touches; });
  setInterval(() => ++ticks, 50);
</script></body></html>"""


def fixture_url():
    return "data:text/html," + urllib.parse.quote(FIXTURE)


class FramesTest(unittest.TestCase):

    def test_png_round_trip(self):
        rgb = bytes((x * 7 + y * 13 + c * 101) % 256 for y in range(5) for x in range(7)
                    for c in range(3))
        frame = Frame(7, 5, rgb)
        self.assertEqual(decode_png(encode_png(frame)), frame)

    def test_ppm(self):
        with tempfile.NamedTemporaryFile(suffix=".ppm", delete=False) as f:
            f.write(b"P6\n# a comment\n2 1\n255\n" + bytes([1, 2, 3, 4, 5, 6]))
        try:
            self.assertEqual(read_ppm(f.name), Frame(2, 1, bytes([1, 2, 3, 4, 5, 6])))
        finally:
            os.unlink(f.name)

    def test_differences_outside_masks(self):
        a = Frame(4, 2, bytes(24))
        b = Frame(4, 2, bytes(3) + bytes([9, 9, 9]) + bytes(18))
        self.assertEqual(differences(a, b)[0], 1)
        self.assertEqual(differences(a, b, [(1, 0, 1, 1)])[0], 0)
        self.assertEqual(masked(a, [(1, 0, 1, 1)]), masked(b, [(1, 0, 1, 1)]))
        self.assertNotEqual(masked(a, [(2, 0, 1, 1)]), masked(b, [(2, 0, 1, 1)]))


class BrowserTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.browser = cdp.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.page = self.browser.new_page(400, 300)
        self.page.navigate(fixture_url())

    def test_screenshot_is_pixel_exact(self):
        shot = self.page.screenshot(9, 19, 7, 5)
        self.assertEqual((shot.width, shot.height), (7, 5))
        white = (255, 255, 255)
        expected = [[white] * 7,
                    [white, (1, 2, 3), (1, 2, 3), (1, 2, 3), (250, 128, 7), (250, 128, 7), white],
                    [white, (1, 2, 3), (1, 2, 3), (1, 2, 3), (250, 128, 7), (250, 128, 7), white],
                    [white] * 7, [white] * 7]
        self.assertEqual([[shot.pixel(x, y) for x in range(7)] for y in range(5)], expected)

    def test_screenshot_at_scale_2(self):
        self.page.set_viewport(400, 300, scale=2)
        shot = self.page.screenshot(10, 20, 3, 2)
        self.assertEqual((shot.width, shot.height), (6, 4))
        self.assertEqual({shot.pixel(x, y) for x in range(6) for y in range(4)}, {(1, 2, 3)})

    def test_trusted_mouse_and_touch(self):
        page = self.page
        page.click(125, 115)
        page.tap(125, 115)
        page.wait_for(lambda: page.evaluate("touches") == 1, "the touch")
        self.assertEqual(page.evaluate("clicks"), 2)  # the tap clicks too
        page.click(300, 280)
        self.assertEqual(page.evaluate("clicks"), 2)

    def test_keys_reach_the_focused_element(self):
        page = self.page
        page.evaluate("document.getElementById('i').focus()")
        page.key("a")
        page.key("Space")
        self.assertEqual(page.evaluate("document.getElementById('i').value"), "a ")
        page.key("Tab", cdp.SHIFT)
        self.assertEqual(page.evaluate("document.activeElement.id"), "b")

    def test_errors_are_collected(self):
        page = self.page
        page.evaluate("setTimeout(() => { throw new Error('fixture fault'); }, 0);"
                      " console.error('fixture message')")
        page.wait_for(lambda: len(page.errors) == 2, "two errors")
        self.assertIn("fixture fault", " ".join(page.errors))
        self.assertIn("fixture message", " ".join(page.errors))

    def test_frozen_page_runs_no_timers(self):
        page = self.page
        page.wait_for(lambda: page.evaluate("ticks") > 2, "the fixture's timer")
        before = page.evaluate("ticks")
        page.set_lifecycle("frozen")
        try:
            frozen = time.monotonic()
            while time.monotonic() - frozen < 1.0:
                time.sleep(0.05)
        finally:
            page.set_lifecycle("active")
        # Twenty periods passed while frozen; a page that was not frozen would have counted them.
        self.assertLess(page.evaluate("ticks"), before + 8)
        page.wait_for(lambda: page.evaluate("ticks") > before + 1, "the timer after the return")

    def test_trace_of_a_load(self):
        # A new tab, as the benchmark takes: its page's process starts with the trace running.
        page = self.browser.new_page(400, 300)
        self.addCleanup(page.send, "Page.close")
        url = fixture_url()

        def load():
            page.navigate(url)
            page.wait_for_script("performance.getEntriesByName('first-contentful-paint').length"
                                 " > 0", "the fixture's first contentful paint")
            return page.evaluate("document.title = 'traced'")

        events, title = page.trace("loading,blink.user_timing", load)
        self.assertEqual(title, "traced")
        starts = [e for e in events if e["name"] == "navigationStart"
                  and e["args"].get("data", {}).get("documentLoaderURL") == url]
        self.assertEqual(len(starts), 1)
        navigation = starts[0]["args"]["data"]["navigationId"]
        paints = [e for e in events if e["name"] == "firstContentfulPaint"
                  and e["args"].get("data", {}).get("navigationId") == navigation]
        self.assertEqual(len(paints), 1)
        self.assertLess(starts[0]["ts"], paints[0]["ts"])


class FirefoxTest(BrowserTest):
    """The same calls of the Firefox driver (WebDriver BiDi), where Firefox has them."""

    @classmethod
    def setUpClass(cls):
        import bidi

        cls.browser = bidi.Firefox(400, 300)

    def setUp(self):
        self.page = self.browser
        self.page.set_viewport(400, 300)
        self.page.navigate(fixture_url())
        del self.page.errors[:]

    def test_frozen_page_runs_no_timers(self):
        self.skipTest("Firefox's protocol cannot freeze a page")

    def test_trace_of_a_load(self):
        self.skipTest("Firefox's protocol has no trace")


if __name__ == "__main__":
    unittest.main(verbosity=2)
