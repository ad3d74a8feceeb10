"""Firefox driven through WebDriver BiDi, with the page calls of cdp.Page that the page tests use.

Firefox is started headless with a fresh profile and `--remote-debugging-port 0`: it picks a
free port on 127.0.0.1 and writes it to WebDriverBiDiServer.json in the profile. The protocol
runs over a WebSocket (RFC 6455, written here with the standard library: text frames, masked
from this side). Input goes through `input.performActions`, which Firefox dispatches as
trusted events; the state of keys and buttons lasts between calls, so a press and its release
may come in separate calls, as cdp.Page's do. Firefox opens with an empty page of its own, not
about:blank: on a blank page it puts the focus in its address bar, where input that the driver
sends straight to the page never takes it from, and the tab is then not the focused one, which
refuses the page full screen. Started so, the page has the focus as a user's page has it (as
Chromium's focus emulation gives it there), keys and all.
"""

import base64
import hashlib
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time

from cdp import ALT, CTRL, DEFAULT_TIMEOUT, META, SHIFT, Connection, ProtocolError, Timeout, Waits
from frames import decode_png

import children  # on the path that cdp puts it on

# Firefox without what a first start brings: no welcome pages, updates, reports or studies.
PREFERENCES = {
    "app.update.disabledForTesting": True,
    "browser.aboutwelcome.enabled": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "datareporting.policy.dataSubmissionEnabled": False,
    "extensions.update.enabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "network.connectivity-service.enabled": False,
    "app.normandy.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "browser.safebrowsing.update.enabled": False,
}

# The WebDriver key values of cdp's key names.
_KEYS = {
    "Left": "\ue012", "Right": "\ue014", "Up": "\ue013", "Down": "\ue015",
    "Home": "\ue011", "End": "\ue010", "PgUp": "\ue00e", "PgDn": "\ue00f",
    "Tab": "\ue004", "Escape": "\ue00c", "Enter": "\ue007", "Space": " ", "a": "a",
}
# The WebDriver key values of the modifiers, by cdp's modifier bits.
_MODIFIER_KEYS = ((ALT, "\ue00a"), (CTRL, "\ue009"), (META, "\ue03d"), (SHIFT, "\ue008"))

# The page Firefox opens with: any but about:blank, on which it focuses its address bar.
START_PAGE = "data:text/html,"


def firefox_args(profile, preferences=None):
    """Firefox with its own profile, PREFERENCES (and `preferences`, a dictionary of more)
    put in the profile folder's user.js, which Firefox reads as it starts."""
    with open(os.path.join(profile, "user.js"), "w") as prefs:
        for name, value in dict(PREFERENCES, **(preferences or {})).items():
            prefs.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
    return [find_firefox(), "--no-remote", "--profile", profile]


def firefox_env(base, profile):
    """The environment `base` for a Firefox of that profile: no crash reports, and its
    temporary files (it leaves some) in the profile, which goes with it."""
    return dict(base, TMPDIR=profile, MOZ_CRASHREPORTER_DISABLE="1")


def find_firefox():
    configured = os.environ.get("ZENER_FIREFOX")
    if configured:
        return configured
    for name in ("firefox-esr", "firefox"):
        found = shutil.which(name)
        if found:
            return found
    raise FileNotFoundError("no Firefox found (set ZENER_FIREFOX)")


