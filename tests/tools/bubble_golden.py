#!/usr/bin/env python3
"""Golden bubble of a fish chip, written from its description alone: the bubble clock (the
phase starts at a uniform number in [0, 1), grows by dt / 2 each frame and, on reaching 10,
becomes its remainder after division by 10 with eleven new amplitude factors drawn), the two
curve clocks x1 = (phase / 2) mod 1 and x2 = (phase / 2.5) mod 1, the twelve curves
(s(u) (y1 + (y2 - y1) f) + base, s(u) = 3u^2 - 2u^3, u = x / t before the turning point t and
1 - (x - t) / (1 - t) from it on) and the four matrices drawn from them:
- bubble: identity, scaled by (1 + Bubble1SizeX(x1, tr0), 1 + Bubble1SizeY(x1, tr1)), then
  turned by Bubble1Angle(x1, tr10) degrees;
- shine 2 and shine 3: the translation (Bubble2X(x2, tr2), Bubble2Y(x2, tr3)), resp.
  (Bubble3X(x2, tr6), Bubble3Y(x2, tr7)), then scaled, translation included, by
  (1 + Bubble2SizeX(x2, tr4), 1 + Bubble2SizeY(x2, tr5)), resp. (1 + Bubble3SizeX(x2, tr8),
  1 + Bubble3SizeY(x2, tr9));
- contents: identity scaled by ((1 + 0.4 Bubble1SizeX(x1, tr0)) 0.97,
  (1 + 0.4 Bubble1SizeY(x1, tr1)) 0.97), its entry c (x into y) replaced by
  BubbleContentsShear(x1, tr0) and b (y into x) by BubbleContentsShear(x1, tr1), then turned
  like the bubble.
A point (x, y) maps to (a x + b y + tx, c x + d y + ty); turning by r after m gives
(cos r a - sin r c, cos r b - sin r d, cos r tx - sin r ty; sin r a + cos r c, ...).

Each scenario is the uniform numbers the platform random source hands out (the phase, then
eleven factors, then eleven more for each wrap) and frame times; after the view is made and
after every frame the phase, x1, x2, the factors, the twelve curves (at x1 for the bubble and
contents curves, x2 for the shine curves, with the factor each matrix uses) and the four
matrices are written out. Python floats are IEEE doubles and every formula is evaluated in the
order of the description, so the C++ values must equal these within 1e-12.

Run: python3 tests/tools/bubble_golden.py > tests/match3/game/field/chip/BubbleGolden.h"""

import math

# name, turning point, y1, y2, base
CURVES = [
    ("Bubble1SizeX", 0.5, 0.005655172413793103, 0.08896551724137931, 0.0),
    ("Bubble1SizeY", 0.5, -0.00598639455782313, -0.05401360544217687, 0.0),
    ("Bubble1Angle", 0.5, -2.25, 2.04, 0.0),
    ("BubbleContentsShear", 0.5, 0.05, 0.01, 0.0),
    ("Bubble2X", 0.5, -1.23, -3.89, 28.0),
    ("Bubble2Y", 0.5, 0.75, 3.08, -36.0),
    ("Bubble2SizeX", 0.5, 0.0339047619047619, 0.19771428571428573, 0.0),
    ("Bubble2SizeY", 0.5, 0.010947368421052633, 0.09347368421052632, 0.0),
    ("Bubble3X", 0.6, 1.59, 3.6, -33.0),
    ("Bubble3Y", 0.45, -2.02, -2.02, 36.0),
    ("Bubble3SizeX", 0.5, -0.018394160583941607, -0.10744525547445256, 0.0),
    ("Bubble3SizeY", 0.49, -0.025846153846153845, -0.05507692307692308, 0.0),
]
NAMES = [c[0] for c in CURVES]


def curve(name, x, f):
    _, t, y1, y2, base = CURVES[NAMES.index(name)]
    u = x / t if x < t else 1 - (x - t) / (1 - t)
    s = 3 * u * u - 2 * u * u * u
    return s * (y1 + (y2 - y1) * f) + base


def turn(m, degrees):
    r = degrees * math.pi / 180
    cs, sn = math.cos(r), math.sin(r)
    a, b, tx, c, d, ty = m
    return (cs * a - sn * c, cs * b - sn * d, cs * tx - sn * ty,
            sn * a + cs * c, sn * b + cs * d, sn * tx + cs * ty)


def scale(m, sx, sy):
    a, b, tx, c, d, ty = m
    return (a * sx, b * sx, tx * sx, c * sy, d * sy, ty * sy)


IDENTITY = (1.0, 0.0, 0.0, 0.0, 1.0, 0.0)


