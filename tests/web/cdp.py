"""A small driver for headless Chromium over its DevTools protocol, in the Python standard
library alone.

The browser is started with --remote-debugging-pipe: it reads JSON messages, each ended by a
NUL byte, on its file descriptor 3 and writes its answers and events on descriptor 4. One
Browser holds one such process with a fresh profile; Browser.new_page() opens a tab and gives
a Page, through which the tests navigate, wait for conditions, send trusted input, take
screenshots and read the accessibility tree.

Where the browser is: $ZENER_CHROMIUM, else /usr/lib/chromium/chromium (Debian's browser behind
its /usr/bin/chromium wrapper), else chromium or chromium-browser on PATH.
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from frames import decode_png

# A page test without its browser is skipped (or fails under tools/dev test), as every test of
# the suite is whose tools are missing.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import children  # noqa: E402
import required_tools  # noqa: E402

required_tools.exit_unless_tools()


class ProtocolError(Exception):
    """The browser answered a command with an error, or went away."""


class Timeout(AssertionError):
    """A condition did not come true in time."""


def find_chromium():
    configured = os.environ.get("ZENER_CHROMIUM")
    if configured:
        return configured
    if os.access("/usr/lib/chromium/chromium", os.X_OK):
        return "/usr/lib/chromium/chromium"
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    raise FileNotFoundError("no Chromium found (set ZENER_CHROMIUM)")


# A slow, shared two-core machine may take long over a start or a screenshot: generous bounds.
DEFAULT_TIMEOUT = float(os.environ.get("ZENER_WEB_TIMEOUT", "60"))


def chromium_args(profile):
    """Chromium with its own profile and none of what a first start or a network would bring
    (and, as root, without the sandbox, which it refuses to start without otherwise)."""
    args = [find_chromium(), "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-default-browser-check", "--disable-extensions", "--mute-audio",
            "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        args.append("--no-sandbox")
    return args


class Connection:
    """A driven browser's side of its protocol: commands numbered, their answers waited for as
    a reader thread files them, and the browser's error output kept for a failure's message.
    A browser is closed by close(), or at the end of a `with` block."""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _open_connection(self, stderr):
        self._stderr = stderr
        self._lock = threading.Lock()
        self._changed = threading.Condition(self._lock)
        self._next_id = 0
        self._answers = {}
        self._closed = False

    def _next_command(self):
        with self._lock:
            self._next_id += 1
            return self._next_id

    def _answer(self, ident, method, timeout):
        """Waits for the answer to command `ident` and returns it."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._answers:
                if self._closed:
                    raise ProtocolError("the browser went away during %s: %s"
                                        % (method, self.stderr_tail()))
                left = deadline - time.monotonic()
                if left <= 0:
                    raise Timeout("no answer to %s in %.0f s" % (method, timeout))
                self._changed.wait(left)
            return self._answers.pop(ident)

    def _reader_ended(self):
        with self._lock:
            self._closed = True
            self._changed.notify_all()

    def stderr_tail(self):
        try:
            self._stderr.seek(0)
            return self._stderr.read()[-2000:].decode(errors="replace")
        except (OSError, ValueError):
            return ""


class Waits:
    """Waiting on a page for a condition or for a script's value (the page has evaluate())."""

    def wait_for(self, condition, what, timeout=None, interval=0.02):
        """Polls condition() (a Python callable) until it gives a true value, and returns it."""
        timeout = DEFAULT_TIMEOUT if timeout is None else timeout
        deadline = time.monotonic() + timeout
        last = None
        while True:
            last = condition()
            if last:
                return last
            if time.monotonic() > deadline:
                raise Timeout("%s did not come in %.0f s (last: %r)" % (what, timeout, last))
            time.sleep(interval)

    def wait_for_script(self, expression, what=None, timeout=None):
        """Waits until the script expression is true in the page, and returns its value."""
        return self.wait_for(lambda: self.evaluate(expression), what or expression, timeout)


