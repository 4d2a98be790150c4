#!/usr/bin/env python3
"""Plays the mouse and keyboard into a window of the X display in DISPLAY through the XTEST
extension, for the window tests: the field tool's one swipe, or a whole timed touch script.

  window_swipe.py X0 Y0 X1 Y1
      waits until a window is mapped on the root (at most 60 s), lets its first frames pass,
      moves the pointer onto the start point, presses the left button, moves in steps to the
      end point and releases.

  window_swipe.py --touches FILE [--size WxH] [--after LOG TEXT] [--stretch F]
                  [--frames-out DIR] [--pid PID]
      checks the whole script first (errors "FILE:LINE: what is wrong", exit status 3, before
      the display is opened), waits for a mapped window and, with --after, for a line of the
      file LOG holding TEXT (the program's printed line that it is ready; at most 600 s), moves
      the pointer into the window and plays the script on the wall clock, its time 0 then and
      each time multiplied by F (default 1; a slow build's frames then still see every step);
      with --frames-out, each frame event writes the screen as DIR/NAME.png; with --pid, the
      waits end (exit status 1) as soon as the process PID, the program, has ended.

The script is the touch script of tests/support/TouchScript.h, one event a line, blank lines
and '#' comments skipped, times whole milliseconds never less than the line before's:

  TIME down X Y | move X Y | up X Y   the left button pressed, moved, released there
  TIME hover X Y                      the pointer moved with the button up
  TIME frame NAME                     the screen as it is then (with --frames-out)
  TIME key down|up CODE               the host's key code (65 'A' ... 90 'Z', 48 '0' ... 57 '9',
                                      16 Shift, 17 Control, 18 Alt, 15 Command, 27 Escape ...)
  TIME key NAME [down|up] [MODS]      an X keysym name ("s", "Escape", "space", "Delete"; also
                                      "Enter", "Esc", "Ctrl" and the like, in any case);
                                      without down or up it is pressed and released; MODS
                                      (shift, ctrl, alt, super, joined by '+' or ',') are held
                                      around it; a key going up releases those its going down
                                      pressed
  TIME wheel X Y DELTA                the pointer moved there and the wheel turned DELTA clicks
  TIME wheel DX DY                    the wheel turned at the pointer: DY clicks up (negative:
                                      down; up is the stage's positive delta), DX right
                                      (negative: left)

A wheel click is a press and release of button 4 (up), 5 (down), 6 (left) or 7 (right), as X
servers report wheels. Points are screen pixels: the test's screen is the window's size, so
that the window stands at the origin (--size, default 960x640, bounds the points). Exit status
77 when libX11 or libXtst is missing, 3 for a bad script, 2 for a bad command line, 1 when no
window or ready line comes."""
import ctypes
import os
import re
import struct
import sys
import time
import zlib

MAX_TIME = 600000
MODIFIERS = {"shift": "Shift_L", "ctrl": "Control_L", "control": "Control_L", "alt": "Alt_L",
             "super": "Super_L", "cmd": "Super_L", "command": "Super_L", "meta": "Super_L",
             "gui": "Super_L"}
# Key names that are not X keysym names (or not in that case) for the keys they mean.
ALIASES = dict(MODIFIERS, **{"space": "space", "enter": "Return", "return": "Return",
                             "esc": "Escape", "escape": "Escape", "backspace": "BackSpace",
                             "tab": "Tab", "delete": "Delete", "del": "Delete"})
# The host's key codes (platform/Input.h, SdlKeys.cpp) by X keysym; letters and digits are
# their own ASCII codes.
CODES = {16: "Shift_L", 17: "Control_L", 18: "Alt_L", 15: "Super_L", 8: "BackSpace", 9: "Tab",
         13: "Return", 27: "Escape", 32: "space", 33: "Prior", 34: "Next", 35: "End",
         36: "Home", 37: "Left", 38: "Up", 39: "Right", 40: "Down", 45: "Insert", 46: "Delete",
         96: "KP_0", 106: "KP_Multiply", 107: "KP_Add", 109: "KP_Subtract", 110: "KP_Decimal",
         111: "KP_Divide", 186: "semicolon", 187: "equal", 188: "comma", 189: "minus",
         190: "period", 191: "slash", 192: "grave", 219: "bracketleft", 220: "backslash",
         221: "bracketright", 222: "apostrophe"}
CODES.update({65 + i: chr(ord("a") + i) for i in range(26)})
CODES.update({48 + i: chr(ord("0") + i) for i in range(10)})
CODES.update({97 + i: "KP_%d" % (i + 1) for i in range(9)})
CODES.update({112 + i: "F%d" % (i + 1) for i in range(12)})
NUMBER = re.compile(r"^[0-9]{1,9}(\.[0-9]+)?$")
NAME = re.compile(r"^[A-Za-z0-9_\-.]{1,64}$")


