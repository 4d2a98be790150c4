#!/usr/bin/env python3
"""Start times of a level wave's sweep, computed from the sweep's rules independently of the code.

A wave batch reports replacements; each shown piece gets a destroy or spawn effect with the
offset of its kind (seconds within its diagonal's step):

  hidden cell (a cover that cannot be acted through): chip destroy and spawn 0.3,
      "WaveHideDestroyChip" / "WaveHideSpawnGenericChip"
  visible chip destroyed: "WaveDestroyChip" 0, or 0.4 when a frog replaces it
  new chip: plain "WaveSpawnRegular" 0.2, diamond "WaveSpawnDiamond" 0.2, frog
      "WaveSpawnRegular" 0.9, line/mine/bomb/omni/tint "WaveSpawnBonus" 0.6, other
      "WaveSpawnGenericChip" 0.2
  subchip: destroy "WaveDestroyChip" 0, spawn "WaveSpawnEnergycube" (energy cube) or
      "WaveSpawnGenericChip" 0.2
  cover: destroy 0.8 (chocolate "WaveDestroyChocolate", ...), spawn 0.8, honey
      "WaveSpawnHoney" 1.4
  tile: destroy always 0.3, spawn 0 (gold and grass "WaveSpawnGrassTile")
  plate (anchored on its border): destroy "WaveDestroyPlate" 0, spawn "WaveSpawnGenericPlate" 0.1
  cats basket: "BusketSpawnAppear" 0.3; main piece of a nest: 0.3 (the placeholder of its other
      piece 0.8, like any cover); sausage: "WaveSpawnCoverSausage" 0.8
  fossil (anchored on the top-left cell of its rectangle: the anchor plus the type's minimum
      row and column for its rotation): destroy "WaveDestroyFossil" 0, spawn "WaveSpawnFossil" 0.8

The rank of a cell anchor is 2 (row + column), of a border 2 (row + column) + 1 (the row and
column of the cell on its left or above it). Anchors are sorted by rank; a step counter k starts
at 0 and grows by one whenever the rank changes, so empty diagonals take no step. An effect
starts k * WaveIndexInterval + offset - min offset seconds after the end of the batch. One
"wave_spawn" plays at each distinct offset (not shifted). The engine is held for the latest
start (0 at least) plus WaveSpawnTime.

New sausages then join, each in order of arrival, with "own" the base of its cell plus 0.8: a
sausage whose front cell (one step towards its side) holds a new sausage pointing the same way
runs "WaveSpawnCoverSausageConnectFront" with the later of the two appearances and its side's
id, and the front one "WaveSpawnCoverSausageConnectBack" with the same time; otherwise it runs
"WaveSpawnCoverSausageRevertFront" with own. When its back cell holds no such new sausage it
also runs "WaveSpawnCoverSausageRevertBack" with own. These start at once. WaveIndexInterval and WaveSpawnTime are read from the
field tests' tunables.

Run: python3 tests/tools/wave_spawn_golden.py > tests/match3/game/field/wave/WaveSpawnGolden.h
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TUNABLES = os.path.join(HERE, "..", "data", "tunables", "field.lua")


def tunable(name):
    text = open(TUNABLES).read()
    return float(re.search(r"\b%s\s*=\s*([0-9.]+)" % name, text).group(1))


# The mixed batch of the test: (anchor, row, column, what). An anchor "cell" or "border".
# what: ("chip", old, new, hidden) with old/new a kind or None; ("subchip", new);
# ("cover", old, new); ("tile", old, new); ("plate", old, new); ("sausage", side);
# ("fossil", rows, columns, rotation) with the fossil's own anchor as row and column.
BATCH = [
    ("cell", 0, 0, ("chip", "normal", "normal", False)),
    ("cell", 0, 2, ("chip", "normal", "frog", False)),
    ("cell", 1, 1, ("chip", "normal", "normal", True)),
    ("border", 0, 1, ("plate", None, "solid")),
    ("cell", 2, 0, ("chip", "normal", "line", False)),
    ("cell", 1, 2, ("subchip", "energycube")),
    ("cell", 3, 0, ("cover", "chocolate", None)),
    ("cell", 2, 2, ("cover", None, "honey")),
    ("cell", 3, 3, ("tile", None, "gold")),
    ("cell", 3, 2, ("cover", None, "catsbusket")),
    ("cell", 1, 0, ("cover", None, "nest")),
    ("cell", 2, 3, ("sausage", "top")),
    ("cell", 1, 3, ("sausage", "top")),
    ("cell", 3, 1, ("fossil", 2, 1, "r180")),
]

SIDES = {"top": (-1, 0), "bottom": (1, 0), "left": (0, -1), "right": (0, 1)}


def fossil_top_left(row, column, rows, columns, rotation):
    min_row = {"left": -(columns - 1), "r180": -(rows - 1)}.get(rotation, 0)
    min_column = {"r180": -(columns - 1), "right": -(rows - 1)}.get(rotation, 0)
    return row + min_row, column + min_column

BONUS = {"line", "mine", "bomb", "omni", "tint"}


def effects(what):
    kind = what[0]
    out = []
    if kind == "chip":
        _, old, new, hidden = what
        if old:
            if hidden:
                out.append(("WaveHideDestroyChip", 0.3))
            elif new == "frog":
                out.append(("WaveDestroyChip", 0.4))
            else:
                out.append(("WaveDestroyChip", 0.0))
        if new:
            if hidden:
                out.append(("WaveHideSpawnGenericChip", 0.3))
            elif new == "normal":
                out.append(("WaveSpawnRegular", 0.2))
            elif new == "diamond":
                out.append(("WaveSpawnDiamond", 0.2))
            elif new == "frog":
                out.append(("WaveSpawnRegular", 0.9))
            elif new in BONUS:
                out.append(("WaveSpawnBonus", 0.6))
            else:
                out.append(("WaveSpawnGenericChip", 0.2))
    elif kind == "subchip":
        out.append(("WaveSpawnEnergycube" if what[1] == "energycube" else "WaveSpawnGenericChip", 0.2))
    elif kind == "cover":
        _, old, new = what
        if old:
            out.append(({"chocolate": "WaveDestroyChocolate"}.get(old, "WaveDestroyCover"), 0.8))
        if new:
            out.append({"honey": ("WaveSpawnHoney", 1.4),
                        "catsbusket": ("BusketSpawnAppear", 0.3),
                        "nest": ("WaveSpawnGenericCover", 0.3)}.get(new, ("WaveSpawnGenericCover", 0.8)))
    elif kind == "sausage":
        out.append(("WaveSpawnCoverSausage", 0.8))
    elif kind == "fossil":
        out.append(("WaveSpawnFossil", 0.8))
    elif kind == "tile":
        _, old, new = what
        if old:
            out.append(("WaveDestroyTile", 0.3))
        if new:
            out.append(("WaveSpawnGrassTile" if new in ("gold", "grass") else "WaveSpawnGenericTile", 0.0))
    elif kind == "plate":
        _, old, new = what
        if old:
            out.append(("WaveDestroyPlate", 0.0))
        if new:
            out.append(("WaveSpawnGenericPlate", 0.1))
    return out


def sweep(batch, interval, spawn_time):
    anchors = []
    for anchor, row, column, what in batch:
        if what[0] == "fossil":
            row, column = fossil_top_left(row, column, *what[1:])
        rank = 2 * (row + column) + (1 if anchor == "border" else 0)
        anchors.append((rank, anchor, row, column, effects(what)))
    offsets = [d for a in anchors for _, d in a[4]]
    low = min(offsets) if offsets else 0.0
    anchors.sort(key=lambda a: a[0])
    starts = []
    bases = {}
    k = -1
    last = None
    for rank, anchor, row, column, fx in anchors:
        if rank != last:
            k += 1
            last = rank
        if anchor == "cell":
            bases[(row, column)] = k * interval - low
        for name, d in fx:
            starts.append((name, row, column, k * interval + d - low))
    latest = max([0.0] + [s for *_, s in starts])
    sounds = sorted(set(offsets))
    return starts, sounds, latest + spawn_time, joins(batch, bases)


def joins(batch, bases):
    new = {(row, column): what[1] for _, row, column, what in batch if what[0] == "sausage"}
    out = []
    for _, row, column, what in batch:
        if what[0] != "sausage":
            continue
        side = what[1]
        dr, dc = SIDES[side]
        own = bases.get((row, column), 0.0) + 0.8
        front = (row + dr, column + dc)
        if new.get(front) == side:
            total = max(bases.get(front, 0.0) + 0.8, own)
            out.append(("WaveSpawnCoverSausageConnectFront", row, column, total, side))
            out.append(("WaveSpawnCoverSausageConnectBack", front[0], front[1], total, ""))
        else:
            out.append(("WaveSpawnCoverSausageRevertFront", row, column, own, ""))
        if new.get((row - dr, column - dc)) != side:
            out.append(("WaveSpawnCoverSausageRevertBack", row, column, own, ""))
    return out


def main():
    interval = tunable("WaveIndexInterval")
    spawn_time = tunable("WaveSpawnTime")
    starts, sounds, hold, joined = sweep(BATCH, interval, spawn_time)
    w = sys.stdout.write
    w("#pragma once\n// Generated by tests/tools/wave_spawn_golden.py; do not edit.\n\n")
    w("namespace match3::wave_spawn_golden {\n\n")
    w("struct Start {\n    const char* id;\n    int row;\n    int column;\n    double seconds;\n};\n\n")
    w("inline constexpr Start Starts[] = {\n")
    for name, row, column, s in sorted(starts, key=lambda e: (e[3], e[1], e[2], e[0])):
        w('    {"%s", %d, %d, %r},\n' % (name, row, column, round(s, 9)))
    w("};\n\n")
    w("inline constexpr double Sounds[] = {%s};\n\n" % ", ".join(repr(s) for s in sounds))
    w("inline constexpr double Hold = %r;\n\n" % round(hold, 9))
    w("// The sausages' joining effects in the order they are run, with their time and text.\n")
    w("struct Join {\n    const char* id;\n    int row;\n    int column;\n    double seconds;\n")
    w("    const char* text;\n};\n\n")
    w("inline constexpr Join Joins[] = {\n")
    for name, row, column, t, text in joined:
        w('    {"%s", %d, %d, %r, "%s"},\n' % (name, row, column, round(t, 9), text))
    w("};\n\n")
    w("}  // namespace match3::wave_spawn_golden\n")


if __name__ == "__main__":
    main()
