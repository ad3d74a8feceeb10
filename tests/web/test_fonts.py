"""The page's fonts, as make_page.py cuts them down: they are cut to the characters of the texts
the windows draw (as tools/zener-texts prints them from the program's units), and the same
sources make the same fonts, byte for byte, whenever they are made (a font keeps its source's
time stamp, not the build's), so that the same checkout makes the same page. The page's table
of text metrics holds those texts in their fonts, worked out from the faces. No browser:
fontTools alone, and Debian's Liberation fonts as fontconfig finds them."""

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
from fontTools.ttLib import TTFont  # noqa: E402
from fontTools.ttLib.tables import _h_e_a_d  # noqa: E402

# tools/zener-texts, which prints what the windows draw (the tests' CMake file names it).
TEXTS_TOOL = os.environ.get("ZENER_TEXTS", "")


class PageFontsTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        if not TEXTS_TOOL:
            raise unittest.SkipTest("ZENER_TEXTS names no zener-texts")
        cls.layout = make_page.LayoutTexts.of(TEXTS_TOOL)

    def test_each_face_is_made_the_same_at_any_time(self):
        text = self.layout.characters()
        # Czech letters of the captions, the digits the voltage label shows, and every letter
        # of the windows' captions (the title bars').
        for character in "ěí0123" + "Zenerův jev" + "Detail":
            self.assertIn(character, text)
        for family, weight in self.layout.faces():
            with self.subTest(family=family, weight=weight):
                path = make_page.font_file(*self.layout.stand_in(family, weight))
                made = []
                # Two builds a day apart.
                for now in (3_880_000_000, 3_880_086_400):
                    with mock.patch.object(_h_e_a_d, "timestampNow", return_value=now):
                        made.append(make_page.subset_font(path, text))
                self.assertEqual(made[0], made[1], "the font differs with the time it is made")

    def test_texts_are_what_the_windows_draw_in_their_fonts(self):
        texts = self.layout.texts
        # The voltage label as the change handler writes it at each position of the scroll bar
        # (0 to 3 V) and no other, the button's caption and the P and N letters.
        voltages = [text for text in texts if text[3].startswith("Napětí")]
        self.assertEqual(voltages, [("Times New Roman", "bold", 16, f"Napětí: {volts}V")
                                    for volts in range(4)])
        for expected in [("Times New Roman", "bold", 11, "Detail"),
                         ("MS Sans Serif", "bold", 35, "P"),
                         ("MS Sans Serif", "bold", 35, "N")]:
            self.assertIn(expected, texts)
        # A window's caption is drawn in the title bars' face, not measured.
        self.assertEqual(sorted(self.layout.titles), ["Detail", "Zenerův jev"])
        self.assertNotIn("Zenerův jev", [text for *_, text in texts])
        self.assertEqual(self.layout.faces(), [("MS Sans Serif", "bold"),
                                               ("Times New Roman", "bold")])
        # A text in a family the scene has no stand-in for stops the build.
        with self.assertRaises(SystemExit):
            make_page.LayoutTexts(['{"standIn": "MS Sans Serif", "face": "Liberation Sans"}',
                                   '{"title": "x"}',
                                   '{"family": "Arial", "pixels": 9, "bold": false, "text": "x"}'])

    def test_the_stand_ins_are_found_by_fontconfig_or_stop_the_build(self):
        self.assertEqual(self.layout.stand_ins, {"Times New Roman": "Liberation Serif",
                                                 "MS Sans Serif": "Liberation Sans"})
        for family in self.layout.stand_ins:
            for weight in ("normal", "bold"):
                standin, style = self.layout.stand_in(family, weight)
                with self.subTest(family=standin, style=style):
                    font = TTFont(make_page.font_file(standin, style))
                    names = font["name"]
                    self.assertEqual(names.getDebugName(1), standin)
                    self.assertEqual(names.getDebugName(2), style)
        # fontconfig offers another face for one that is not installed: that is no stand-in.
        with self.assertRaises(SystemExit):
            make_page.font_file("Liberation Serif", "Ultra Condensed Hairline")

    def test_text_metrics_from_the_face(self):
        # Liberation Serif Bold has 2048 units to the em, an ascent of 1825 and a descent of 443.
        font = TTFont(make_page.font_file("Liberation Serif", "Bold"))
        # Exactly: the advances added up, the ascent and descent scaled (the program makes them
        # whole pixels, 74 wide and a line of 15 + 4 = 19 pixels at 16).
        advances = font["hmtx"]
        cmap = font.getBestCmap()
        width = sum(advances[cmap[ord(c)]][0] for c in "Napětí: 0V")
        self.assertEqual(width, 9499)
        self.assertEqual(make_page.text_metrics(font, 16, "Napětí: 0V"),
                         [9499 * 16 / 2048, 1825 * 16 / 2048, 443 * 16 / 2048])
        self.assertEqual(make_page.text_metrics(font, 2048, "N"), [font["hmtx"]["N"][0], 1825, 443])


if __name__ == "__main__":
    unittest.main(verbosity=2)
