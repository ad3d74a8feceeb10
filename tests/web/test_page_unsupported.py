"""A browser that cannot run the program (scripts turned off, no WebAssembly, a locked-down
school browser, or a start that fails) shows why, in Czech and in English, naming the browsers
the page is tested in, with the reason in the console where scripts run; a page that starts
shows no such word."""

import unittest

import pagetest
from pagetest import ZenerPage

MESSAGE = ("return (() => { const m = document.getElementById('unsupported');"
           " if (!m) return null; const r = m.getBoundingClientRect();"
           " return [getComputedStyle(m).display !== 'none' && r.width > 100 && r.height > 50,"
           " m.innerText]; })();")


class PageUnsupportedTest(unittest.TestCase):

    def open_failing(self, before, scripts=True):
        """The page with `before` run ahead of its own scripts, or with scripts turned off in
        the browser; the program never comes."""
        zener = ZenerPage.__new__(ZenerPage)
        zener.server = None
        zener.url = pagetest.file_url()
        zener.browser = None
        if not scripts and pagetest.BROWSER == "firefox":
            zener.preferences = {"javascript.enabled": False}
        zener._open(*pagetest.DESKTOP_SIZE, before)
        if not scripts and pagetest.BROWSER != "firefox":
            zener.page.send("Emulation.setScriptExecutionDisabled", {"value": True})
        zener.page.navigate(zener.url)
        return zener

    def check_message(self, zener, reason):
        shown = zener.page.wait_for(lambda: (zener.js(MESSAGE) or [False])[0] and zener.js(MESSAGE),
                                    "the message")
        text = shown[1]
        self.assertIn("JavaScript", text)
        self.assertIn("WebAssembly", text)
        self.assertIn("prohl\u00ed\u017ee\u010d", text)  # Czech: "browser"
        self.assertIn("browser", text)
        for browser in ("Chromium", "Firefox"):
            self.assertIn(browser, text)
        self.assertIsNone(zener.rect("Form1"), "the program started after all")
        if reason is not None:
            errors = " ".join(zener.page.errors)
            self.assertIn(reason, errors, "the reason is not in the console")

    def test_without_javascript(self):
        zener = self.open_failing(None, scripts=False)
        try:
            self.check_message(zener, None)
        finally:
            zener.close()

    def test_without_webassembly(self):
        zener = self.open_failing("delete window.WebAssembly;")
        try:
            self.check_message(zener, "WebAssembly")
        finally:
            zener.close()

    def test_when_the_start_fails(self):
        # The program's WebAssembly does not compile.
        zener = self.open_failing(
            "WebAssembly.compile = () => Promise.reject(new Error('broken bytes'));")
        try:
            self.check_message(zener, "broken bytes")
        finally:
            zener.close()

    def test_not_on_a_page_that_starts(self):
        zener = ZenerPage()
        try:
            zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")
            self.assertIsNone(zener.js(MESSAGE))
            zener.assert_no_errors(self)
        finally:
            zener.close()


if __name__ == "__main__":
    pagetest.main()
