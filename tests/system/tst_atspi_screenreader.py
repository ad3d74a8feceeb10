#!/usr/bin/python3
"""What a screen reader learns of the program over AT-SPI, read as Orca reads it.

The real program runs under a private Xvfb with openbox, a private D-Bus session bus and a
private accessibility bus. The test reads the accessible tree through pyatspi: the windows'
roles, captions and descriptions, the voltage scroll bar's name, value, range and value text,
and the button's state, at every voltage step, reached by real key presses and by setting the
value through AT-SPI's Value interface as a screen reader does; and the Detail window opened
and closed.

Usage: tst_atspi_screenreader.py PATH-TO-ZENER
"""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import children  # noqa: E402

PROGRAM = None  # the program under test, from the command line

# How long any awaited condition may take: generous, since other tests share the machine.
TIMEOUT_S = 30.0

MAIN_CAPTION = "Zenerův jev"
DETAIL_CAPTION = "Detail"
SCROLL_BAR_NAME = "Napětí"
BUTTON_NAME = "Detail"

# What the main window says of the scene at 0, 1, 2 and 3 V.
SCENE_DESCRIPTIONS = [
    "Přechod PN bez vnějšího napětí. Fermiho hladina je v obou oblastech stejně vysoko a proud "
    "neteče.",
    "Závěrné napětí 1 V. Pásy v oblasti P se zvedly nad pásy v oblasti N, přechodem teče jen "
    "malý proud.",
    "Závěrné napětí 2 V. Pásy se ohýbají strměji, proud je stále malý.",
    "Závěrné napětí 3 V. Nastal Zenerův průraz: elektrony tunelují z valenčního pásu oblasti P "
    "do vodivostního pásu oblasti N, vznikají páry elektron–díra a obvodem teče proud.",
]
DETAIL_DESCRIPTION = (
    "Detail přechodu při napětí 3 V: elektron tuneluje zakázaným pásem z valenčního pásu do "
    "vodivostního pásu, díra odchází do oblasti P."
)

# The events a screen reader listens to; registered before the program starts, since Qt's
# bridge may miss listeners that register while it starts up.
EVENT_TYPES = [
    "focus:",
    "object:state-changed:focused",
    "object:state-changed:sensitive",
    "object:state-changed:enabled",
    "object:state-changed:active",
    "object:property-change:accessible-value",
    "object:value-changed",
    "object:property-change:accessible-description",
    "object:property-change:accessible-name",
    "object:children-changed",
    "window:activate",
    "window:deactivate",
]


def value_text(step):
    return "%d V" % step


