#!/usr/bin/env python3
"""The rectangles of the app store's adaptive screen (the module "game.adaptive" that
tests/tools/app_store.py writes), worked out from the block and widget rules rather than
taken from the code. The screen block is the scene at content scale 1 (a design unit is a
pixel), W x H. The screen is what is left below a top strip of 260; its root clip widget's
own space, padded by 20, gives a header strip of 60 at the top, a footer strip of 80 at the
bottom and the middle between them. The header padded by 16 left and right is a flex row
from left to right: the title takes the weight 1, so all the row's width but the counter's
fixed 320. The middle is the list's window; button i is the strip of 100 i + 90 units from
the top of the list's own space, of it the bottom 80, padded by 20 left and right, shifted
up by the scroll offset. The slider's track is 200 x 60, centred in the footer.

Frames: 1280 x 720 at rest (offset 0) with the buttons; 720 x 1280 without them (the offset
there is the drag's).

Run: python3 tests/tools/adaptive_screen_golden.py > tests/shell/egl/AdaptiveScreenGolden.h"""

BUTTONS = 30
TOP = 260


def screen(width, height):
    """{name: (left, top, right, bottom)} in scene pixels."""
    body = (20, TOP + 20, width - 20, height - 20)
    header = (body[0], body[1], body[2], body[1] + 60)
    footer = (body[0], body[3] - 80, body[2], body[3])
    middle = (body[0], header[3], body[2], footer[1])
    row = (header[0] + 16, header[1], header[2] - 16, header[3])
    counter_left = row[2] - 320
    track_x = (footer[0] + footer[2]) / 2
    track_y = (footer[1] + footer[3]) / 2
    return {
        "Title": (row[0], row[1], counter_left, row[3]),
        "Counter": (counter_left, row[1], row[2], row[3]),
        "Window": middle,
        "Track": (track_x - 100, track_y - 30, track_x + 100, track_y + 30),
    }


def buttons(width, height, offset):
    middle = screen(width, height)["Window"]
    out = []
    for i in range(BUTTONS):
        top = middle[1] + 100 * i + 10 - offset
        out.append((middle[0] + 20, top, middle[2] - 20, top + 80))
    return out


def rect(r):
    return "{%r, %r, %r, %r}" % tuple(float(v) for v in r)


def main():
    print("#pragma once")
    print("// clang-format off")
    print("// Written by tests/tools/adaptive_screen_golden.py; do not edit.")
    print("// Rectangles in scene pixels: left, top, right, bottom.")
    print()
    print("namespace match3::adaptivescreengolden {")
    print()
    print("struct Rect {")
    print("    double left, top, right, bottom;")
    print("};")
    print()
    print("struct Screen {")
    print("    Rect title, counter, window, track;")
    print("};")
    print()
    print("inline constexpr int Buttons = %d;" % BUTTONS)
    for name, width, height in [("Wide", 1280, 720), ("Tall", 720, 1280)]:
        s = screen(width, height)
        print()
        print("// %d x %d" % (width, height))
        print("inline constexpr Screen %s = {%s, %s, %s, %s};" % (
            name, rect(s["Title"]), rect(s["Counter"]), rect(s["Window"]), rect(s["Track"])))
    print()
    print("// The buttons at 1280 x 720, offset 0.")
    print("inline constexpr Rect ButtonsAtRest[Buttons] = {")
    for r in buttons(1280, 720, 0):
        print("    %s," % rect(r))
    print("};")
    print()
    print("}  // namespace match3::adaptivescreengolden")
    print("// clang-format on")


if __name__ == "__main__":
    main()
