#!/usr/bin/env python3
"""Golden clip polygons for the 2D renderer's clipping, computed independently: the
projection's bounds (a square of side 100) cut by each clip line in turn with exact rational
arithmetic (Sutherland-Hodgman on a convex polygon). A clip line through (x1, y1) and
(x2, y2) keeps the side where a*x + b*y + c > 0 with a = y1 - y2, b = x2 - x1,
c = x1*y2 - x2*y1; points on the line stay. The ring starts as (left, top), (left, bottom),
(right, bottom), (right, top); the C++ test compares each polygon as a ring from any
starting point, within 1e-9. The lines come from a fixed linear congruential generator, with
a few hand-picked cases first.

Run: python3 tests/tools/clip_golden.py > tests/display/render/ClipGolden.h"""

from fractions import Fraction


def side(line, p):
    x1, y1, x2, y2 = line
    a, b, c = y1 - y2, x2 - x1, x1 * y2 - x2 * y1
    return a * p[0] + b * p[1] + c


def clip(ring, line):
    out = []
    n = len(ring)
    for i in range(n):
        p, q = ring[i], ring[(i + 1) % n]
        vp, vq = side(line, p), side(line, q)
        if vp >= 0:
            out.append(p)
        if (vp > 0 and vq < 0) or (vp < 0 and vq > 0):
            t = vp / (vp - vq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def polygon(lines):
    ring = [(Fraction(0), Fraction(0)), (Fraction(0), Fraction(100)),
            (Fraction(100), Fraction(100)), (Fraction(100), Fraction(0))]
    for line in lines:
        ring = clip(ring, [Fraction(v) for v in line])
        if len(ring) < 3:
            return []
    return ring


def rect(l, t, r, b):
    return [(l, t, r, t), (r, t, r, b), (r, b, l, b), (l, b, l, t)]


class Lcg:
    def __init__(self, seed):
        self.state = seed

    def next(self, n):
        self.state = (self.state * 1103515245 + 12345) % 2147483648
        return (self.state >> 8) % n


def cases():
    out = [rect(10, 20, 30, 40), rect(10, 10, 60, 60) + rect(40, 30, 90, 50),
           rect(300, 300, 310, 310), rect(-20, 50, 50, 120), [(0, 10, 90, 100)],
           [(0, 0, 100, 100)], [(50, -10, 50, 110), (110, 30, -10, 80)]]
    gen = Lcg(20261228)
    for _ in range(40):
        lines = []
        for _ in range(1 + gen.next(4)):
            x1, y1 = gen.next(200) - 50, gen.next(200) - 50
            x2, y2 = gen.next(200) - 50, gen.next(200) - 50
            if (x1, y1) != (x2, y2):
                lines.append((x1, y1, x2, y2))
        out.append(lines)
    return out


def number(v):
    text = repr(float(v))
    return text[:-2] if text.endswith(".0") else text


def main():
    print("// Written by tests/tools/clip_golden.py; do not edit.")
    print("#pragma once")
    print()
    print("#include <vector>")
    print()
    print("// Per case: the clip lines (x1, y1, x2, y2 each) over the bounds (0, 0)-(100, 100),")
    print("// and the polygon's points (x, y each), none when nothing is visible.")
    print("struct ClipGoldenCase {")
    print("    std::vector<double> lines;")
    print("    std::vector<double> points;")
    print("};")
    print()
    print("// clang-format off")
    print("inline const std::vector<ClipGoldenCase> kClipGolden = {")
    for lines in cases():
        flat = ", ".join(number(v) for line in lines for v in line)
        points = ", ".join(number(v) for p in polygon(lines) for v in p)
        print("    {{%s}, {%s}}," % (flat, points))
    print("};")
    print("// clang-format on")


main()
