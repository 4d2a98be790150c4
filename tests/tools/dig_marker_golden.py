#!/usr/bin/env python3
"""Golden motion of the dig marker, from the rules alone.

The two cases of a marker on a side of a zone (cells left, top, right, bottom) sit on the
edge's line, 0.08 of a cell beyond its ends, at (column, row) * 114 with cell centres on whole
numbers: bottom (l - .58, b + .5) and (r + .58, b + .5); top (r + .58, t - .5) and
(l - .58, t - .5); left (l - .5, t - .58) and (l - .5, b + .58); right (r + .5, b + .58) and
(r + .5, t - .58). The outward normal is the side's step.

A move to P1, P2 does nothing when P1 is the first target; from idle it winds up from rest
(back-down also returns to the wind-up); its direction is the unit vector between the
targets' midpoints, old to new. Appear starts 200 px inside, already forward at 400 px/s;
remove slides 400 px outward from where the cases are.

Each update of dt, while moving, D is the signed distance between the midpoints along the
direction; wind-up accelerates by -120 for 0.2 s; forward approaches
min(3000, sqrt(100^2 + 1600 max(0, D))) by 800 dt until D <= 0; bounce approaches
sign(D) sqrt(50^2 + 1600 |D|) until D > 0; back-down approaches sign(D) sqrt(5^2 + 1600 |D|)
and ends (velocity 0) once D <= 1 with a positive velocity. The speed s = sign(v/300)
sqrt(|v/300|) drives rope (40 s), arrows (6 s) and shake (5 s), and is the shake amplitude;
the rope and the arrows also drift at 0.5 per second and wrap into [0, 1).

Scenarios on the zone (1, 2, 3, 4), every side, updates of 0.05 s from rope 0.25, arrow 0.75,
shake 0.5: appear (60 updates), advance by one cell outward from rest (60), remove (80).

Run: python3 tests/tools/dig_marker_golden.py > tests/match3/game/field/decor/DigMarkerGolden.h"""

import math

CELL = 114.0
DT = 0.05
ZONE = (1, 2, 3, 4)
IDLE, WINDUP, FORWARD, BOUNCE, BACKDOWN = 0, 1, 2, 3, 4
NORMALS = {"Bottom": (0, 1), "Top": (0, -1), "Left": (-1, 0), "Right": (1, 0)}


def cases(zone, side):
    l, t, r, b = zone
    at = {
        "Bottom": ((l - 0.58, b + 0.5), (r + 0.58, b + 0.5)),
        "Top": ((r + 0.58, t - 0.5), (l - 0.58, t - 0.5)),
        "Left": ((l - 0.5, t - 0.58), (l - 0.5, b + 0.58)),
        "Right": ((r + 0.5, b + 0.58), (r + 0.5, t - 0.58)),
    }[side]
    return [[c * CELL, w * CELL] for c, w in at]


def sign(v):
    return 1.0 if v > 0 else (-1.0 if v < 0 else 0.0)


def approach(x, t, a):
    return t if abs(x - t) < a else x + sign(t - x) * a


def wrap(v):
    w = v - math.floor(v)
    return 0.0 if w >= 1 else w