class _WebSocket:
    def __init__(self, host, port, path):
        self._socket = socket.create_connection((host, port), timeout=DEFAULT_TIMEOUT)
        key = base64.b64encode(os.urandom(16)).decode()
        self._socket.sendall(("GET %s HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\n"
                              "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\n"
                              "Sec-WebSocket-Version: 13\r\n\r\n"
                              % (path, host, port, key)).encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self._socket.recv(4096)
            if not chunk:
                raise ProtocolError("the WebSocket handshake ended early")
            head += chunk
        head, self._pending = head.split(b"\r\n\r\n", 1)
        lines = head.decode("latin-1").split("\r\n")
        accept = base64.b64encode(hashlib.sha1(
            (key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11").encode()).digest()).decode()
        if " 101 " not in lines[0] or not any(
                line.lower() == "sec-websocket-accept: " + accept.lower() for line in lines):
            raise ProtocolError("the WebSocket handshake failed: %s" % lines[0])
        self._socket.settimeout(None)
        self._send_lock = threading.Lock()

    def send(self, text):
        payload = text.encode()
        mask = os.urandom(4)
        length = len(payload)
        if length < 126:
            header = struct.pack("!BB", 0x81, 0x80 | length)
        elif length < 1 << 16:
            header = struct.pack("!BBH", 0x81, 0x80 | 126, length)
        else:
            header = struct.pack("!BBQ", 0x81, 0x80 | 127, length)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        with self._send_lock:
            self._socket.sendall(header + mask + masked)

    def _read(self, count):
        while len(self._pending) < count:
            chunk = self._socket.recv(1 << 16)
            if not chunk:
                raise EOFError
            self._pending += chunk
        data, self._pending = self._pending[:count], self._pending[count:]
        return data

    def receive(self):
        """The next whole text message; None when the peer closes."""
        message = b""
        while True:
            first, second = self._read(2)
            opcode, length = first & 0x0F, second & 0x7F
            if length == 126:
                length = struct.unpack("!H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack("!Q", self._read(8))[0]
            mask = self._read(4) if second & 0x80 else None
            payload = self._read(length)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            if opcode == 0x8:
                return None
            if opcode == 0x9:
                with self._send_lock:
                    self._socket.sendall(struct.pack("!BB", 0x8A, 0x80 | len(payload))
                                         + b"\0\0\0\0" + payload)
                continue
            if opcode in (0x0, 0x1):
                message += payload
                if first & 0x80:
                    return message.decode()

    def close(self):
        try:
            self._socket.close()
        except OSError:
            pass


def _value(remote):
    """A BiDi remote value as the Python value JSON would have given."""
    kind, value = remote.get("type"), remote.get("value")
    if kind in ("string", "boolean"):
        return value
    if kind == "number":
        return {"NaN": None, "Infinity": None, "-Infinity": None, "-0": 0}.get(value, value) \
            if isinstance(value, str) else value
    if kind in ("undefined", "null", "function", "symbol"):
        return None
    if kind == "array":
        return [_value(item) for item in value or []]
    if kind == "object":
        return {key if isinstance(key, str) else _value(key): _value(item)
                for key, item in value or []}
    return {}  # an object JSON gives without its content: a node, a window, a canvas context


class Firefox(Connection, Waits):
    """One headless Firefox with one tab, and the page calls of cdp.Page on it."""

    # Firefox ESR 153 refuses a pen's moves ("Unimplemented pointerMove for pointerType pen").
    HAS_PEN = False

    def __init__(self, width=1100, height=800, preferences=None):
        self._profile = tempfile.mkdtemp(prefix="zener-firefox-")
        self._open_connection(tempfile.TemporaryFile())
        env = firefox_env(os.environ, self._profile)
        env["HOME"] = self._profile
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        self.process = subprocess.Popen(
            children.ending_with_this_process(firefox_args(self._profile, preferences) + [
                "--headless", "--remote-debugging-port", "0", START_PAGE]),
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self._stderr)
        self._socket = None
        self.errors = []  # uncaught exceptions and console errors, as text
        self.requests = []  # the address of each request the pages made
        self._preload_scripts = []
        try:
            port = self._wait_for_port()
            self._socket = _WebSocket("127.0.0.1", port, "/session")
            threading.Thread(target=self._read, daemon=True).start()
            self.send("session.new", {"capabilities": {}})
            self.send("session.subscribe",
                      {"events": ["log.entryAdded", "network.beforeRequestSent"]})
            self.context = self.send("browsingContext.getTree", {})["contexts"][0]["context"]
            self.set_viewport(width, height)
        except BaseException:
            self.close()
            raise

    def _wait_for_port(self):
        path = os.path.join(self._profile, "WebDriverBiDiServer.json")
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise ProtocolError("Firefox ended at start: %s" % self.stderr_tail())
            try:
                with open(path) as f:
                    return json.load(f)["ws_port"]
            except (OSError, ValueError, KeyError):
                time.sleep(0.05)  # polling for Firefox's file, bounded by the deadline
        raise Timeout("Firefox did not open its WebDriver BiDi port in %.0f s"
                      % DEFAULT_TIMEOUT)

    # ---- messages ----

    def _read(self):
        try:
            while True:
                text = self._socket.receive()
                if text is None:
                    break
                message = json.loads(text)
                with self._lock:
                    if message.get("type") == "event":
                        self._on_event(message)
                    elif "id" in message:
                        self._answers[message["id"]] = message
                    self._changed.notify_all()
        except (EOFError, OSError):
            pass
        finally:
            self._reader_ended()

    def _on_event(self, message):
        params = message.get("params", {})
        if message.get("method") == "log.entryAdded" and params.get("level") == "error":
            self.errors.append("%s: %s" % (params.get("type"), params.get("text")))
        elif message.get("method") == "network.beforeRequestSent":
            self.requests.append(params.get("request", {}).get("url"))

    def send(self, method, params=None, timeout=None):
        timeout = DEFAULT_TIMEOUT if timeout is None else timeout
        ident = self._next_command()
        self._socket.send(json.dumps({"id": ident, "method": method, "params": params or {}}))
        answer = self._answer(ident, method, timeout)
        if answer.get("type") == "error":
            raise ProtocolError("%s: %s: %s" % (method, answer.get("error"),
                                                answer.get("message")))
        return answer.get("result", {})

    def close(self):
        if self._socket is not None and not self._closed:
            try:
                self.send("session.end", {}, timeout=5)
            except (ProtocolError, Timeout, OSError):
                pass
        if self._socket is not None:
            self._socket.close()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._stderr.close()
        shutil.rmtree(self._profile, ignore_errors=True)

    # ---- viewport ----

    def set_viewport(self, width, height, scale=1):
        """A viewport of width x height CSS pixels at device pixel ratio `scale`."""
        self._viewport = (width, height)
        self._scale = scale
        self.send("browsingContext.setViewport",
                  {"context": self.context, "viewport": {"width": width, "height": height},
                   "devicePixelRatio": scale})

    # ---- navigation and script ----

    def new_tab(self):
        """Goes on in a new tab of the same size, the old one closed with the scripts it ran
        before each page."""
        old = self.context
        self.context = self.send("browsingContext.create", {"type": "tab"})["context"]
        self.set_viewport(*self._viewport, self._scale)
        for script in self._preload_scripts:
            self.send("script.removePreloadScript", {"script": script})
        self._preload_scripts = []
        self.send("browsingContext.close", {"context": old})

    def run_before_each_page(self, source):
        """Has Firefox run the script `source` in each page of the tab before the page's own
        scripts."""
        self._preload_scripts.append(self.send(
            "script.addPreloadScript",
            {"functionDeclaration": "() => { %s }" % source, "contexts": [self.context]})["script"])

    def navigate(self, url, timeout=None):
        """Loads url and waits for its load event."""
        self.send("browsingContext.navigate",
                  {"context": self.context, "url": url, "wait": "complete"}, timeout=timeout)

    def evaluate(self, expression, await_promise=False):
        """The value of the script (with await_promise, of the promise it gives), as far as
        JSON carries it (None for undefined and for what JSON has no place for)."""
        answer = self.send("script.evaluate", {
            "expression": expression, "target": {"context": self.context},
            "awaitPromise": await_promise, "resultOwnership": "none",
            "serializationOptions": {"maxObjectDepth": 32}})
        if answer.get("type") == "exception":
            details = answer.get("exceptionDetails", {})
            raise ProtocolError("script %r threw: %s" % (expression[:80], details.get("text")))
        return _value(answer.get("result", {}))

    # ---- trusted input ----

    def _perform(self, source):
        self.send("input.performActions", {"context": self.context, "actions": [source]})

    def _pointer(self, kind, actions):
        self._perform({"type": "pointer", "id": kind, "parameters": {"pointerType": kind},
                       "actions": actions})

    def _move(self, x, y):
        # WebDriver refuses a move off the viewport, where no event would land anyway. The
        # viewport is the one set, but in full screen, where it is the screen: a point beyond the
        # one set asks the page for its own.
        width, height = self._viewport
        if not (0 <= x < width and 0 <= y < height):
            width, height = self.evaluate("[innerWidth, innerHeight]")
        return {"type": "pointerMove", "x": min(max(round(x), 0), width - 1),
                "y": min(max(round(y), 0), height - 1), "origin": "viewport"}

    # As cdp's: pointer="pen" for a pen.
    def press(self, x, y, pointer="mouse"):
        self._pointer(pointer, [self._move(x, y), {"type": "pointerDown", "button": 0}])

    def release(self, x, y, pointer="mouse"):
        self._pointer(pointer, [self._move(x, y), {"type": "pointerUp", "button": 0}])

    def click(self, x, y, pointer="mouse"):
        self._pointer(pointer, [self._move(x, y), {"type": "pointerDown", "button": 0},
                                {"type": "pointerUp", "button": 0}])

    def drag(self, x0, y0, x1, y1, steps=10, pointer="mouse"):
        """Presses at (x0, y0), moves to (x1, y1) in `steps` moves, releases there."""
        actions = [self._move(x0, y0), {"type": "pointerDown", "button": 0}]
        actions += [self._move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
                    for i in range(1, steps + 1)]
        self._pointer(pointer, actions + [{"type": "pointerUp", "button": 0}])

    def touch(self, kind, points):
        """cdp's touch events with one finger: touchStart and touchMove at points[0],
        touchEnd."""
        if kind == "touchEnd":
            self._pointer("touch", [{"type": "pointerUp", "button": 0}])
        elif kind == "touchStart":
            self._pointer("touch", [self._move(*points[0]), {"type": "pointerDown", "button": 0}])
        else:
            self._pointer("touch", [self._move(*points[0])])

    def tap(self, x, y):
        self.click(x, y, pointer="touch")

    def key(self, name, modifiers=0):
        """Presses and releases a key of cdp's names ("End", "Tab", "Escape" ...)."""
        value = _KEYS[name]
        actions = [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        for bit, modifier in _MODIFIER_KEYS:
            if modifiers & bit:
                actions = ([{"type": "keyDown", "value": modifier}] + actions
                           + [{"type": "keyUp", "value": modifier}])
        self._perform({"type": "key", "id": "keyboard", "actions": actions})

    # ---- screenshots ----

    def screenshot(self, x, y, width, height):
        """The pixels of the page rectangle (CSS pixels from the document's top-left corner)
        as a Frame."""
        answer = self.send("browsingContext.captureScreenshot", {
            "context": self.context, "origin": "document",
            "clip": {"type": "box", "x": x, "y": y, "width": width, "height": height}})
        return decode_png(base64.b64decode(answer["data"]))
