"""The page the repository carries for teachers, docs/zener.html, is the page of the tree it
stands in: it was made from the very sources of the tree (the digest it carries is theirs), and
it is within its size. No browser and no compiler: the same on every release, whose compilers
make other bytes of the same sources."""

import os
import pathlib
import re
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.dont_write_bytecode = True  # nothing written among the sources the digest covers
sys.path.insert(0, str(ROOT / "app" / "web"))
import page_sources  # noqa: E402

PAGE = ROOT / "docs" / "zener.html"
SOURCES = re.compile(rb'<meta name="zener-sources" content="([^"]*)">')


class CommittedPageTest(unittest.TestCase):

    def test_made_from_the_tree(self):
        self.assertTrue(PAGE.is_file(), "no %s: make it with tools/dev web" % PAGE)
        found = SOURCES.findall(PAGE.read_bytes())
        self.assertEqual(len(found), 1, "the page carries no digest of its sources")
        self.assertEqual(found[0].decode(), page_sources.digest(str(ROOT)),
                         "%s was made from other sources than the tree's: tools/dev web makes "
                         "it anew, then commit it" % PAGE.relative_to(ROOT))

    def test_digest_covers_the_page_sources(self):
        files = page_sources.source_files(str(ROOT))
        for path in ("app/web/page.js", "app/web/shell.html", "app/web/make_page.py",
                     "app/core/TForm.cpp", "main_window/zener.cpp", "detail_window/Unit2.cpp",
                     "pictures/BandDiagrams.cpp", "CMakeLists.txt"):
            self.assertIn(path, files)
        self.assertFalse([f for f in files if f.startswith(("docs/", "tests/", "app/qt/"))])

    def test_the_published_folder_opens_the_page(self):
        # docs/ published as a web site as it is: its address (index.html) leads to the page,
        # by a refresh and by a link for a browser that follows none.
        index = (ROOT / "docs" / "index.html").read_text(encoding="utf-8")
        self.assertRegex(index, r'<meta http-equiv="refresh" content="0; url=zener\.html">')
        self.assertIn('<a href="zener.html">', index)

    def test_within_its_size(self):
        self.assertLessEqual(os.path.getsize(PAGE), 600 * 1024)


if __name__ == "__main__":
    unittest.main(verbosity=2)
