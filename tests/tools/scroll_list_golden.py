#!/usr/bin/env python3
"""The button rectangles of the scrolling list screen, worked out from the layout and widget
rules rather than taken from the code. The screen block is the scene at content scale 1 (a
design unit is a pixel). The list's window pads the screen by 40 on every side; a clip widget
and the vertical scrolling widget inside it cover that window. Button i's block is cut from the
scrolling widget's own space: the top strip of 100 i + 90 units, of it the bottom strip of 80,
padded by 20 left and right; its widget is placed in the content node, which is shifted by
-offset. So in scene pixels button i spans x from 60 to width - 60 and y from
40 + 100 i + 10 - offset to 40 + 100 i + 90 - offset.

Frames: the screen at 1280 x 720 at rest; dragged 290 units up and held; the same finger
held while the scene turns to 720 x 1280 (both bounds keep the offset 290 inside).

Run: python3 tests/tools/scroll_list_golden.py > tests/adaptive/ui/scroll/ScrollListGolden.h"""

BUTTONS = 30
FRAMES = [("AtRest", 1280, 720, 0), ("Dragged", 1280, 720, 290), ("Turned", 720, 1280, 290)]


def buttons(width, height, offset):
    out = []
    for i in range(BUTTONS):
        top = 40 + 100 * i + 10 - offset
        out.append((60.0, float(top), float(width - 60), float(top + 80)))
    return out


def main():
    print("#pragma once")
    print("// clang-format off")
    print("// Written by tests/tools/scroll_list_golden.py; do not edit.")
    print("// Each button's rectangle in scene pixels: left, top, right, bottom.")
    print()
    print("namespace kestrel::scrolllistgolden {")
    print()
    print("struct Rect {")
    print("    double left, top, right, bottom;")
    print("};")
    print()
    print("inline constexpr int Buttons = %d;" % BUTTONS)
    for name, width, height, offset in FRAMES:
        print()
        print("// %d x %d, offset %d" % (width, height, offset))
        print("inline constexpr Rect %s[Buttons] = {" % name)
        for r in buttons(width, height, offset):
            print("    {%r, %r, %r, %r}," % r)
        print("};")
    print()
    print("}  // namespace kestrel::scrolllistgolden")
    print("// clang-format on")


main()