class Bubble:
    def __init__(self, randoms):
        self.randoms = list(randoms)
        self.used = 0
        self.phase = self.draw()
        self.tr = [self.draw() for _ in range(11)]

    def draw(self):
        v = self.randoms[self.used % len(self.randoms)]
        self.used += 1
        return v

    def frame(self, dt):
        self.phase += dt / 2
        if self.phase >= 10:
            self.phase = math.fmod(self.phase, 10)
            self.tr = [self.draw() for _ in range(11)]

    def state(self):
        x1 = math.fmod(self.phase / 2, 1.0)
        x2 = math.fmod(self.phase / 2.5, 1.0)
        tr = self.tr
        # The factor each curve is drawn with for the matrices; the shear is shown with tr0.
        uses = [("Bubble1SizeX", x1, 0), ("Bubble1SizeY", x1, 1), ("Bubble1Angle", x1, 10),
                ("BubbleContentsShear", x1, 0), ("Bubble2X", x2, 2), ("Bubble2Y", x2, 3),
                ("Bubble2SizeX", x2, 4), ("Bubble2SizeY", x2, 5), ("Bubble3X", x2, 6),
                ("Bubble3Y", x2, 7), ("Bubble3SizeX", x2, 8), ("Bubble3SizeY", x2, 9)]
        curves = [curve(n, x, tr[i]) for n, x, i in uses]
        angle = curve("Bubble1Angle", x1, tr[10])
        bubble = turn(scale(IDENTITY, 1 + curve("Bubble1SizeX", x1, tr[0]),
                            1 + curve("Bubble1SizeY", x1, tr[1])), angle)
        shine2 = scale((1.0, 0.0, curve("Bubble2X", x2, tr[2]), 0.0, 1.0,
                        curve("Bubble2Y", x2, tr[3])),
                       1 + curve("Bubble2SizeX", x2, tr[4]), 1 + curve("Bubble2SizeY", x2, tr[5]))
        shine3 = scale((1.0, 0.0, curve("Bubble3X", x2, tr[6]), 0.0, 1.0,
                        curve("Bubble3Y", x2, tr[7])),
                       1 + curve("Bubble3SizeX", x2, tr[8]), 1 + curve("Bubble3SizeY", x2, tr[9]))
        a, b, tx, c, d, ty = scale(IDENTITY, (1 + 0.4 * curve("Bubble1SizeX", x1, tr[0])) * 0.97,
                                   (1 + 0.4 * curve("Bubble1SizeY", x1, tr[1])) * 0.97)
        c = curve("BubbleContentsShear", x1, tr[0])
        b = curve("BubbleContentsShear", x1, tr[1])
        contents = turn((a, b, tx, c, d, ty), angle)
        return self.phase, x1, x2, list(tr), curves, [bubble, shine2, shine3, contents]


def golden(k):
    """The particle scripts' golden sequence: ((7919 k + 13) mod 10007) / 10007."""
    return ((7919 * k + 13) % 10007) / 10007.0


# name, randoms, frame times
SCENARIOS = [
    ("Quarter steps", [golden(k) for k in range(12)], [0.25] * 6 + [0.5, 1.0, 1.7]),
    # The start phase is 0.5; 18.999 s bring it to 9.9995, the next 0.002 s wrap it.
    ("Wrap", [0.5] + [golden(k + 40) for k in range(22)], [18.999, 0.002, 0.5]),
    # A phase from the top of [0, 1) and a frame that passes 10 by a lot.
    ("Long frame", [0.999] + [golden(k + 90) for k in range(22)], [19.5, 3.25]),
]


def num(v):
    return repr(float(v))


def main():
    out = ["#pragma once",
           "// Generated by tests/tools/bubble_golden.py; do not edit.",
           "",
           "namespace match3::bubble_golden {",
           "",
           "// After the view is made (dt 0, not a frame) and after every frame: the phase, the",
           "// curve clocks, the factors, the curves and the matrices bubble, shine 2, shine 3",
           "// and contents as a, b, tx, c, d, ty.",
           "struct State {",
           "    double dt; double phase, x1, x2; double tr[11]; double curves[12];",
           "    double matrices[4][6];",
           "};",
           "struct Scenario { const char* name; const double* randoms; int randomCount;",
           "                  const State* states; int stateCount; };",
           ""]
    table = []
    for i, (name, randoms, frames) in enumerate(SCENARIOS):
        bubble = Bubble(randoms)
        out.append("inline constexpr double Randoms%d[] = {%s};" % (
            i, ", ".join(num(v) for v in randoms)))
        out.append("inline constexpr State States%d[] = {" % i)
        for dt in [0.0] + frames:
            if dt:
                bubble.frame(dt)
            phase, x1, x2, tr, curves, matrices = bubble.state()
            out.append("    {%s, %s, %s, %s, {%s}, {%s}, {%s}}," % (
                num(dt), num(phase), num(x1), num(x2), ", ".join(num(v) for v in tr),
                ", ".join(num(v) for v in curves),
                ", ".join("{%s}" % ", ".join(num(v) for v in m) for m in matrices)))
        out.append("};")
        table.append('    {"%s", Randoms%d, %d, States%d, %d},' % (
            name, i, len(randoms), i, len(frames) + 1))
    out.append("")
    out.append("inline constexpr Scenario Scenarios[] = {")
    out += table
    out.append("};")
    out.append("")
    out.append("}  // namespace match3::bubble_golden")
    print("\n".join(out))


if __name__ == "__main__":
    main()
