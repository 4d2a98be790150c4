#!/usr/bin/env python3
"""Prints one of the levels the canvas's structure images show (tests/data/levels/canvas-*.match3),
each on plain cells without chips so the structures stand out:

canvas-structure: 10 x 8 cells. Zones "Zone 1" (rows 0 to 2, columns 0 to 4, the label
"Zone 1 (5x3)"), "exit" (rows 5 to 7, columns 6 to 9) and one without a name (row 4, columns 0
to 1, the label " (2x1)"); padlocks over (0, 6) and (0, 7), and over (1, 8), (2, 8) and (2, 9);
the tag "exit" set in (3, 0) and (3, 2) and unset in (3, 1); fossils "2x1" at (5, 0) base and
at (7, 0) r180, "4x2" left at (5, 3), "6x3" right at (6, 6); plates of the three kinds: a
blocker under (4, 5), a triple blocker of level 2 right of (4, 6), a solid one under (4, 7).
Its wave "w" has a solid plate right of (3, 4) and a padlock over (3, 8).

canvas-gravity: 6 x 5 cells with a blocked cell at (2, 2). Horizontal borders under row 0: up
(1) at column 1, none (0) at column 2, down (2) recorded at column 3; vertical borders right of
column 3 in row 1 (right, 2) and in row 3 (left, 1); corners (a corner record lies at its
cell's bottom-right) at the bottom-right of (1, 1) blocked (0), of (1, 4) chosen top (5), of
(3, 4) conflicting both ways along one diagonal (9), of (4, 1) right-bottom (8); the rest
automatic.

canvas-portals: 6 x 5 cells: a normal portal from the bottom of (0, 0) to the top of (3, 1); a
belt portal from the right of (1, 3) to the left of (1, 5); a normal portal from the top of
(3, 1) to the top of (4, 4), so the top of (3, 1) holds a target and a source.

canvas-generators: 6 x 3 cells with generators on the top of row 0: plain at column 0,
edge-only at 1 (yellow), liquid-only at 2 (blue), weights of their own at 3 (red 3, blue 1,
green 0, yellow 4), a sequence at 4 (seeded), a valve at 5 (seeded); on the left of (1, 0) a
generator with weights and a sequence; on the bottom of (2, 2) one with all weights 0.

canvas-liquids: 6 x 3 cells: row 0 the six liquid types at level 1, row 1 the same at level 3,
row 2 type 0 at levels 0, 2, 5, 10, 99 and 12345.

Run: python3 tests/tools/canvas_structure_levels.py structure > tests/data/levels/canvas-structure.match3
Run: python3 tests/tools/canvas_structure_levels.py gravity > tests/data/levels/canvas-gravity.match3
Run: python3 tests/tools/canvas_structure_levels.py portals > tests/data/levels/canvas-portals.match3
Run: python3 tests/tools/canvas_structure_levels.py generators > tests/data/levels/canvas-generators.match3
Run: python3 tests/tools/canvas_structure_levels.py liquids > tests/data/levels/canvas-liquids.match3"""
import sys

from level_fixtures import Lst, Obj, border, cell, cells_sorted, corner, emit, fossils_obj, padlock, \
    sorted_list, spiral


def plain(rows, columns, blocked=()):
    return [cell(r, c, type="blocked" if (r, c) in blocked else None)
            for r in range(rows) for c in range(columns)]


def level(cells, tags=(), borders=(), portals=(), corners=(), generators=(), fossils=(),
          padlocks=None, liquid=None, extra=()):
    info = Obj([
        ("colorset", Obj([("colors", Lst([[("id", i)] for i in [1, 2, 3, 4]]))])),
        ("limit", 25),
        ("prelevel_delay", 0),
        ("mode", "tasks"),
        ("hintgravitymode", None),
        ("tasks", Lst([[("type", "red"), ("count", 30)]])),
    ])
    field = [
        ("cells", cells_sorted(cells)),
        ("borders", sorted_list(list(borders))),
        ("portals", Lst(list(portals))),
        ("corners", sorted_list(list(corners))),
        ("generators", Lst(list(generators))),
        ("fossils", fossils_obj(list(fossils))),
    ]
    if padlocks:
        field.append(("padlocks", Obj([("padlocks", Lst(padlocks))])))
    if liquid:
        field.append(("liquid", Obj([("cells", Lst(
            [[("row", r), ("col", c), ("level", lv), ("type", t)]
             for r, c, lv, t in sorted(liquid, key=lambda x: spiral(x[0], x[1]))]))])))
    return emit([("format", "G3VX"), ("version", 65536), ("info", info),
                 ("tags", Lst([[("name", n)] for n in tags])), ("field", Obj(field)),
                 ("script", Obj([("main", None), ("chunks", Lst([]))]))] + list(extra))


