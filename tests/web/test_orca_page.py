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
# The Orca key of Orca's default (desktop) keyboard layout, and what Orca says, in the tests'
# English, as its focus mode becomes sticky.
ORCA_KEY = "Insert"
# How long to wait for Where Am I's answer before asking again.
WHERE_AM_I_AGAIN_S = 3.0
# Where Am I pressed again within Orca's double-press time asks for more: this far apart, not.
WHERE_AM_I_APART_S = 1.0
STICKY_FOCUS_MODE = "Focus mode is sticky"
# Whether a browser window says, over AT-SPI, that it shows the document of this title (its
# frame's "embeds" relation, by which Orca 48 tells the page in the active tab from others):
# waits for it up to the seconds given, exit status 0 once it does. Run in the session's
# environment, where pyatspi finds the session's accessibility bus.
SHOWS_DOCUMENT = r"""
import sys, time
import pyatspi
title, deadline = sys.argv[1], time.monotonic() + float(sys.argv[2])
def shows(frame):
    for relation in frame.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_EMBEDS:
            for i in range(relation.getNTargets()):
                if relation.getTarget(i).name == title:
                    return True
    return False
while time.monotonic() < deadline:
    desktop = pyatspi.Registry.getDesktop(0)
    for app in (desktop.getChildAtIndex(i) for i in range(desktop.childCount)):
        for frame in (app.getChildAtIndex(i) for i in range(app.childCount if app else 0)):
            if frame is not None and frame.getRole() == pyatspi.ROLE_FRAME and shows(frame):
                sys.exit(0)
    time.sleep(0.2)
sys.exit(1)
"""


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

    def has_said(self, *phrases):
        """Whether Orca has said these phrases, in this order, after what was checked before;
        if so, the checks go on after them, else they stay where they were."""
        heard = self.heard, self.heard_at
        for phrase in phrases:
            found = self.find_said(phrase)
            if found is None:
                self.heard, self.heard_at = heard
                return False
            self.heard, self.heard_at = found
        return True

    def where_am_i(self, value):
        """Where Am I (the keypad's Enter) finds the scroll bar at this value. Orca answers once
        it is done with what came before, a switch of its mode included: it gives the page
        back the arrow keys of browse mode only after it has said "Focus mode", and an arrow
        key pressed the moment it has spoken is still Orca's, lost to the page. Asked well
        past the last asking, so that Orca does not take it for a double press."""
        time.sleep(max(0.0, self.asked_where + WHERE_AM_I_APART_S - time.monotonic()))
        self.key("KP_Enter")
        self.expect_said("Napětí", orca.Value(value))

    def key(self, key):
        if key == "KP_Enter":
            self.asked_where = time.monotonic()
        super().key(key)

    def step(self, key, value, description):
        with self.subTest(key=key):
            self.key(key)
            self.expect_said(orca.Value(value), description)

    def check_what_orca_says_at_each_step(self):
        # The page loaded, with the keyboard focus on the scroll bar.
        self.asked_where = -WHERE_AM_I_APART_S
        self.expect_start()
        self.where_am_i("0 V")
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
        # Back on the scroll bar: its name and value text, and a step down from there. Whether
        # Orca is in browse mode or focus mode there differs by release and from run to run
        # (Orca 43 enters focus mode as the focus comes to the scroll bar; Orca 48 has entered
        # it too, and has stayed in browse mode, taking the next arrow key for itself): as a
        # user does, Orca's command for sticky focus mode first, the Orca key with A pressed
        # twice, which leaves every key to the page whatever the mode was.
        self.key("shift+Tab")
        self.expect_said("Napětí", orca.Value("3 V"))
        self.session.key(ORCA_KEY + "+a", ORCA_KEY + "+a")
        self.expect_said(STICKY_FOCUS_MODE)
        # Orca says so before it has given the keys back to the page (from focus mode, the
        # first press went to browse mode): the step once Orca has done so, as a user's comes.
        self.where_am_i("3 V")
        self.step("Left", "2 V", SCENE_DESCRIPTIONS[2])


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
        # Orca can say the title with the browser's window before the page has loaded (Orca 43
        # names the window "Zenerův jev - Chromium"), and Where Am I then finds the window, not
        # the scroll bar: as a user does, it is asked again a moment later, until it answers
        # with the scroll bar (well past Orca's double press, which would ask for more).
        self.expect_said(TITLE)
        deadline = time.monotonic() + orca.TIMEOUT_S
        while True:
            self.key("KP_Enter")
            again = min(time.monotonic() + WHERE_AM_I_AGAIN_S, deadline)
            while time.monotonic() < again:
                if self.has_said("Napětí", orca.Value("0 V")):
                    return
                self.read_more(again)
            if time.monotonic() >= deadline:
                self.fail("Where Am I found no scroll bar at 0 V; Orca said %r"
                          % self.said[self.heard:])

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
        # Firefox says which document its window shows only some seconds after it has shown
        # it, and until then Orca 48 takes the page's announcements for those of another tab
        # and passes over them: the step's description as Firefox starts. The steps wait, as
        # a user does for a browser that has just started.
        shown = subprocess.run([sys.executable, "-c", SHOWS_DOCUMENT, TITLE, str(orca.TIMEOUT_S)],
                               env=self.session.env)
        self.assertEqual(shown.returncode, 0,
                         "Firefox's window did not say over AT-SPI that it shows the page")

    def test_what_orca_says_at_each_step(self):
        self.check_what_orca_says_at_each_step()


if __name__ == "__main__":
    if not PAGE:
        sys.exit("ZENER_WEB_PAGE names no page")
    required_tools.exit_unless_tools()
    unittest.main(verbosity=2)
