#!/usr/bin/env python3
"""Golden values for the editor's canvas, written from its rules alone.

keys: the keys of the canvas's cell, border and corner sets. The canvas shows only cells whose
row and column lie within the level reader's limit (16383 either way); elsewhere there is no
key ("none"). A cell's key is its spiral index (from spiral_golden.py's ring description). A
border is named by a cell and a straight side; right moves one column on, bottom one row on,
and the key is twice the spiral index of that cell, plus 1 for left and right (a vertical
line). A corner is named by a cell and a diagonal side; its vertex is the top-left corner of
cell (row, column) for lefttop, one column on for righttop, one row on for leftbottom, both for
rightbottom, and the key is the vertex's spiral index. Python integers do not wrap, so the
border keys at the limit show the exact values.

diagonal: the symbol of each diagonal gravity mask (left-top bit 1, left-bottom 2, right-top 4,
right-bottom 8): none for 0, the diagonal's name for one bit, the shared side's name for two
diagonals that share a side, the invalid symbol for every other mask.

Run: python3 tests/tools/canvas_golden.py > tests/data/editor-canvas/golden.txt"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from spiral_golden import index_of  # noqa: E402

LIMIT = 16383

STRAIGHT = {"right": (0, 1), "bottom": (1, 0), "left": (0, -1), "top": (-1, 0)}
DIAGONAL = {"rightbottom": (1, 1), "leftbottom": (1, -1), "lefttop": (-1, -1), "righttop": (-1, 1)}

POSITIONS = [(0, 0), (-1, 0), (0, -1), (2, 3), (-5, 7), (LIMIT, LIMIT), (LIMIT, -LIMIT),
             (-LIMIT, LIMIT), (-LIMIT, -LIMIT), (LIMIT + 1, 0), (0, -LIMIT - 1),
             (23170, 23170), (-2147483648, 2147483647)]


def shown(row, col):
    return abs(row) <= LIMIT and abs(col) <= LIMIT


def border_key(row, col, side):
    if not shown(row, col):
        return "none"
    if side == "right":
        col += 1
    elif side == "bottom":
        row += 1
    return index_of(row, col) * 2 + (1 if side in ("left", "right") else 0)


def corner_key(row, col, side):
    if not shown(row, col):
        return "none"
    dr, dc = DIAGONAL[side]
    return index_of(row + (dr + 1) // 2, col + (dc + 1) // 2)


def diagonal_symbol(mask):
    bits = {"LeftTop": mask & 1, "LeftBottom": mask & 2, "RightTop": mask & 4,
            "RightBottom": mask & 8}
    held = [name for name, bit in bits.items() if bit]
    if not held:
        return "GravityDiaNone"
    if len(held) == 1:
        return "GravityDia" + held[0]
    if len(held) == 2:
        for side in ("Left", "Top", "Right", "Bottom"):
            if all(side in name for name in held):
                return "GravityDia" + side
    return "GravityDiaInvalid"


def main():
    print("# Written by tests/tools/canvas_golden.py")
    print("# keys: cell row column key | border row column side key | corner row column side key")
    for row, col in POSITIONS:
        print("cell", row, col, index_of(row, col) if shown(row, col) else "none")
        for side in STRAIGHT:
            print("border", row, col, side, border_key(row, col, side))
        for side in DIAGONAL:
            print("corner", row, col, side, corner_key(row, col, side))
    print("# diagonal: mask symbol")
    for mask in range(16):
        print("diagonal", mask, diagonal_symbol(mask))


main()
