#!/usr/bin/env python3
"""Golden trajectories of the scroller, written from its description alone: the bounds of short
and long content, the overscroll rubber band (an eighth of the container), finger capture with
its velocity estimate, coasting with deceleration, pull-back into the bounds, animated scrolls
to a target and wheel pushes limited near a bound. Python floats are IEEE doubles and every
formula is evaluated in the order of the description, so the C++ values must equal these
within 1e-9.

Run: python3 tests/tools/scroller_golden.py > tests/adaptive/ui/scroll/ScrollerGolden.h"""

import math

NAN = float("nan")
DT = 1.0 / 60


def sign(x):
    return 1.0 if x > 0 else (-1.0 if x < 0 else 0.0)


class Scroller:
    def __init__(self):
        self.offset = 0.0
        self.velocity = 0.0
        self.content = (0.0, 0.0)
        self.container = (0.0, 0.0)
        self.align = 0.0
        self.lo = 0.0
        self.hi = 0.0
        self.captured = False
        self.tension = 0.0
        self.shift = 0.0
        self.last = 0.0
        self.target = NAN

    def bounds(self):
        content = self.content[1] - self.content[0]
        container = self.container[1] - self.container[0]
        if container >= content:
            self.lo = self.hi = (self.content[0] - self.container[0]) - (container - content) * self.align
        else:
            self.lo = self.content[0] - self.container[0]
            self.hi = self.content[1] - self.container[1]

    def set(self, content, container, align=0.0):
        self.content, self.container, self.align = content, container, align
        self.bounds()

    def c(self):
        return (self.container[1] - self.container[0]) * 0.125

    def excess(self, v):
        if v < self.lo:
            return self.lo, v - self.lo
        if v > self.hi:
            return self.hi, v - self.hi
        return v, 0.0

    def to_tension(self, x):
        bound, e = self.excess(x)
        if e == 0:
            return x
        c = self.c()
        return bound + sign(e) * (abs(e) + e * e / (2 * c))

    def to_coord(self, t):
        bound, e = self.excess(t)
        if e == 0:
            return t
        c = self.c()
        return bound + sign(e) * (math.sqrt(c * (2 * abs(e) + c)) - c)

    def capture(self):
        self.captured = True
        self.shift = 0.0
        self.tension = self.to_tension(self.offset)
        self.last = self.offset
        self.target = NAN

    def move(self, dx):
        proposed = self.to_coord(self.tension + self.shift + dx)
        self.shift = self.to_tension(proposed) - self.tension

    def release(self):
        self.captured = False

    def update(self, dt):
        if self.captured:
            self.offset = self.to_coord(self.tension + self.shift)
            self.velocity = 0.5 * self.velocity + 0.5 * (self.offset - self.last) / dt
            self.last = self.offset
            return
        if not math.isnan(self.target):
            d = self.target - self.offset
            if abs(d) <= 30 * dt:
                self.offset = self.target
                self.target = NAN
            else:
                self.offset += sign(d) * 30 * dt
                self.offset = self.target - (self.target - self.offset) * 0.005 ** dt
            return
        before = self.offset
        if self.velocity != 0:
            if abs(self.velocity) < 120 * dt:
                self.velocity = 0.0
            else:
                self.velocity = sign(self.velocity) * (abs(self.velocity) - 120 * dt) * 0.15 ** dt
            self.offset += self.velocity * dt
        if self.offset < self.lo:
            if self.lo - self.offset < 30 * dt:
                self.offset = self.lo
            else:
                self.offset += 30 * dt
                self.offset = self.lo - (self.lo - self.offset) * 0.005 ** dt
        elif self.offset > self.hi:
            if self.offset - self.hi < 30 * dt:
                self.offset = self.hi
            else:
                self.offset -= 30 * dt
                self.offset = self.hi + (self.offset - self.hi) * 0.005 ** dt
        if self.velocity != 0:
            rate = (self.offset - before) / dt
            self.velocity = 0.0 if rate * self.velocity < 0 else rate

    def push(self, v):
        before = self.velocity
        self.velocity += v
        if v < 0:
            if self.offset >= self.lo:
                limit = (self.offset - self.lo) / 100 * 1000 * 2
                if self.velocity < -limit:
                    self.velocity = before if before < -limit else -limit
        elif self.offset <= self.hi:
            limit = (self.hi - self.offset) / 100 * 1000 * 2
            if self.velocity > limit:
                self.velocity = before if before > limit else limit

    def scroll_to(self, o):
        t = o if o < self.hi else self.hi
        self.target = t if t > self.lo else self.lo

    def reset(self, v):
        self.target = NAN
        if self.captured:
            self.offset = self.last = v
            self.shift = 0.0
            self.tension = self.to_tension(v)
        else:
            t = v if v < self.hi else self.hi
            self.offset = t if t > self.lo else self.lo
            self.velocity = 0.0


