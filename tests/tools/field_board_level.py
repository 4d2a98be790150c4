#!/usr/bin/env python3
"""Prints the level of the running board's golden image: a 6 x 6 board of plain chips (colour
0: the engine picks them) with a column of five cells beside it, broken at row 3 and joined
across the gap by a portal, and one piece of each kind the field draws on it:

- (0, 0) a generator on top with the valve "normal none";
- (1, 1) a frozen blocker over its chip; (1, 3) honey; (1, 5) a stone; (2, 2) a bound blocker;
- (3, 0) and (3, 1) golden tiles of levels 1 and 0; (3, 3) and (3, 4) grass tiles;
- a blocker plate below (4, 1), a triple blocker of level 2 right of (4, 3), a solid plate
  below (4, 4);
- a portal from the bottom of (2, 6) to the top of (4, 6);
- (5, 0) a fall-away cell.

The tile cells and the fall-away cell hold no chip, so that the tiles and the cell's arrow,
which are drawn below the chips, show.

Run: python3 tests/tools/field_board_level.py > tests/data/levels/field-board.match3"""
import sys

from level_fixtures import Lst, Obj, blocker, border, cell, cells_sorted, chip, emit, sorted_list

COVERS = {
    (1, 1): blocker("frozen", 1),
    (1, 3): blocker("honey", 1),
    (1, 5): blocker("stone", 1),
    (2, 2): blocker("bounds", 1),
}

TILES = {
    (3, 0): [("id", "golden"), ("level", 1)],
    (3, 1): [("id", "golden"), ("level", 0)],
    (3, 3): [("id", "grass")],
    (3, 4): [("id", "grass")],
}

PLATES = [
    border(4, 1, False, 2, plate=[("id", "blocker"), ("level", 0)]),
    border(4, 3, True, 0, plate=[("id", "triple_blocker"), ("level", 2)]),
    border(4, 4, False, 2, plate=[("id", "solid"), ("level", 0)]),
]

PORTALS = [
    [("type", "normal"), ("sourceRow", 2), ("sourceColumn", 6), ("targetRow", 4),
     ("targetColumn", 6), ("sourceSide", "bottom"), ("targetSide", "top")],
]

GENERATORS = [
    [("row", 0), ("column", 0), ("side", "top"), ("new_seq", True), ("valve", "normal none")],
]


def places():
    for r in range(6):
        for c in range(6):
            yield r, c
    for r in (0, 1, 2, 4, 5):
        yield r, 6


def build():
    cells = []
    for r, c in places():
        covers = [COVERS[(r, c)]] if (r, c) in COVERS else None
        tiles = [TILES[(r, c)]] if (r, c) in TILES else None
        kind = "fallaway" if (r, c) == (5, 0) else None
        bare = tiles is not None or kind is not None
        cells.append(cell(r, c, type=kind, covers=covers, tiles=tiles,
                          chip=None if bare else chip("normal", color=0)))
    info = Obj([
        ("colorset", Obj([("colors", Lst([[("id", i)] for i in [1, 2, 3, 4, 5]]))])),
        ("limit", 25),
        ("prelevel_delay", 0),
        ("mode", "tasks"),
        ("hintgravitymode", None),
        ("tasks", Lst([[("type", "red"), ("count", 30)]])),
    ])
    field = Obj([
        ("cells", cells_sorted(cells)),
        ("borders", sorted_list(PLATES)),
        ("portals", Lst(PORTALS)),
        ("corners", Lst([])),
        ("generators", Lst(GENERATORS)),
        ("fossils", Obj([])),
    ])
    return emit([
        ("format", "G3VX"),
        ("version", 65536),
        ("info", info),
        ("tags", Lst([])),
        ("field", field),
        ("script", Obj([("main", None), ("chunks", Lst([]))])),
    ])


if __name__ == "__main__":
    sys.stdout.write(build())
