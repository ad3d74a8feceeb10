// The page's side of the browser host: the windows and controls as elements of the page, the
// client areas as canvases, the page's clock. It keeps no rule of the scene: every input goes
// to the scene as the event it is (a key, a scroll code, a click, a close, a move of the focus),
// and the scene says what to show.

mergeInto(LibraryManager.library, {
  $ZenerPage: {
    elements: {}, // handle -> the page element of a window or a control
    pictures: {}, // picture identity (and key) -> a canvas holding its pixels, the key left
                  // out; true for an opaque picture put in once, with no canvas yet
    timers: {},   // timer handle -> its pending setTimeout
    origin: null,        // the main window's outer corner on the desktop
    modal: null,         // the window shown modally, while it is
    numbers: null,       // shared with the program (zw_set_number): kinds, codes, keys, repeat
    icon: "",            // the application icon as a data: URL
    measureContext: null,
    measured: null,      // font and text -> [width, ascent, descent], the page's table first
    faces: {},           // font -> [ascent, descent], from the page's table

    text: function (pointer, length) { return UTF8ToString(pointer, length); },
    colour: function (r, g, b) { return "rgb(" + r + "," + g + "," + b + ")"; },
    font: function (family, pixels, bold) {
      return (bold ? "bold " : "") + pixels + 'px "' + family + '", sans-serif';
    },
    px: function (style, name, value) { style[name] = value + "px"; },
    // A picture's image is kept under the picture's identity and its key colour, if any.
    pictureKey: function (identity, kr, kg, kb) {
      return identity + (kr === undefined ? "" : ":" + kr + "," + kg + "," + kb);
    },
    // A canvas holding the pixels of image data.
    imageOf: function (data) {
      var image = document.createElement("canvas");
      image.width = data.width;
      image.height = data.height;
      image.getContext("2d").putImageData(data, 0, 0);
      return image;
    },

    make: function (tag, className, parent) {
      var element = document.createElement(tag);
      if (className) element.className = className;
      if (parent) parent.appendChild(element);
      return element;
    },

    // A window's client area: the canvas the scene paints, its panels included.
    surface: function (parent) {
      var canvas = ZenerPage.make("canvas", "surface", parent);
      canvas.setAttribute("aria-hidden", "true");
      canvas.width = 0;
      canvas.height = 0;
      return canvas;
    },
    context: function (record) {
      if (!record.context) {
        record.context = record.canvas.getContext("2d");
        record.context.imageSmoothingEnabled = false;
        record.fillColour = -1; // a canvas given a new size has lost its fill style
      }
      return record.context;
    },

    // The scroll bar's parts: square arrows, and the desktop's standard thumb (as wide as an
    // arrow) at the place of the position.
    layoutScrollBar: function (record) {
      var width = record.width, height = record.height;
      var arrow = Math.min(height, Math.floor(width / 2));
      var travel = Math.max(0, width - 3 * arrow);
      var range = record.max - record.min;
      var offset = range > 0 ? Math.round((record.position - record.min) * travel / range) : 0;
      record.arrow = arrow;
      record.travel = travel;
      ZenerPage.px(record.left.style, "width", arrow);
      ZenerPage.px(record.right.style, "width", arrow);
      ZenerPage.px(record.right.style, "left", width - arrow);
      ZenerPage.px(record.thumb.style, "width", arrow);
      ZenerPage.px(record.thumb.style, "left", arrow + offset);
      record.thumb.hidden = width < 3 * arrow;
    },

    scroll: function (record, code, position) {
      _zener_web_scroll(record.handle, code, position || 0);
    },

    makeScrollBar: function (record) {
      var bar = record.element;
      bar.setAttribute("role", "slider");
      bar.setAttribute("aria-orientation", "horizontal");
      bar.tabIndex = 0;
      record.left = ZenerPage.make("div", "arrow left", bar);
      record.thumb = ZenerPage.make("div", "thumb", bar);
      record.right = ZenerPage.make("div", "arrow right", bar);
      record.min = 0;
      record.max = 0;
      record.position = 0;
      record.width = 0;
      record.height = 0;
      var codes = ZenerPage.numbers.code;
      // A held mouse button repeats as the program says: a pause, then steady repeats.
      var repeat = ZenerPage.numbers.repeat;

      var press = null; // the button held on the bar
      var stop = function () {
        if (!press) return;
        clearTimeout(press.timer);
        if (press.arrow) press.arrow.classList.remove("pressed");
        press = null;
      };
      // Where the pointer is along the bar, in the bar's own pixels: the page may show the
      // desktop scaled.
      var at = function (event) {
        var rect = bar.getBoundingClientRect();
        return (event.clientX - rect.left) * record.width / rect.width;
      };
      var thumbLeft = function () { return record.thumb.offsetLeft; };
      // One step of a held arrow or track, then the next after a pause; the track stops
      // once the thumb has come under the pointer.
      var step = function () {
        if (!press) return;
        if (press.track) {
          var left = thumbLeft();
          var before = press.x < left, beyond = press.x >= left + record.arrow;
          if (press.code === codes.pageUp ? !before : !beyond) return;
        }
        if (!press.arrow || press.over) ZenerPage.scroll(record, press.code);
        press.timer = setTimeout(step, press.repeated ? repeat.interval : repeat.delay);
        press.repeated = true;
      };
      bar.addEventListener("pointerdown", function (event) {
        if (event.button !== 0 || bar.getAttribute("aria-disabled") === "true") return;
        event.preventDefault();
        stop();
        bar.focus({ preventScroll: true });
        // Said at once: a browser whose window is not focused tells of the focus only later.
        _zener_web_focus(record.handle);
        bar.setPointerCapture(event.pointerId);
        var x = at(event);
        var left = thumbLeft();
        if (x < record.arrow) {
          press = { code: codes.lineUp, arrow: record.left, over: true };
        } else if (x >= record.width - record.arrow) {
          press = { code: codes.lineDown, arrow: record.right, over: true };
        } else if (x >= left && x < left + record.arrow && !record.thumb.hidden) {
          press = { drag: true, grip: x - left, sent: record.position };
          return;
        } else {
          press = { code: x < left ? codes.pageUp : codes.pageDown, track: true, x: x };
        }
        if (press.arrow) press.arrow.classList.add("pressed");
        step();
      });
      bar.addEventListener("pointermove", function (event) {
        if (!press) return;
        var x = at(event);
        if (press.drag) {
          // The position under the thumb, each time it comes to a new one.
          var range = record.max - record.min;
          var offset = Math.min(Math.max(x - press.grip - record.arrow, 0), record.travel);
          var position = record.min + (record.travel > 0
                                       ? Math.round(offset * range / record.travel) : 0);
          if (position !== press.sent) {
            press.sent = position;
            ZenerPage.scroll(record, codes.position, position);
          }
        } else if (press.arrow) {
          var rect = press.arrow.getBoundingClientRect();
          press.over = event.clientX >= rect.left && event.clientX < rect.right &&
                       event.clientY >= rect.top && event.clientY < rect.bottom;
          press.arrow.classList.toggle("pressed", press.over);
        } else {
          press.x = x;
        }
      });
      bar.addEventListener("pointerup", stop);
      bar.addEventListener("pointercancel", stop);
      bar.addEventListener("lostpointercapture", stop);
      bar.addEventListener("blur", stop);
    },

    makeWindow: function (record) {
      var frame = ZenerPage.make("div", "window", document.body);
      frame.hidden = true;
      var title = ZenerPage.make("div", "titlebar", frame);
      var icon = ZenerPage.make("img", "", title);
      icon.alt = "";
      if (ZenerPage.icon) icon.src = ZenerPage.icon;
      record.caption = ZenerPage.make("span", "caption", title);
      var client = ZenerPage.make("div", "client", frame);
      client.tabIndex = -1;
      client.setAttribute("role", "group");
      // The description is read through aria-describedby, which takes the text of a hidden
      // element too: never laid out, it costs the first frame nothing.
      record.description = ZenerPage.make("div", "", frame);
      record.description.hidden = true;
      record.description.id = "description-" + record.handle;
      client.setAttribute("aria-describedby", record.description.id);
      record.frame = frame;
      record.element = client;
      record.children = client;
      record.canvas = ZenerPage.surface(client);
      record.title = title;
      ZenerPage.guardInput();
      // Every key the program knows goes to it, for the window's focused control. Keys with
      // Alt, Ctrl or Meta are the browser's: Alt+Left and Alt+Right are Back and Forward.
      frame.addEventListener("keydown", function (event) {
        if (event.altKey || event.ctrlKey || event.metaKey) return;
        var keys = ZenerPage.numbers.key;
        var key = keys[event.key === "Tab" && event.shiftKey ? "BackTab" : event.key];
        if (key === undefined) return;
        if (_zener_web_key(record.handle, key, event.repeat ? 1 : 0)) {
          event.preventDefault();
        } else if (key === keys.Escape && !record.main) {
          // The page's close key for a window other than the main one: a page has no Alt+F4.
          event.preventDefault();
          _zener_web_close(record.handle);
        } else if (event.target.tagName !== "BUTTON") {
          // A key the scene leaves does nothing here either, as on the desktop: Space on the
          // scroll bar never scrolls the page. A button clicks with its Space and Enter.
          event.preventDefault();
        }
      });
      frame.addEventListener("focusin", function (event) {
        if (event.target.zenerHandle) _zener_web_focus(event.target.zenerHandle);
      });
    },

    // The main window stands at the page's corner and has no close box; another is a dialog
    // that closes by its close box and by Escape.
    setMain: function (record, main) {
      if (record.main !== undefined) return;
      record.main = main;
      if (main) {
        ZenerPage.makeFullScreenBox(record);
        return;
      }
      var close = ZenerPage.make("div", "closebox", record.title);
      close.textContent = "\u00d7";
      close.setAttribute("role", "button");
      close.setAttribute("aria-label", "Zavřít");
      close.addEventListener("click", function () { _zener_web_close(record.handle); });
      ZenerPage.makeDraggable(record);
      record.frame.setAttribute("role", "dialog");
      record.frame.setAttribute("aria-modal", "true");
      record.frame.setAttribute("aria-label", record.caption.textContent);
    },

    // The main window's maximise box: the page in full screen, and back (Escape leaves it as
    // well: the browser's own key for it). The browser's window is then the screen, which the
    // desktop fills as it fills any window. A button of the page, not a control of the program:
    // a press on it leaves the focus where it is (the guard's rule for a press on a window
    // outside its controls), and its own keys are its own.
    makeFullScreenBox: function (record) {
      var box = ZenerPage.make("button", "maxbox", record.title);
      box.type = "button";
      box.setAttribute("aria-label", "Celá obrazovka");
      // Its finger's reach (the box draws its glyph with both of its own pseudo-elements).
      ZenerPage.make("span", "reach", box);
      var root = document.documentElement;
      if (!root.requestFullscreen) box.disabled = true;
      var update = function () {
        var full = !!document.fullscreenElement;
        box.classList.toggle("restore", full);
        box.setAttribute("aria-pressed", full ? "true" : "false");
      };
      update();
      document.addEventListener("fullscreenchange", update);
      box.addEventListener("keydown", function (event) { event.stopPropagation(); });
      box.addEventListener("click", function () {
        var asked = document.fullscreenElement ? document.exitFullscreen()
                                               : root.requestFullscreen();
        // A refusal (no full screen in this browser or frame) leaves the page as it is.
        if (asked && asked.catch) asked.catch(function () {});
      });
    },

    // A window other than the main one moves by its title bar, for mouse, touch and pen, in
    // the desktop's own pixels (the page may show the desktop scaled), whole pixels, its title
    // bar kept on the desktop. As on the desktop, it opens the first time at its designed
    // place and afterwards wherever the user last left it: a window is placed once, when it is
    // made, and a show leaves its frame where it stands.
    makeDraggable: function (record) {
      var title = record.title, frame = record.frame, drag = null;
      title.style.touchAction = "none";
      var within = function (value, low, high) { return Math.max(low, Math.min(value, high)); };
      title.addEventListener("pointerdown", function (event) {
        if (event.button !== 0 || event.target.closest(".closebox")) return;
        title.setPointerCapture(event.pointerId);
        drag = { pointer: event.pointerId, x: event.clientX, y: event.clientY,
                 left: frame.offsetLeft, top: frame.offsetTop };
      });
      title.addEventListener("pointermove", function (event) {
        if (!drag || event.pointerId !== drag.pointer) return;
        var desktop = ZenerPage.desktop, scale = ZenerPage.scale;
        var left = within(Math.round(drag.left + (event.clientX - drag.x) / scale),
                          0, desktop.width - frame.offsetWidth);
        var titleFoot = frame.clientTop + title.offsetTop + title.offsetHeight;
        var top = within(Math.round(drag.top + (event.clientY - drag.y) / scale),
                         0, desktop.height - titleFoot);
        ZenerPage.px(frame.style, "left", left);
        ZenerPage.px(frame.style, "top", top);
        ZenerPage.placeSurface(record);
      });
      var end = function () { drag = null; };
      title.addEventListener("pointerup", end);
      title.addEventListener("pointercancel", end);
      title.addEventListener("lostpointercapture", end);
    },

    setActive: function (record) {
      Object.values(ZenerPage.elements).forEach(function (other) {
        if (other.frame) other.frame.classList.toggle("inactive", other !== record);
      });
    },

    // Announces a change of what a shown window shows, once, politely.
    announce: function (text) {
      var status = document.getElementById("status");
      status.textContent = "";
      setTimeout(function () { status.textContent = text; }, 50);
    },

    // What alone takes input: the last open message box, else the window shown modally.
    boxes: [],
    top: function () {
      if (ZenerPage.boxes.length) return ZenerPage.boxes[ZenerPage.boxes.length - 1];
      return ZenerPage.modal ? ZenerPage.modal.frame : null;
    },
    focusTop: function () {
      var top = ZenerPage.top();
      var target = !top ? null : top.classList.contains("message") ? top.querySelector("button")
                                                                   : ZenerPage.modal.element;
      if (target) target.focus({ preventScroll: true });
    },
    // Everything else in the page is inert, nothing dimmed.
    updateInput: function () {
      var top = ZenerPage.top();
      document.querySelectorAll("body > .window").forEach(function (frame) {
        frame.inert = !!top && frame !== top;
      });
    },
    // A press on a window outside its controls leaves the focus where it is, as on the desktop;
    // while a window or a message box alone takes input, a press elsewhere does not take the
    // focus from it, and the focus does not leave it. Presses are listened for on the browser's
    // window, not on the program's windows: Firefox tells a screen reader that everything
    // inside an element with a press handler can be clicked. They are listened for as pointer
    // events: Chromium says so of the whole page when its window or document listens for
    // mouse buttons. A pointer's press cancelled keeps the focus as a mouse button's does, for
    // mouse, touch and pen alike. Put in place with the first window or message box.
    guardInput: function () {
      if (ZenerPage.guarded) return;
      ZenerPage.guarded = true;
      var outside = function (target) {
        var top = ZenerPage.top();
        return top && !top.contains(target);
      };
      window.addEventListener("pointerdown", function (event) {
        var frame = event.target.closest(".window:not(.message)");
        if (outside(event.target) || (frame && !event.target.closest(".control"))) {
          event.preventDefault();
        }
      }, true);
      document.addEventListener("focusin", function (event) {
        if (outside(event.target)) ZenerPage.focusTop();
      }, true);
    },

    focusable: function (element) {
      return element && element.isConnected && !element.disabled && !element.closest("[hidden]") &&
             element.getAttribute("aria-disabled") !== "true" && !element.closest("[inert]");
    },

    // The desktop: the main window with a margin of the desktop's blue round it, and the
    // other windows where they stand beside it. The page shows it as one picture, as large as
    // the browser's window takes it whole, centred: on a projector it grows, on a phone it
    // shrinks, and nothing is left to scroll. Every picture pixel stays a block of device
    // pixels (the canvases are drawn pixelated), and the desktop stands on a device pixel, so
    // that at a whole-number scale the blocks are all one size. The margin makes the desktop
    // 840 x 540, which a 1920 x 1080 screen shows at twice its size. Input lands where it
    // lands unscaled: the browser finds the element under a point through the scale, and the
    // page measures along its controls in their own pixels.
    // Scaled, the desktop's corner is moved by the transform itself, not by the body's left and
    // top: Chromium and Firefox both put a transformed element at its left and top rounded to
    // whole CSS pixels, half a CSS pixel (a device pixel) off at two device pixels to a CSS
    // pixel.
    desktopMargin: 4,
    frameSide: 4,     // a window's frame, each side (the style's border and padding)
    titleHeight: 19,  // a window's title bar and the line below it
    desktop: null,    // the desktop's size in its own pixels, once the main window has its place
    scale: 1,         // the desktop's pixels to the page's CSS pixels
    fitDesktop: function (clientWidth, clientHeight) {
      var margin = ZenerPage.desktopMargin, side = ZenerPage.frameSide;
      ZenerPage.desktop = { width: clientWidth + 2 * (side + margin),
                            height: clientHeight + 2 * (side + margin) + ZenerPage.titleHeight };
      if (!ZenerPage.fitting) {
        ZenerPage.fitting = true;
        window.addEventListener("resize", ZenerPage.fit);
      }
      ZenerPage.fit();
    },
    fit: function () {
      var desktop = ZenerPage.desktop;
      var width = window.innerWidth, height = window.innerHeight;
      var ratio = window.devicePixelRatio || 1;
      var scale = Math.min(width / desktop.width, height / desktop.height);
      // Rounded down to device pixels, so that it never reaches past the window's edge.
      var onPixels = function (value) { return Math.floor(value * ratio) / ratio; };
      var left = onPixels((width - desktop.width * scale) / 2);
      var top = onPixels((height - desktop.height * scale) / 2);
      var style = document.body.style;
      ZenerPage.px(style, "width", desktop.width);
      ZenerPage.px(style, "height", desktop.height);
      var moved = scale !== 1;
      ZenerPage.px(style, "left", moved ? 0 : left);
      ZenerPage.px(style, "top", moved ? 0 : top);
      style.transform = moved ? "translate(" + left + "px, " + top + "px) scale(" + scale + ")"
                              : "";
      // Another device pixel ratio (the browser's zoom, another screen) moves the device pixels.
      if (!ZenerPage.ratioWatch || ZenerPage.ratio !== ratio) {
        if (ZenerPage.ratioWatch) ZenerPage.ratioWatch.removeEventListener("change", ZenerPage.fit);
        ZenerPage.ratioWatch = window.matchMedia("(resolution: " + ratio + "dppx)");
        ZenerPage.ratioWatch.addEventListener("change", ZenerPage.fit);
      }
      ZenerPage.scale = scale;
      ZenerPage.ratio = ratio;
      ZenerPage.corner = { x: left, y: top };
      style.setProperty("--scale", scale);
      Object.values(ZenerPage.elements).forEach(function (record) {
        if (record.canvas) ZenerPage.placeSurface(record);
      });
    },
    ratio: 1,         // device pixels to a CSS pixel, as the desktop was last fitted
    corner: null,     // the desktop's corner in the page's CSS pixels
    // A window's client area on whole device pixels, each edge at the device pixel nearest to
    // where the scale puts it: scaled to a fraction, a canvas edge would fall inside a device
    // pixel. Firefox then draws the canvas stretched into its rectangle rounded to device
    // pixels, its blocks up to half a device pixel off the places the scale gives them, and
    // Chromium draws it where the scale puts it, but where a window above covers part of it,
    // it draws the rest in pieces whose edges, inside device pixels too, it blends with the
    // window's face beneath the canvas: faint grey lines right across the scene along the
    // Detail window's top and bottom. On whole device pixels both draw each picture pixel as a
    // block of whole device pixels, the blocks at most a device pixel apart in size. The canvas
    // moves and stretches by less than a device pixel (the controls over it stay where the
    // scale puts them); at a whole-number scale, and unscaled, it is not moved at all.
    placeSurface: function (record) {
      var canvas = record.canvas, corner = ZenerPage.corner;
      if (!corner) return;
      var scale = ZenerPage.scale, ratio = ZenerPage.ratio;
      var side = ZenerPage.frameSide;
      // The client area's corner on the desktop, from its window's place (even while hidden).
      var left = (parseFloat(record.frame.style.left) || 0) + side;
      var top = (parseFloat(record.frame.style.top) || 0) + side + ZenerPage.titleHeight;
      var x = (corner.x + left * scale) * ratio, y = (corner.y + top * scale) * ratio;
      var width = canvas.width * scale * ratio, height = canvas.height * scale * ratio;
      var x0 = Math.round(x), y0 = Math.round(y);
      var dx = (x0 / ratio - corner.x) / scale - left;
      var dy = (y0 / ratio - corner.y) / scale - top;
      var kx = width > 0 ? (Math.round(x + width) - x0) / width : 1;
      var ky = height > 0 ? (Math.round(y + height) - y0) / height : 1;
      canvas.style.transform = dx === 0 && dy === 0 && kx === 1 && ky === 1 ? ""
          : "translate(" + dx + "px, " + dy + "px) scale(" + kx + ", " + ky + ")";
    },
  },

  zw_set_icon__deps: ["$ZenerPage"],
  zw_set_icon: function (rgba, width, height) {
    var image = new ImageData(width, height);
    image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    // The icon is made into a PNG after the first frame, which does not wait for it: once the
    // next frame has begun, in a task of its own.
    requestAnimationFrame(function () { setTimeout(makeIcon); });
    var makeIcon = function () {
      var canvas = document.createElement("canvas");
      canvas.width = width;
      canvas.height = height;
      canvas.getContext("2d").putImageData(image, 0, 0);
      ZenerPage.icon = canvas.toDataURL("image/png");
      // The shell's icon link, which the page has named since its start.
      var link = document.querySelector("link[rel~=icon]");
      link.type = "image/png";
      link.href = ZenerPage.icon;
      document.querySelectorAll(".titlebar img").forEach(function (img) { img.src = ZenerPage.icon; });
    };
  },

  zw_set_number__deps: ["$ZenerPage"],
  zw_set_number: function (name, value) {
    var path = UTF8ToString(name), at = path.indexOf(".");
    var numbers = ZenerPage.numbers = ZenerPage.numbers || {};
    var group = numbers[path.slice(0, at)] = numbers[path.slice(0, at)] || {};
    group[path.slice(at + 1)] = value;
  },

  zw_create__deps: ["$ZenerPage"],
  zw_create: function (handle, kind, parent) {
    var record = { handle: handle, kind: kind };
    var container = parent ? ZenerPage.elements[parent].children : null;
    var kinds = ZenerPage.numbers.kind;
    if (kind === kinds.form) {
      ZenerPage.makeWindow(record);
    } else if (kind === kinds.panel) {
      // A panel is drawn on its window's canvas: it holds only its controls.
      record.element = ZenerPage.make("div", "panel", container);
      record.children = record.element;
    } else if (kind === kinds.button) {
      record.element = ZenerPage.make("button", "control", container);
      record.element.type = "button";
      record.element.addEventListener("click", function () { _zener_web_click(handle); });
    } else {
      record.element = ZenerPage.make("div", "scrollbar control", container);
      ZenerPage.makeScrollBar(record);
    }
    record.element.zenerHandle = handle;
    ZenerPage.elements[handle] = record;
  },

  zw_destroy__deps: ["$ZenerPage"],
  zw_destroy: function (handle) {
    var record = ZenerPage.elements[handle];
    if (!record) return;
    (record.frame || record.element).remove();
    delete ZenerPage.elements[handle];
  },

  zw_set_id__deps: ["$ZenerPage"],
  zw_set_id: function (handle, name, length) {
    var record = ZenerPage.elements[handle];
    record.element.id = ZenerPage.text(name, length);
    if (record.frame) record.frame.id = record.element.id + "-window";
  },

  zw_set_bounds__deps: ["$ZenerPage"],
  zw_set_bounds: function (handle, x, y, width, height) {
    var record = ZenerPage.elements[handle];
    var style = record.element.style;
    ZenerPage.px(style, "left", x);
    ZenerPage.px(style, "top", y);
    ZenerPage.px(style, "width", width);
    ZenerPage.px(style, "height", height);
    if (record.kind === ZenerPage.numbers.kind.scrollBar) {
      record.width = width;
      record.height = height;
      ZenerPage.layoutScrollBar(record);
    }
  },

  zw_set_visible__deps: ["$ZenerPage"],
  zw_set_visible: function (handle, visible) {
    var record = ZenerPage.elements[handle];
    if (!record.frame) {
      record.element.hidden = !visible;
      return;
    }
    record.frame.hidden = !visible;
    if (!visible && ZenerPage.modal === record) {
      // A modal window that goes gives the rest of the page its input back.
      ZenerPage.modal = null;
      ZenerPage.updateInput();
    }
  },

  zw_set_enabled__deps: ["$ZenerPage"],
  zw_set_enabled: function (handle, enabled) {
    var record = ZenerPage.elements[handle];
    var kinds = ZenerPage.numbers.kind;
    if (record.kind === kinds.button) {
      record.element.disabled = !enabled;
    } else if (record.kind === kinds.scrollBar) {
      record.element.setAttribute("aria-disabled", enabled ? "false" : "true");
      record.element.tabIndex = enabled ? 0 : -1;
    } else {
      record.element.inert = !enabled;
    }
  },

  zw_set_accessible_name__deps: ["$ZenerPage"],
  zw_set_accessible_name: function (handle, name, length) {
    var text = ZenerPage.text(name, length);
    var element = ZenerPage.elements[handle].element;
    if (text) element.setAttribute("aria-label", text);
    else element.removeAttribute("aria-label");
  },

  zw_set_focus__deps: ["$ZenerPage"],
  zw_set_focus: function (handle) {
    ZenerPage.elements[handle].element.focus({ preventScroll: true });
  },

  zw_button_caption__deps: ["$ZenerPage"],
  zw_button_caption: function (handle, caption, length) {
    ZenerPage.elements[handle].element.textContent = ZenerPage.text(caption, length);
  },

  zw_button_font__deps: ["$ZenerPage"],
  zw_button_font: function (handle, family, familyLength, pixels, bold) {
    ZenerPage.elements[handle].element.style.font =
        ZenerPage.font(ZenerPage.text(family, familyLength), pixels, bold);
  },

  zw_scroll_range__deps: ["$ZenerPage"],
  zw_scroll_range: function (handle, min, max) {
    var record = ZenerPage.elements[handle];
    record.min = min;
    record.max = max;
    record.element.setAttribute("aria-valuemin", min);
    record.element.setAttribute("aria-valuemax", max);
    ZenerPage.layoutScrollBar(record);
  },

  zw_scroll_position__deps: ["$ZenerPage"],
  zw_scroll_position: function (handle, position) {
    var record = ZenerPage.elements[handle];
    record.position = position;
    record.element.setAttribute("aria-valuenow", position);
    ZenerPage.layoutScrollBar(record);
  },

  zw_scroll_value_text__deps: ["$ZenerPage"],
  zw_scroll_value_text: function (handle, valueText, length) {
    ZenerPage.elements[handle].element.setAttribute(
      "aria-valuetext",
      ZenerPage.text(valueText, length),
    );
  },

  zw_form_caption__deps: ["$ZenerPage"],
  zw_form_caption: function (handle, caption, length) {
    var record = ZenerPage.elements[handle];
    var text = ZenerPage.text(caption, length);
    record.caption.textContent = text;
    record.element.setAttribute("aria-label", text);
  },

  zw_form_place__deps: ["$ZenerPage"],
  zw_form_place: function (handle, left, top, clientWidth, clientHeight, main) {
    var record = ZenerPage.elements[handle];
    ZenerPage.setMain(record, !!main);
    // The main window stands at the page's top-left corner; the others where they stand
    // beside it on the desktop.
    if (main) ZenerPage.origin = { x: left, y: top };
    var margin = ZenerPage.desktopMargin;
    ZenerPage.px(record.frame.style, "left", left - ZenerPage.origin.x + margin);
    ZenerPage.px(record.frame.style, "top", top - ZenerPage.origin.y + margin);
    var style = record.element.style;
    ZenerPage.px(style, "width", clientWidth);
    ZenerPage.px(style, "height", clientHeight);
    if (record.canvas.width !== clientWidth || record.canvas.height !== clientHeight) {
      record.canvas.width = clientWidth;
      record.canvas.height = clientHeight;
      ZenerPage.px(record.canvas.style, "width", clientWidth);
      ZenerPage.px(record.canvas.style, "height", clientHeight);
      record.context = null;
    }
    // The main window's place and size make the desktop, which fitting places every canvas on.
    if (main) ZenerPage.fitDesktop(clientWidth, clientHeight);
    else ZenerPage.placeSurface(record);
  },

  zw_form_description__deps: ["$ZenerPage"],
  zw_form_description: function (handle, text, length) {
    var record = ZenerPage.elements[handle];
    var description = ZenerPage.text(text, length);
    record.description.textContent = description;
    if (!record.frame.hidden && description) ZenerPage.announce(description);
  },

  zw_form_show__deps: ["$ZenerPage"],
  zw_form_show: function (handle) {
    ZenerPage.elements[handle].frame.hidden = false;
  },

  zw_form_activate__deps: ["$ZenerPage"],
  zw_form_activate: function (handle) {
    var record = ZenerPage.elements[handle];
    ZenerPage.setActive(record);
  },

  zw_form_run_modal__deps: ["$ZenerPage", "$Asyncify"],
  zw_form_run_modal: function (handle, owner) {
    return Asyncify.handleSleep(function (wakeUp) {
      var record = ZenerPage.elements[handle];
      record.wakeUp = wakeUp;
      // Nothing else in the page takes input meanwhile (but an error message over it).
      record.frame.hidden = false;
      ZenerPage.modal = record;
      ZenerPage.updateInput();
      ZenerPage.setActive(record);
      ZenerPage.focusTop();
    });
  },

  zw_form_end_modal__deps: ["$ZenerPage"],
  zw_form_end_modal: function (handle) {
    var record = ZenerPage.elements[handle];
    var wakeUp = record.wakeUp;
    record.wakeUp = null;
    // The modal show returns once the event that closed the window is over.
    if (wakeUp) Promise.resolve().then(wakeUp);
  },

  zw_fill_rect__deps: ["$ZenerPage"],
  zw_fill_rect: function (handle, x, y, width, height, r, g, b) {
    var record = ZenerPage.elements[handle];
    var context = ZenerPage.context(record);
    // A fill style is read from its text each time it is set: set only when it changes.
    var colour = (r << 16) | (g << 8) | b;
    if (record.fillColour !== colour) {
      context.fillStyle = ZenerPage.colour(r, g, b);
      record.fillColour = colour;
    }
    context.fillRect(x, y, width, height);
  },

  zw_put_picture__deps: ["$ZenerPage"],
  zw_put_picture: function (handle, identity, rgba, pictureWidth, pictureHeight, sx, sy, width,
                            height, dx, dy) {
    var context = ZenerPage.context(ZenerPage.elements[handle]);
    var key = ZenerPage.pictureKey(identity);
    var image = ZenerPage.pictures[key];
    if (!(image instanceof HTMLCanvasElement)) {
      // A view of the program's memory, made anew each time: the memory moves when it grows.
      var data = new ImageData(
        new Uint8ClampedArray(HEAPU8.buffer, rgba, pictureWidth * pictureHeight * 4),
        pictureWidth, pictureHeight);
      if (!image) {
        // The first time, only the source part is copied in: most pictures are drawn once
        // (each step's diagram and graph), and an image of its own would cost the first frame.
        ZenerPage.pictures[key] = true;
        context.putImageData(data, dx - sx, dy - sy, sx, sy, width, height);
        return;
      }
      // Drawn again (under the moving carriers, every tick): kept as an image from now on.
      image = ZenerPage.pictures[key] = ZenerPage.imageOf(data);
    }
    // Whole pixels at whole-pixel places, unscaled: copied exactly.
    context.drawImage(image, sx, sy, width, height, dx, dy, width, height);
  },

  zw_draw_picture__deps: ["$ZenerPage"],
  zw_draw_picture: function (handle, identity, kr, kg, kb, sx, sy, width, height, dx, dy) {
    var image = ZenerPage.pictures[ZenerPage.pictureKey(identity, kr, kg, kb)];
    if (!image) return 0;
    // Whole pixels at whole-pixel places, unscaled: copied exactly, the left-out pixels
    // leaving what lies beneath.
    ZenerPage.context(ZenerPage.elements[handle])
        .drawImage(image, sx, sy, width, height, dx, dy, width, height);
    return 1;
  },

  zw_add_picture__deps: ["$ZenerPage"],
  zw_add_picture: function (identity, kr, kg, kb, rgba, width, height) {
    var data = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                             width, height);
    ZenerPage.pictures[ZenerPage.pictureKey(identity, kr, kg, kb)] = ZenerPage.imageOf(data);
  },

  zw_draw_text__deps: ["$ZenerPage"],
  zw_draw_text: function (handle, clipX, clipY, clipWidth, clipHeight, x, baseline, text,
                          length, family, familyLength, pixels, bold, r, g, b) {
    var context = ZenerPage.context(ZenerPage.elements[handle]);
    context.save();
    context.beginPath();
    context.rect(clipX, clipY, clipWidth, clipHeight);
    context.clip();
    context.font = ZenerPage.font(ZenerPage.text(family, familyLength), pixels, bold);
    context.textBaseline = "alphabetic";
    context.fillStyle = ZenerPage.colour(r, g, b);
    context.fillText(ZenerPage.text(text, length), x, baseline);
    context.restore();
  },

  zw_measure_text__deps: ["$ZenerPage"],
  zw_measure_text: function (text, length, family, familyLength, pixels, bold, out) {
    // The layouts' texts come from the page's table, worked out from the page's faces. The
    // program starts once its fonts are loaded, so a text in a font always measures the same:
    // any other is measured once (a font is read from its text each time it is set), in the
    // table's ascent and descent of its font where the table has that font. Exact values:
    // the scene makes them whole pixels.
    if (!ZenerPage.measured) {
      ZenerPage.measured = {};
      textMetrics.forEach(function (known) {
        var face = ZenerPage.font(known[0], known[1], known[2]);
        ZenerPage.measured[face + "\n" + known[3]] = known.slice(4);
        ZenerPage.faces[face] = known.slice(5);
      });
    }
    var font = ZenerPage.font(ZenerPage.text(family, familyLength), pixels, bold);
    var string = ZenerPage.text(text, length);
    var key = font + "\n" + string;
    var measured = ZenerPage.measured[key];
    if (!measured) {
      if (!ZenerPage.measureContext)
        ZenerPage.measureContext = document.createElement("canvas").getContext("2d");
      var context = ZenerPage.measureContext;
      if (context.font !== font) context.font = font;
      var metrics = context.measureText(string);
      measured = [metrics.width].concat(ZenerPage.faces[font] ||
          [metrics.fontBoundingBoxAscent, metrics.fontBoundingBoxDescent]);
      ZenerPage.measured[key] = measured;
    }
    HEAPF64[out >> 3] = measured[0];
    HEAPF64[(out >> 3) + 1] = measured[1];
    HEAPF64[(out >> 3) + 2] = measured[2];
  },

  zw_now: function () { return performance.now(); },

  zw_wake_at__deps: ["$ZenerPage"],
  zw_wake_at: function (timer, dueMs) {
    clearTimeout(ZenerPage.timers[timer]);
    // A late wake-up (a busy or a hidden page) is one wake-up: the scene makes one tick of it.
    // Whole milliseconds, rounded up: a wake-up before the due time would only be asked again.
    ZenerPage.timers[timer] = setTimeout(function () {
      delete ZenerPage.timers[timer];
      _zener_web_wake(timer);
    }, Math.max(0, Math.ceil(dueMs - performance.now())));
  },

  zw_cancel_wake__deps: ["$ZenerPage"],
  zw_cancel_wake: function (timer) {
    clearTimeout(ZenerPage.timers[timer]);
    delete ZenerPage.timers[timer];
  },

  zw_report_error__deps: ["$ZenerPage"],
  zw_report_error: function (title, titleLength, text, textLength) {
    // The platform's message box, headed with the application title; the program goes on.
    ZenerPage.guardInput();
    var box = ZenerPage.make("div", "window message", document.body);
    box.setAttribute("role", "alertdialog");
    var bar = ZenerPage.make("div", "titlebar", box);
    ZenerPage.make("span", "caption", bar).textContent = ZenerPage.text(title, titleLength);
    box.setAttribute("aria-label", ZenerPage.text(title, titleLength));
    ZenerPage.make("div", "text", box).textContent = ZenerPage.text(text, textLength);
    var ok = ZenerPage.make("button", "", box);
    ok.type = "button";
    ok.textContent = "OK";
    // Modal over the whole page until OK: the focus comes back where it was.
    var back = document.activeElement;
    var close = function () {
      box.remove();
      ZenerPage.boxes.splice(ZenerPage.boxes.indexOf(box), 1);
      ZenerPage.updateInput();
      if (ZenerPage.top()) ZenerPage.focusTop();
      else if (ZenerPage.focusable(back)) back.focus({ preventScroll: true });
    };
    ok.addEventListener("click", close);
    box.addEventListener("keydown", function (event) {
      if (event.key === "Escape") close();
    });
    ZenerPage.boxes.push(box);
    ZenerPage.updateInput();
    ZenerPage.focusTop();
  },
});
