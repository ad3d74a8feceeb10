"""The animations that zener-animations writes play and loop in the browser (headless Chromium,
or Firefox with ZENER_WEB_BROWSER=firefox), as on a course page: three <img> elements on one
page, watched through screenshots for a little longer than the longest loop (49.2 s). Each
screenshot of an image is one of its frames pixel for pixel, the frame shown moves on with the
ticks, always forwards, and each image comes back round to its beginning after its last frame.

Settings (CTest passes them):
  ZENER_ANIMATIONS     the tool, build/tools/zener-animations
  ZENER_WEB_BROWSER    chromium (the default) or firefox
"""

import base64
import io
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))

import required_tools  # noqa: E402

required_tools.exit_unless_tools()

from PIL import Image  # noqa: E402

import cdp  # noqa: E402

TOOL = os.environ.get("ZENER_ANIMATIONS", "")
BROWSER = os.environ.get("ZENER_WEB_BROWSER", "chromium")

# Where each file stands on the page (CSS pixels, one a device pixel).
PLACES = {
    "zener-3v.gif": (0, 0),
    "zener-detail.gif": (840, 0),
    "zener-steps.gif": (0, 520),
}
WATCH_S = 52.0


def frames_of(path):
    """Each frame of a GIF file as Pillow composes it, as RGB bytes, with the file's size."""
    with Image.open(path) as image:
        frames = []
        for i in range(image.n_frames):
            image.seek(i)
            frames.append(image.convert("RGB").tobytes())
        return image.size, frames


class AnimationsPlayTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="zener-animations-")
        subprocess.run([TOOL, cls.folder.name], check=True, timeout=120)
        images = "".join(
            '<img id="%s" src="%s" style="position:absolute;left:%dpx;top:%dpx">'
            % (name.split(".")[0], name, x, y) for name, (x, y) in PLACES.items())
        page = pathlib.Path(cls.folder.name) / "page.html"
        page.write_text('<!DOCTYPE html><html><body style="margin:0;background:#808080">'
                        + images + "</body></html>")
        cls.url = page.as_uri()
        cls.files = {name: frames_of(pathlib.Path(cls.folder.name) / name) for name in PLACES}

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def open_browser(self):
        if BROWSER == "firefox":
            import bidi

            browser = bidi.Firefox(1700, 1040)
            browser.navigate(self.url)

            def shot():
                answer = browser.send("browsingContext.captureScreenshot", {
                    "context": browser.context, "origin": "viewport"})
                return answer["data"]
            return browser, browser, shot
        browser = cdp.Browser()
        page = browser.new_page(1700, 1040)
        page.navigate(self.url)

        def shot():
            return page.send("Page.captureScreenshot",
                             {"format": "png", "fromSurface": True})["data"]
        return browser, page, shot

    def test_each_file_plays_and_loops(self):
        browser, page, shot = self.open_browser()
        try:
            page.wait_for_script(
                "[...document.images].every(i => i.complete && i.naturalWidth > 0)",
                "the three images loaded")
            seen = {name: [] for name in PLACES}
            strangers = {name: 0 for name in PLACES}
            index = {name: {} for name in PLACES}
            for name, (_, frames) in self.files.items():
                for i, frame in enumerate(frames):
                    index[name].setdefault(frame, i)
            end = time.monotonic() + WATCH_S
            while time.monotonic() < end:
                screen = Image.open(io.BytesIO(base64.b64decode(shot()))).convert("RGB")
                if os.environ.get("ZENER_ANIMATIONS_SHOT"):
                    screen.save(os.environ["ZENER_ANIMATIONS_SHOT"])
                for name, (x, y) in PLACES.items():
                    (w, h), _ = self.files[name]
                    shown = screen.crop((x, y, x + w, y + h)).tobytes()
                    i = index[name].get(shown)
                    if i is None:
                        strangers[name] += 1
                    elif not seen[name] or seen[name][-1] != i:
                        seen[name].append(i)
        finally:
            browser.close()
        print("frames seen, in order: %s" % "; ".join(
            "%s %d of %d (%d shots), back to the first %d times"
            % (name, len(set(s)), len(self.files[name][1]), len(s),
               sum(1 for a, b in zip(s, s[1:]) if b == 0 and a != 0))
            for name, s in seen.items()), file=sys.stderr)

        for name in PLACES:
            with self.subTest(file=name):
                shown = seen[name]
                self.assertEqual(strangers[name], 0,
                                 "%s: screenshots that are none of its frames" % name)
                # The frame shown moves on with the ticks, always forwards, and past the last
                # it comes back round to the first. A screenshot can miss a frame (Firefox takes
                # about one a tick), so a step forwards may skip some, but never a quarter of the
                # loop; a voltage of zener-steps.gif, 20 equal frames, is its first.
                count = len(self.files[name][1])
                self.assertGreater(len(set(shown)), 10, "%s showed %r" % (name, shown))
                steps = [(b - a) % count for a, b in zip(shown, shown[1:])]
                self.assertTrue(all(0 < step <= count // 4 for step in steps),
                                "%s did not only move forwards: %r" % (name, shown))
                wraps = sum(1 for a, b in zip(shown, shown[1:]) if b < a)
                self.assertGreaterEqual(wraps, 1, "%s never came back round to its first frame: "
                                        "%r" % (name, shown))

if __name__ == "__main__":
    unittest.main()