class Session:
    """Xvfb, openbox, a D-Bus session bus with the AT-SPI bus launcher, and the program.

    Every process it starts runs in one process group of its own, ended as a whole at the end.
    """

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="zener-atspi-")
        os.chmod(self.tmp, 0o700)
        self.processes = []
        self.group = None
        self.env = {
            key: value
            for key, value in os.environ.items()
            if key
            not in (
                "DISPLAY",
                "WAYLAND_DISPLAY",
                "QT_QPA_PLATFORM",
                "DBUS_SESSION_BUS_ADDRESS",
                "AT_SPI_BUS_ADDRESS",
                "QT_ACCESSIBILITY",
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
            )
        }
        self.env["XDG_RUNTIME_DIR"] = self.tmp
        self.env["HOME"] = self.tmp

    def spawn(self, args, env=None, **kwargs):
        # The first process founds the group; the others join it.
        process = subprocess.Popen(
            children.ending_with_this_process(args),
            env=env or self.env,
            stdin=subprocess.DEVNULL,
            process_group=0 if self.group is None else self.group,
            **kwargs,
        )
        if self.group is None:
            self.group = process.pid
        self.processes.append(process)
        return process

    @staticmethod
    def read_line(fd, what):
        data = b""
        deadline = time.monotonic() + TIMEOUT_S
        while not data.endswith(b"\n"):
            ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                raise RuntimeError("%s did not answer within %d s" % (what, TIMEOUT_S))
            chunk = os.read(fd, 256)
            if not chunk:
                raise RuntimeError("%s ended before answering" % what)
            data += chunk
        return data.decode().strip()

    def wait_for_command(self, args, what):
        deadline = time.monotonic() + TIMEOUT_S
        while time.monotonic() < deadline:
            if subprocess.run(args, env=self.env, capture_output=True).returncode == 0:
                return
            time.sleep(0.05)  # polling a condition, bounded by the deadline
        raise RuntimeError("%s did not come up within %d s" % (what, TIMEOUT_S))

    def start_desktop(self):
        read_end, write_end = os.pipe()
        self.spawn(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,),
            stderr=subprocess.DEVNULL,
        )
        os.close(write_end)
        self.env["DISPLAY"] = ":" + self.read_line(read_end, "Xvfb")
        os.close(read_end)

        self.spawn(["openbox", "--sm-disable"], stderr=subprocess.DEVNULL)
        self.wait_for_command(
            ["sh", "-c", "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"], "openbox"
        )

        bus = self.spawn(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
        )
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.read_line(bus.stdout.fileno(), "dbus-daemon")
        bus.stdout.close()

        # The launcher starts the accessibility bus and publishes its address on the session
        # bus; a Qt program joins it only when the launcher runs.
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                   stderr=subprocess.DEVNULL)
        self.wait_for_command(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"],
            "the AT-SPI bus",
        )

    def start_program(self):
        env = dict(self.env)
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        return self.spawn([PROGRAM], env=env)

    def stop(self):
        if self.group is not None:
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(self.group, sig)
                except ProcessLookupError:
                    break
                deadline = time.monotonic() + 10
                while time.monotonic() < deadline and any(
                    p.poll() is None for p in self.processes
                ):
                    time.sleep(0.05)
                if all(p.poll() is not None for p in self.processes):
                    # Processes started by the buses (the registry daemon, the accessibility
                    # bus) are in the group too: end them before the group is forgotten.
                    try:
                        os.killpg(self.group, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                    break
            self.group = None
        shutil.rmtree(self.tmp, ignore_errors=True)

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], env=self.env, check=True)


