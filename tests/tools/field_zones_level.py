#!/usr/bin/env python3
"""Prints the level the field tool flies its camera through: an L of three 9 x 9 rooms of plain
cells, named by the zones "Start" (rows 0 to 8, columns 0 to 8, the active frame at the start),
"East" (rows 0 to 8, columns 9 to 17) and "South" (rows 9 to 17, columns 9 to 17). The corner
room's columns 0 to 8 below "Start" hold no cells, so the flight shows empty space too.

Run: python3 tests/tools/field_zones_level.py > tests/data/levels/field-zones.match3"""
import sys

from level_fixtures import Lst, board_level, cell, chip

ZONES = [
    ("Start", 0, 0, 8, 8),
    ("East", 0, 9, 8, 17),
    ("South", 9, 9, 17, 17),
]


def build():
    cells = []
    for _, r0, c0, r1, c1 in ZONES:
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                cells.append(cell(r, c, chip=chip("normal", color=0)))
    zones = Lst([[("name", n), ("r0", r0), ("c0", c0), ("r1", r1), ("c1", c1)]
                 for n, r0, c0, r1, c1 in ZONES])
    return board_level(cells, [1, 2, 3, 4, 5], extra_after=[("zones", zones)])


if __name__ == "__main__":
    sys.stdout.write(build())
