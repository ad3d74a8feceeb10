"""The page is written in ASCII alone, as make_page.py writes it: a character beyond ASCII in
the markup becomes a character reference, one in the program's script a \\u escape, and each
still means the character it stands for (the script's, as node reads them). What cannot be
written so stops the build. No browser: the system's Python, which has fontTools, and node."""

import html
import json
import os
import pathlib
import subprocess
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "support"))
import required_tools  # noqa: E402

required_tools.exit_unless_tools()

sys.path.insert(0, str(ROOT / "app" / "web"))
import make_page  # noqa: E402


def is_ascii(text):
    return all(ord(c) < 128 for c in text)


class AsciiPageTest(unittest.TestCase):

    def test_markup_takes_character_references(self):
        markup = ("<!doctype html><html lang=\"cs\"><head><title>Zenerův jev</title>"
                  "<script>var a = 1;</script><style>p { margin: 0 }</style></head>"
                  "<body><p title=\"Napětí\">Zavřít ×</p><!-- ů --></body></html>")
        written = make_page.ascii_html(markup)
        self.assertTrue(is_ascii(written), written)
        self.assertIn("<title>Zener&#367;v jev</title>", written)
        self.assertEqual(html.unescape(written), markup)

    def test_markup_refuses_letters_in_scripts_and_styles(self):
        for markup in ("<title>a</title><script>var s = 'ř';</script>",
                       "<STYLE media=all>p::after { content: '×' }</STYLE>",
                       "<script>\n// Napětí\n</script >"):
            with self.subTest(markup=markup), self.assertRaises(SystemExit):
                make_page.ascii_html(markup)

    def test_script_takes_escapes_that_mean_the_same(self):
        script = ("var label = \"Zavřít\", cross = '×';\n"
                  "var ěnames = { Napětí: 1 };\n"  # in a name, as a key and a variable
                  "// a comment with ů\n"
                  "var found = /[ří]/.test(label);\n"
                  "var note = `V ${label}: ů`;\n"
                  "console.log(JSON.stringify([label, cross, Object.keys(ěnames), found, note]));\n")
        written = make_page.ascii_script(script)
        self.assertTrue(is_ascii(written), written)
        self.assertIn("Zav\\u0159\\u00edt", written)
        outputs = []
        for source in (script, written):
            run = subprocess.run(["node", "-e", source], capture_output=True, text=True,
                                 check=True, env=dict(os.environ, LANG="C.UTF-8"))
            outputs.append(json.loads(run.stdout))
        self.assertEqual(outputs[0], ["Zavřít", "×", ["Napětí"], True, "V Zavřít: ů"])
        self.assertEqual(outputs[1], outputs[0])

    def test_script_refuses_what_an_escape_cannot_write(self):
        # A character beyond U+FFFF, and a backslash before a letter (the escape would become
        # a backslash and the escape's own letters).
        for script in ("var s = '\U0001d400';", "var s = '\\ř';"):
            with self.subTest(script=script), self.assertRaises(SystemExit):
                make_page.ascii_script(script)


if __name__ == "__main__":
    unittest.main(verbosity=2)
