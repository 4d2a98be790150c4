#!/usr/bin/env python3
"""Golden level files, written from the level file's key tables alone: the tree of keys of two
levels (an empty one and one that uses every key of the root, info, field, cell, border,
corner, portal, generator, script, wave, zone, colour-weight and special-generator records),
in writer order, with the defaults left out. Each tree is printed in both encodings:

- the tagged binary archive (through the independent writer of archive_golden.py), where an
  unset text or string id is not stored at all: its length and CRC-32, and its bytes in hex;
- compact JSON with the keys in writer order, where an unset text is null and byte data is
  Base64 text.

Cells, borders and corners are put in ascending key order with the spiral index of
spiral_golden.py. tests/match3/level/LevelWriterTest.cpp builds the same two levels and checks
these texts in as constants.

Run: python3 tests/tools/level_golden.py
"""
import base64
import json
import os
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from archive_golden import (  # noqa: E402
    Archive, BOOLEAN, DATA, INT, LIST, OBJECT, STRING, STRING_REF)
from spiral_golden import index_of  # noqa: E402

# Colour ids in colour-index order: colourless, super, purple, blue, green, orange, red, yellow.
COLOR_IDS = [0, 31, 1, 2, 3, 4, 5, 6]


def strip_unset(members):
    """The archive form: unset texts and string ids are not stored."""
    out = []
    for tag, kind, value in members:
        if kind in (STRING, STRING_REF) and value is None:
            continue
        if kind == OBJECT:
            value = strip_unset(value)
        elif kind == LIST:
            value = [strip_unset(element) for element in value]
        out.append((tag, kind, value))
    return out


def to_json(members):
    """The source form as compact JSON text, keys in writer order."""
    def value_of(kind, value):
        if kind == OBJECT:
            return record(value)
        if kind == LIST:
            return [record(element) for element in value]
        if kind == DATA:
            return base64.b64encode(bytes(value)).decode("ascii")
        return value

    def record(ms):
        return {tag: value_of(kind, value) for tag, kind, value in ms}

    return json.dumps(record(members), separators=(",", ":"), ensure_ascii=True)


def colorset(ids, lock_visual=False, gen=None):
    members = []
    if lock_visual:
        members.append(("lockVisual", BOOLEAN, True))
    members.append(("colors", LIST, [[("id", INT, i)] for i in ids]))
    if gen is not None:
        members.append(("gen", OBJECT, [("weight", LIST, [[("id", INT, i), ("w", INT, w)]
                                                          for i, w in gen])]))
    return members


def cell(row, column, **keys):
    """A cell record; keys in the cell table's order, given ones only."""
    members = [("row", INT, row), ("column", INT, column)]
    if "type" in keys:
        members.append(("type", STRING_REF, keys["type"]))
    if "mut" in keys:
        members.append(("mut", STRING_REF, keys["mut"]))
    if "weight" in keys:
        members.append(("weight", INT, keys["weight"]))
    if "dir" in keys:
        members.append(("dir", STRING_REF, keys["dir"]))
    if "subchip" in keys:
        members.append(("subchip", OBJECT, [("id", STRING_REF, keys["subchip"])]))
    if "tags" in keys:
        members.append(("tags", LIST, [[("tag", INT, t), ("bit", BOOLEAN, b)]
                                       for t, b in keys["tags"]]))
    return members


def by_spiral(cells):
    return sorted(cells, key=lambda c: index_of(c[0][2], c[1][2]))


def border(row, column, right, gravity, plate=None):
    members = [("row", INT, row), ("column", INT, column), ("v", BOOLEAN, right),
               ("g", INT, gravity)]
    if plate is not None:
        members.append(("plate", OBJECT, [("id", STRING_REF, plate), ("level", INT, 0)]))
    return members


def by_border_key(borders):
    return sorted(borders, key=lambda b: 2 * index_of(b[0][2], b[1][2]) + (1 if b[2][2] else 0))