class Marker:
    def __init__(self, zone, side):
        self.n = NORMALS[side]
        p1, p2 = cases(zone, side)
        self.p = [p1[:], p2[:]]
        self.t = [p1[:], p2[:]]
        self.phase, self.time, self.v, self.dir = IDLE, 0.0, 0.0, (0.0, 0.0)
        self.rope, self.arrow, self.shake, self.amp = 0.25, 0.75, 0.5, 0.0

    def start(self, q1, q2):
        if q1 == self.t[0]:
            return
        dx = (q1[0] + q2[0]) / 2 - (self.t[0][0] + self.t[1][0]) / 2
        dy = (q1[1] + q2[1]) / 2 - (self.t[0][1] + self.t[1][1]) / 2
        length = math.hypot(dx, dy)
        if self.phase == IDLE:
            self.phase, self.time, self.v = WINDUP, 0.0, 0.0
        elif self.phase == BACKDOWN:
            self.phase = WINDUP
        self.dir = (dx / length, dy / length)
        self.t = [q1[:], q2[:]]

    def appear(self):
        final = [self.p[0][:], self.p[1][:]]
        for q in self.p:
            q[0] -= self.n[0] * 200
            q[1] -= self.n[1] * 200
        self.t = [self.p[0][:], self.p[1][:]]
        self.start(final[0], final[1])
        self.phase, self.v = FORWARD, 400.0

    def remove(self):
        self.start([self.p[0][0] + self.n[0] * 400, self.p[0][1] + self.n[1] * 400],
                   [self.p[1][0] + self.n[0] * 400, self.p[1][1] + self.n[1] * 400])

    def update(self, dt):
        if self.phase != IDLE:
            ddx = (self.t[0][0] + self.t[1][0]) / 2 - (self.p[0][0] + self.p[1][0]) / 2
            ddy = (self.t[0][1] + self.t[1][1]) / 2 - (self.p[0][1] + self.p[1][1]) / 2
            d = math.hypot(ddx, ddy)
            if ddx * self.dir[0] + ddy * self.dir[1] < 0:
                d = -d

            def step():
                along = self.v * dt
                for q in self.p:
                    q[0] += self.dir[0] * along
                    q[1] += self.dir[1] * along
                return d - along

            if self.phase == WINDUP:
                self.v += -120 * dt
                d = step()
                self.time += dt
                if self.time >= 0.2:
                    self.phase = FORWARD
            elif self.phase == FORWARD:
                want = min(3000.0, math.sqrt(100 * 100 + 2 * max(0.0, d) * 800))
                self.v = approach(self.v, want, 800 * dt)
                d = step()
                if d <= 0:
                    self.phase = BOUNCE
            elif self.phase == BOUNCE:
                want = sign(d) * math.sqrt(50 * 50 + 2 * abs(d) * 800)
                self.v = approach(self.v, want, 800 * dt)
                d = step()
                if d > 0:
                    self.phase = BACKDOWN
            else:
                want = sign(d) * math.sqrt(5 * 5 + 2 * abs(d) * 800)
                self.v = approach(self.v, want, 800 * dt)
                d = step()
                if d <= 1 and self.v > 0:
                    self.phase, self.v = IDLE, 0.0
            s = self.v / 300
            s = sign(s) * math.sqrt(abs(s))
            self.rope += dt * 40 * s
            self.arrow += dt * 6 * s
            self.shake += dt * 5 * s
            self.amp = s
        self.rope = wrap(self.rope + dt * 0.5)
        self.arrow = wrap(self.arrow + dt * 0.5)

    def row(self):
        return "{%d, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g}" % (
            self.phase, self.p[0][0], self.p[0][1], self.p[1][0], self.p[1][1], self.v,
            self.rope, self.arrow, self.shake, self.amp)


def outward(zone, side):
    l, t, r, b = zone
    dx, dy = NORMALS[side]
    return (l + dx, t + dy, r + dx, b + dy)


def scenario(side, kind):
    m = Marker(ZONE, side)
    if kind == "Appear":
        m.appear()
        count = 60
    elif kind == "Advance":
        q1, q2 = cases(outward(ZONE, side), side)
        m.start(q1, q2)
        count = 60
    else:
        m.remove()
        count = 80
    rows = []
    for _ in range(count):
        m.update(DT)
        rows.append(m.row())
    return rows


def main():
    print("#pragma once")
    print("// Generated by tests/tools/dig_marker_golden.py; do not edit.")
    print("// Zone (1, 2, 3, 4), cell 114 px, updates of 0.05 s from rope 0.25, arrow 0.75,")
    print("// shake 0.5: each row is the state after one update.")
    print()
    print("namespace match3::dig_marker_golden {")
    print()
    print("struct Step {")
    print("    int phase;")
    print("    double x1, y1, x2, y2, velocity, rope, arrow, shake, amp;")
    print("};")
    for side in ("Bottom", "Top", "Left", "Right"):
        for kind in ("Appear", "Advance", "Remove"):
            print()
            print("inline constexpr Step %s%s[] = {" % (kind, side))
            for r in scenario(side, kind):
                print("    %s," % r)
            print("};")
    print()
    print("}  // namespace match3::dig_marker_golden")


if __name__ == "__main__":
    main()
