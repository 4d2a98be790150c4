#!/usr/bin/env python3
"""The cells of blast patterns, computed from the pattern rules independently of the code.

A blast entry's grid names one quadrant: rows are its non-empty lines once blanks and tabs are
removed, columns the characters' places. Each wave's cells are added with their mirror images
((r, c), then (-r, c) and (-r, -c) when r != 0, then (r, -c) when c != 0, the direction's
signs mirrored likewise), pushed by the unit direction (their own offset without one; none
for a zero direction) times distance times 114 pixels, and sorted farthest first. A cell is
[row, column, delay, time, distance, jump, x, y, scale]. rotate() exchanges rows with columns
and x with y; duplicate() keeps the columns from 0 and mirrors each to -column - 1 with x
negated. Used by tunables_fixture.py.

Applying a pattern at an origin cell pushes, for each cell in order, the chip of the board
cell at origin + offset, unless there is no such cell, no chip, a cover other than the plain
bound one (type 0) over it, or no object for the chip. After the cell's delay a push of the
cell's time adds x, y (and, with a jump above 0, the height z) times the spline's weight at
t = elapsed / time to the chip's view; its layers are there with weight 0 from the moment the
blast is applied and go at t = 1, where the weight is 0. The
spline of sharpness s is (t / s) * (2 - t / s) up to s, then 1 - 3u^2 + 2u^3 with
u = (t - s) / (1 - s). `main` writes the apply fixture's frames and spline samples.
Run: python3 tests/tools/blast_golden.py apply > tests/match3/game/field/trigger/BlastApplyGolden.h"""

import math
import sys

CELL = 114.0


def cells(sharp, delay, lines, waves):
    grid = {}
    rows = [l.replace(" ", "").replace("\t", "") for l in lines]
    rows = [r for r in rows if r]
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            grid.setdefault(ch, []).append((r, c))
    cells = []
    for key, time, wdelay, dist, jump, direction in waves:
        time = 1 if time is None else time
        d = (0 if wdelay is None else wdelay) + (0 if delay is None else delay)
        dist = 0 if dist is None else dist
        jump = 0 if jump is None else jump
        for r, c in grid.get(key, []):
            dx, dy = (c, r) if direction is None else map(float, direction.split(","))
            made = [(r, c, dx, dy)]
            if r != 0:
                made.append((-r, c, dx, -dy))
                if c != 0:
                    made.append((-r, -c, -dx, -dy))
            if c != 0:
                made.append((r, -c, -dx, dy))
            for rr, cc, x, y in made:
                n = math.sqrt(x * x + y * y)
                s = dist * CELL / n if n > 0 else 0.0
                cells.append([rr, cc, d, time, dist, jump, x * s, y * s, jump])
    # Fewer than 30 cells: the sort keeps insertion order among equal lengths.
    assert len(cells) < 30
    cells.sort(key=lambda cell: -(cell[0] ** 2 + cell[1] ** 2))
    return cells


def rotate(cells):
    return [[c[1], c[0]] + c[2:6] + [c[7], c[6], c[8]] for c in cells]


def duplicate(cells):
    out = []
    for c in cells:
        if c[1] < 0:
            continue
        out.append(list(c))
        m = list(c)
        m[1] = -c[1] - 1
        m[6] = -c[6]
        out.append(m)
    return out


def spline(s, t):
    if t < s:
        return (t / s) * (2 - t / s)
    u = (t - s) / (1 - s)
    return 1 - 3 * u * u + 2 * u * u * u


# The apply fixture: a 4 x 4 board whose upper left 3 x 3 cells are shown, the blast at (1, 1).
# Every cell holds a chip but (2, 1); (0, 1) lies under a frozen cover, (1, 2) under a bound
# one; the chip at (0, 0) has no object, nor has (1, 3) outside the shown cells.
APPLY_SHARPNESS = 0.3
APPLY_PATTERN = [".AC", "AB"]
APPLY_WAVES = [("A", 0.5, 0.12, 0.5, None, None),
               ("B", 0.4, 0.03, 0.25, 0.2, None),
               ("C", 0.3, None, 1, None, "1,0")]
