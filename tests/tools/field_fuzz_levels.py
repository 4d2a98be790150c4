#!/usr/bin/env python3
"""Crafted levels for the field views' fuzz target (fuzz/corpus/field_views/): the moving
mechanisms, liquids, roads and the decor and dig marker a level script places, each at the
edges the views must take without a fault.

- mechanisms.match3 (8 x 8): magnets facing the four sides, a track piece for every pair of
  straight sides, the four with equal sides among them (bottom and bottom gives the mask
  8 + 8 = 16, one past the sixteen track tiles: no picture, a warning), magnets over tracks,
  a track under a chip and at the board's rim; liquid under part of the board (filled cells,
  an edge facing a hole, a record past any reach, one outside the board).
- decor.match3 (6 x 6): a road for the bear with a turn, a dead end and a loop, and a main
  script that places trap marks on the road, off it, twice on one cell, outside the board and
  far away, takes some away again (one twice), installs the dig marker on each straight side
  of the zones "Start" (the whole board) and "Corner" (one cell at the rim) and of the active
  frame, advances it, uninstalls it and installs it again.

Run: python3 tests/tools/field_fuzz_levels.py   (writes fuzz/corpus/field_views/*.match3)"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import level_fixtures as lf  # noqa: E402
from level_fixtures import Data, Lst, Obj, cell, chip, spiral  # noqa: E402

OUT = os.path.join(HERE, "..", "..", "fuzz", "corpus", "field_views")
SIDES = ("left", "top", "right", "bottom")
L, T, R, B = 1, 2, 4, 8


def zone(name, r0, c0, r1, c1):
    return [("name", name), ("r0", r0), ("c0", c0), ("r1", r1), ("c1", c1)]


def plain(r, c):
    return chip("normal", color=1 + (r + 2 * c) % 4)


def root(cells, zones, liquid=None, script=None):
    info = Obj([
        ("colorset", Obj([("colors", Lst([[("id", i)] for i in [1, 2, 3, 4]]))])),
        ("limit", 25), ("prelevel_delay", 0), ("mode", "tasks"), ("hintgravitymode", None),
        ("tasks", Lst([[("type", "red"), ("count", 30)]])),
    ])
    field = [("cells", lf.cells_sorted(cells)), ("borders", Lst([])), ("portals", Lst([])),
             ("corners", Lst([])), ("generators", Lst([])), ("fossils", Obj([]))]
    if liquid is not None:
        field.append(("liquid", Obj([("cells", liquid)])))
    chunks = [[("name", "main"), ("type", 1), ("content", Data(script.encode()))]] if script else []
    return lf.emit([("format", "G3VX"), ("version", 65536), ("info", info), ("tags", Lst([])),
                    ("field", Obj(field)),
                    ("script", Obj([("main", "main" if script else None),
                                    ("chunks", Lst(chunks))])),
                    ("zones", Lst(zones))])


def mechanisms():
    size = 8
    pairs = [(a, b) for a in SIDES for b in SIDES if SIDES.index(a) <= SIDES.index(b)]
    covers = {}
    # Ten pieces, the six of two sides and the four of one side twice, on rows 0 and 1.
    for i, (a, b) in enumerate(pairs):
        covers[(i // 5, i % 5)] = [("id", "track"), ("from", a), ("to", b)]
    for i, side in enumerate(SIDES):
        covers[(3, 2 * i)] = [("id", "magnet"), ("side", side)]
    # At the rim, facing out, and a piece at the rim leading out of the board.
    covers[(7, 7)] = [("id", "magnet"), ("side", "bottom")]
    covers[(7, 0)] = [("id", "track"), ("from", "left"), ("to", "left")]
    hole = (4, 5)
    cells = []
    for r in range(size):
        for c in range(size):
            if (r, c) == hole:
                continue
            cv = covers.get((r, c))
            # One track piece holds a chip.
            has_chip = not cv or (r, c) == (0, 0)
            cells.append(cell(r, c, covers=[cv] if cv else None,
                              chip=plain(r, c) if has_chip else None))
    records = [(r, c, 0) for r in (5, 6) for c in range(size)]
    records += [(4, c, 3) for c in range(size)] + [(2, 7, 9), (-3, -3, 1)]
    liquid = Lst([[("row", r), ("col", c), ("level", lv), ("type", 0)]
                  for r, c, lv in sorted(records, key=lambda x: spiral(x[0], x[1]))])
    return root(cells, [zone("Start", 0, 0, size - 1, size - 1)], liquid=liquid)


DECOR_SCRIPT = """\
local function try(f, ...) pcall(f, ...) end
local a = Decor.Create('trap_pointer', 0, 3)
local b = Decor.Create('trap_pointer', 2, 5)
Decor.Create('trap_pointer', 2, 5)
Decor.Create('trap_pointer', 4, 1)
Decor.Create('trap_pointer', 5, 5)
Decor.Create('trap_pointer', -4, 9)
Decor.Create('trap_pointer', 300, -300)
try(Decor.Create, 'trap_pointer', 40000, 0)
try(Decor.Create, 'flag', 1, 1)
a:destroy()
a:destroy()
for _, zone in ipairs({'Start', 'Corner'}) do
    for _, side in ipairs({'left', 'top', 'right', 'bottom', 'righttop'}) do
        try(Decor.InstallDigMarker, zone, side)
    end
end
Decor.InstallDigMarker(Frame(), 'bottom')
Decor.AdvanceDigMarker('Corner')
Decor.AdvanceDigMarker('Corner')
try(Decor.AdvanceDigMarker, 'nowhere')
Decor.UninstallDigMarker()
Decor.UninstallDigMarker()
Decor.AdvanceDigMarker('Start')
Decor.InstallDigMarker('Start', 'left')
b:destroy()
"""


def decor():
    size = 6
    # A turn down from the bear's row, a loop in the lower right, a dead end on row 4.
    roads = {(0, 0): R, (0, 1): L | R, (0, 2): L | R, (0, 3): L | B, (1, 3): T | B,
             (2, 3): T | R, (2, 4): L | R, (2, 5): L | B, (3, 5): T | B, (4, 5): T | L,
             (4, 4): R | B, (5, 4): T | R, (5, 5): L | T, (4, 1): 0, (4, 2): L}
    cells = []
    for r in range(size):
        for c in range(size):
            tiles = [[("id", "road"), ("mask", roads[(r, c)])]] if (r, c) in roads else None
            ch = chip("character", chr="bear") if (r, c) == (0, 0) else plain(r, c)
            cells.append(cell(r, c, tiles=tiles, chip=ch))
    return root(cells, [zone("Start", 0, 0, size - 1, size - 1), zone("Corner", 0, 5, 0, 5)],
                script=DECOR_SCRIPT)


def write(name, text):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="") as f:
        f.write(text)


if __name__ == "__main__":
    write("mechanisms.match3", mechanisms())
    write("decor.match3", decor())
