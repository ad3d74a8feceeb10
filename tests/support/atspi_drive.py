#!/usr/bin/python3
"""Drives a running program through the desktop's accessibility bus (AT-SPI), as a screen
reader would: where no input device reaches the program (a headless Wayland compositor), it
still takes these requests.

    atspi_drive.py PID value ROLE VALUE     sets the value of the first element of ROLE
    atspi_drive.py PID press ROLE NAME      runs the first action of the element ROLE, NAME

ROLE is an AT-SPI role as pyatspi names its constant (ROLE_SCROLL_BAR, ROLE_PUSH_BUTTON): the
role itself, not its English name, which at-spi2-core words differently from release to
release ("push button", then "button"). Exit status 0 once done, 1 when the program or the
element did not appear within 30 seconds, 2 for a role pyatspi does not know.
"""

import sys
import time

import pyatspi


def find(accessible, wanted):
    if accessible is None:
        return None
    if wanted(accessible):
        return accessible
    for i in range(accessible.childCount):
        found = find(accessible.getChildAtIndex(i), wanted)
        if found is not None:
            return found
    return None


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def main():
    pid, command, role_name = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    argument = sys.argv[4]
    role = getattr(pyatspi, role_name, None)
    if not role_name.startswith("ROLE_") or role is None:
        print("no AT-SPI role %s" % role_name, file=sys.stderr)
        return 2
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        try:
            app = application(pid)
            element = app and find(
                app,
                lambda a: a.getRole() == role
                and (command != "press" or a.name == argument),
            )
            if element is not None:
                if command == "value":
                    element.queryValue().currentValue = float(argument)
                else:
                    element.queryAction().doAction(0)
                return 0
        except Exception:  # the program's tree is still being built
            pass
        time.sleep(0.1)
    print("no %s%s in process %d" % (role_name, " " + argument if command == "press" else "", pid),
          file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