class ScreenReaderTest(unittest.TestCase):
    """One program for all cases; each case starts from 0 V with the focus on the scroll bar."""

    # "Detail" becomes available at 3 V and unavailable at 2 V; a jump that skips those steps
    # leaves it as it was. It starts unavailable.
    button_available = False

    @classmethod
    def setUpClass(cls):
        cls.session = Session()
        try:
            cls.session.start_desktop()
            # pyatspi finds the accessibility bus through the session bus of its environment.
            os.environ.clear()
            os.environ.update(cls.session.env)
            global pyatspi, GLib
            import pyatspi
            from gi.repository import GLib

            cls.events = []
            cls.listener = lambda event: cls.events.append(event)
            pyatspi.Registry.registerEventListener(cls.listener, *EVENT_TYPES)
            # Wakes the main loop now and then, so that waits can check their deadline.
            GLib.timeout_add(50, lambda: True)

            cls.process = cls.session.start_program()
            cls.app = cls.wait_for(cls.find_application, "the program on the AT-SPI bus")
            cls.frame = cls.wait_for(
                lambda: cls.find_window(MAIN_CAPTION), "the main window on the AT-SPI bus"
            )
            cls.bar = cls.wait_for(
                lambda: cls.find(cls.frame, pyatspi.ROLE_SCROLL_BAR, SCROLL_BAR_NAME),
                "the scroll bar",
            )
            cls.button = cls.wait_for(
                lambda: cls.find(cls.frame, pyatspi.ROLE_PUSH_BUTTON, BUTTON_NAME), "the button"
            )
            # What the main window says of the scene as it first appears, before any step: the
            # description a screen reader reads with the window (Orca 43 does then, Orca 48 only
            # once the window is active again), checked here whatever Orca reads when.
            cls.first_description = cls.frame.description
        except BaseException:
            cls.session.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            pyatspi.Registry.deregisterEventListener(cls.listener, *EVENT_TYPES)
        finally:
            cls.session.stop()

    # Waiting and finding

    @classmethod
    def wait_for(cls, probe, what, timeout=TIMEOUT_S):
        """Runs the main loop until probe() gives something true, and returns it."""
        context = GLib.MainContext.default()
        deadline = time.monotonic() + timeout
        while True:
            while context.pending():
                context.iteration(False)
            try:
                result = probe()
            except Exception:  # an object that went away between two looks
                result = None
            if result:
                return result
            if cls.process.poll() is not None:
                raise AssertionError("the program ended (%s) waiting for %s"
                                     % (cls.process.returncode, what))
            if time.monotonic() > deadline:
                raise AssertionError("no %s within %d s" % (what, timeout))
            context.iteration(True)

    @classmethod
    def find_application(cls):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == cls.process.pid:
                return app
        return None

    @classmethod
    def find_window(cls, caption):
        for i in range(cls.app.childCount):
            window = cls.app.getChildAtIndex(i)
            if window is not None and window.name == caption:
                return window
        return None

    @staticmethod
    def find(root, role, name):
        return pyatspi.findDescendant(root, lambda o: o.getRole() == role and o.name == name)

    @staticmethod
    def states(accessible):
        return set(accessible.getState().getStates())

    def events_since(self, mark, type_prefix, source=None):
        return [
            e
            for e in self.events[mark:]
            if e.type.startswith(type_prefix) and (source is None or e.source == source)
        ]

    def wait_for_event(self, mark, type_prefix, source, what):
        return self.wait_for(lambda: self.events_since(mark, type_prefix, source), what)

    # Each case starts at 0 V with the focus on the scroll bar.

    def setUp(self):
        if pyatspi.STATE_FOCUSED not in self.states(self.bar):
            self.wait_for(lambda: self.bar.queryComponent().grabFocus(), "the scroll bar focus")
            self.wait_for(lambda: pyatspi.STATE_FOCUSED in self.states(self.bar),
                          "the focus on the scroll bar")
        if self.bar.queryValue().currentValue != 0:
            self.session.key("Home")
            self.wait_for(lambda: self.bar.queryValue().currentValue == 0, "0 V")

    # What each step must show

    def check_step(self, step, mark):
        value = self.bar.queryValue()
        self.assertEqual(self.bar.getRole(), pyatspi.ROLE_SCROLL_BAR)
        self.assertEqual(self.bar.name, SCROLL_BAR_NAME)
        self.assertEqual(value.currentValue, step)
        self.assertEqual(value.minimumValue, 0)
        self.assertEqual(value.maximumValue, 3)
        self.assertEqual(value.minimumIncrement, 1)
        # The value text, "2 V": the scroll bar's description, which Orca reads with its name
        # and value when the scroll bar gets the focus.
        self.assertEqual(self.bar.description, value_text(step))
        self.assertIn(pyatspi.STATE_FOCUSED, self.states(self.bar))

        # A screen reader keeps the descriptions it has read, and reads them again only when
        # told that they changed: after a step (events from `mark` on), it must be told.
        if mark is not None:
            self.wait_for_event(mark, "object:property-change:accessible-description",
                                self.bar, "news of the scroll bar's new description")
            self.wait_for_event(mark, "object:property-change:accessible-description",
                                self.frame, "news of the main window's new description")
        self.assertEqual(self.frame.description, SCENE_DESCRIPTIONS[step])

        # Whether the button can be pressed.
        states = self.states(self.button)
        available = ScreenReaderTest.button_available
        self.assertEqual(pyatspi.STATE_SENSITIVE in states, available, "at %d V" % step)
        self.assertEqual(pyatspi.STATE_ENABLED in states, available, "at %d V" % step)
        self.assertEqual(self.button.name, BUTTON_NAME)

    def step_and_check(self, step, act):
        mark = len(self.events)
        before = self.bar.queryValue().currentValue
        before_sensitive = pyatspi.STATE_SENSITIVE in self.states(self.button)
        act()
        if step in (2, 3):
            ScreenReaderTest.button_available = step == 3
        self.wait_for_event(mark, "object:property-change:accessible-value", self.bar,
                            "news of the new value %s" % value_text(step))
        self.wait_for(lambda: self.bar.queryValue().currentValue == step, value_text(step))
        self.assertNotEqual(before, step)
        self.check_step(step, mark)
        if before_sensitive != ScreenReaderTest.button_available:
            self.wait_for_event(mark, "object:state-changed:sensitive", self.button,
                                "news of the button's new state")

    # The cases

    def test_windows_reach_the_screen_reader_as_frame_and_dialog_by_caption(self):
        self.assertEqual(self.frame.getRole(), pyatspi.ROLE_FRAME)
        self.assertEqual(self.frame.name, MAIN_CAPTION)
        self.assertEqual(self.first_description, SCENE_DESCRIPTIONS[0])
        self.assertEqual(self.frame.description, SCENE_DESCRIPTIONS[0])
        self.assertIn(pyatspi.STATE_ACTIVE, self.states(self.frame))
        activations = [e for e in self.events if e.type == "window:activate"]
        self.assertTrue(any(e.source == self.frame for e in activations))
        # Besides the main window, the program has at most the Detail window, a dialog not
        # shown now (it is there once it has been shown).
        others = [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]
        others = [w for w in others if w != self.frame]
        self.assertLessEqual(len(others), 1)
        for window in others:
            self.assertEqual((window.name, window.getRole()),
                             (DETAIL_CAPTION, pyatspi.ROLE_DIALOG))
            self.assertNotIn(pyatspi.STATE_SHOWING, self.states(window))
            self.assertEqual(window.description, DETAIL_DESCRIPTION)

    def test_the_scroll_bar_takes_the_focus_with_its_name_and_value_text(self):
        focus = [e for e in self.events if e.type.startswith("focus:")]
        self.assertTrue(focus, "no focus event at start")
        self.assertEqual(focus[0].source.name, SCROLL_BAR_NAME)
        self.assertEqual(focus[0].source.getRole(), pyatspi.ROLE_SCROLL_BAR)
        self.check_step(0, None)

    def test_each_step_by_the_keys(self):
        for step, key in [(1, "Right"), (2, "Right"), (3, "Right"), (2, "Left"), (1, "Left"),
                          (0, "Left"), (3, "End"), (0, "Home")]:
            with self.subTest(key=key, step=step):
                self.step_and_check(step, lambda: self.session.key(key))

    def test_each_step_set_through_the_value_interface(self):
        for step in [2, 3, 1, 0, 3]:
            with self.subTest(step=step):
                self.step_and_check(
                    step, lambda: setattr(self.bar.queryValue(), "currentValue", float(step))
                )

    def test_the_detail_window_opens_as_a_dialog_and_closes(self):
        self.step_and_check(3, lambda: self.session.key("End"))
        mark = len(self.events)
        self.session.key("Tab")
        self.wait_for(lambda: pyatspi.STATE_FOCUSED in self.states(self.button),
                      "the focus on the button")
        focus = self.wait_for_event(mark, "focus:", None, "news of the focus on the button")
        self.assertEqual(focus[-1].source.name, BUTTON_NAME)
        self.assertEqual(focus[-1].source.getRole(), pyatspi.ROLE_PUSH_BUTTON)

        mark = len(self.events)
        self.session.key("space")
        dialog = self.wait_for(lambda: self.find_window(DETAIL_CAPTION), "the Detail window")
        self.assertEqual(dialog.getRole(), pyatspi.ROLE_DIALOG)
        self.assertEqual(dialog.name, DETAIL_CAPTION)
        self.assertEqual(dialog.description, DETAIL_DESCRIPTION)
        self.wait_for(lambda: pyatspi.STATE_SHOWING in self.states(dialog), "the Detail window shown")
        activation = self.wait_for(
            lambda: [e for e in self.events_since(mark, "window:activate")
                     if e.source.name == DETAIL_CAPTION],
            "news of the Detail window's activation",
        )
        self.assertEqual(activation[-1].source.getRole(), pyatspi.ROLE_DIALOG)

        mark = len(self.events)
        self.session.key("alt+F4")
        self.wait_for(lambda: self.events_since(mark, "window:activate", self.frame),
                      "news of the main window's activation")
        self.wait_for(lambda: self.find_window(DETAIL_CAPTION) is None
                      or pyatspi.STATE_SHOWING not in self.states(self.find_window(DETAIL_CAPTION)),
                      "the Detail window closed")
        self.assertIn(pyatspi.STATE_ACTIVE, self.states(self.frame))
        self.assertEqual(self.frame.getRole(), pyatspi.ROLE_FRAME)
        self.assertEqual(self.frame.description, SCENE_DESCRIPTIONS[3])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    import required_tools  # noqa: E402

    required_tools.exit_unless_tools()
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