def run(s, frames):
    out = []
    for _ in range(frames):
        s.update(DT)
        out.append((s.offset, s.velocity))
    return out


def flick():
    s = Scroller()
    s.set((0.0, 100000.0), (0.0, 800.0))
    s.push(1000.0)
    return run(s, 90)


def scroll_to(content_end, target):
    """An animated scroll in a container of 800, sampled until it arrives."""
    s = Scroller()
    s.set((0.0, content_end), (0.0, 800.0))
    s.scroll_to(target)
    out = []
    while not math.isnan(s.target):
        s.update(DT)
        out.append((s.offset, s.velocity))
    return out


def band(pull):
    s = Scroller()
    s.set((0.0, 3000.0), (0.0, 800.0))
    s.capture()
    s.move(-pull)
    s.update(DT)
    return s.offset


def drag_release():
    # A finger drags 40 units a frame for 10 frames from 100 towards the begin, passing it,
    # then lets go: the band, the velocity estimate, the coast and the pull-back.
    s = Scroller()
    s.set((0.0, 3000.0), (0.0, 800.0))
    s.reset(100.0)
    s.capture()
    out = []
    for _ in range(10):
        s.move(-40.0)
        s.update(DT)
        out.append((s.offset, s.velocity))
    s.release()
    return out + run(s, 110)


def wheel(start):
    s = Scroller()
    s.set((0.0, 3000.0), (0.0, 800.0))
    s.reset(start)
    s.push(-300.0)
    return [(s.offset, s.velocity)] + run(s, 60)


def align_offsets():
    out = []
    for a in (0.0, 0.5, 1.0):
        s = Scroller()
        s.set((0.0, 200.0), (0.0, 800.0), a)
        out.append((s.lo, s.hi))
    return out


def emit(name, rows):
    print("inline constexpr ScrollerSample %s[] = {" % name)
    for o, v in rows:
        print("    {%r, %r}," % (o, v))
    print("};")


def main():
    print("#pragma once")
    print("// clang-format off")
    print("// Written by tests/tools/scroller_golden.py; do not edit.")
    print("// Each sample is (offset, velocity) after one update of 1/60 s.")
    print()
    print("namespace kestrel::scrollgolden {")
    print()
    print("struct ScrollerSample {")
    print("    double offset;")
    print("    double velocity;")
    print("};")
    print()
    emit("Flick1000", flick())
    emit("ScrollTo1000", scroll_to(100000.0, 1000.0))
    emit("DragRelease", drag_release())
    emit("WheelNearBegin", wheel(10.0))
    emit("WheelFarFromBegin", wheel(1000.0))
    emit("ScrollToPastEnd", scroll_to(3000.0, 5000.0))
    emit("AlignBounds", align_offsets())
    print("inline constexpr double Band100 = %r;" % band(100.0))
    print("inline constexpr double Band200 = %r;" % band(200.0))
    print()
    print("}  // namespace kestrel::scrollgolden")
    print("// clang-format on")


main()