ORIGIN = (1, 1)
ROWS, COLUMNS = 4, 4
NO_CHIP = {(2, 1)}
HELD = {(0, 1)}
NO_OBJECT = {(0, 0), (1, 3)}
FRAME = 0.05
FRAMES = 14


def pushed(cells):
    """The cells whose chips the fixture's blast pushes, in pattern order."""
    out = []
    for c in cells:
        r, col = ORIGIN[0] + c[0], ORIGIN[1] + c[1]
        if not (0 <= r < ROWS and 0 <= col < COLUMNS):
            continue
        if (r, col) in NO_CHIP or (r, col) in HELD or (r, col) in NO_OBJECT:
            continue
        out.append((r, col, c))
    return out


def frames(cells):
    """Per frame k (1 ..) and pushed chip: (row, column, x, y, z, layered)."""
    out = []
    for k in range(1, FRAMES + 1):
        now = k * FRAME
        row = []
        for r, col, c in pushed(cells):
            delay, time, jump, x, y = c[2], c[3], c[5], c[6], c[7]
            elapsed = now - delay
            # The push's layers are made, with weight 0, when the blast is applied (an
            # animation tree starts all its parts at once) and go when the push ends.
            if elapsed >= time:
                row.append((r, col, 0.0, 0.0, 0.0, False))
                continue
            if elapsed <= 0:
                row.append((r, col, 0.0, 0.0, 0.0, True))
                continue
            w = spline(APPLY_SHARPNESS, elapsed / time)
            row.append((r, col, x * w, y * w, jump * w if jump > 0 else 0.0, True))
        out.append(row)
    return out


def main():
    if sys.argv[1:] != ["apply"]:
        sys.exit("usage: blast_golden.py apply")
    cells_ = cells(APPLY_SHARPNESS, None, APPLY_PATTERN, APPLY_WAVES)
    out = ["#pragma once",
           "// Generated by tests/tools/blast_golden.py; do not edit.",
           "",
           "namespace match3::blast_golden {",
           "",
           "inline constexpr double Sharpness = %r;" % APPLY_SHARPNESS,
           "inline constexpr double Frame = %r;" % FRAME,
           "inline constexpr int OriginRow = %d;" % ORIGIN[0],
           "inline constexpr int OriginColumn = %d;" % ORIGIN[1],
           "",
           "// The spline's weight at t.",
           "struct Sample {",
           "    double sharpness;",
           "    double t;",
           "    double weight;",
           "};",
           "",
           "inline constexpr Sample Samples[] = {"]
    for s in (0.35, APPLY_SHARPNESS, 0.6):
        for t in (0.0, s, 0.5, 1.0):
            out.append("    {%r, %r, %r}," % (s, t, spline(s, t)))
    out += ["};",
            "",
            "// One pushed chip's view after a frame: the offsets and height, and whether the push's",
            "// layers are on it (the height's only with a jump).",
            "struct Push {",
            "    int row;",
            "    int column;",
            "    double x;",
            "    double y;",
            "    double z;",
            "    bool layered;",
            "    bool heightLayered;",
            "};",
            "",
            "inline constexpr int PushedCount = %d;" % len(pushed(cells_)),
            "inline constexpr Push Frames[][%d] = {" % len(pushed(cells_))]
    jumps = {(r, col): c[5] > 0 for r, col, c in pushed(cells_)}
    for row in frames(cells_):
        out.append("    {")
        for r, col, x, y, z, layered in row:
            out.append("        {%d, %d, %r, %r, %r, %s, %s}," % (
                r, col, x, y, z, "true" if layered else "false",
                "true" if layered and jumps[(r, col)] else "false"))
        out.append("    },")
    out += ["};", "", "}  // namespace match3::blast_golden", ""]
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main()