def weights(values):
    return [("w", LIST, [[("id", INT, i), ("value", INT, v)] for i, v in zip(COLOR_IDS, values)])]


def empty_level():
    return [
        ("format", STRING_REF, "G3VX"),
        ("version", INT, 65536),
        ("info", OBJECT, [
            ("colorset", OBJECT, colorset(COLOR_IDS)),
            ("limit", INT, 0),
            ("prelevel_delay", INT, 0),
            ("mode", STRING_REF, "tiles"),
            ("hintgravitymode", STRING_REF, "auto"),
        ]),
        ("tags", LIST, []),
        ("field", OBJECT, [
            ("cells", LIST, []),
            ("borders", LIST, []),
            ("portals", LIST, []),
            ("corners", LIST, []),
            ("generators", LIST, []),
            ("fossils", OBJECT, []),
        ]),
        ("script", OBJECT, [("main", STRING, None), ("chunks", LIST, [])]),
    ]


def rich_level():
    w_shared = [0, 5, 10, 20, 30, 0, 0, 40]
    w_wave = [0, 6, 10, 20, 30, 0, 0, 40]
    field_cells = by_spiral([
        # Two cells share one weight object (number 0); (2,0) holds an equal, separate one.
        cell(0, 0, weight=0, subchip="energycube", tags=[(0, True), (1, False)]),
        cell(1, 0, type="fallthrough", mut="x_jam", dir="left"),
        cell(1, 1, weight=0),
        cell(2, 0, type="fallaway", weight=1),
        # (0,1) is blocked and not written; its weight is therefore never numbered.
    ])
    field_borders = by_border_key([
        # (0,0) bottom with gravity 2 and (0,0) right with gravity 0 are not written.
        border(1, 0, False, 0),
        border(1, 1, True, 0, plate="blocker"),
        border(2, 0, True, 1),
    ])
    return [
        ("format", STRING_REF, "G3VX"),
        ("version", INT, 65536),
        ("info", OBJECT, [
            ("colorset", OBJECT, colorset([31, 1, 2, 3, 5], lock_visual=True,
                                          gen=[(31, 100), (1, 100), (3, 100), (4, 100),
                                               (5, 100), (6, 100)])),
            ("excludedseeds", STRING_REF, "3 7"),
            ("limit", INT, 25),
            ("prelevel_delay", INT, 2),
            ("mode", STRING_REF, "fishes"),
            ("hintgravitymode", STRING_REF, "never"),
            ("restricted_boosters", LIST, [[("booster", STRING, "hammer")]]),
            ("tasks", LIST, [[("type", STRING_REF, "stone"), ("count", INT, 12)]]),
            ("auto_valves", BOOLEAN, True),
            ("bubbles_override", BOOLEAN, True),
        ]),
        ("tags", LIST, [[("name", STRING_REF, "alpha")], [("name", STRING_REF, None)]]),
        ("field", OBJECT, [
            ("cells", LIST, field_cells),
            ("borders", LIST, field_borders),
            ("portals", LIST, [
                [("type", STRING_REF, "normal"), ("sourceRow", INT, 0), ("sourceColumn", INT, 0),
                 ("targetRow", INT, 2), ("targetColumn", INT, 0),
                 ("sourceSide", STRING_REF, "bottom"), ("targetSide", STRING_REF, "top")],
                [("type", STRING_REF, "belt"), ("sourceRow", INT, 1), ("sourceColumn", INT, 1),
                 ("targetRow", INT, 1), ("targetColumn", INT, 0),
                 ("sourceSide", STRING_REF, "left"), ("targetSide", STRING_REF, "right")],
            ]),
            ("corners", LIST, by_spiral([
                # The corner under (0,0) holds 16 and is not written.
                [("row", INT, 1), ("column", INT, 0), ("g", INT, 0)],
                [("row", INT, 0), ("column", INT, 1), ("g", INT, 9)],
            ])),
            ("generators", LIST, [
                [("row", INT, 0), ("column", INT, 0), ("side", STRING_REF, "top"),
                 ("new_seq", BOOLEAN, True)],
                [("row", INT, 1), ("column", INT, 1), ("side", STRING_REF, "left"),
                 ("seq", STRING_REF, "abc"), ("edgeonly", BOOLEAN, True),
                 ("valve", STRING, "t1"),
                 ("weight", LIST, [[("id", INT, 5), ("w", INT, 50)]])],
            ]),
            ("fossils", OBJECT, [("fossils", LIST, [
                [("type", STRING_REF, "2x1"), ("rotation", STRING_REF, "base"),
                 ("row", INT, 3), ("column", INT, 3)],
            ])]),
            ("padlocks", OBJECT, [("padlocks", LIST, [
                [("guid", STRING, "g-1"),
                 ("coords", LIST, [[("row", INT, 0), ("col", INT, 0)]]),
                 ("tasks", LIST, [[("type", STRING_REF, "stone"), ("count", INT, 3)]])],
            ])]),
            ("liquid", OBJECT, [("cells", LIST, [
                [("row", INT, 0), ("col", INT, 0), ("level", INT, 2), ("type", INT, 1)],
            ])]),
        ]),
        ("script", OBJECT, [
            ("main", STRING, "levels/a"),
            ("chunks", LIST, [
                [("name", STRING, "main"), ("type", INT, 1), ("content", DATA, list(b"print(1)\n"))],
                [("name", STRING, "lib"), ("type", INT, 2), ("content", DATA, [0, 255, 10])],
            ]),
        ]),
        ("waves", LIST, [
            [("name", STRING_REF, "intro"), ("repeat", BOOLEAN, False),
             ("startup", BOOLEAN, True),
             ("cells", LIST, by_spiral([
                 # A wave cell of type "normal" keeps its type; (1,0) is blocked, not written.
                 cell(0, 0, type="normal"),
                 cell(0, 1, mut="make_fishy", weight=2),
             ])),
             ("fossils", OBJECT, []),
             ("borders", LIST, [border(0, 0, True, 0, plate="solid")])],
            [("name", STRING_REF, ""), ("cells", LIST, []), ("fossils", OBJECT, []),
             ("borders", LIST, [])],
        ]),
        ("zones", LIST, [
            [("name", STRING_REF, "Start"), ("r0", INT, 0), ("c0", INT, 0), ("r1", INT, 8),
             ("c1", INT, 8)],
            [("name", STRING_REF, "z"), ("r0", INT, 5), ("c0", INT, 4), ("r1", INT, 1),
             ("c1", INT, 2)],
        ]),
        ("color-weights", LIST, [weights(w_shared), weights(w_shared), weights(w_wave)]),
        # Created as stone, custom2, fish; written ascending by type id.
        ("special-generators", LIST, [
            [("type", STRING_REF, "custom2"), ("max", INT, 2), ("percent", INT, 500),
             ("count", INT, 0), ("mode", STRING_REF, "generate"), ("seq", STRING, "s"),
             ("counters", STRING, None), ("tag", STRING, "t")],
            [("type", STRING_REF, "fish"), ("max", INT, 0), ("percent", INT, 0),
             ("mode", STRING_REF, "spawn"), ("seq", STRING, None), ("counters", STRING, None),
             ("tag", STRING, None)],
            [("type", STRING_REF, "stone"), ("max", INT, 1), ("percent", INT, 10000),
             ("mode", STRING_REF, "spawn"), ("seq", STRING, None), ("counters", STRING, None),
             ("tag", STRING, None)],
        ]),
    ]


def main():
    for name, tree in (("empty", empty_level()), ("rich", rich_level())):
        archive = Archive().build(strip_unset(tree))
        print(f"{name} archive: {len(archive)} bytes, CRC-32 0x{zlib.crc32(archive):08x}")
        print(f"{name} archive hex: {archive.hex()}")
        print(f"{name} json: {to_json(tree)}")


if __name__ == "__main__":
    main()
