#!/usr/bin/env python3
"""The cells of blast patterns, computed from the pattern rules independently of the code.

A blast entry's grid names one quadrant: rows are its non-empty lines once blanks and tabs are
removed, columns the characters' places. Each wave's cells are added with their mirror images
((r, c), then (-r, c) and (-r, -c) when r != 0, then (r, -c) when c != 0, the direction's
signs mirrored likewise), pushed by the unit direction (their own offset without one; none
for a zero direction) times distance times 114 pixels, and sorted farthest first. A cell is
[row, column, delay, time, distance, jump, x, y, scale]. rotate() exchanges rows with columns
and x with y; duplicate() keeps the columns from 0 and mirrors each to -column - 1 with x
negated. Used by tunables_fixture.py."""

import math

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
