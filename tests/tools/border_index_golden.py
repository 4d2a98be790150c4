#!/usr/bin/env python3
"""Golden values for the index under which the board's presenter counts the loaded cells of a
border, written from its rule alone: the side is reduced to the cell whose right (vertical) or
bottom (horizontal) border it is (left: the vertical border of the cell to the left; right:
the cell's own vertical border; top: the horizontal border of the cell above; bottom: its own
horizontal border), and the index is that cell's spiral index times 2, plus 1 for a vertical
border. The spiral index comes from spiral_golden.py (its ring description); a naming cell
beyond the 32-bit spiral range has no index.

Run: python3 tests/tools/border_index_golden.py
Prints C++ initialisers that tests/match3/game/field/plate/BordersCacheTest.cpp checks in as
constants: {row, column, side, index}, index -1 for none."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from spiral_golden import index_of  # noqa: E402

LIMIT = 23169  # the largest coordinate with a 32-bit spiral index


def border_index(row, col, side):
    vertical = side in ("left", "right")
    if side == "left":
        col -= 1
    elif side == "top":
        row -= 1
    if max(abs(row), abs(col)) > LIMIT:
        return -1
    return index_of(row, col) * 2 + (1 if vertical else 0)


CELLS = [(0, 0), (0, 1), (1, 0), (2, 3), (-1, -4), (5, -2),
         (LIMIT, LIMIT), (-LIMIT, -LIMIT), (0, -LIMIT), (-LIMIT, 7)]


def main():
    for (r, c) in CELLS:
        for side in ("left", "top", "right", "bottom"):
            print("{%d, %d, \"%s\", %d}," % (r, c, side, border_index(r, c, side)))


if __name__ == "__main__":
    main()
