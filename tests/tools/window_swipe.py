#!/usr/bin/env python3
"""Swipes the mouse across a window of the X display in DISPLAY through the XTEST extension,
for the field tool's window test: waits until a window is mapped on the root (at most 60 s),
lets its first frames pass, moves the pointer onto the start point, presses the left button,
moves in steps to the end point and releases; exit status 77 when libX11 or libXtst is
missing. Points are screen pixels; the test's screen is
the window's size, so that the window stands at the origin.

Run: python3 tests/tools/window_swipe.py X0 Y0 X1 Y1"""
import ctypes
import sys
import time


def main():
    x0, y0, x1, y1 = (int(v) for v in sys.argv[1:5])
    try:
        x11 = ctypes.CDLL("libX11.so.6")
        xtst = ctypes.CDLL("libXtst.so.6")
    except OSError as e:
        print("window_swipe: %s" % e, file=sys.stderr)
        sys.exit(77)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    handle = x11.XOpenDisplay(None)
    if not handle:
        sys.exit("window_swipe: no X display")
    display = ctypes.c_void_p(handle)
    root = ctypes.c_ulong(x11.XDefaultRootWindow(display))

    def windows():
        parent, top = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        x11.XQueryTree(display, root, ctypes.byref(top), ctypes.byref(parent),
                       ctypes.byref(children), ctypes.byref(count))
        if children:
            x11.XFree(children)
        return count.value

    deadline = time.time() + 60
    while windows() == 0:
        if time.time() > deadline:
            sys.exit("window_swipe: no window within 60 s")
        time.sleep(0.1)
    time.sleep(1.5)

    def move(x, y):
        xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
        x11.XFlush(display)

    def button(down):
        xtst.XTestFakeButtonEvent(display, 1, 1 if down else 0, 0)
        x11.XFlush(display)

    # The pointer enters first: a press that comes with the window's focus is not a click.
    move(x0, y0)
    time.sleep(0.5)
    button(True)
    time.sleep(0.1)
    steps = 6
    for i in range(1, steps + 1):
        move(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        time.sleep(0.05)
    button(False)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
