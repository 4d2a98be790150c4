#!/usr/bin/env python3
"""Prints the level of the board's cell anchors and generator valves: a 3 x 3 board of plain
cells, the bottom-right one fall-away, and one generator with a valve on each kind of place:

- (0, 0) top: "bomb red line ice", four tags with icons (the view shows the first three);
- (0, 1) top: "bomb", finite, with the sequence "bomb" (special content: shown);
- (0, 2) top: "bomb", finite, with the sequence "N" (plain chips only: hidden);
- (1, 0) left: "normal chip ice", one tag with an icon;
- (1, 2) right: "normal none", no tag with an icon;
- (2, 1) bottom: "purple blue", two colour tags.

Run: python3 tests/tools/field_valves_level.py > tests/data/levels/field-valves.match3"""
import sys

from level_fixtures import board_level, cell, chip

GENERATORS = [
    (0, 0, "top", "bomb red line ice", False, None),
    (0, 1, "top", "bomb", True, "bomb"),
    (0, 2, "top", "bomb", True, "N"),
    (1, 0, "left", "normal chip ice", False, None),
    (1, 2, "right", "normal none", False, None),
    (2, 1, "bottom", "purple blue", False, None),
]


def generator(row, column, side, valve, finite, sequence):
    pairs = [("row", row), ("column", column), ("side", side)]
    if sequence is not None:
        pairs += [("seq", sequence), ("new_seq", True)]
    pairs.append(("valve", valve))
    if finite:
        pairs.append(("valve_finite", True))
    return pairs


def build():
    cells = []
    for r in range(3):
        for c in range(3):
            kind = "fallaway" if (r, c) == (2, 2) else None
            cells.append(cell(r, c, type=kind, chip=chip("normal", color=0)))
    return board_level(cells, [1, 2, 3, 4, 5, 6], [generator(*g) for g in GENERATORS])


if __name__ == "__main__":
    sys.stdout.write(build())
