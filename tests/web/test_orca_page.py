#!/usr/bin/python3
"""What the screen reader Orca says of the page in Chromium and in Firefox, step by step.

The browser shows zener.html in a window of its own, as a teacher opens the file, on a private
Xvfb with openbox and private D-Bus and AT-SPI buses, with its accessibility on as for any
screen reader; Orca reads it over AT-SPI (the session of tests/system/tst_atspi_orca.py). Orca runs
with speech on and no speech server to speak to: it then writes all it would say to its debug
file, the page's polite announcements included, which it leaves out with speech off.

Each key press waits until Orca has said what the README promises for it, in order: after the
voltage's value text, the new step's description, politely, once Orca has finished the value.
Key echo and anything else Orca says in between are passed over.

  ZENER_WEB_PAGE  the page, build-web/zener.html
"""

import os
import pathlib
import subprocess
import sys
import time
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "system"))
sys.path.insert(0, str(HERE.parent / "support"))

import bidi  # noqa: E402
import cdp  # noqa: E402
import required_tools  # noqa: E402
import tst_atspi_orca as orca  # noqa: E402
from tst_atspi_screenreader import DETAIL_DESCRIPTION, SCENE_DESCRIPTIONS  # noqa: E402

PAGE = os.environ.get("ZENER_WEB_PAGE", "")
TITLE = "Zenerův jev"
# What Orca says as it switches from browse mode to focus mode, its own message in English (the
# tests' locale).
FOCUS_MODE = "Focus mode"


class PageOrcaTest(orca.OrcaListener):
    """What Orca says of the page in one browser; the subclasses name the browser."""

    ORCA_OUTPUT = ["--enable", "speech", "--disable", "braille"]
    # Orca's speech client starts a speech server of its own when it finds none: this command
    # refuses, so that none starts, outside the session's processes.
    ORCA_ENV = {"SPEECHD_CMD": "/bin/false"}

    def setUp(self):
        super().setUp()
        self.profile = os.path.join(self.session.tmp, "browser")
        os.mkdir(self.profile)
        url = pathlib.Path(PAGE).resolve().as_uri()
        self.session.spawn(self.browser_command(url), env=self.browser_env(),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def browser_env(self):
        return self.session.env

    def step(self, key, value, description):
        with self.subTest(key=key):
            self.key(key)
            self.expect_said(orca.Value(value), description)

    def check_what_orca_says_at_each_step(self):
        # The page loaded, with the keyboard focus on the scroll bar.
        self.expect_start()
        # Each step, a skipped one included: the value text, then the step's description.
        self.step("Right", "1 V", SCENE_DESCRIPTIONS[1])
        self.step("End", "3 V", SCENE_DESCRIPTIONS[3])
        self.step("Home", "0 V", SCENE_DESCRIPTIONS[0])
        self.step("End", "3 V", SCENE_DESCRIPTIONS[3])
        # The button, available at 3 V, and the Detail window it opens: a dialog with its
        # description. Escape closes it and gives the focus back to the button.
        self.key("Tab")
        self.expect_said("Detail")
        opened = len(self.said)
        self.key("space")
        self.expect_said("Detail", DETAIL_DESCRIPTION)
        # A press on the client area does nothing: Orca must not call it clickable.
        self.assertNotIn("clickable.", self.said[opened:self.heard + 1])
        self.key("Escape")
        self.expect_said("Detail")
        # Back on the scroll bar: its name and value text, and a step down from there. Orca 48
        # comes back to the page in browse mode and takes the first arrow key to switch to
        # focus mode, which it says; a user then presses the key again, and so does this.
        self.key("shift+Tab")
        self.expect_said("Napětí", orca.Value("3 V"))
        with self.subTest(key="Left"):
            self.key("Left")
            if self.expect_either(orca.Value("2 V"), FOCUS_MODE) == FOCUS_MODE:
                self.key("Left")
            self.expect_said(orca.Value("2 V"), SCENE_DESCRIPTIONS[2])

    def expect_either(self, *phrases):
        """Waits until Orca has said one of these phrases after what was checked before, and
        gives the one it said first, leaving the checks before it."""
        deadline = time.monotonic() + orca.TIMEOUT_S
        while True:
            found = [(at, phrase) for phrase in phrases
                     if (at := self.find_said(phrase)) is not None]
            if found:
                return min(found)[1]
            if time.monotonic() > deadline:
                self.fail("Orca said none of %r; it said %r" % (phrases, self.said[self.heard:]))
            self.read_more(deadline)


class ChromiumOrcaTest(PageOrcaTest):
    def browser_command(self, url):
        return cdp.chromium_args(self.profile) + [
            "--force-renderer-accessibility", "--password-store=basic", "--window-size=1000,700",
            url]

    def expect_start(self):
        # The page's title as it has loaded (Orca 43 says it finished loading it, Orca 48 names
        # its panel). Orca mostly says nothing of the focus that came with the page, but Where
        # Am I (the keypad's Enter) finds it, with the scroll bar's name and value text. Now and then,
        # with the machine busy, Chromium tells Orca of the focus after the load, and Orca reads
        # the scroll bar then, as in Firefox, instead of Where Am I.
        self.expect_said(TITLE)
        self.key("KP_Enter")
        self.expect_said("Napětí", orca.Value("0 V"))

    def test_what_orca_says_at_each_step(self):
        self.check_what_orca_says_at_each_step()


class FirefoxOrcaTest(PageOrcaTest):
    def browser_command(self, url):
        return bidi.firefox_args(self.profile) + [url]

    def browser_env(self):
        # Firefox serves the accessibility bus when the desktop says a screen reader is on.
        return dict(bidi.firefox_env(self.session.env, self.profile), GNOME_ACCESSIBILITY="1")

    def expect_start(self):
        # Orca names the main window's client area, then the scroll bar, with its value text.
        self.expect_said(TITLE, "Napětí", orca.Value("0 V"))

    def test_what_orca_says_at_each_step(self):
        self.check_what_orca_says_at_each_step()


if __name__ == "__main__":
    if not PAGE:
        sys.exit("ZENER_WEB_PAGE names no page")
    required_tools.exit_unless_tools()
    unittest.main(verbosity=2)
