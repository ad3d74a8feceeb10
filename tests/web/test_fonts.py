"""The page's fonts, as make_page.py cuts them down: they are cut to the characters of the
captions, and the same sources make the same fonts, byte for byte, whenever they are made (a
font keeps its source's time stamp, not the build's), so that the same checkout makes the same
page. The page's table of text metrics holds the layouts' captions in their fonts, worked out
from the faces. No browser: fontTools alone, and Debian's Liberation fonts as fontconfig finds
them."""

import pathlib
import sys
import tempfile
import unittest
from unittest import mock

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "support"))
import required_tools  # noqa: E402

required_tools.exit_unless_tools()

sys.path.insert(0, str(ROOT / "app" / "web"))
import make_page  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402
from fontTools.ttLib.tables import _h_e_a_d  # noqa: E402

LAYOUTS = [str(ROOT / "main_window" / "zener.cpp"), str(ROOT / "detail_window" / "Unit2.cpp")]


class PageFontsTest(unittest.TestCase):

    def test_each_face_is_made_the_same_at_any_time(self):
        text = make_page.drawn_characters(LAYOUTS)
        # Czech letters of the captions, the digits of the voltage label, and every letter of
        # the windows' captions, the first captions of their layouts (the title bars').
        for character in "ěí0123" + "Zenerův jev" + "Detail":
            self.assertIn(character, text)
        for family, weight in make_page.drawn_faces(LAYOUTS):
            with self.subTest(family=family, weight=weight):
                path = make_page.font_file(*make_page.STAND_INS[(family, weight)])
                made = []
                # Two builds a day apart.
                for now in (3_880_000_000, 3_880_086_400):
                    with mock.patch.object(_h_e_a_d, "timestampNow", return_value=now):
                        made.append(make_page.subset_font(path, text))
                self.assertEqual(made[0], made[1], "the font differs with the time it is made")

    def test_texts_measured_ahead_are_the_captions_in_their_fonts(self):
        texts = make_page.measured_texts(LAYOUTS)
        for expected in [("Times New Roman", "bold", 16, "Napětí: 0V"),
                         ("Times New Roman", "bold", 16, "Napětí: 3V"),
                         ("MS Sans Serif", "bold", 35, "P"),
                         ("MS Sans Serif", "bold", 35, "N")]:
            self.assertIn(expected, texts)
        # A caption with no font of its own (a window's) is not measured.
        self.assertNotIn("Zenerův jev", [text for *_, text in texts])
        with tempfile.NamedTemporaryFile("w", suffix=".cpp", encoding="utf-8") as layout:
            layout.write('constexpr TFontDef kBig{.Name = "Times New Roman", .Height = -16};\n'
                         '{.Name = "Label9", .Font = kSmall, .Caption = "x"}\n')
            layout.flush()
            with self.assertRaises(SystemExit):
                make_page.measured_texts([layout.name])

    def test_the_stand_ins_are_found_by_fontconfig_or_stop_the_build(self):
        for family, style in make_page.STAND_INS.values():
            with self.subTest(family=family, style=style):
                font = TTFont(make_page.font_file(family, style))
                names = font["name"]
                self.assertEqual(names.getDebugName(1), family)
                self.assertEqual(names.getDebugName(2), style)
        # fontconfig offers another face for one that is not installed: that is no stand-in.
        with self.assertRaises(SystemExit):
            make_page.font_file("Liberation Serif", "Ultra Condensed Hairline")

    def test_text_metrics_from_the_face(self):
        # Liberation Serif Bold has 2048 units to the em, an ascent of 1825 and a descent of 443.
        font = TTFont(make_page.font_file("Liberation Serif", "Bold"))
        # As the desktop measures them: the ascent and descent rounded up (a line of 19 pixels
        # at 16), the width rounded.
        self.assertEqual(make_page.text_metrics(font, 16, "Napětí: 0V"), [74, 15, 4])
        self.assertEqual(make_page.text_metrics(font, 11, "Detail"), [28, 10, 3])
        self.assertEqual(make_page.text_metrics(font, 2048, "N"), [font["hmtx"]["N"][0], 1825, 443])


if __name__ == "__main__":
    unittest.main(verbosity=2)
