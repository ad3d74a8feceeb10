#!/usr/bin/python3
"""What the screen reader Orca says of the program, step by step.

The program and Orca run under a private Xvfb with private D-Bus and AT-SPI buses (the same
session as tst_atspi_screenreader.py). Orca runs with its speech turned off and writes what it
would say to its debug file, a pseudo-terminal read here line by line. Each action waits until
Orca has said what the README promises for it, in order; key echo and anything else Orca says
in between are passed over.

Usage: tst_atspi_orca.py PATH-TO-ZENER
"""

import os
import re
import select
import socket
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tst_atspi_screenreader as screenreader  # noqa: E402

from tst_atspi_screenreader import (  # noqa: E402
    DETAIL_DESCRIPTION,
    SCENE_DESCRIPTIONS,
    TIMEOUT_S,
    Session,
)

# How long to wait for Orca to start, another Orca on the machine included.
ORCA_WAIT_S = 180.0
# How long a test waits for another suite's Orca test on the same machine to end.
ORCA_LOCK_WAIT_S = 600.0


def hold_orca_lock(test):
    """Takes the machine's one Orca of this user for the test, until its clean-up: a name in
    the abstract socket namespace, which the kernel frees when the holder ends however it
    ends, and which leaves no file behind. Two suites run at once (two checkouts, or a release
    root beside the machine) so take turns instead of having one Orca refuse to start."""
    lock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    name = b"\0zener-orca-%d" % os.getuid()
    deadline = time.monotonic() + ORCA_LOCK_WAIT_S
    while True:
        try:
            lock.bind(name)
            break
        except OSError:
            if time.monotonic() > deadline:
                lock.close()
                test.fail("another suite's Orca test held the screen reader for %d s"
                          % ORCA_LOCK_WAIT_S)
            time.sleep(0.5)
    test.addCleanup(lock.close)

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\{")


class OrcaListener(unittest.TestCase):
    """A private desktop with Orca listening, each utterance in self.said in the order said.

    ORCA_OUTPUT are Orca's output options: speech and braille off, with which Orca still writes
    what it would say to its debug file. A subclass starts what Orca is to read in its setUp.
    """

    ORCA_OUTPUT = ["--disable", "speech", "--disable", "braille"]
    ORCA_ENV = {}  # set in Orca's environment beside the session's

    def setUp(self):
        hold_orca_lock(self)
        self.session = Session()
        self.addCleanup(self.session.stop)
        self.session.start_desktop()
        self.master, slave = os.openpty()
        self.addCleanup(os.close, self.master)
        # Held open here too, so that the terminal stays up while Orca opens it by name.
        self.addCleanup(os.close, slave)
        debug_file = os.ttyname(slave)
        self.pending = b""
        self.log = []  # Orca's debug lines, shown when a check fails
        self.said = []  # every utterance so far
        self.heard = 0  # how many of them the checks have gone past

        self.start_orca(debug_file)

    def start_orca(self, debug_file):
        # Orca declines to start while another Orca of the same user runs anywhere on the
        # machine (another test, another suite): then it is tried again once that one is gone.
        env = dict(self.session.env, **self.ORCA_ENV)
        env["GSETTINGS_BACKEND"] = "memory"
        prefs = os.path.join(self.session.tmp, "orca")
        os.mkdir(prefs)
        deadline = time.monotonic() + ORCA_WAIT_S
        while True:
            self.orca = self.session.spawn(
                ["orca", *self.ORCA_OUTPUT, "--user-prefs", prefs, "--debug-file", debug_file],
                env=env,
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
            )
            while self.orca.poll() is None and time.monotonic() < deadline:
                if any("Startup complete" in line
                       for line in self.read_more(time.monotonic() + 0.2)):
                    return
            if time.monotonic() >= deadline:
                self.fail("Orca did not start within %d s; its last words:\n%s"
                          % (ORCA_WAIT_S, "\n".join(self.log[-40:])))
            time.sleep(0.5)  # another Orca still runs: look again a little later

    def read_more(self, deadline):
        ready, _, _ = select.select([self.master], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            return []
        try:
            chunk = os.read(self.master, 65536)
        except OSError:  # Orca closed its debug file
            chunk = b""
        if not chunk:
            self.fail("Orca stopped writing (it ended with %s)" % self.orca.poll())
        self.pending += chunk
        *lines, self.pending = self.pending.split(b"\n")
        lines = [line.decode("utf-8", "replace") for line in lines]
        self.log.extend(lines)
        for line in lines:
            match = SPEECH.search(line)
            if match:
                self.said.append(match.group(1))
        return lines

    def expect_said(self, *utterances):
        """Waits until Orca has said these, in this order, after what was checked before. An
        utterance given as a tuple is any one of its texts."""
        deadline = time.monotonic() + TIMEOUT_S
        for utterance in utterances:
            texts = utterance if isinstance(utterance, tuple) else (utterance,)
            while True:
                found = next((i for i in range(self.heard, len(self.said))
                              if self.said[i] in texts), None)
                if found is not None:
                    self.heard = found + 1
                    break
                if time.monotonic() > deadline:
                    self.fail("Orca did not say %r; it said %r" % (utterance,
                                                                   self.said[self.heard:]))
                self.read_more(deadline)

    def key(self, key):
        self.session.key(key)


class OrcaTest(OrcaListener):
    def setUp(self):
        super().setUp()
        self.program = self.session.start_program()

    def test_what_orca_says_at_each_step(self):
        # The main window with what it shows, then the scroll bar that has the focus, with its
        # name, value and value text.
        self.expect_said("Zenerův jev frame.", SCENE_DESCRIPTIONS[0], "Napětí scroll bar 0.",
                         "0 V.")
        # Each step while the scroll bar keeps the focus: the value.
        for key, said in [("Right", "1"), ("Right", "2"), ("Right", "3"), ("Left", "2"),
                          ("Home", "0"), ("End", "3")]:
            with self.subTest(key=key):
                self.key(key)
                self.expect_said(said)
        # The button, now available, and the Detail window it opens, a dialog with its
        # description; closing it returns to the main window and the button.
        self.key("Tab")
        self.expect_said("Detail push button.")
        self.key("space")
        self.expect_said("Detail dialog " + DETAIL_DESCRIPTION)
        self.key("alt+F4")
        self.expect_said("Zenerův jev frame.", SCENE_DESCRIPTIONS[3], "Detail push button.")
        # Back on the scroll bar: its name, value and value text again, at 3 V.
        self.key("shift+Tab")
        self.expect_said("Napětí scroll bar 3.", "3 V.")
        self.key("Left")
        self.expect_said("2")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
    import required_tools  # noqa: E402

    required_tools.exit_unless_tools()
    screenreader.PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