class ScriptError(Exception):
    pass


def parse(text, source, width, height):
    """[(time, kind, arguments, line), ...] with kind one of "down", "move", "up", "hover",
    "key" ((keysym, down) pairs, in order) and "wheel" ((x, y) or None, [(button, clicks)])."""
    events = []
    last_time, last_line, down_line = 0, 0, 0
    frames, held = {}, {}
    # The modifiers each key held down pressed with it.
    pressed_with = {}
    for number, line in enumerate(text.split("\n"), 1):
        def fail(what):
            raise ScriptError("%s:%d: %s" % (source, number, what))

        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if not NUMBER.match(words[0]) or "." in words[0] or int(words[0]) > MAX_TIME:
            fail("the time '%s' is not a whole number of milliseconds from 0 to %d"
                 % (words[0], MAX_TIME))
        at = int(words[0])
        if at < last_time:
            fail("the time %d comes before the time %d of line %d" % (at, last_time, last_line))
        if len(words) < 2:
            fail("an event is missing after the time (down, move, up, frame, key, hover or wheel)")
        kind, rest = words[1], words[2:]

        def point(x, y):
            for axis, word, bound in (("x", x, width), ("y", y, height)):
                if not NUMBER.match(word) or float(word) > bound:
                    fail("%s '%s' is not a number from 0 to %d" % (axis, word, bound))
            return round(float(x)), round(float(y))

        def clicks(word, what):
            negative = word.startswith("-")
            plain = word[1:] if negative else word
            if not NUMBER.match(plain) or "." in plain:
                fail("the %s '%s' is not a whole number of clicks (a window's wheel turns "
                     "by clicks)" % (what, word))
            return -int(plain) if negative else int(plain)

        if kind in ("down", "move", "up", "hover"):
            if len(rest) != 2:
                fail("%s takes x and y" % kind)
            args = point(*rest)
            if kind == "down":
                if down_line:
                    fail("the finger is down already (since line %d)" % down_line)
                down_line = number
            elif kind == "hover":
                if down_line:
                    fail("hover while the finger is down (since line %d)" % down_line)
            else:
                if not down_line:
                    fail("%s while the finger is up" % kind)
                if kind == "up":
                    down_line = 0
        elif kind == "frame":
            if len(rest) != 1:
                fail("frame takes one name")
            if not NAME.match(rest[0]) or rest[0].startswith("."):
                fail("the frame name '%s' is not a plain file name (letters, digits, '_', '-' "
                     "and '.', not starting with '.', at most 64 characters)" % rest[0])
            if rest[0] in frames:
                fail("the frame '%s' is named again (first on line %d)"
                     % (rest[0], frames[rest[0]]))
            frames[rest[0]] = number
            args = rest[0]
        elif kind == "key":
            if len(rest) == 2 and rest[0] in ("down", "up"):
                if not NUMBER.match(rest[1]) or "." in rest[1] or int(rest[1]) > 255:
                    fail("the key code '%s' is not a whole number from 0 to 255" % rest[1])
                if int(rest[1]) not in CODES:
                    fail("the key code %s has no key in a window" % rest[1])
                actions = [(CODES[int(rest[1])], rest[0] == "down")]
            elif rest and rest[0] not in ("down", "up"):
                # "ctrl+s" names its modifiers with the key.
                parts = rest[0].split("+") if "+" in rest[0][1:] else [rest[0]]
                tail = rest[1:]
                press = tail.pop(0) if tail and tail[0] in ("down", "up") else None
                mods = []
                for mod in parts[:-1] + [m for word in tail for m in re.split("[+,]", word)]:
                    if mod.lower() not in MODIFIERS:
                        fail("the modifier '%s' is not one of shift, ctrl, alt and super" % mod)
                    mods.append(MODIFIERS[mod.lower()])
                # A letter names its key whatever its case (Shift is a modifier of its own).
                key = parts[-1].lower() if re.fullmatch("[A-Z]", parts[-1]) else parts[-1]
                key = ALIASES.get(key.lower(), key)
                # Modifiers the script holds already stay held around a key pressed and
                # released; a key going up releases the modifiers it names and those its
                # going down pressed.
                fresh = [m for m in mods if m not in held]
                if press is None:
                    actions = ([(m, True) for m in fresh] + [(key, True), (key, False)] +
                               [(m, False) for m in reversed(fresh)])
                elif press == "down":
                    actions = [(m, True) for m in fresh] + [(key, True)]
                    pressed_with[key] = fresh
                else:
                    released = [m for m in mods if m in held]
                    released += [m for m in pressed_with.pop(key, [])
                                 if m in held and m not in released]
                    actions = [(key, False)] + [(m, False) for m in reversed(released)]
            else:
                fail("key takes down or up and a key code, or a key name, down or up and "
                     "modifiers")
            # Each key's state: a script never leaves a key held.
            for key, going_down in actions:
                if going_down:
                    held.setdefault(key, number)
                elif key not in held:
                    fail("the key %s is released while up" % key)
                else:
                    del held[key]
            args = actions
        elif kind == "wheel":
            if len(rest) == 3:
                where = point(rest[0], rest[1])
                delta = clicks(rest[2], "wheel delta")
                turns = [(4 if delta > 0 else 5, abs(delta))]
            elif len(rest) == 2:
                where = None
                dx, dy = clicks(rest[0], "wheel's dx"), clicks(rest[1], "wheel's dy")
                turns = [(4 if dy > 0 else 5, abs(dy)), (7 if dx > 0 else 6, abs(dx))]
            else:
                fail("wheel takes x, y and a delta, or dx and dy")
            args = (where, [t for t in turns if t[1]])
        else:
            fail("unknown event '%s' (down, move, up, frame, key, hover or wheel)" % kind)
        events.append((at, kind, args, number))
        last_time, last_line = at, number
    if down_line:
        raise ScriptError("%s:%d: the finger going down here is never lifted"
                          % (source, down_line))
    if held:
        key, number = min(held.items(), key=lambda item: item[1])
        raise ScriptError("%s:%d: the key %s going down here is never released"
                          % (source, number, key))
    return events


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to its pixel size.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def png(width, height, rgb_rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + row for row in rgb_rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def ended(pid):
    """Whether the process pid has ended (gone, or a zombie its parent has not reaped)."""
    if pid is None:
        return False
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


class Display:
    """The X display and its XTEST calls; exits 77 without the libraries."""

    def __init__(self, program):
        try:
            self.x11 = ctypes.CDLL("libX11.so.6")
            self.xtst = ctypes.CDLL("libXtst.so.6")
        except OSError as e:
            print("%s: %s" % (program, e), file=sys.stderr)
            sys.exit(77)
        x11 = self.x11
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        handle = x11.XOpenDisplay(None)
        if not handle:
            sys.exit("%s: no X display" % program)
        self.display = ctypes.c_void_p(handle)
        self.root = ctypes.c_ulong(x11.XDefaultRootWindow(self.display))
        self.program = program

    def windows(self):
        parent, top = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.x11.XQueryTree(self.display, self.root, ctypes.byref(top), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(count))
        if children:
            self.x11.XFree(children)
        return count.value

    def wait_for_window(self, pid=None):
        deadline = time.time() + 60
        while self.windows() == 0:
            if time.time() > deadline:
                sys.exit("%s: no window within 60 s" % self.program)
            if ended(pid):
                sys.exit("%s: the program ended before its window was mapped" % self.program)
            time.sleep(0.1)

    def keycode(self, name):
        keysym = self.x11.XStringToKeysym(name.encode())
        code = self.x11.XKeysymToKeycode(self.display, keysym) if keysym else 0
        if not code:
            raise ScriptError("the key '%s' is not a key of this X display" % name)
        return code

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)

    def button(self, number, down):
        self.xtst.XTestFakeButtonEvent(self.display, number, 1 if down else 0, 0)
        self.x11.XFlush(self.display)

    def key(self, code, down):
        self.xtst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)
        self.x11.XFlush(self.display)

    def grab(self, width, height):
        """The screen's top left width x height pixels as a PNG (a 24-bit screen, whose pixels
        Xlib gives as 32-bit words of blue, green, red and a spare byte)."""
        self.x11.XSync(self.display, 0)
        image = self.x11.XGetImage(self.display, self.root, 0, 0, width, height, 0xFFFFFFFF, 2)
        if not image or image.contents.bits_per_pixel != 32:
            sys.exit("%s: cannot read the screen's pixels" % self.program)
        line = image.contents.bytes_per_line
        raw = ctypes.string_at(image.contents.data, line * height)
        self.x11.XFree(image.contents.data)
        self.x11.XFree(image)
        rows = []
        for y in range(height):
            pixels = raw[y * line:y * line + width * 4]
            row = bytearray(width * 3)
            row[0::3], row[1::3], row[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
            rows.append(bytes(row))
        return png(width, height, rows)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def swipe(x0, y0, x1, y1):
    display = Display("window_swipe")
    display.wait_for_window()
    time.sleep(1.5)
    # The pointer enters first: a press that comes with the window's focus is not a click.
    display.move(x0, y0)
    time.sleep(0.5)
    display.button(1, True)
    time.sleep(0.1)
    steps = 6
    for i in range(1, steps + 1):
        display.move(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        time.sleep(0.05)
    display.button(1, False)
    display.close()


def wait_for_line(log, text, pid):
    deadline = time.time() + 600
    while True:
        try:
            with open(log, encoding="utf-8", errors="replace") as f:
                if any(text in line for line in f):
                    return
        except FileNotFoundError:
            pass
        if time.time() > deadline:
            sys.exit("window_swipe: no line holding '%s' in %s within 600 s" % (text, log))
        if ended(pid):
            sys.exit("window_swipe: the program ended before %s held a line with '%s'"
                     % (log, text))
        time.sleep(0.05)


def play(path, width, height, after, stretch, frames_out, pid):
    try:
        with open(path, encoding="utf-8") as f:
            events = parse(f.read(), path, width, height)
    except OSError as e:
        print("window_swipe: cannot read %s: %s" % (path, e.strerror), file=sys.stderr)
        sys.exit(3)
    except ScriptError as e:
        print("window_swipe: %s" % e, file=sys.stderr)
        sys.exit(3)
    display = Display("window_swipe")
    try:
        codes = {}
        for _, kind, args, number in events:
            for key, _ in args if kind == "key" else []:
                try:
                    codes[key] = display.keycode(key)
                except ScriptError as e:
                    raise ScriptError("%s:%d: %s" % (path, number, e)) from None
    except ScriptError as e:
        print("window_swipe: %s" % e, file=sys.stderr)
        sys.exit(3)
    waiting = time.monotonic()
    display.wait_for_window(pid)
    if after:
        wait_for_line(*after, pid)
    # The pointer enters the window before the first event (keys go where the pointer is, and
    # a press that comes with the window's focus is not a click); the window's frames then
    # show it entered.
    display.move(width // 2, height // 2)
    time.sleep(0.5)
    start = time.monotonic()
    late = 0.0
    for at, kind, args, _ in events:
        due = start + at * stretch / 1000.0
        now = time.monotonic()
        if due > now:
            time.sleep(due - now)
        else:
            late = max(late, now - due)
        if kind in ("down", "move", "up", "hover"):
            display.move(*args)
            if kind in ("down", "up"):
                display.button(1, kind == "down")
        elif kind == "key":
            for key, down in args:
                display.key(codes[key], down)
        elif kind == "frame":
            if frames_out:
                with open(os.path.join(frames_out, args + ".png"), "wb") as f:
                    f.write(display.grab(width, height))
        elif kind == "wheel":
            where, turns = args
            if where:
                display.move(*where)
            for button, count in turns:
                for _ in range(count):
                    display.button(button, True)
                    display.button(button, False)
    display.close()
    print("window_swipe: ready after %d ms; %d events played in %d ms (at most %d ms late)"
          % ((start - waiting) * 1000, len(events), (time.monotonic() - start) * 1000,
             late * 1000))


def main():
    args = sys.argv[1:]
    usage = ("usage: window_swipe.py X0 Y0 X1 Y1\n"
             "       window_swipe.py --touches FILE [--size WxH] [--after LOG TEXT]\n"
             "                       [--stretch F]"
             " [--frames-out DIR] [--pid PID]")
    if args and args[0] != "--touches":
        if len(args) != 4 or not all(re.match(r"^[0-9]+$", a) for a in args):
            print(usage, file=sys.stderr)
            sys.exit(2)
        swipe(*(int(v) for v in args))
        return
    path, width, height, after, stretch, frames_out, pid = None, 960, 640, None, 1.0, None, None
    i = 0
    try:
        while i < len(args):
            if args[i] == "--touches":
                path, i = args[i + 1], i + 2
            elif args[i] == "--size":
                size = re.fullmatch(r"([0-9]+)x([0-9]+)", args[i + 1])
                width, height, i = int(size.group(1)), int(size.group(2)), i + 2
            elif args[i] == "--after":
                after, i = (args[i + 1], args[i + 2]), i + 3
            elif args[i] == "--frames-out":
                frames_out, i = args[i + 1], i + 2
                if not os.path.isdir(frames_out):
                    print("window_swipe: --frames-out: no folder %s" % frames_out,
                          file=sys.stderr)
                    sys.exit(2)
            elif args[i] == "--pid":
                pid, i = int(args[i + 1]), i + 2
            elif args[i] == "--stretch":
                stretch, i = float(args[i + 1]), i + 2
                if not 0 < stretch <= 100:
                    raise ValueError
            else:
                raise ValueError
    except (IndexError, ValueError, AttributeError):
        print(usage, file=sys.stderr)
        sys.exit(2)
    if path is None:
        print(usage, file=sys.stderr)
        sys.exit(2)
    play(path, width, height, after, stretch, frames_out, pid)


if __name__ == "__main__":
    main()
