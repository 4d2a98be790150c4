#!/usr/bin/env python3
"""Golden values of the liquid bubbles, computed from their rules alone: a board whose lower
rows are under water, frames of 0.02 s for 10 s (each frame an update over the whole board as
the loaded frame, then the drawing's removal of faded bubbles), under the fixed random sequence
u(k) = ((7919 k + 13) mod 10007) / 10007 of the tests (SequenceRandom::Golden, repeating after
SEQUENCE values). Gives every bubble at each whole second and the largest count seen, which
stays below the cap 4 + N/2 + sqrt(N) for N water-logged cells.

Run: python3 tests/tools/liquid_bubbles_golden.py > tests/match3/game/field/liquid/LiquidBubblesGolden.h
"""

import math
import sys

SEQUENCE = 4096
CELL = 114.0
DT = 0.02
FRAMES = 500

ROWS = [". . .", ". . .", ". . ."]
# (row, column, type, level); the rows 1 and 2 are under water, row 0 is dry.
LIQUID = [(r, c, 0, 0) for r in (1, 2) for c in range(3)]
# The flow of every liquid position: the default gravity turned around (the C++ test checks
# the engine agrees).
FLOW = {(r, c): "top" for r in (1, 2) for c in range(3)}
SIDES = {"right": (0, 1), "bottom": (1, 0), "left": (0, -1), "top": (-1, 0)}


class Random:
    def __init__(self):
        self.k = 0

    def uniform(self):
        k = self.k % SEQUENCE
        self.k += 1
        return ((7919 * k + 13) % 10007) / 10007.0


def toward(value, target, step):
    if value < target:
        return min(target, value + step)
    return max(target, value - step)


class Bubble:
    def __init__(self, rnd, x, y):
        self.x, self.y = x, y
        self.state, self.lifetime, self.alpha, self.alive = 0, 0.0, 0.0, True
        self.draw(rnd)
        self.vx, self.vy = self.rvx, self.rvy

    def draw(self, rnd):
        self.rnext = 0.1 + rnd.uniform() * (0.8 - 0.1)
        self.rvx = (rnd.uniform() * 2 - 1) * 40
        self.rvy = (rnd.uniform() * 2 - 1) * 40


class Model:
    def __init__(self):
        self.cells = set()
        for r, line in enumerate(ROWS):
            for c, ch in enumerate(line.split()):
                if ch == ".":
                    self.cells.add((r, c))
        self.liquid = {(r, c): (t, lv) for r, c, t, lv in LIQUID}
        self.wet = {p for p, (t, lv) in self.liquid.items() if p in self.cells and lv <= 0}
        self.rows, self.columns = len(ROWS), max(len(line.split()) for line in ROWS)
        self.rnd = Random()
        self.bubbles = []

    def in_liquid(self, r, c):
        return (r, c) in self.cells and (r, c) in self.liquid and self.liquid[(r, c)][1] <= 0

    def update_bubble(self, b, dt):
        b.rnext -= dt
        if b.rnext <= 0:
            b.draw(self.rnd)
        half = CELL / 2
        r = math.floor((b.y + half) / CELL)
        c = math.floor((b.x + half) / CELL)
        tx, ty = b.rvx, b.rvy
        wet = self.in_liquid(r, c)
        if wet:
            d = FLOW.get((r, c), "top")
            dr, dc = SIDES[d]
            lx, ly = b.x - c * CELL, b.y - r * CELL
            margin = 10 * b.alpha
            if lx < -half + margin and (r, c - 1) not in self.cells and d != "left":
                b.vx = abs(b.vx)
            if lx > half - margin and (r, c + 1) not in self.cells and d != "right":
                b.vx = -abs(b.vx)
            if ly < -half + margin and (r - 1, c) not in self.cells and d != "top":
                b.vy = abs(b.vy)
            if ly > half - margin and (r + 1, c) not in self.cells and d != "bottom":
                b.vy = -abs(b.vy)
            tx += dc * 40
            ty += dr * 40
        else:
            tx, ty = b.vx, b.vy
            if b.state == 0:
                b.state, b.lifetime = 2, 1 - b.lifetime
            elif b.state == 1:
                b.state, b.lifetime = 2, 0.0
        b.vx = toward(b.vx, tx, 120 * dt)
        b.vy = toward(b.vy, ty, 120 * dt)
        b.x += b.vx * dt
        b.y += b.vy * dt
        if b.state == 0:
            b.lifetime += dt / 1
            b.alpha = b.lifetime
            if b.lifetime >= 1:
                b.state, b.lifetime, b.alpha = 1, 0.0, 1.0
        elif b.state == 1:
            b.lifetime += dt / 5
            if b.lifetime >= 1:
                b.state, b.lifetime = 2, 0.0
        else:
            b.lifetime += dt / (2 if wet else 0.8)
            b.alpha = 1 - b.lifetime
            if b.lifetime >= 1:
                b.alive = False

    def cap(self):
        n = len(self.wet)
        return 4 + n / 2 + math.sqrt(n)

    def update(self, dt):
        for b in self.bubbles:
            self.update_bubble(b, dt)
        if len(self.bubbles) >= self.cap():
            return

        def pick(start, count):
            return start + min(count - 1, math.floor(self.rnd.uniform() * count))

        row = pick(0, self.rows)
        column = pick(0, self.columns)
        if (row, column) not in self.wet:
            return
        u = (self.rnd.uniform() - 0.5) * CELL
        v = (self.rnd.uniform() - 0.5) * CELL
        self.bubbles.append(Bubble(self.rnd, column * CELL + u, row * CELL + v))

    def draw(self):
        self.bubbles = [b for b in self.bubbles if b.alive]


def main():
    model = Model()
    seconds = []
    largest = 0
    for frame in range(1, FRAMES + 1):
        model.update(DT)
        largest = max(largest, len(model.bubbles))
        model.draw()
        if frame % 50 == 0:
            seconds.append([(b.x, b.y, b.state, b.alpha) for b in model.bubbles])
    w = sys.stdout.write
    w("#pragma once\n// Generated by tests/tools/liquid_bubbles_golden.py; do not edit.\n\n")
    w("#include <vector>\n\nnamespace match3::liquid_bubbles_golden {\n\n")
    w("inline constexpr int Sequence = %d;\ninline constexpr double FrameTime = %r;\n"
      "inline constexpr int Frames = %d;\ninline constexpr int FramesPerSample = 50;\n"
      % (SEQUENCE, DT, FRAMES))
    w("inline const std::vector<const char*> Rows = {%s};\n"
      % ", ".join('"%s"' % r for r in ROWS))
    w("struct Liquid {\n    int row, column, type, level;\n    const char* flow;\n};\n")
    w("inline const std::vector<Liquid> LiquidCells = {%s};\n" % ", ".join(
        '{%d, %d, %d, %d, "%s"}' % (r, c, t, lv, FLOW[(r, c)]) for r, c, t, lv in LIQUID))
    w("inline constexpr double Cap = %r;\ninline constexpr int Largest = %d;\n\n"
      % (model.cap(), largest))
    w("struct Bubble {\n    double x, y;\n    int state;\n    double alpha;\n};\n")
    w("// The bubbles after each whole second, in list order.\n")
    w("inline const std::vector<std::vector<Bubble>> Seconds = {\n")
    for bubbles in seconds:
        w("    {%s},\n" % ", ".join("{%r, %r, %d, %r}" % b for b in bubbles))
    w("};\n\n}  // namespace match3::liquid_bubbles_golden\n")


if __name__ == "__main__":
    main()