class Browser(Connection):
    """One headless Chromium with its own profile, driven through the pipe."""

    def __init__(self, extra_args=()):
        self._profile = tempfile.mkdtemp(prefix="zener-chromium-")
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        # Out of the way of 3 and 4 before the child puts them there.
        child_in = fcntl_dup_high(to_browser_r)
        child_out = fcntl_dup_high(from_browser_w)
        args = chromium_args(self._profile) + [
            "--headless", "--remote-debugging-pipe", "--window-size=1280,1024", *extra_args]

        def place_pipe():
            os.dup2(child_in, 3)
            os.dup2(child_out, 4)

        self._open_connection(tempfile.TemporaryFile())
        self.process = subprocess.Popen(children.ending_with_this_process(args),
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=self._stderr, pass_fds=(3, 4),
                                        preexec_fn=place_pipe)
        for fd in {to_browser_r, from_browser_w, child_in, child_out}:
            os.close(fd)
        self._out = to_browser_w
        self._in = from_browser_r
        self._sessions = {}  # sessionId -> Page
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.version = self.send("Browser.getVersion")

    # ---- messages ----

    def _read(self):
        buffer = b""
        try:
            while True:
                chunk = os.read(self._in, 1 << 16)
                if not chunk:
                    break
                buffer += chunk
                while b"\0" in buffer:
                    message, buffer = buffer.split(b"\0", 1)
                    self._dispatch(json.loads(message))
        finally:
            self._reader_ended()

    def _dispatch(self, message):
        with self._lock:
            if "id" in message:
                self._answers[message["id"]] = message
            else:
                page = self._sessions.get(message.get("sessionId"))
                if page is not None:
                    page._events.append(message)
                    page._on_event(message)
            self._changed.notify_all()

    def send(self, method, params=None, session=None, timeout=None):
        timeout = DEFAULT_TIMEOUT if timeout is None else timeout
        ident = self._next_command()
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self._out, data):]
        answer = self._answer(ident, method, timeout)
        if "error" in answer:
            raise ProtocolError("%s: %s" % (method, answer["error"]))
        return answer.get("result", {})

    # ---- pages ----

    def new_page(self, width=1024, height=768):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget",
                            {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, target, session)
        with self._lock:
            self._sessions[session] = page
        page._start(width, height)
        return page

    def close(self):
        if self.process.poll() is None:
            try:
                self.send("Browser.close", timeout=10)
            except (ProtocolError, Timeout, OSError):
                pass
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for fd in (self._out, self._in):
            try:
                os.close(fd)
            except OSError:
                pass
        self._stderr.close()
        shutil.rmtree(self._profile, ignore_errors=True)


def fcntl_dup_high(fd):
    """A copy of fd numbered 10 or above, so that placing the pipe on 3 and 4 in the child
    cannot overwrite one end with the other."""
    import fcntl
    return fcntl.fcntl(fd, fcntl.F_DUPFD, 10)


# Key names as the protocol wants them: key, code, Windows virtual key code, text.
_KEYS = {
    "Left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "Right": ("ArrowRight", "ArrowRight", 39, ""),
    "Up": ("ArrowUp", "ArrowUp", 38, ""),
    "Down": ("ArrowDown", "ArrowDown", 40, ""),
    "Home": ("Home", "Home", 36, ""),
    "End": ("End", "End", 35, ""),
    "PgUp": ("PageUp", "PageUp", 33, ""),
    "PgDn": ("PageDown", "PageDown", 34, ""),
    "Tab": ("Tab", "Tab", 9, ""),
    "Escape": ("Escape", "Escape", 27, ""),
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Space": (" ", "Space", 32, " "),
    "a": ("a", "KeyA", 65, "a"),
}
# The protocol's modifier bits.
ALT = 1
CTRL = 2
META = 4
SHIFT = 8


