"""The page's fonts, as make_page.py cuts them down: they are cut to the characters of the
captions, and the same sources make the same fonts, byte for byte, whenever they are made (a
font keeps its source's time stamp, not the build's), so that the same checkout makes the same
page. No browser: fontTools alone, and Debian's Liberation fonts."""

import os
import pathlib
import sys
import unittest
from unittest import mock

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "support"))
import required_tools  # noqa: E402

required_tools.exit_unless_tools()

sys.path.insert(0, str(ROOT / "app" / "web"))
import make_page  # noqa: E402
from fontTools.ttLib.tables import _h_e_a_d  # noqa: E402

FONT_DIR = pathlib.Path(os.environ.get("ZENER_FONT_DIR", "/usr/share/fonts/truetype/liberation2"))
LAYOUTS = [str(ROOT / "main_window" / "zener.cpp"), str(ROOT / "detail_window" / "Unit2.cpp")]


class PageFontsTest(unittest.TestCase):

    def test_each_face_is_made_the_same_at_any_time(self):
        text = make_page.drawn_characters(LAYOUTS)
        # Czech letters of the captions, and the digits of the voltage label.
        for character in "ěí0123":
            self.assertIn(character, text)
        for family, weight in make_page.drawn_faces(LAYOUTS):
            with self.subTest(family=family, weight=weight):
                path = str(FONT_DIR / make_page.STAND_INS[(family, weight)])
                made = []
                # Two builds a day apart.
                for now in (3_880_000_000, 3_880_086_400):
                    with mock.patch.object(_h_e_a_d, "timestampNow", return_value=now):
                        made.append(make_page.subset_font(path, text))
                self.assertEqual(made[0], made[1], "the font differs with the time it is made")


if __name__ == "__main__":
    unittest.main(verbosity=2)