def structure():
    cells = plain(8, 10)
    tagged = {(3, 0): True, (3, 1): False, (3, 2): True}
    cells = [cell(r, c, tags=[(0, tagged[(r, c)])]) if (r, c) in tagged else (k, p)
             for (k, p), (r, c) in zip(cells, [(r, c) for r in range(8) for c in range(10)])]
    borders = [
        border(4, 5, False, 2, plate=[("id", "blocker"), ("level", 0)]),
        border(4, 6, True, 2, plate=[("id", "triple_blocker"), ("level", 2)]),
        border(4, 7, False, 2, plate=[("id", "solid"), ("level", 0)]),
    ]
    # The reader takes a border record's row and column for its cell's bottom or right side.
    wave = [("name", "w"), ("cells", Lst([])), ("fossils", fossils_obj([])),
            ("borders", sorted_list([border(3, 4, True, 0, plate=[("id", "solid"), ("level", 0)])])),
            ("padlocks", Obj([("padlocks", Lst([
                padlock("c3499c2729730a7f807efb8676a92dcb6f8a3f8f", [(3, 8)], [])]))]))]
    zones = Lst([
        [("name", "Zone 1"), ("r0", 0), ("c0", 0), ("r1", 2), ("c1", 4)],
        [("name", "exit"), ("r0", 5), ("c0", 6), ("r1", 7), ("c1", 9)],
        [("name", None), ("r0", 4), ("c0", 0), ("r1", 4), ("c1", 1)],
    ])
    return level(
        cells, tags=["exit"], borders=borders,
        fossils=[("2x1", "base", 5, 0), ("2x1", "r180", 7, 0), ("4x2", "left", 5, 3),
                 ("6x3", "right", 6, 6)],
        padlocks=[
            padlock("356a192b7913b04c54574d18c28d46e6395428ab", [(0, 6), (0, 7)], []),
            padlock("da4b9237bacccdf19c0760cab7aec4a8359010b0", [(1, 8), (2, 8), (2, 9)],
                    [("stone", 2)]),
        ],
        extra=[("waves", Lst([wave])), ("zones", zones)])


def gravity():
    borders = [
        border(0, 1, False, 1), border(0, 2, False, 0), border(0, 3, False, 2,
                                                               plate=[("id", "blocker"),
                                                                      ("level", 0)]),
        border(1, 3, True, 2), border(3, 3, True, 1),
    ]
    corners = [corner(1, 1, 0), corner(1, 4, 5), corner(3, 4, 9), corner(4, 1, 8)]
    return level(plain(5, 6, blocked={(2, 2)}), borders=borders, corners=corners)


def portal(kind, sr, sc, ss, tr, tc, ts):
    return [("type", kind), ("sourceRow", sr), ("sourceColumn", sc), ("targetRow", tr),
            ("targetColumn", tc), ("sourceSide", ss), ("targetSide", ts)]


def portals():
    return level(plain(5, 6), portals=[
        portal("normal", 0, 0, "bottom", 3, 1, "top"),
        portal("belt", 1, 3, "right", 1, 5, "left"),
        portal("normal", 3, 1, "top", 4, 4, "top"),
    ])


def weights(by_id):
    return Lst([[("id", cid), ("w", w)] for cid, w in by_id])


def generators():
    top = lambda c, *more: [("row", 0), ("column", c), ("side", "top")] + list(more)
    return level(plain(3, 6), generators=[
        top(0),
        top(1, ("edgeonly", True)),
        top(2, ("liquidonly", True)),
        top(3, ("weight", weights([(1, 3), (2, 0), (3, 1), (4, 4)]))),
        top(4, ("seq", "ABAB"), ("new_seq", True)),
        top(5, ("valve", "exit")),
        [("row", 1), ("column", 0), ("side", "left"), ("seq", "AB"), ("new_seq", True),
         ("weight", weights([(1, 1), (2, 1), (3, 1), (4, 1)]))],
        [("row", 2), ("column", 2), ("side", "bottom"),
         ("weight", weights([(1, 0), (2, 0)]))],
    ], extra=[])


def liquids():
    records = [(0, t, 1, t) for t in range(6)] + [(1, t, 3, t) for t in range(6)]
    records += [(2, c, lv, 0) for c, lv in enumerate([0, 2, 5, 10, 99, 12345])]
    return level(plain(3, 6), liquid=records)


LEVELS = {"structure": structure, "gravity": gravity, "portals": portals,
          "generators": generators, "liquids": liquids}

if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in LEVELS:
        sys.exit("usage: canvas_structure_levels.py " + "|".join(LEVELS))
    sys.stdout.write(LEVELS[sys.argv[1]]())