class Page(Waits):
    """One tab: navigation, script, conditions, trusted input, screenshots, accessibility."""

    HAS_PEN = True  # the mouse calls take pointer="pen"

    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session
        self._events = []
        self.errors = []  # uncaught exceptions and console errors, as text
        self.scale = 1

    def send(self, method, params=None, timeout=None):
        return self.browser.send(method, params, session=self.session, timeout=timeout)

    def _on_event(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            text = details.get("exception", {}).get("description") or details.get("text")
            self.errors.append("exception: %s" % text)
        elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            texts = [a.get("value", a.get("description", "")) for a in params.get("args", [])]
            self.errors.append("console.%s: %s" % (params["type"], " ".join(map(str, texts))))
        elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
            entry = params["entry"]
            self.errors.append("log (%s): %s %s" % (entry.get("source"), entry.get("text"),
                                                    entry.get("url", "")))

    def _start(self, width, height):
        for domain in ("Page", "Runtime", "Log", "DOM", "Accessibility"):
            self.send(domain + ".enable")
        self.set_viewport(width, height)
        self.send("Emulation.setFocusEmulationEnabled", {"enabled": True})

    # ---- viewport ----

    def set_viewport(self, width, height, scale=1):
        """A viewport of width x height CSS pixels at device scale factor `scale` (1: one CSS
        pixel is one screenshot pixel)."""
        self.scale = scale
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale,
                   "mobile": False})

    # ---- navigation and script ----

    def navigate(self, url, timeout=None):
        """Loads url and waits for its load event."""
        with self.browser._lock:
            start = len(self._events)
        answer = self.send("Page.navigate", {"url": url})
        if answer.get("errorText"):
            raise ProtocolError("navigating to %s: %s" % (url, answer["errorText"]))
        self.wait_event("Page.loadEventFired", since=start, timeout=timeout)

    def evaluate(self, expression, await_promise=False):
        answer = self.send("Runtime.evaluate",
                           {"expression": expression, "returnByValue": True,
                            "awaitPromise": await_promise})
        if "exceptionDetails" in answer:
            details = answer["exceptionDetails"]
            raise ProtocolError("script %r threw: %s" % (
                expression[:80], details.get("exception", {}).get("description",
                                                                  details.get("text"))))
        return answer.get("result", {}).get("value")

    def wait_event(self, method, predicate=lambda params: True, since=0, timeout=None):
        timeout = DEFAULT_TIMEOUT if timeout is None else timeout
        deadline = time.monotonic() + timeout
        seen = since
        with self.browser._lock:
            while True:
                for message in self._events[seen:]:
                    if message.get("method") == method and predicate(message.get("params", {})):
                        return message.get("params", {})
                seen = len(self._events)
                left = deadline - time.monotonic()
                if left <= 0:
                    raise Timeout("no %s in %.0f s" % (method, timeout))
                if self.browser._closed:
                    raise ProtocolError("the browser went away waiting for %s" % method)
                self.browser._changed.wait(left)

    def event_count(self):
        with self.browser._lock:
            return len(self._events)

    # ---- trusted input ----

    # The mouse calls take pointer="pen" for a pen's contact, which the page gets as pointer
    # events of that type (and as mouse events after them, as from a mouse).
    def mouse(self, kind, x, y, button="left", buttons=None, click_count=1, modifiers=0,
              pointer="mouse"):
        if buttons is None:
            buttons = 1 if kind == "mousePressed" or (kind == "mouseMoved" and
                                                      button != "none") else 0
        self.send("Input.dispatchMouseEvent",
                  {"type": kind, "x": x, "y": y, "button": button, "buttons": buttons,
                   "clickCount": click_count, "modifiers": modifiers, "pointerType": pointer})

    def move(self, x, y, pressed=False, pointer="mouse"):
        self.mouse("mouseMoved", x, y, button="left" if pressed else "none",
                   buttons=1 if pressed else 0, pointer=pointer)

    def press(self, x, y, pointer="mouse"):
        self.move(x, y, pointer=pointer)
        self.mouse("mousePressed", x, y, pointer=pointer)

    def release(self, x, y, pointer="mouse"):
        self.mouse("mouseReleased", x, y, pointer=pointer)

    def click(self, x, y, pointer="mouse"):
        self.press(x, y, pointer)
        self.release(x, y, pointer)

    def drag(self, x0, y0, x1, y1, steps=10, pointer="mouse"):
        """Presses at (x0, y0), moves to (x1, y1) in `steps` moves, releases there."""
        self.press(x0, y0, pointer)
        for i in range(1, steps + 1):
            self.move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, pressed=True,
                      pointer=pointer)
        self.release(x1, y1, pointer)

    def touch(self, kind, points):
        self.send("Input.dispatchTouchEvent",
                  {"type": kind, "touchPoints": [{"x": x, "y": y} for x, y in points]})

    def tap(self, x, y):
        self.touch("touchStart", [(x, y)])
        self.touch("touchEnd", [])

    def key(self, name, modifiers=0, kind="both"):
        """Presses and releases a key of _KEYS ("End", "Tab", "Escape" ...)."""
        key, code, vk, text = _KEYS[name]
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk,
                "modifiers": modifiers}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        if kind in ("both", "down"):
            self.send("Input.dispatchKeyEvent", down)
        if kind in ("both", "up"):
            self.send("Input.dispatchKeyEvent",
                      {"type": "keyUp", "key": key, "code": code, "windowsVirtualKeyCode": vk,
                       "nativeVirtualKeyCode": vk, "modifiers": modifiers})

    # ---- screenshots ----

    def screenshot(self, x, y, width, height):
        """The pixels of the page rectangle (CSS pixels from the document's top-left corner)
        as a Frame, at the viewport's device scale factor."""
        answer = self.send("Page.captureScreenshot",
                           {"format": "png", "fromSurface": True, "captureBeyondViewport": False,
                            "clip": {"x": x, "y": y, "width": width, "height": height,
                                     "scale": 1}})
        return decode_png(base64.b64decode(answer["data"]))

    # ---- tracing ----

    def trace(self, categories, action):
        """The browser's trace events of the given categories (a comma-separated list) while
        action() runs, and what action() returned."""
        start = self.event_count()
        self.send("Tracing.start", {"categories": categories, "transferMode": "ReportEvents"})
        try:
            result = action()
        finally:
            self.send("Tracing.end")
        self.wait_event("Tracing.tracingComplete", since=start)
        with self.browser._lock:
            messages = self._events[start:]
        events = [event for message in messages
                  if message.get("method") == "Tracing.dataCollected"
                  for event in message["params"]["value"]]
        return events, result

    # ---- accessibility and metrics ----

    def ax_tree(self):
        return self.send("Accessibility.getFullAXTree")["nodes"]

    def ax_node_of(self, selector):
        """The accessibility node of the element that `selector` finds."""
        document = self.send("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
        node = self.send("DOM.querySelector", {"nodeId": document, "selector": selector})
        if not node.get("nodeId"):
            return None
        nodes = self.send("Accessibility.getPartialAXTree",
                          {"nodeId": node["nodeId"], "fetchRelatives": False})["nodes"]
        return nodes[0] if nodes else None

    def metrics(self):
        answer = self.send("Performance.getMetrics")
        return {m["name"]: m["value"] for m in answer["metrics"]}

    def set_lifecycle(self, state):
        """"frozen" or "active". A page can be frozen only when it is not kept focused and
        visible, so focus emulation goes off before freezing and back on when it is active."""
        if state == "frozen":
            self.send("Emulation.setFocusEmulationEnabled", {"enabled": False})
            self.send("Page.setWebLifecycleState", {"state": "frozen"})
        else:
            self.send("Page.setWebLifecycleState", {"state": "active"})
            self.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
