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
    value_text,
)

# Qt 6.8 and later give the scroll bar's value text to AT-SPI as an object attribute, which
# Orca says at every step; with Qt 6.4 it says the value's number.
QT_SAYS_VALUE_TEXT = tuple(int(part) for part in
                           os.environ.get("ZENER_QT_VERSION", "0.0").split(".")[:2]) >= (6, 8)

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

# The events of a focus moving, as the registry names them.
FOCUS_EVENTS = ("Focus:", "Object:StateChanged:Focused")

DESCRIPTIONS = set(SCENE_DESCRIPTIONS) | {DETAIL_DESCRIPTION}


class Value(str):
    """A value text ("2 V") as Orca says it for the scroll bar, not inside a description."""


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
        self.heard = 0  # the utterance the checks have got to
        self.heard_at = 0  # and where in it
        self.registry = None  # the connection to the AT-SPI bus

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
            listening_since = None
            while self.orca.poll() is None and time.monotonic() < deadline:
                self.read_more(time.monotonic() + 0.2)
                # Orca is ready once it listens for windows and the focus on the AT-SPI bus
                # (its registry's documented list of listeners), and has registered nothing more
                # for a second: what it says in its debug file as it starts differs by release.
                events = self.registered_events()
                if any(e.startswith("Window:Activate") for e in events) and any(e.startswith(FOCUS_EVENTS)
                                                       for e in events):
                    if listening_since is None or listening_since[0] != events:
                        listening_since = (events, time.monotonic())
                    elif time.monotonic() - listening_since[1] >= 1.0:
                        return
            if time.monotonic() >= deadline:
                self.fail("Orca did not start within %d s; its last words:\n%s"
                          % (ORCA_WAIT_S, "\n".join(self.log[-40:])))
            time.sleep(0.5)  # another Orca still runs: look again a little later

    def registered_events(self):
        """The events the AT-SPI registry has listeners for, as a frozenset of their D-Bus
        names ("Window:Activate:", "Object:StateChanged:Focused")."""
        if self.registry is None:
            from gi.repository import Gio, GLib

            session = Gio.DBusConnection.new_for_address_sync(
                self.session.env["DBUS_SESSION_BUS_ADDRESS"],
                Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
            address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                        "GetAddress", None, GLib.VariantType("(s)"),
                                        Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
            self.registry = Gio.DBusConnection.new_for_address_sync(
                address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        from gi.repository import Gio, GLib

        # Asked before it runs, the bus would start the registry daemon, ahead of the screen
        # reader's own start of it, which Orca 43 does not survive.
        running = self.registry.call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", GLib.Variant("(s)", ("org.a11y.atspi.Registry",)),
            GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        if not running:
            return frozenset()
        try:
            listeners = self.registry.call_sync(
                "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                "GetRegisteredEvents", None, GLib.VariantType("(a(ss))"), Gio.DBusCallFlags.NONE,
                5000, None).unpack()[0]
        except GLib.Error:  # the registry daemon is still starting
            return frozenset()
        return frozenset(event for _, event in listeners)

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

    def expect_said(self, *phrases):
        """Waits until Orca has said these phrases, in this order, after what was checked before.

        A phrase is matched by its words, not by all Orca says around them: Orca words roles,
        percentages and punctuation differently from release to release ("Napětí scroll bar
        0." on one, "Napětí scroll bar 0 0 percent." on another), while the phrases that carry
        the meaning (the name, the value text, the description) stay. A phrase is found as
        whole words, later in the same utterance as the phrase before it or in a later one. A
        tuple is any one of its phrases; a phrase made with value() is not found in the scenes'
        descriptions, which hold the voltage too."""
        deadline = time.monotonic() + TIMEOUT_S
        for phrase in phrases:
            while True:
                found = self.find_said(phrase)
                if found is not None:
                    self.heard, self.heard_at = found
                    break
                if time.monotonic() > deadline:
                    self.fail("Orca did not say %r; it said %r" % (phrase,
                                                                   self.said[self.heard:]))
                self.read_more(deadline)

    def find_said(self, phrase):
        """(utterance, offset after the phrase) of the first place after the last one found."""
        alternatives = phrase if isinstance(phrase, tuple) else (phrase,)
        for i in range(self.heard, len(self.said)):
            utterance = self.said[i]
            start = self.heard_at if i == self.heard else 0
            if isinstance(phrase, Value) and utterance.strip() in DESCRIPTIONS:
                continue
            for text in alternatives:
                match = re.compile(r"(?<!\w)" + re.escape(text) + r"(?!\w)").search(utterance,
                                                                                     start)
                if match:
                    return i, match.end()
        return None

    def key(self, key):
        self.session.key(key)


class OrcaTest(OrcaListener):
    def setUp(self):
        super().setUp()
        self.program = self.session.start_program()

    def test_what_orca_says_at_each_step(self):
        # The main window, then the scroll bar that has the focus, with its name, value and
        # value text. (Orca 43 also reads the 0 V scene's description with the window as it
        # first appears, Orca 48 does not; both read a scene's description when the window is
        # active again, below.)
        self.expect_said("Zenerův jev", "Napětí", Value("0 V"))
        # Each step while the scroll bar keeps the focus: its value text, which Qt 6.8 hands
        # the screen reader as an object attribute; with an older Qt, Orca says the number.
        for key, step in [("Right", 1), ("Right", 2), ("Right", 3), ("Left", 2), ("Home", 0),
                          ("End", 3)]:
            with self.subTest(key=key):
                self.key(key)
                self.expect_said(Value(value_text(step) if QT_SAYS_VALUE_TEXT else str(step)))
        # The button, now available, and the Detail window it opens, a dialog with its
        # description; closing it returns to the main window and the button.
        self.key("Tab")
        self.expect_said("Detail")
        self.key("space")
        self.expect_said("Detail", DETAIL_DESCRIPTION)
        self.key("alt+F4")
        self.expect_said("Zenerův jev", SCENE_DESCRIPTIONS[3], "Detail")
        # Back on the scroll bar: its name, value and value text again, at 3 V.
        self.key("shift+Tab")
        self.expect_said("Napětí", Value("3 V"))
        self.key("Left")
        self.expect_said(Value("2 V" if QT_SAYS_VALUE_TEXT else "2"))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
    import required_tools  # noqa: E402

    required_tools.exit_unless_tools()
    screenreader.PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
