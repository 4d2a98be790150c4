#!/usr/bin/env python3
"""Writes the level fixtures under tests/data/levels/ (run from the repository root).

Values: int, bool, str, None (null), Obj([...pairs]), Lst([[pairs], [pairs]]), Data(bytes).
Emission mimics the indented JSON store: tabs, "key":value, no final LF."""
import base64
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "levels")


class Obj:
    def __init__(self, pairs):
        self.pairs = pairs


class Lst:
    def __init__(self, elems):
        self.elems = elems


class Data:
    def __init__(self, b):
        self.b = b


def q(s):
    return json.dumps(s, ensure_ascii=False)


def emit(root_pairs):
    out = []
    # state: stack of levels; has_member flag per container
    def value(v, level):
        if isinstance(v, bool):
            out.append("true" if v else "false")
        elif isinstance(v, int):
            out.append(str(v))
        elif v is None:
            out.append("null")
        elif isinstance(v, str):
            out.append(q(v))
        elif isinstance(v, Data):
            out.append('"' + base64.b64encode(v.b).decode() + '"')
        elif isinstance(v, Obj):
            out.append("{")
            members(v.pairs, level + 1)
            out.append("\n" + "\t" * level + "}")
        elif isinstance(v, Lst):
            out.append("[")
            first = True
            for e in v.elems:
                out.append(("" if first else ",") + "\n" + "\t" * (level + 1) + "{")
                first = False
                members(e, level + 2)
                out.append("\n" + "\t" * (level + 1) + "}")
            out.append("\n" + "\t" * level + "]")
        else:
            raise TypeError(v)

    def members(pairs, level):
        first = True
        for k, v in pairs:
            out.append(("" if first else ",") + "\n" + "\t" * level + q(k) + ":")
            first = False
            value(v, level)

    out.append("{")
    members(root_pairs, 1)
    out.append("\n}")
    return "".join(out)


def spiral(r, c):
    m = max(abs(r), abs(c))
    if m == 0:
        return 0
    base = (2 * m - 1) ** 2
    if c == -m:
        return base + r + m
    if c == m:
        return base + r + 7 * m - 1
    if r == -m:
        return base + (2 * m + 1) + 2 * (c + m) - 2
    return base + (2 * m + 1) + 2 * (c + m) - 1


def write(name, text):
    path = os.path.join(OUT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


COLOR_IDS = [0, 31, 1, 2, 3, 4, 5, 6]  # colour-index order


def weight_record(values):
    """values: 8 ints in colour-index order"""
    return [("w", Lst([[("id", cid), ("value", v)] for cid, v in zip(COLOR_IDS, values)]))]


def gen_weights(by_id):
    """generator weight list: nonzero only, super first then 1..6"""
    return Lst([[("id", cid), ("w", by_id[cid])] for cid in [31, 1, 2, 3, 4, 5, 6] if by_id.get(cid, 0) != 0])


def cell(r, c, kind="field", type=None, mut=None, weight=None, dir=None, subchip=None,
         tiles=None, covers=None, chip=None, tags=None):
    p = [("row", r), ("column", c)]
    if type is not None:
        if kind == "wave" or type != "normal":
            p.append(("type", type))
    if mut is not None:
        p.append(("mut", mut))
    if weight is not None:
        p.append(("weight", weight))
    if dir is not None:
        p.append(("dir", dir))
    if subchip is not None:
        p.append(("subchip", Obj([("id", subchip)])))
    if tiles:
        p.append(("tiles", Lst(tiles)))
    if covers:
        p.append(("covers", Lst(covers)))
    if chip is not None:
        p.append(("chip", Obj(chip)))
    if tags:
        p.append(("tags", Lst([[("tag", t), ("bit", b)] for t, b in tags])))
    return (spiral(r, c), p)


def cells_sorted(cs):
    keys = [k for k, _ in cs]
    assert len(set(keys)) == len(keys), "duplicate cell"
    return Lst([p for _, p in sorted(cs, key=lambda x: x[0])])


def border(r, c, v, g, plate=None):
    p = [("row", r), ("column", c), ("v", v), ("g", g)]
    if plate is not None:
        p.append(("plate", Obj(plate)))
    # writer rule
    assert plate is not None or (g != 0 if v else g != 2)
    return (2 * spiral(r, c) + (1 if v else 0), p)


def corner(r, c, g):
    assert g != 16
    return (spiral(r, c), [("row", r), ("column", c), ("g", g)])


def sorted_list(items):
    keys = [k for k, _ in items]
    assert len(set(keys)) == len(keys)
    return Lst([p for _, p in sorted(items, key=lambda x: x[0])])


def fossils_obj(fs):
    if not fs:
        return Obj([])
    return Obj([("fossils", Lst([[("type", t), ("rotation", rot), ("row", r), ("column", c)] for t, rot, r, c in fs]))])


def padlock(guid, coords, tasks):
    coords = sorted(coords, key=lambda rc: spiral(*rc))
    return [("guid", guid),
            ("coords", Lst([[("row", r), ("col", c)] for r, c in coords])),
            ("tasks", Lst([[("type", t), ("count", n)] for t, n in tasks]))]


def special(type, max, percent, count, mode, seq=None, counters=None, tag=None):
    p = [("type", type), ("max", max), ("percent", percent)]
    if count >= 0:
        p.append(("count", count))
    p += [("mode", mode), ("seq", seq), ("counters", counters), ("tag", tag)]
    return p


# ---------------------------------------------------------------- all-kinds

def chip(id, **kw):
    return [("id", id)] + list(kw.items())


def container(type, tag):
    return ("data", Obj([("id", "container"), ("type", type), ("tag", tag)]))


def blocker(id, level):
    return [("id", id), ("level", level)]


def every_chip_kind():
    """One chip record for every chip kind the writer can write: the mundane kinds of both
    registries in every colour (the line in both directions), the coloured kinds in every
    colour, and the parameterised kinds at every parameter value."""
    chips = []
    for fishy in (False, True):
        extra = [("fishy", True)] if fishy else []
        for id in ("normal", "mine", "bomb", "tint"):
            for cid in COLOR_IDS:
                chips.append([("id", id)] + extra + [("color", cid)])
        for cid in COLOR_IDS:
            for horizontal in (False, True):
                chips.append([("id", "line")] + extra + [("color", cid), ("dir", horizontal)])
        chips.append([("id", "omni")] + extra)
    for cid in COLOR_IDS:
        for level in range(5):
            chips.append(chip("frog", color=cid, level=level))
        chips.append(chip("snail", color=cid) + [container(0, "snail_%d" % cid)])
        chips.append(chip("waterfish", color=cid))
    for level in range(5):
        chips.append(chip("wafer", level=level))
        chips.append(chip("egg", level=level) + [container(1, "egg:%d" % level)])
    for level in range(3):
        chips.append(chip("food", level=level))
        chips.append(chip("cookie", level=level))
    for state in range(2):
        chips.append(chip("bird", state=state))
    for type in range(3):
        for level in range(2):
            chips.append(chip("grassball", level=level, type=type))
    for opened in (False, True):
        chips.append(chip("clam", opened=opened))
    for horizontal in (False, True):
        chips.append(chip("altline", dir=horizontal))
    for id in ("diamond", "altmine", "altbomb", "altomni", "coin", "magicchip"):
        chips.append(chip(id))
    chips.append(chip("character", chr="bear"))
    return chips


# The block of cells that holds every chip kind: rows from 6 down, ten columns from -3.
CHIP_BLOCK_ROW = 6
CHIP_BLOCK_COLUMN = -3
CHIP_BLOCK_WIDTH = 10


def build_all_kinds():
    W0 = [0, 10, 20, 30, 40, 50, 60, 70]      # field (0,0) and (1,-1) share it
    W1 = [5, 0, 100, 0, 0, 0, 0, 1]           # field (1,1)
    W2 = [0, 0, 1, 1, 1, 1, 1, 1]             # wave only, numbered after the field's

    field = [
        cell(0, 0, chip=chip("normal", color=5), subchip="energycube", weight=0,
             tags=[(0, True), (1, False)]),
        cell(-1, -1, type="fallthrough", dir="right"),
        cell(0, -1, dir="top", chip=chip("mine", color=2)),
        cell(1, -1, weight=0, chip=chip("bomb", color=3)),
        cell(-1, 0, chip=chip("tint", color=31)),
        cell(1, 0, chip=chip("line", fishy=True, color=1, dir=True)),
        cell(-1, 1, chip=chip("line", color=6, dir=False)),
        cell(0, 1, tiles=[
            [("id", "belt"), ("from", 2), ("to", 0)],
            [("id", "gum")],
            [("id", "ice"), ("level", 1)],
            [("id", "golden"), ("level", 1)],
            [("id", "road"), ("mask", 21)],
            [("id", "jam")],
        ], chip=chip("omni")),
        cell(1, 1, weight=1, tiles=[
            [("id", "belt"), ("from", 3), ("to", 3)],
            [("id", "ice"), ("level", 0)],
            [("id", "grass")],
            [("id", "road"), ("mask", 5)],
        ], chip=chip("omni", fishy=True), tags=[(1, True)]),
        cell(2, -1, type="fallaway", chip=chip("normal", fishy=True, color=0)),
        cell(2, 0, mut="x_jam", chip=chip("wafer", level=4)),
        cell(2, 1, dir="leftbottom", chip=chip("food", level=2)),
        cell(-1, 2, chip=chip("bird", state=1)),
        cell(0, 2, chip=chip("character", chr="bear")),
        cell(1, 2, chip=chip("frog", color=4, level=3)),
        cell(2, 2, chip=chip("egg", level=2) + [container(0, "egg_small")]),
        cell(-1, 3, chip=chip("snail", color=6) + [container(1, "normal:3,bomb:1")]),
        cell(0, 3, chip=chip("clam", opened=True)),
        cell(1, 3, chip=chip("clam", opened=False)),
        cell(2, 3, chip=chip("waterfish", color=3)),
        cell(3, -1, chip=chip("grassball", level=1, type=2)),
        cell(3, 0, dir="rightbottom", chip=chip("altmine")),
        cell(3, 1, dir="lefttop", chip=chip("altbomb")),
        cell(3, 2, dir="righttop", chip=chip("altomni")),
        cell(3, 3, chip=chip("cookie", level=1)),
        cell(-1, 4, dir="left", chip=chip("magicchip")),
        # covers: levelled blockers and fixed kinds, ascending layer
        cell(0, 4, covers=[
            blocker("leaf", 1),            # 2
            blocker("honey", 5),           # 3
            blocker("bounds", 1),          # 4
            blocker("gum", 0),             # 5
            blocker("redButterfly", 3),    # 6
            blocker("chocolate", 0),       # 18
            blocker("stone", 4),           # 19
            blocker("fizzpurple", 3),      # 20
            blocker("frozen", 1),          # 23
            blocker("chest", 0),           # 25
            blocker("statue", 2),          # 27
            blocker("energy_cube_reciever", 0),  # 30
        ]),
        cell(1, 4, covers=[
            blocker("honeybee", 2),        # 3
            blocker("violetButterfly", 0),  # 6
            blocker("hotlava", 1),         # 18
            blocker("fizzblue", 0),        # 20
            blocker("jam_reciever", 0),    # 30
        ]),
        cell(2, 4, covers=[
            blocker("volcano", 0),         # 18
        ], chip=chip("normal", color=1)),
        cell(3, 4, covers=[
            blocker("hotvolcano", 0),      # 18
        ], chip=chip("normal", color=2)),
        # covers: parameterised kinds, ascending layer
        cell(4, 0, covers=[
            [("id", "garden"), ("color", 3), ("flower", False)],                       # 7
            [("id", "snake"), ("type", 2), ("mirror", True), ("flip", True),
             ("dir", "horizontal"), ("stripes", 2)],                                  # 8
            [("id", "jewel"), ("count", 9), ("color", 6)],                            # 9
            [("id", "ducks"), ("level", 8)],                                          # 10
            [("id", "bush"), ("level", 4)],                                           # 11
            [("id", "bookshelf"), ("level", 10), ("closed", False)],                  # 12
            [("id", "boomberry"), ("active", 8)],                                     # 13
            [("id", "blooplet"), ("level", 4)],                                       # 14
            [("id", "sausage"), ("side", "left")],                                    # 15
            [("id", "sausage"), ("side", "bottom")],                                  # 16
            [("id", "dog")],                                                          # 17
            [("id", "coloredstone"), ("level", 3), ("color", 1)],                     # 19
            [("id", "magnet"), ("side", "top")],                                      # 21
            [("id", "track"), ("from", "left"), ("to", "bottom")],                    # 22
            [("id", "nest"), ("mask", 2), ("dir", "vertical")],                       # 31
            [("id", "cage"), ("level", 5)],                                           # 32
        ]),
        cell(4, 1, covers=[
            [("id", "snake"), ("type", 0), ("mirror", False), ("flip", False),
             ("dir", "vertical"), ("stripes", 0)],                                    # 8
            [("id", "jewelsmall"), ("count", 7), ("color", 2)],                       # 9
            [("id", "bookshelf"), ("level", 0), ("closed", True)],                    # 12
            [("id", "sausage"), ("side", "right")],                                   # 15
            [("id", "sausage"), ("side", "top")],                                     # 16
            [("id", "track"), ("from", "right"), ("to", "right")],                    # 22
            [("id", "nest"), ("mask", 3), ("dir", "horizontal")],                     # 31
        ]),
        # covers with instance data, ascending layer
        cell(4, 2, covers=[
            [("id", "drill"), ("color", 31), ("side", "right"),
             ("data", Obj([("id", "drill"), ("count", 3), ("priority", 1)]))],       # 24
            [("id", "catsbusket"),
             ("data", Obj([("id", "catsbusket"), ("color1", 0), ("color2", -1), ("color4", 5)]))],  # 26
            [("id", "aquarium"), ("level", 0),
             ("data", Obj([("id", "aquarium"), ("level", 12)]))],                    # 28
            [("id", "magicbox"),
             ("data", Obj([("id", "magicbox"), ("level", 2)]))],                     # 29
            [("id", "icecream"),
             ("data", Obj([("id", "icecream"), ("color1", 31), ("color2", 0), ("color4", 6)]))],  # 33
        ]),
        cell(4, 3, covers=[
            [("id", "drill"), ("color", 4), ("side", "bottom"),
             ("data", Obj([("id", "drill"), ("count", 0), ("priority", 0)]))],       # 24
            [("id", "bank"), ("level", 0),
             ("data", Obj([("id", "bank"), ("level", 4)]))],                         # 25
        ]),
    ]

    for i, ch in enumerate(every_chip_kind()):
        field.append(cell(CHIP_BLOCK_ROW + i // CHIP_BLOCK_WIDTH,
                          CHIP_BLOCK_COLUMN + i % CHIP_BLOCK_WIDTH, chip=ch))

    borders = [
        border(0, 0, False, 2, plate=[("id", "blocker"), ("level", 0)]),
        border(0, 0, True, 0, plate=[("id", "triple_blocker"), ("level", 2)]),
        border(0, 1, True, 2, plate=[("id", "solid"), ("level", 0)]),
        border(-1, 0, False, 0),
        border(1, 2, False, 1),
        border(2, 0, True, 1),
        border(1, 1, True, 2),
        border(3, 3, False, 0, plate=[("id", "triple_blocker"), ("level", 0)]),
    ]

    portals = Lst([
        [("type", "normal"), ("sourceRow", 3), ("sourceColumn", 2), ("targetRow", -1),
         ("targetColumn", 0), ("sourceSide", "bottom"), ("targetSide", "top")],
        [("type", "belt"), ("sourceRow", 1), ("sourceColumn", 1), ("targetRow", 0),
         ("targetColumn", -1), ("sourceSide", "right"), ("targetSide", "left")],
    ])

    corners = [corner(0, 0, 0), corner(1, 1, 9), corner(-1, 2, 15), corner(2, 3, 6)]

    generators = Lst([
        [("row", -1), ("column", 0), ("side", "top"), ("seq", 'chip("red"), rand(1, 2)'),
         ("edgeonly", True), ("liquidonly", True), ("new_seq", True), ("valve", "SpecialGen exit"),
         ("valve_finite", True),
         ("weight", gen_weights({31: 10, 1: 50, 4: 25, 6: 1}))],
        [("row", -1), ("column", 1), ("side", "top"), ("new_seq", True)],
        [("row", 0), ("column", -1), ("side", "left"), ("seq", "ABAB"),
         ("weight", Lst([]))],
    ])

    field_obj = Obj([
        ("cells", cells_sorted(field)),
        ("borders", sorted_list(borders)),
        ("portals", portals),
        ("corners", sorted_list(corners)),
        ("generators", generators),
        ("fossils", fossils_obj([("2x1", "base", 0, 0), ("4x2", "left", 3, 0),
                                 ("6x3", "right", 6, 4), ("2x1", "r180", 1, 2)])),
        ("padlocks", Obj([("padlocks", Lst([
            padlock("3f786850e387550fdab836ed7e6dc881de23001b", [(1, 0), (0, 1), (1, 1)],
                    [("stone", 3), ("jam", 1)]),
            padlock("89e6c98d92887913cadf06b2adb97f26cde4849b", [(3, 3)], []),
        ]))])),
        ("liquid", Obj([("cells", sorted_list([
            (spiral(0, 0), [("row", 0), ("col", 0), ("level", 2), ("type", 0)]),
            (spiral(1, 0), [("row", 1), ("col", 0), ("level", 1), ("type", 0)]),
            (spiral(5, 5), [("row", 5), ("col", 5), ("level", 3), ("type", 1)]),
        ]))])),
    ])

    wave1 = [
        cell(0, 0, kind="wave", type="normal", mut="x_energycube", chip=chip("diamond")),
        cell(0, 1, kind="wave", mut="make_fishy"),
        cell(1, 2, kind="wave", type="fallthrough", weight=2, chip=chip("coin")),
        cell(-1, 0, kind="wave", covers=[blocker("stone", 0)], chip=chip("altline", dir=True)),
        cell(2, 2, kind="wave", type="fallaway", dir="bottom",
             tiles=[[("id", "jam")]], subchip="energycube", tags=[(0, True)]),
    ]
    wave2 = [
        cell(2, 2, kind="wave", mut="eraser_honey", chip=chip("altline", dir=False)),
        cell(-1, -1, kind="wave", mut="eraser_volcano"),
        cell(3, 3, kind="wave", mut="eraser_reciever", weight=0),
    ]
    waves = Lst([
        [("name", "spawn1"), ("repeat", False), ("startup", True),
         ("cells", cells_sorted(wave1)),
         ("fossils", fossils_obj([("6x3", "base", 0, 0)])),
         ("borders", sorted_list([
             border(0, 0, False, 2, plate=[("id", "solid"), ("level", 0)]),
             border(0, 1, True, 0, plate=[("id", "blocker"), ("level", 0)]),
         ])),
         ("padlocks", Obj([("padlocks", Lst([
             padlock("3f786850e387550fdab836ed7e6dc881de23001b", [(2, 2)], [("jam", 2)]),
         ]))]))],
        [("name", "loop"),
         ("cells", cells_sorted(wave2)),
         ("fossils", fossils_obj([])),
         ("borders", Lst([]))],
    ])

    zones = Lst([
        [("name", "Start"), ("r0", -1), ("c0", -1), ("r1", 3), ("c1", 4)],
        [("name", "exit"), ("r0", 3), ("c0", 0), ("r1", 3), ("c1", 3)],
        [("name", None), ("r0", 0), ("c0", 0), ("r1", 0), ("c1", 0)],
    ])

    specials = Lst([
        special("custom1", 1, 10000, 5, "generate", seq="C1", counters="ducks=2", tag="SpecialGen"),
        special("custom2", 2, 0, 0, "spawn"),
        special("custom3", 0, 1, -1, "generate", tag=""),
        special("diamonds", 3, 500, -1, "spawn", seq="diamond"),
        special("fish", 4, 2500, 12, "generate", counters="fish\t1"),
        special("food_1", 1, 100, -1, "spawn"),
        special("food_2", 1, 200, 1, "generate"),
        special("food_3", 1, 300, 2, "spawn"),
        special("stone", 6, 750, -1, "generate", seq="stone(\"big\")"),
        special("tile", 2, 9999, 3, "spawn", tag="exit"),
        special("waterfish", 5, 1250, -1, "generate"),
    ])

    info = Obj([
        ("colorset", Obj([
            ("lockVisual", True),
            ("colors", Lst([[("id", i)] for i in COLOR_IDS])),
            ("gen", Obj([("weight", gen_weights({31: 5, 1: 100, 2: 80, 3: 60, 5: 40, 6: 20}))])),
        ])),
        ("excludedseeds", "3 7 12"),
        ("limit", 25),
        ("prelevel_delay", 1500),
        ("mode", "tasks"),
        ("hintgravitymode", "never"),
        ("restricted_boosters", Lst([[("booster", "hammer")], [("booster", "shuffle")]])),
        ("tasks", Lst([[("type", "stone"), ("count", 10)], [("type", "fossil"), ("count", 4)],
                       [("type", "jam"), ("count", 0)]])),
        ("auto_valves", True),
        ("bubbles_override", True),
    ])

    script = Obj([
        ("main", "levels/all-kinds/main"),
        ("chunks", Lst([
            [("name", "levels/all-kinds/main"), ("type", 1),
             ("content", Data(b'local util = require("lib/util")\nreturn util.run()\n'))],
            [("name", "lib/util"), ("type", 2),
             ("content", Data(b"return { run = function() return true end }\n"))],
            [("name", None), ("type", 1), ("content", Data(b""))],
        ])),
    ])

    root = [
        ("format", "G3VX"),
        ("version", 65536),
        ("info", info),
        ("tags", Lst([[("name", "SpecialGen")], [("name", "exit")]])),
        ("field", field_obj),
        ("script", script),
        ("waves", waves),
        ("zones", zones),
        ("color-weights", Lst([weight_record(W0), weight_record(W1), weight_record(W2)])),
        ("special-generators", specials),
    ]
    return emit(root)


if __name__ == "__main__":
    write("all-kinds.match3", build_all_kinds())


# ---------------------------------------------------------------- defaults

def build_no_script(with_defaults):
    """A level whose file leaves out the script object and a zone's name. Written back, the
    script gets its defaults (an empty main name and no chunks) and the zone stays unnamed;
    with_defaults gives that written form."""
    info = Obj([
        ("colorset", Obj([("colors", Lst([[("id", i)] for i in COLOR_IDS]))])),
        ("limit", 5),
        ("prelevel_delay", 0),
        ("mode", "tiles"),
        ("hintgravitymode", "auto"),
    ])
    field_obj = Obj([
        ("cells", cells_sorted([cell(0, 0, chip=chip("normal", color=2))])),
        ("borders", Lst([])),
        ("portals", Lst([])),
        ("corners", Lst([])),
        ("generators", Lst([])),
        ("fossils", fossils_obj([])),
    ])
    zone = [("r0", 0), ("c0", 0), ("r1", 1), ("c1", 1)]
    root = [
        ("format", "G3VX"),
        ("version", 65536),
        ("info", info),
        ("tags", Lst([])),
        ("field", field_obj),
    ]
    if with_defaults:
        root.append(("script", Obj([("main", ""), ("chunks", Lst([]))])))
        root.append(("zones", Lst([[("name", None)] + zone])))
    else:
        root.append(("zones", Lst([zone])))
    return emit(root)


if __name__ == "__main__":
    write("no-script.match3", build_no_script(False))
    write("no-script.expected.match3", build_no_script(True))


# ---------------------------------------------------------------- old format

def normalize_source(text):
    out = []
    i = 0
    while i < len(text):
        ch = text[i]
        nx = text[i + 1] if i + 1 < len(text) else ""
        if ch == "\n" and nx == "\r":
            out.append("\n"); i += 2
        elif ch == "\r" and nx == "\n":
            out.append("\n"); i += 2
        elif ch == "\r":
            out.append("\n"); i += 1
        else:
            out.append(ch); i += 1
    return "".join(out)


OLD_SRC = "-- old single-file script\r\nlocal a = 1\rlocal b = 2\n\rreturn a + b\r\n\r-- end\n"


def build_old():
    dense = [
        # row 0
        [("type", "generator")],
        [("type", "generator"), ("chip", Obj([("id", "normal"), ("color", 2)]))],
        [("weight", 5), ("chip", Obj([("id", "coloring"), ("color", 3)]))],
        # row 1
        [("mut", "attach_trophy"), ("weight", 1)],
        [("mut", "x_jam"), ("chip", Obj([("id", "fish")]))],
        [("covers", Lst([[("id", "leaf"), ("level", 0)], [("id", "hotlava"), ("level", 1)]])),
         ("chip", Obj([("id", "chocolate")]))],
        # row 2
        [("tile", Obj([("id", "gum")])),
         ("tiles", Lst([[("id", "ice"), ("level", 1)], [("id", "jam_receiver")]])),
         ("cover", Obj([("id", "stone"), ("level", 2)])),
         ("covers", Lst([[("id", "honey"), ("level", 1)]])),
         ("weight", -1),
         ("tags", Lst([[("tag", 0)]]))],
        [("row", 9), ("column", 9), ("weight", 0), ("chip", Obj([("id", "fish"), ("color", 3)]))],
        [("type", "blocked")],
    ]
    info = Obj([
        ("colors", 4),
        ("hintgravity", True),
        ("excludedseeds", ""),
        ("limit", 20),
        ("mode", "trophy"),
        ("restricted_boosters", Lst([[("booster", "hammer")], [("booster", "")]])),
        ("tasks", Lst([[("type", "stone"), ("count", 5)], [("type", "trophy"), ("count", 2)],
                       [("type", "jam"), ("count", 1)]])),
    ])
    field = Obj([
        ("rows", 3),
        ("columns", 3),
        ("cells", Lst(dense)),
        ("borders", Lst([
            [("row", 0), ("column", 0), ("v", False)],
            [("row", 0), ("column", 1), ("v", True)],
            [("row", 1), ("column", 1), ("v", True), ("plate", Obj([("id", "blocker"), ("level", 2)]))],
        ])),
        ("corners", Lst([
            [("row", 0), ("column", 0)],
            [("row", 1), ("column", 1), ("g", 16)],
        ])),
        ("portals", Lst([
            [("sourceRow", 2), ("sourceColumn", 2), ("targetRow", 0), ("targetColumn", 0),
             ("sourceSide", "bottom"), ("targetSide", "top")],
        ])),
        ("generators", Lst([
            [("row", 0), ("column", 2), ("side", "top"), ("seq", "AB"),
             ("weight", Lst([[("w", 5)], [("w", 0)], [("w", 7)]]))],
        ])),
    ])
    script = Obj([
        ("src", OLD_SRC),
        ("main", "ignored"),
        ("chunks", Lst([[("name", "ignored"), ("type", 2), ("content", Data(b"return 0\n"))]])),
    ])
    waves = Lst([
        [("name", "old"),
         ("cells", Lst([
             [("row", 1), ("column", 1), ("type", "generator"),
              ("chip", Obj([("id", "multicolor")]))],
             [("row", 0), ("column", 1), ("cover", Obj([("id", "chest"), ("level", 3)])),
              ("chip", Obj([("id", "egg"), ("level", 1),
                            ("data", Obj([("id", "snail"), ("type", 0), ("tag", "egg_lut")]))]))],
         ]))],
    ])
    specials = Lst([
        [("type", "trophy"), ("max", 3), ("percent", 100), ("mode", "generate"), ("seq", "T")],
        [("type", "food"), ("max", 2), ("percent", 50), ("count", 4)],
        [("type", "fishes"), ("max", 5), ("percent", 2500), ("count", 0), ("mode", "spawn")],
    ])
    root = [
        ("format", "G3VX"),
        ("version", 65536),
        ("info", info),
        ("tags", Lst([[("name", "SpecialGen")]])),
        ("color-weights", Lst([
            [("w", Lst([[("value", 10)], [("value", 20)], [("value", 30)], [("value", 40)],
                        [("value", 50)], [("value", 60)]]))],
            [("w", Lst([[("id", 31), ("value", 5)], [("id", 0), ("value", 1)], [("id", 6), ("value", 9)]]))],
            [("w", Lst([[("id", 1), ("value", 1)]]))],
        ])),
        ("script", script),
        ("field", field),
        ("waves", waves),
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0), ("r1", 2), ("c1", 2)]])),
        ("special-generators", specials),
    ]
    return emit(root)


def build_old_expected():
    # colour weights renumbered by first reference in spiral order:
    # (1,0) names old entry 1 -> 0, (2,1) names old entry 0 -> 1; old entry 2 is dropped.
    OLD1 = [1, 5, 0, 0, 0, 0, 0, 9]
    OLD0 = [0, 0, 10, 20, 30, 40, 50, 60]
    field = [
        cell(0, 0),
        cell(0, 1, chip=chip("normal", color=2)),
        cell(0, 2, chip=chip("tint", color=3)),
        cell(1, 0, mut="make_fishy", weight=0),
        cell(1, 1, mut="make_fishy"),
        cell(1, 2, covers=[blocker("leaf", 0), blocker("chocolate", 0)]),
        cell(2, 0, tiles=[[("id", "gum")], [("id", "ice"), ("level", 1)]],
             covers=[blocker("honey", 1), blocker("stone", 2)], tags=[(0, True)]),
        cell(2, 1, weight=1, chip=chip("normal", fishy=True, color=3)),
    ]
    info = Obj([
        ("colorset", Obj([("colors", Lst([[("id", i)] for i in [1, 2, 3, 4]]))])),
        ("limit", 20),
        ("prelevel_delay", 0),
        ("mode", "fishes"),
        ("hintgravitymode", "always"),
        ("restricted_boosters", Lst([[("booster", "hammer")]])),
        ("tasks", Lst([[("type", "stone"), ("count", 5)], [("type", "jam"), ("count", 1)]])),
    ])
    field_obj = Obj([
        ("cells", cells_sorted(field)),
        ("borders", sorted_list([
            border(0, 0, False, 0),
            border(1, 1, True, 0, plate=[("id", "blocker"), ("level", 0)]),
        ])),
        ("portals", Lst([
            [("type", "normal"), ("sourceRow", 2), ("sourceColumn", 2), ("targetRow", 0),
             ("targetColumn", 0), ("sourceSide", "bottom"), ("targetSide", "top")],
        ])),
        ("corners", sorted_list([corner(0, 0, 0)])),
        ("generators", Lst([
            [("row", 0), ("column", 0), ("side", "top"), ("new_seq", True)],
            [("row", 0), ("column", 1), ("side", "top"), ("new_seq", True)],
            [("row", 0), ("column", 2), ("side", "top"), ("seq", "AB"),
             ("weight", gen_weights({1: 5, 3: 7}))],
            [("row", 1), ("column", 1), ("side", "top"), ("new_seq", True)],
        ])),
        ("fossils", fossils_obj([])),
    ])
    script = Obj([
        ("main", "main"),
        ("chunks", Lst([[("name", "main"), ("type", 1),
                         ("content", Data(normalize_source(OLD_SRC).encode()))]])),
    ])
    wave = [
        cell(1, 1, kind="wave", type="normal", chip=chip("omni")),
        cell(0, 1, kind="wave", covers=[blocker("chest", 0)],
             chip=chip("egg", level=1) + [container(0, "egg_lut")]),
    ]
    root = [
        ("format", "G3VX"),
        ("version", 65536),
        ("info", info),
        ("tags", Lst([[("name", "SpecialGen")]])),
        ("field", field_obj),
        ("script", script),
        ("waves", Lst([[("name", "old"), ("cells", cells_sorted(wave)),
                        ("fossils", fossils_obj([])), ("borders", Lst([]))]])),
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0), ("r1", 2), ("c1", 2)]])),
        ("color-weights", Lst([weight_record(OLD1), weight_record(OLD0)])),
        ("special-generators", Lst([
            special("fish", 5, 2500, 0, "spawn"),
            special("food_1", 2, 50, 4, "spawn"),
        ])),
    ]
    return emit(root)


if __name__ == "__main__":
    write("old-format.match3", build_old())
    write("old-format.expected.match3", build_old_expected())


# ---------------------------------------------------------------- errors

def level(info=None, field=None, extra_before=(), extra_after=(), fmt="G3VX", version=65536):
    root = [("format", fmt), ("version", version)]
    root += list(extra_before)
    if info is not False:
        root.append(("info", Obj(info if info is not None else [("mode", "tiles")])))
    if field is not False:
        root.append(("field", Obj(field if field is not None else [("cells", Lst([]))])))
    root += list(extra_after)
    return root


def board_level(cells, colors, generators=(), extra_after=(), moves=25, red_count=30):
    """A plain board for the field's tests: the cells, a colour set of the given ids, `moves`
    moves, one "red" task of `red_count`, the given generators and no borders, portals,
    corners, fossils or script; extra_after goes at the end of the root (zones, say)."""
    info = Obj([
        ("colorset", Obj([("colors", Lst([[("id", i)] for i in colors]))])),
        ("limit", moves),
        ("prelevel_delay", 0),
        ("mode", "tasks"),
        ("hintgravitymode", None),
        ("tasks", Lst([[("type", "red"), ("count", red_count)]])),
    ])
    field = Obj([
        ("cells", cells_sorted(cells)),
        ("borders", Lst([])),
        ("portals", Lst([])),
        ("corners", Lst([])),
        ("generators", Lst(list(generators))),
        ("fossils", Obj([])),
    ])
    root = [
        ("format", "G3VX"),
        ("version", 65536),
        ("info", info),
        ("tags", Lst([])),
        ("field", field),
        ("script", Obj([("main", None), ("chunks", Lst([]))])),
    ]
    return emit(root + list(extra_after))


def one_cell(**kw):
    return level(field=[("cells", Lst([cell(0, 0, **kw)[1]]))])


def chip_cell(ch):
    return one_cell(chip=ch)


def cover_cell(cv):
    return one_cell(covers=[cv])


def dense(n):
    return level(field=[("rows", 2), ("columns", 3), ("cells", Lst([[] for _ in range(n)]))])


# Errors raised while a cell is read keep their own message and name the cell in a field of
# their own; the table's cell column holds it, "-" for errors raised outside cells.
class InCell:
    """A message raised while cell (0,0) is read: IN_CELL + message."""

    def __init__(self, message=""):
        self.message = message

    def __add__(self, message):
        return InCell(message)


IN_CELL = InCell()

ERRORS = [
    # name, root or raw text, class, code, message
    ("unknown_format", '{\n\t"format":"G3VX",\n\t"version":65536,\n\t"info":{\n',
     "LevelDataError", "unknown_format", "unknown file format"),
    ("invalid_format", level(fmt="G3VZ"), "LevelParseError", "invalid_format",
     "invalid or missing 'format' tag"),
    ("invalid_version", level(version=65535), "LevelParseError", "invalid_version",
     "not supported version: 65535"),
    ("invalid_version-text", level(version="65536"), "LevelParseError", "invalid_version",
     "not supported version: 0"),
    ("missing_info", level(info=False), "LevelParseError", "missing_info", "missing 'info' tag"),
    ("missing_field", level(field=False), "LevelParseError", "missing_field", "missing 'field' tag"),
    ("missing_cells", level(field=[("borders", Lst([]))]), "LevelParseError", "missing_cells",
     "missing 'cells' tag"),
    ("missing_cells-dense", level(field=[("rows", 2), ("columns", 2)]), "LevelParseError",
     "missing_cells", "missing 'cells' tag"),
    ("not_enough_cells", dense(5), "LevelParseError", "not_enough_cells", "not enough cells in field"),
    ("too_many_cells", dense(7), "LevelParseError", "too_many_cells", "too many cells in field"),
    ("invalid_cell_type", one_cell(type="wall"), "LevelParseError", "invalid_cell_type",
     IN_CELL + "invalid cell type 'wall'"),
    ("invalid_cell_dir", one_cell(dir="up"), "LevelParseError", "invalid_cell_dir",
     IN_CELL + "invalid cell direction 'up'"),
    ("invalid_game_mode", level(info=[("limit", 10)]), "LevelParseError", "invalid_game_mode",
     "invalid game mode 'null'"),
    ("invalid_game_mode-unknown", level(info=[("mode", "puzzle")]), "LevelParseError",
     "invalid_game_mode", "invalid game mode 'puzzle'"),
    ("invalid_portal", level(field=[("cells", Lst([])), ("portals", Lst([
        [("type", "normal"), ("sourceRow", 0), ("sourceColumn", 0), ("targetRow", 1),
         ("targetColumn", 0), ("sourceSide", "bottom"), ("targetSide", "up")]]))]),
     "LevelParseError", "invalid_portal", "invalid side for portal"),
    ("invalid_generator", level(field=[("cells", Lst([])), ("generators", Lst([
        [("row", 0), ("column", 0), ("new_seq", True)]]))]),
     "LevelParseError", "invalid_generator", "invalid side for generator"),
    ("missing_wave_cells", level(extra_after=[("waves", Lst([[("name", "w1"), ("repeat", False)]]))]),
     "LevelParseError", "missing_wave_cells", "wave 'w1' missing 'cells' tag"),
    ("invalid_generator_type", level(extra_after=[("special-generators", Lst([
        [("type", "gems"), ("max", 1), ("percent", 100), ("mode", "spawn")]]))]),
     "LevelParseError", "invalid_generator_type", "invalid generator type 'gems'"),
    # colours and colour sets
    ("invalid_color_index", chip_cell(chip("normal", color=7)), "LevelDataError",
     "invalid_color_index", IN_CELL + "color index '7' is invalid"),
    ("invalid_color_index-out-of-bounds", level(extra_before=[("color-weights", Lst([
        [("w", Lst([[("value", 1)] for _ in range(7)]))]]))]),
     "LevelDataError", "invalid_color_index", "color index '6' is out of bounds"),
    ("bad_colorset", level(info=[("colorset", Obj([("lockVisual", True)])), ("mode", "tiles")]),
     "LevelParseError", "bad_colorset", "invalid colorset"),
    ("invalid_color_used", level(field=[("cells", Lst([])), ("generators", Lst([
        [("row", 0), ("column", 0), ("side", "top"), ("new_seq", True),
         ("weight", Lst([[("id", 1), ("w", 5)], [("id", 0), ("w", 5)]]))]]))]),
     "KestrelError", "invalid_color_used", "Can't set weight for colorless color in generator"),
    # chips and subchips
    ("invalid_chip_id", chip_cell(chip("gem", color=1)), "LevelParseError", "invalid_chip_id",
     IN_CELL + "invalid chip id 'gem'"),
    ("invalid_chip_data", chip_cell(chip("egg", level=0) + [("data", Obj([("id", "box"), ("type", 0)]))]),
     "LevelParseError", "invalid_chip_data", IN_CELL + "invalid chip data id 'box'"),
    ("invalid_character_id", chip_cell(chip("character", chr="wolf")), "LevelParseError",
     "invalid_character_id", IN_CELL + "invalid character id 'wolf'"),
    ("invalid_chip_type", chip_cell(chip("grassball", level=0, type=3)), "LevelDataError",
     "invalid_chip_type", IN_CELL + "Can't construct chip template with no type"),
    ("invalid_food_level", chip_cell(chip("food", level=3)), "LevelDataError", "invalid_food_level",
     IN_CELL + "Food level '3' is out of bounds"),
    ("invalid_wafer_level", chip_cell(chip("wafer", level=5)), "LevelDataError", "invalid_wafer_level",
     IN_CELL + "Wafer level '5' is out of bounds"),
    ("invalid_egg_level", chip_cell(chip("egg", level=5)), "LevelDataError", "invalid_egg_level",
     IN_CELL + "Egg level '5' is out of bounds"),
    ("invalid_bird_state", chip_cell(chip("bird", state=2)), "LevelDataError", "invalid_bird_state",
     IN_CELL + "Bird level '2' is out of bounds"),
    ("invalid_cookie_level", chip_cell(chip("cookie", level=3)), "LevelDataError",
     "invalid_cookie_level", IN_CELL + "Cookie level '3' is out of bounds"),
    ("invalid_subchip_id", one_cell(subchip="battery"), "LevelParseError", "invalid_subchip_id",
     IN_CELL + "invalid subchip id 'battery'"),
    # tiles and plates
    ("invalid_tile_id", one_cell(tiles=[[("id", "lava")]]), "LevelParseError", "invalid_tile_id",
     IN_CELL + "invalid tile id 'lava'"),
    ("invalid_ice_tile_level", one_cell(tiles=[[("id", "ice"), ("level", 2)]]), "LevelDataError",
     "invalid_ice_tile_level", IN_CELL + "invalid ice tile level 2"),
    ("invalid_golden_tile_level", one_cell(tiles=[[("id", "golden"), ("level", 2)]]), "LevelDataError",
     "invalid_golden_tile_level", IN_CELL + "invalid golden tile level 2"),
    ("invalid_bound_level-plate", level(field=[("cells", Lst([])), ("borders", Lst([
        [("row", 0), ("column", 0), ("v", True), ("g", 0),
         ("plate", Obj([("id", "triple_blocker"), ("level", 3)]))]]))]),
     "LevelParseError", "invalid_bound_level", "invalid tripleBlocker level '3'"),
    ("invalid_plate_type", level(field=[("cells", Lst([])), ("borders", Lst([
        [("row", 0), ("column", 0), ("v", False), ("g", 2),
         ("plate", Obj([("id", "glass"), ("level", 0)]))]]))]),
     "LevelDataError", "invalid_plate_type", "Can't construct plate template with no type"),
    # fossils
    ("fossil_not_found", level(field=[("cells", Lst([])), ("fossils", fossils_obj([("3x1", "base", 0, 0)]))]),
     "LevelParseError", "fossil_not_found", "Fossil with id=3x1 not found"),
    ("invalid_fossil_rotation", level(field=[("cells", Lst([])), ("fossils", fossils_obj([("2x1", "up", 0, 0)]))]),
     "LevelParseError", "invalid_fossil_rotation", "Invalid fossil rotation: up"),
    # covers
    ("invalid_bound_level", cover_cell(blocker("chocolate", 1)), "LevelParseError", "invalid_bound_level",
     IN_CELL + "invalid chocolate level '1'"),
    ("invalid_leaft_level", cover_cell(blocker("leaf", 2)), "LevelParseError", "invalid_leaft_level",
     IN_CELL + "invalid leaf level '2'"),
    ("invalid_cover_id", cover_cell([("level", 1)]), "LevelParseError", "invalid_cover_id",
     IN_CELL + "invalid cover id 'null'"),
    ("invalid_cover_data", cover_cell(blocker("stone", 0) + [("data", Obj([("id", "box"), ("level", 1)]))]),
     "LevelParseError", "invalid_cover_data", IN_CELL + "invalid cover data id 'box'"),
    ("invalid_snake_dir", cover_cell([("id", "snake"), ("type", 1), ("mirror", False), ("flip", False),
                                      ("dir", "diagonal"), ("stripes", 0)]),
     "LevelParseError", "invalid_snake_dir", IN_CELL + "invalid snake direction"),
    ("invalid_snake_dir-missing", cover_cell([("id", "snake"), ("type", 1), ("mirror", False),
                                              ("flip", False), ("stripes", 0)]),
     "LevelParseError", "invalid_snake_dir", IN_CELL + "invalid snake direction"),
    ("invalid_sausage_side", cover_cell([("id", "sausage"), ("side", "righttop")]), "LevelParseError",
     "invalid_sausage_side", IN_CELL + "invalid sausage side 'righttop'"),
    ("plain-cage_level", cover_cell([("id", "cage"), ("level", 6)]), "Error", "-", IN_CELL + "invalid cage level 6"),
    ("plain-bookshelf_level", cover_cell([("id", "bookshelf"), ("level", 11), ("closed", True)]), "Error", "-",
     IN_CELL + "invalid bookshelf level 11"),
    ("plain-jewel_count", cover_cell([("id", "jewel"), ("count", 10), ("color", 1)]), "Error", "-",
     IN_CELL + "invalid jewel count 10"),
    ("plain-jewel_color", cover_cell([("id", "jewelsmall"), ("count", 1), ("color", 31)]), "Error", "-",
     IN_CELL + "invalid non-exact color super"),
    ("plain-coloredstone_level", cover_cell([("id", "coloredstone"), ("level", 4), ("color", 2)]), "Error", "-",
     IN_CELL + "invalid level 4"),
    ("plain-drill_side", cover_cell([("id", "drill"), ("color", 0), ("side", "lefttop"),
                                     ("data", Obj([("id", "drill"), ("count", 1), ("priority", 0)]))]),
     "Error", "-", IN_CELL + "drill side is not straight"),
    ("plain-drill_color", cover_cell([("id", "drill"), ("color", 0), ("side", "left"),
                                      ("data", Obj([("id", "drill"), ("count", 1), ("priority", 0)]))]),
     "Error", "-", IN_CELL + "drill color is colorless"),
]


def build_errors():
    lines = []
    names = set()
    for name, root, cls, code, msg in ERRORS:
        assert name not in names
        names.add(name)
        text = root if isinstance(root, str) else emit(root)
        write("errors/" + name + ".match3", text)
        cell = "-"
        if isinstance(msg, InCell):
            cell, msg = "(0,0)", msg.message
        lines.append(f"{name}.match3 {cls} {code} {cell} {msg}\n")
    write("errors/expected.txt", "".join(lines))


if __name__ == "__main__":
    build_errors()


# ---------------------------------------------------------------- views-cubes

# Roads and energy cubes on a 6 x 6 board: a road network in the upper left (corners, a straight
# run, a T-joint and a one-way join where only one of two roads walks toward the other), a road
# that walks toward a roadless cell and a road that joins nothing (it draws nothing); a 2 x 2
# patch of energy cubes on the bottom rows and a lone cube at (5, 3); chips only in the two
# right columns, which are full, so nothing falls at the start (one swap there matches).
VIEWS_CUBES_SIZE = 6


def views_cubes_cells():
    L, T, R, B = 1, 2, 4, 8
    roads = {(0, 0): R | B, (0, 1): L | R, (0, 2): L | B, (1, 0): T | B, (1, 2): T | R,
             (1, 3): L, (2, 0): T, (2, 2): 0, (3, 2): R}
    cubes = {(4, 0), (4, 1), (5, 0), (5, 1), (5, 3)}
    colors = {4: [1, 1, 2, 3, 1, 2], 5: [2, 3, 1, 2, 3, 1]}
    out = []
    for r in range(VIEWS_CUBES_SIZE):
        for c in range(VIEWS_CUBES_SIZE):
            tiles = [[("id", "road"), ("mask", roads[(r, c)])]] if (r, c) in roads else None
            out.append(cell(r, c, tiles=tiles,
                            subchip="energycube" if (r, c) in cubes else None,
                            chip=chip("normal", color=colors[c][r]) if c in colors else None))
    return out


def build_views_cubes():
    return board_level(views_cubes_cells(), [1, 2, 3], extra_after=[
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0), ("r1", VIEWS_CUBES_SIZE - 1),
                        ("c1", VIEWS_CUBES_SIZE - 1)]]))])


if __name__ == "__main__":
    write("views-cubes.match3", build_views_cubes())


# ---------------------------------------------------------------- views-chips

# The chip views' board: every chip kind of every_chip_kind() (every colour, level, type and
# state, the mundane kinds regular and fishy, both alternate lines and the other alternate
# bonuses) in rows of VIEWS_CHIPS_WIDTH cells from (0, 0), in that order, all six colours in
# play, no generators, the zone "Start" over the whole board. views-chips-bubbles.match3 is the same board on a level that draws fish
# chips as bubbles ("bubbles_override").
VIEWS_CHIPS_WIDTH = 14


def views_chips_cells():
    """The chips in order; a container's data is a sequence the engine plays ("1")."""
    def playable(pairs):
        return [container(v.pairs[1][1], "1") if k == "data" else (k, v) for k, v in pairs]
    return [cell(i // VIEWS_CHIPS_WIDTH, i % VIEWS_CHIPS_WIDTH, chip=playable(ch))
            for i, ch in enumerate(every_chip_kind())]


def build_views_chips(bubbles):
    info = [
        ("colorset", Obj([("colors", Lst([[("id", i)] for i in [1, 2, 3, 4, 5, 6]]))])),
        ("limit", 25),
        ("prelevel_delay", 0),
        ("mode", "tasks"),
        ("hintgravitymode", None),
        ("tasks", Lst([[("type", "red"), ("count", 30)]])),
    ]
    if bubbles:
        info.append(("bubbles_override", True))
    field = Obj([
        ("cells", cells_sorted(views_chips_cells())),
        ("borders", Lst([])),
        ("portals", Lst([])),
        ("corners", Lst([])),
        ("generators", Lst([])),
        ("fossils", Obj([])),
    ])
    return emit([
        ("format", "G3VX"),
        ("version", 65536),
        ("info", Obj(info)),
        ("tags", Lst([])),
        ("field", field),
        ("script", Obj([("main", None), ("chunks", Lst([]))])),
        # The active frame at the start is the whole board.
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0), ("r1", VIEWS_CHIPS_WIDTH - 1),
                        ("c1", VIEWS_CHIPS_WIDTH - 1)]])),
    ])


if __name__ == "__main__":
    write("views-chips.match3", build_views_chips(False))
    write("views-chips-bubbles.match3", build_views_chips(True))


# ---------------------------------------------------------------- views-ground

# The board's ground: a 10 x 10 board with golden ground at levels 0 and 1, grass, jam,
# chocolate and hot lava, leaves at levels 0 and 1, gardens of the four groups side by side, ice
# of two layers over road, golden, grass, jam and a fossil, gum patches, a closed belt loop and
# a belt line ending in a portal that leads to a second line, plates of the three kinds in
# straight runs, bends, T-joints and crossings, and fossils of the three types in the four
# rotations, one reaching past the active frame (the zone "Start" leaves out row 9).
# views-ground-bad.match3 adds a belt whose two directions are equal (level reading refuses
# those out of range).
VIEWS_GROUND_SIZE = 10


def views_ground_cells(bad):
    tiles = {}
    covers = {}

    def tile(r, c, t):
        tiles.setdefault((r, c), []).append(t)

    def cover(r, c, t):
        covers.setdefault((r, c), []).append(t)

    for c in range(3):
        tile(0, c, [("id", "golden"), ("level", min(c, 1))])
    for c in range(3, 5):
        tile(0, c, [("id", "grass")])
    for c in range(5, 7):
        tile(0, c, [("id", "jam")])
    cover(1, 0, blocker("chocolate", 0))
    cover(1, 1, blocker("chocolate", 0))
    cover(1, 2, blocker("hotlava", 0))
    cover(1, 3, blocker("hotlava", 0))
    cover(1, 4, blocker("leaf", 0))
    cover(1, 5, blocker("leaf", 1))
    for group in range(4):
        for c in (2 * group, 2 * group + 1):
            cover(2, c, [("id", "garden"), ("color", group), ("flower", c % 2 == 1)])
    # Ice of two layers over each highlight content, one layer next to it.
    for c, under in enumerate([[("id", "road"), ("mask", 5)], [("id", "golden"), ("level", 0)],
                               [("id", "grass")], [("id", "jam")], None]):
        for r in (3, 4):
            if under is not None:
                tile(r, 2 * c, under)
            tile(r, 2 * c, [("id", "ice"), ("level", 1 if r == 3 else 0)])
    for r, c in [(5, 0), (5, 1), (6, 0), (6, 1), (5, 3)]:
        tile(r, c, [("id", "gum")])
    # A closed loop of four pieces (right, down, left, up) and a line into a portal whose other
    # end starts a second line below it.
    for (r, c), (f, t) in {(5, 5): (1, 0), (5, 6): (2, 1), (6, 6): (3, 2), (6, 5): (0, 3)}.items():
        tile(r, c, [("id", "belt"), ("from", f), ("to", t)])
    for r in (7, 8):
        for c in range(5, 9):
            tile(r, c, [("id", "belt"), ("from", 2), ("to", 0)])
    if bad:
        tile(8, 0, [("id", "belt"), ("from", 1), ("to", 1)])
    out = []
    for r in range(VIEWS_GROUND_SIZE):
        for c in range(VIEWS_GROUND_SIZE):
            out.append(cell(r, c, tiles=tiles.get((r, c)), covers=covers.get((r, c)),
                            chip=chip("normal", color=(r + c) % 6) if (r + c) % 3 else None))
    return out


def views_ground_borders():
    plates = {"blocker": [], "triple_blocker": [], "solid": []}
    # Straight runs.
    for c in range(3):
        plates["blocker"].append((8, c, False))
    for r in range(3):
        plates["solid"].append((r, 8, True))
    # A bend, a T-joint and a crossing of triple blockers.
    plates["triple_blocker"] += [(6, 2, True), (6, 2, False), (7, 3, True), (7, 3, False),
                                 (8, 3, True), (5, 8, True), (6, 8, True), (5, 8, False),
                                 (5, 9, False)]
    out = []
    for kind, runs in plates.items():
        level = 2 if kind == "triple_blocker" else 0
        for r, c, vertical in runs:
            out.append(border(r, c, vertical, 0 if vertical else 2,
                              plate=[("id", kind), ("level", level)]))
    return out


def build_views_ground(bad):
    info = [
        ("colorset", Obj([("colors", Lst([[("id", i)] for i in [1, 2, 3, 4, 5, 6]]))])),
        ("limit", 25),
        ("prelevel_delay", 0),
        ("mode", "tasks"),
        ("hintgravitymode", None),
        ("tasks", Lst([[("type", "red"), ("count", 30)]])),
    ]
    field = Obj([
        ("cells", cells_sorted(views_ground_cells(bad))),
        ("borders", sorted_list(views_ground_borders())),
        ("portals", Lst([
            [("type", "belt"), ("sourceRow", 7), ("sourceColumn", 8), ("targetRow", 8),
             ("targetColumn", 5), ("sourceSide", "right"), ("targetSide", "left")],
        ])),
        ("corners", Lst([])),
        ("generators", Lst([])),
        ("fossils", fossils_obj([("2x1", "base", 0, 9), ("4x2", "left", 9, 0),
                                 ("6x3", "right", 6, 9), ("2x1", "r180", 5, 9)])),
    ])
    return emit([
        ("format", "G3VX"),
        ("version", 65536),
        ("info", Obj(info)),
        ("tags", Lst([])),
        ("field", field),
        ("script", Obj([("main", None), ("chunks", Lst([]))])),
        # Row 9 lies outside the active frame at the start.
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0), ("r1", VIEWS_GROUND_SIZE - 2),
                        ("c1", VIEWS_GROUND_SIZE - 1)]])),
    ])


if __name__ == "__main__":
    write("views-ground.match3", build_views_ground(False))
    write("views-ground-bad.match3", build_views_ground(True))


# ---------------------------------------------------------------- views-padlocks

# The padlock clouds' board: a 10 x 10 board of plain chips of five colours in a pattern
# without two equal neighbours, but for three red chips in row 5 (columns 0, 1 and 3), so that
# the one move of the board, swapping (5, 2) with (5, 3), matches three reds into the 3 x 3
# square's task of three reds; with padlocks of the shapes whose icon places differ: a 3 x 3 square, a
# single cell, a 1 x 4 strip, a 2 x 3 block and an L of a 2 x 2 block with an arm of three
# cells; a pair covered by a later single padlock over its right cell (dimmed, no icon); a
# 2 x 2 square reaching into row 9, which the zone "Start" leaves out of the active frame
# (dimmed, no icon). Drills on the four sides, the one pointing left under a padlock of its
# two cells (not registered). Each padlock has one colour task.
VIEWS_PADLOCKS_SIZE = 10

VIEWS_PADLOCKS = [
    ("1a11e6ea2e7e4f0f6e0e1c7c1fd2e0f3a0b1c2d1", [(r, c) for r in range(3) for c in range(3)],
     [("red", 3)]),
    ("1a11e6ea2e7e4f0f6e0e1c7c1fd2e0f3a0b1c2d2", [(0, 4)], [("blue", 2)]),
    ("1a11e6ea2e7e4f0f6e0e1c7c1fd2e0f3a0b1c2d3", [(4, c) for c in range(4)], [("green", 5)]),
    ("1a11e6ea2e7e4f0f6e0e1c7c1fd2e0f3a0b1c2d4", [(r, c) for r in range(2) for c in range(6, 9)],
     [("orange", 4)]),
    ("1a11e6ea2e7e4f0f6e0e1c7c1fd2e0f3a0b1c2d5",
     [(6, 0), (6, 1), (7, 0), (7, 1), (6, 2), (6, 3), (6, 4)], [("yellow", 6)]),
    ("1a11e6ea2e7e4f0f6e0e1c7c1fd2e0f3a0b1c2d6", [(8, 3), (8, 4)], [("purple", 2)]),
    ("1a11e6ea2e7e4f0f6e0e1c7c1fd2e0f3a0b1c2d7", [(8, 4)], [("green", 1)]),
    ("1a11e6ea2e7e4f0f6e0e1c7c1fd2e0f3a0b1c2d8", [(8, 8), (8, 9), (9, 8), (9, 9)], [("blue", 3)]),
    ("1a11e6ea2e7e4f0f6e0e1c7c1fd2e0f3a0b1c2d9", [(3, 7), (3, 8)], [("purple", 1)]),
]

# (core row, core column, side, colour index, count): the bit lies beside the core on its side.
VIEWS_PADLOCKS_DRILLS = [(3, 5, "right", 1, 3), (3, 8, "left", 2, 2), (6, 7, "top", 3, 4),
                         (8, 6, "bottom", 4, 1)]


def views_padlocks_cells():
    drills = {}
    bits = set()
    offsets = {"right": (0, 1), "left": (0, -1), "top": (-1, 0), "bottom": (1, 0)}
    for r, c, side, colour, count in VIEWS_PADLOCKS_DRILLS:
        drills[(r, c)] = [[("id", "drill"), ("color", colour), ("side", side),
                           ("data", Obj([("id", "drill"), ("count", count), ("priority", 0)]))]]
        bits.add((r + offsets[side][0], c + offsets[side][1]))
    out = []
    for r in range(VIEWS_PADLOCKS_SIZE):
        for c in range(VIEWS_PADLOCKS_SIZE):
            if (r, c) in drills:
                out.append(cell(r, c, covers=drills[(r, c)]))
            elif (r, c) in bits:
                out.append(cell(r, c))
            else:
                out.append(cell(r, c, chip=chip("normal", color=views_padlocks_colour(r, c))))
    return out


def views_padlocks_colour(r, c):
    """Purple, blue, green, orange and yellow along (r + 2c) mod 5, so that neighbours in a row
    differ by two steps and in a column by one; red (5) at the move's three cells."""
    if (r, c) in [(5, 0), (5, 1), (5, 3)]:
        return 5
    return [1, 2, 3, 4, 6][(r + 2 * c) % 5]


def build_views_padlocks():
    info = [
        ("colorset", Obj([("colors", Lst([[("id", i)] for i in [1, 2, 3, 4, 5, 6]]))])),
        ("limit", 25),
        ("prelevel_delay", 0),
        ("mode", "tasks"),
        ("hintgravitymode", None),
        ("tasks", Lst([[("type", "red"), ("count", 30)]])),
    ]
    field = Obj([
        ("cells", cells_sorted(views_padlocks_cells())),
        ("borders", Lst([])),
        ("portals", Lst([])),
        ("corners", Lst([])),
        ("generators", Lst([])),
        ("fossils", Obj([])),
        ("padlocks", Obj([("padlocks", Lst([padlock(g, cs, ts) for g, cs, ts in VIEWS_PADLOCKS]))])),
    ])
    return emit([
        ("format", "G3VX"),
        ("version", 65536),
        ("info", Obj(info)),
        ("tags", Lst([])),
        ("field", field),
        ("script", Obj([("main", None), ("chunks", Lst([]))])),
        # Row 9 lies outside the active frame at the start.
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0), ("r1", VIEWS_PADLOCKS_SIZE - 2),
                        ("c1", VIEWS_PADLOCKS_SIZE - 1)]])),
    ])


if __name__ == "__main__":
    write("views-padlocks.match3", build_views_padlocks())


# ---------------------------------------------------------------- views-bonus-effects

# The bonus effects' board: a 10 x 10 board of plain chips of five colours along (r + 2c) mod 5
# (no two equal neighbours in a row or a column, so nothing matches at the start), a generator
# over every column, and the pairs of six moves, played in this order
# (VIEWS_BONUS_EFFECTS_SWAPS): two mines in the top row (missiles, which go for the three red
# chips of the task), an omni chip over a purple chip, a green tint chip over an orange chip, an
# orange tint chip over an omni chip in the top right corner, two omni chips in the top left
# corner and a super chip that completes a line of five super chips in the bottom row (a super
# omni) over a blue chip. The pairs stand one over the other or in the bottom row, so that
# falling chips keep them together, and the big blasts (four and five cells about the omni
# pairs and the super line) reach no pair played after them. The bonus chips take the colour of
# the plain chip in their place.
VIEWS_BONUS_EFFECTS_SIZE = 10

VIEWS_BONUS_EFFECTS_SWAPS = [((0, 4), (0, 5)), ((4, 0), (5, 0)), ((5, 6), (6, 6)),
                             ((0, 9), (1, 9)), ((0, 0), (1, 0)), ((8, 6), (9, 6))]
VIEWS_BONUS_EFFECTS_REDS = [(3, 3), (6, 2), (4, 7)]
VIEWS_BONUS_EFFECTS_SUPERS = [(9, 4), (9, 5), (9, 7), (9, 8), (8, 6)]
VIEWS_BONUS_EFFECTS_KINDS = {(0, 4): "mine", (0, 5): "mine", (4, 0): "omni", (5, 6): "tint",
                             (0, 9): "tint", (1, 9): "omni", (0, 0): "omni", (1, 0): "omni"}


def views_bonus_effects_colour(r, c):
    return [1, 2, 3, 4, 6][(r + 2 * c) % 5]


def views_bonus_effects_cells():
    out = []
    for r in range(VIEWS_BONUS_EFFECTS_SIZE):
        for c in range(VIEWS_BONUS_EFFECTS_SIZE):
            kind = VIEWS_BONUS_EFFECTS_KINDS.get((r, c), "normal")
            if (r, c) in VIEWS_BONUS_EFFECTS_REDS:
                ch = chip("normal", color=5)
            elif (r, c) in VIEWS_BONUS_EFFECTS_SUPERS:
                ch = chip("normal", color=31)
            elif kind == "omni":
                ch = chip("omni")
            else:
                ch = chip(kind, color=views_bonus_effects_colour(r, c))
            out.append(cell(r, c, chip=ch))
    return out


def build_views_bonus_effects():
    generators = [[("row", 0), ("column", c), ("side", "top"), ("new_seq", True)]
                  for c in range(VIEWS_BONUS_EFFECTS_SIZE)]
    last = VIEWS_BONUS_EFFECTS_SIZE - 1
    return board_level(views_bonus_effects_cells(), [1, 2, 3, 4, 6], generators=generators,
                       extra_after=[("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0),
                                                    ("r1", last), ("c1", last)]]))])


if __name__ == "__main__":
    write("views-bonus-effects.match3", build_views_bonus_effects())
# ---------------------------------------------------------------- views-wave

# A level wave's sweep on a 6 x 6 board full of plain chips of four colours, no three alike in
# a row or column and no generators, so that nothing moves while the wave plays; the zone
# "Start" over the whole board.
VIEWS_WAVE_SIZE = 6


def views_wave_cells():
    return [cell(r, c, chip=chip("normal", color=1 + (r + 2 * c) % 4))
            for r in range(VIEWS_WAVE_SIZE) for c in range(VIEWS_WAVE_SIZE)]


def build_views_wave():
    return board_level(views_wave_cells(), [1, 2, 3, 4], extra_after=[
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0), ("r1", VIEWS_WAVE_SIZE - 1),
                        ("c1", VIEWS_WAVE_SIZE - 1)]]))])


if __name__ == "__main__":
    write("views-wave.match3", build_views_wave())
# ---------------------------------------------------------------- views-covers2

# Layered covers on a 12 x 12 board: cages of 0 to 5 bars along rows 0 and 1, bushes of levels
# 0 to 4 along rows 2 and 3, coloured stones of the six colours at levels 0 to 3 in rows 4 to
# 7, chests and banks of 1 to 4 coins in row 8, magic boxes of levels 0 to 3 in row 9, a
# horizontal snake (tail, body, head; no stripes lit) at the start of row 11; plain chips of
# five colours, no three alike in a line, everywhere else. views-covers2-bad.match3
# adds counts of 2^31 - 1 (a bank and a magic box) in row 10 (level reading refuses stones of
# inexact colours and cover levels out of range).
VIEWS_COVERS2_SIZE = 12


def views_covers2_covers(bad):
    covers = {}
    taken = set()
    for i in range(6):
        covers[(0, 2 * i)] = [("id", "cage"), ("level", i)]
        taken.update({(0, 2 * i), (0, 2 * i + 1), (1, 2 * i), (1, 2 * i + 1)})
    for i in range(5):
        covers[(2, 2 * i)] = [("id", "bush"), ("level", i)]
        taken.update({(2, 2 * i), (2, 2 * i + 1), (3, 2 * i), (3, 2 * i + 1)})
    for level in range(4):
        for c in range(6):
            covers[(4 + level, c)] = [("id", "coloredstone"), ("level", level), ("color", c + 1)]
    for c in range(4):
        covers[(8, c)] = blocker("chest", 0)
        covers[(8, 4 + c)] = [("id", "bank"), ("level", 0),
                              ("data", Obj([("id", "bank"), ("level", c + 1)]))]
        covers[(9, c)] = [("id", "magicbox"), ("data", Obj([("id", "magicbox"), ("level", c)]))]
    for k in range(3):
        covers[(11, k)] = [("id", "snake"), ("type", k), ("mirror", False), ("flip", False),
                           ("dir", "horizontal"), ("stripes", 0)]
    if bad:
        most = 2 ** 31 - 1
        covers[(10, 0)] = [("id", "bank"), ("level", 0),
                           ("data", Obj([("id", "bank"), ("level", most)]))]
        covers[(10, 1)] = [("id", "magicbox"), ("data", Obj([("id", "magicbox"), ("level", most)]))]
    taken.update(covers)
    return covers, taken


def views_covers2_cells(bad):
    covers, taken = views_covers2_covers(bad)
    out = []
    for r in range(VIEWS_COVERS2_SIZE):
        for c in range(VIEWS_COVERS2_SIZE):
            cv = covers.get((r, c))
            ch = None if (r, c) in taken else chip("normal", color=[1, 2, 3, 4, 6][(r + 2 * c) % 5])
            out.append(cell(r, c, covers=[cv] if cv else None, chip=ch))
    return out


def build_views_covers2(bad):
    last = VIEWS_COVERS2_SIZE - 1
    return board_level(views_covers2_cells(bad), [1, 2, 3, 4, 6], extra_after=[
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0), ("r1", last), ("c1", last)]]))])


if __name__ == "__main__":
    write("views-covers2.match3", build_views_covers2(False))
    write("views-covers2-bad.match3", build_views_covers2(True))


# ---------------------------------------------------------------- views-covers3

# Butterflies, receivers and placeholder pieces on an 8 x 8 board: a red group of levels 0 to 2
# over chips in rows 0 and 1 (an L of five, linked right and down), a violet square over empty
# cells in rows 0 and 1 from column 4, a red beside a violet and a violet of two levels beside
# a red in row 3 (no links between colours), a red column over chips and empty cells in column
# 7; an energy-cube and a jam receiver at (5, 0) and (5, 1); a cage of two bars over (5, 3) to
# (6, 4), whose three other pieces draw nothing. Plain chips of four colours elsewhere; no
# generators; the zone "Start" over the whole board.
VIEWS_COVERS3_SIZE = 8


def views_covers3_cells():
    covers = {}
    empty = set()

    def put(r, c, cv, chipless=False):
        covers[(r, c)] = cv
        if chipless:
            empty.add((r, c))

    for c, level in enumerate([0, 1, 2]):
        put(0, c, blocker("redButterfly", level))
    put(1, 0, blocker("redButterfly", 1))
    put(1, 1, blocker("redButterfly", 0))
    for r in range(2):
        for c in range(4, 6):
            put(r, c, blocker("violetButterfly", r), True)
    put(3, 0, blocker("redButterfly", 0), True)
    put(3, 1, blocker("violetButterfly", 0), True)
    put(3, 3, blocker("violetButterfly", 1))
    put(3, 4, blocker("redButterfly", 1))
    for r in range(4):
        put(r, 7, blocker("redButterfly", 0), r % 2 == 1)
    put(5, 0, blocker("energy_cube_reciever", 0), True)
    put(5, 1, blocker("jam_reciever", 0), True)
    put(5, 3, [("id", "cage"), ("level", 2)], True)
    empty.update({(5, 4), (6, 3), (6, 4)})
    out = []
    for r in range(VIEWS_COVERS3_SIZE):
        for c in range(VIEWS_COVERS3_SIZE):
            cv = covers.get((r, c))
            ch = None if (r, c) in empty else chip("normal", color=1 + (r + 2 * c) % 4)
            out.append(cell(r, c, covers=[cv] if cv else None, chip=ch))
    return out


def build_views_covers3():
    last = VIEWS_COVERS3_SIZE - 1
    return board_level(views_covers3_cells(), [1, 2, 3, 4], extra_after=[
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0), ("r1", last), ("c1", last)]]))])


if __name__ == "__main__":
    write("views-covers3.match3", build_views_covers3())


# ---------------------------------------------------------------- views-covers

# The single-cell blockers' board: a 12 x 12 board with stones of levels 0 to 4, statues of 0
# to 2, bounds of 0 and 1, gum, frozen, honey of 0 to 5 over chips and of 0 and 1 over empty
# cells, honey with a bee of 0 to 2, purple and blue fizz of 0 to 3, a row of stones of one
# level (so that the cells' variants differ), a finite aquarium of three fish and an endless
# one, a horizontal snake (tail, body, head; 2, 1 and 0 stripes lit), a mirrored one, and a
# vertical flipped one. Plain chips of six colours elsewhere; no generators; the zone "Start"
# over the whole board. views-covers-bad.match3 gives the finite aquarium 2^31 - 1 fish (level
# reading refuses snake stripes outside 0 to 2).
VIEWS_COVERS_SIZE = 12


def views_covers_cells(bad):
    covers = {}
    empty = set()

    def cover(r, c, t, chipless=False):
        covers.setdefault((r, c), []).append(t)
        if chipless:
            empty.add((r, c))

    for level in range(5):
        cover(0, level, blocker("stone", level), True)
    for level in range(3):
        cover(0, 5 + level, blocker("statue", level), True)
    cover(0, 8, blocker("bounds", 0))
    cover(0, 9, blocker("bounds", 1))
    cover(0, 10, blocker("gum", 0))
    cover(0, 11, blocker("frozen", 0))
    for level in range(6):
        cover(1, level, blocker("honey", level))
    for level in range(3):
        cover(1, 6 + level, blocker("honeybee", level))
    for level in range(3):
        cover(1, 9 + level, blocker("fizzpurple", level), True)
    for level in range(4):
        cover(2, level, blocker("fizzblue", level), True)
    cover(2, 4, blocker("fizzpurple", 3), True)
    cover(2, 5, blocker("honey", 1), True)
    cover(2, 6, blocker("honey", 0), True)
    for c in range(VIEWS_COVERS_SIZE):
        cover(3, c, blocker("stone", 1), True)
    fish = 2147483647 if bad else 3
    cover(4, 0, [("id", "aquarium"), ("data", Obj([("id", "aquarium"), ("level", fish)]))], True)
    cover(4, 2, [("id", "aquarium"), ("data", Obj([("id", "aquarium"), ("level", 0)]))], True)

    def snake(r, c, type, mirror, flip, dir, stripes):
        cover(r, c, [("id", "snake"), ("type", type), ("mirror", mirror), ("flip", flip),
                     ("dir", dir), ("stripes", stripes)], True)

    for k, stripes in enumerate([2, 1, 0]):
        snake(5, k, k, False, False, "horizontal", stripes)
    for k in range(3):
        snake(5, 6 - k, k, True, False, "horizontal", 0)
    for k in range(3):
        snake(8 - k, 0, k, False, True, "vertical", 1 if k == 0 else 0)
    out = []
    for r in range(VIEWS_COVERS_SIZE):
        for c in range(VIEWS_COVERS_SIZE):
            plain = (r, c) not in empty
            out.append(cell(r, c, covers=covers.get((r, c)),
                            chip=chip("normal", color=1 + (r + 2 * c) % 6) if plain else None))
    return out


def build_views_covers(bad):
    return board_level(views_covers_cells(bad), [1, 2, 3, 4, 5, 6], extra_after=[
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0), ("r1", VIEWS_COVERS_SIZE - 1),
                        ("c1", VIEWS_COVERS_SIZE - 1)]]))])


if __name__ == "__main__":
    write("views-covers.match3", build_views_covers(False))
    write("views-covers-bad.match3", build_views_covers(True))


# ---------------------------------------------------------------- views-mechanisms

# Moving mechanisms on an 8 x 8 board: a magnet facing right at the start of a track line
# through the six pieces (masks 5, 6, 10, 9, 12, 3) up to a magnet facing left, magnets facing
# up and down over straight pieces, a piece whose two sides are equal (its mask has no tile),
# and a dog with sausage chains from the left, from above and from the right; plain chips of
# four colours elsewhere; the zone "Start" over the whole board.
VIEWS_MECHANISMS_SIZE = 8


def views_mechanisms_cells():
    covers = {
        (0, 0): [("id", "magnet"), ("side", "right")],
        (0, 1): [("id", "track"), ("from", "left"), ("to", "right")],
        (0, 2): [("id", "track"), ("from", "left"), ("to", "bottom")],
        (1, 2): [("id", "track"), ("from", "top"), ("to", "bottom")],
        (2, 2): [("id", "track"), ("from", "top"), ("to", "right")],
        (2, 3): [("id", "track"), ("from", "left"), ("to", "top")],
        (1, 3): [("id", "track"), ("from", "bottom"), ("to", "right")],
        (1, 4): [("id", "magnet"), ("side", "left")],
        (4, 0): [("id", "magnet"), ("side", "top")],
        (3, 0): [("id", "track"), ("from", "bottom"), ("to", "top")],
        (3, 6): [("id", "magnet"), ("side", "bottom")],
        (4, 6): [("id", "track"), ("from", "top"), ("to", "bottom")],
        (6, 7): [("id", "track"), ("from", "top"), ("to", "top")],
        (6, 3): [("id", "dog")],
        (6, 2): [("id", "sausage"), ("side", "right")],
        (6, 1): [("id", "sausage"), ("side", "right")],
        (5, 3): [("id", "sausage"), ("side", "bottom")],
        (4, 3): [("id", "sausage"), ("side", "bottom")],
        (6, 4): [("id", "sausage"), ("side", "left")],
    }
    out = []
    for r in range(VIEWS_MECHANISMS_SIZE):
        for c in range(VIEWS_MECHANISMS_SIZE):
            cv = covers.get((r, c))
            out.append(cell(r, c, covers=[cv] if cv else None,
                            chip=None if cv else chip("normal", color=1 + (r + 2 * c) % 4)))
    return out


def build_views_mechanisms():
    last = VIEWS_MECHANISMS_SIZE - 1
    return board_level(views_mechanisms_cells(), [1, 2, 3, 4], extra_after=[
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0), ("r1", last), ("c1", last)]]))])


if __name__ == "__main__":
    write("views-mechanisms.match3", build_views_mechanisms())
# ---------------------------------------------------------------- views-collectors

# The collector covers on a 20 x 14 board, each given on its left-top cell (a big jewel box on
# its centre). Rows 0 to 11, in
# bands of three: big jewel boxes (3 x 3) of 9 jewels in the six colours, of 4 in the six
# colours and an empty one, small boxes (2 x 2) of 7 in the six colours, one of 4 and one of 0.
# Rows 12 to 19, in bands of two, 2 x 2 blocks, seven a band: baths of 1 to 8 ducks; ice creams
# with 1 to 4 balls (the places filled in order) and one with none; bookshelves closed with 10
# books and open with 3 and with 10; boomberries with 0, 3 and 8 berries lit; blooplet boxes of
# 0 to 4. Plain chips of five colours, no three alike in a line, under every cover; no
# generators; the zone "Start" over the whole board.
VIEWS_COLLECTORS_ROWS = 20
VIEWS_COLLECTORS_COLUMNS = 14


def views_collectors_blocks():
    big = lambda n, c: [("id", "jewel"), ("count", n), ("color", c)]
    small = lambda n, c: [("id", "jewelsmall"), ("count", n), ("color", c)]
    # A big box is given on its centre cell.
    covers = {
        (1, 1): big(9, 1), (1, 4): big(9, 2), (1, 7): big(9, 3), (1, 10): big(9, 4),
        (0, 12): small(7, 1),
        (4, 1): big(9, 5), (4, 4): big(9, 6), (4, 7): big(4, 1), (4, 10): big(4, 2),
        (3, 12): small(7, 2),
        (7, 1): big(4, 3), (7, 4): big(4, 4), (7, 7): big(4, 5), (7, 10): big(4, 6),
        (6, 12): small(7, 3),
        (10, 1): big(0, 1), (9, 3): small(7, 4), (9, 5): small(7, 5), (9, 7): small(7, 6),
        (9, 9): small(4, 1), (9, 11): small(0, 1),
    }
    blocks = ([[("id", "ducks"), ("level", n)] for n in range(1, 9)]
              + [[("id", "icecream"),
                  ("data", Obj([("id", "icecream")]
                               + [("color%d" % (k + 1), k + 1) for k in range(n)]))]
                 for n in range(1, 5)]
              + [[("id", "icecream"), ("data", Obj([("id", "icecream")]))]]
              + [[("id", "bookshelf"), ("level", 10), ("closed", True)],
                 [("id", "bookshelf"), ("level", 3), ("closed", False)],
                 [("id", "bookshelf"), ("level", 10), ("closed", False)]]
              + [[("id", "boomberry"), ("active", n)] for n in (0, 3, 8)]
              + [[("id", "blooplet"), ("level", n)] for n in range(5)])
    for i, cover in enumerate(blocks):
        covers[(12 + 2 * (i // 7), 2 * (i % 7))] = cover
    return covers


def views_collectors_cells():
    covers = views_collectors_blocks()
    out = []
    for r in range(VIEWS_COLLECTORS_ROWS):
        for c in range(VIEWS_COLLECTORS_COLUMNS):
            cv = covers.get((r, c))
            out.append(cell(r, c, covers=[cv] if cv else None,
                            chip=chip("normal", color=[1, 2, 3, 4, 6][(r + 2 * c) % 5])))
    return out


def build_views_collectors():
    return board_level(views_collectors_cells(), [1, 2, 3, 4, 6], extra_after=[
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0),
                        ("r1", VIEWS_COLLECTORS_ROWS - 1), ("c1", VIEWS_COLLECTORS_COLUMNS - 1)]]))])


if __name__ == "__main__":
    write("views-collectors.match3", build_views_collectors())


# ---------------------------------------------------------------- views-nests

# Nests and cats baskets on an 8 x 8 board: a horizontal nest at (1, 1) whose first bird sleeps
# and whose second is awake (mask 1), a vertical nest at (3, 1) the other way round (mask 2),
# and a row of baskets at (6, 0) to (6, 4) holding 0 to 4 cats (slots 0, 0 and 1, 0 to 2, 0 to
# 3; slot k has the colour of exact index k); the basket of three cats also stands alone at
# (3, 5) with cats in slots 0, 2 and 3. The nests' and baskets' cells hold no chip; plain chips
# of six colours elsewhere; the zone "Start" over the whole board.
VIEWS_NESTS_SIZE = 8


def views_nests_cells():
    covers = {
        (1, 1): [("id", "nest"), ("mask", 1), ("dir", "horizontal")],
        (3, 1): [("id", "nest"), ("mask", 2), ("dir", "vertical")],
    }
    chipless = {(1, 1), (1, 2), (3, 1), (4, 1)}

    def basket(slots):
        data = [("id", "catsbusket")] + [("color%d" % (slot + 1), slot) for slot in slots]
        return [("id", "catsbusket"), ("data", Obj(data))]

    for count in range(5):
        covers[(6, count)] = basket(range(count))
    covers[(3, 5)] = basket([0, 2, 3])
    chipless |= {(6, c) for c in range(5)} | {(3, 5)}
    out = []
    for r in range(VIEWS_NESTS_SIZE):
        for c in range(VIEWS_NESTS_SIZE):
            cv = covers.get((r, c))
            out.append(cell(r, c, covers=[cv] if cv else None,
                            chip=None if (r, c) in chipless
                            else chip("normal", color=1 + (r + 2 * c) % 6)))
    return out


def build_views_nests():
    last = VIEWS_NESTS_SIZE - 1
    return board_level(views_nests_cells(), [1, 2, 3, 4, 5, 6], extra_after=[
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0), ("r1", last), ("c1", last)]]))])


if __name__ == "__main__":
    write("views-nests.match3", build_views_nests())


# ---------------------------------------------------------------- views-liquid

# Liquid on a 6 x 5 board of plain chips: rows 3 and 4 under water from the start (level 0),
# row 2 at level 3 with a hole at (2, 4), so that the water's front in row 3 is a row of filled
# edge cells (the one under the hole facing it), row 4 filled cells and row 2 the dry cells the
# liquid flows into; a rise to level 3 moves the front up by one row. A liquid record at (0, 5)
# of level 9 has no reach.
VIEWS_LIQUID_COLUMNS = 6
VIEWS_LIQUID_ROWS = 5


def views_liquid_cells():
    return [cell(r, c, chip=chip("normal", color=1 + (r + 2 * c) % 4))
            for r in range(VIEWS_LIQUID_ROWS) for c in range(VIEWS_LIQUID_COLUMNS)
            if (r, c) != (2, 4)]


def views_liquid_records():
    records = [(r, c, 0) for r in (3, 4) for c in range(VIEWS_LIQUID_COLUMNS)]
    records += [(2, c, 3) for c in range(VIEWS_LIQUID_COLUMNS)]
    records.append((0, 5, 9))
    return Lst([[("row", r), ("col", c), ("level", lv), ("type", 0)]
                for r, c, lv in sorted(records, key=lambda x: spiral(x[0], x[1]))])


def build_views_liquid():
    info = Obj([
        ("colorset", Obj([("colors", Lst([[("id", i)] for i in [1, 2, 3, 4]]))])),
        ("limit", 25),
        ("prelevel_delay", 0),
        ("mode", "tasks"),
        ("hintgravitymode", None),
        ("tasks", Lst([[("type", "red"), ("count", 30)]])),
    ])
    field = Obj([
        ("cells", cells_sorted(views_liquid_cells())),
        ("borders", Lst([])),
        ("portals", Lst([])),
        ("corners", Lst([])),
        ("generators", Lst([])),
        ("fossils", Obj([])),
        ("liquid", Obj([("cells", views_liquid_records())])),
    ])
    return emit([("format", "G3VX"), ("version", 65536), ("info", info), ("tags", Lst([])),
                 ("field", field), ("script", Obj([("main", None), ("chunks", Lst([]))]))])


if __name__ == "__main__":
    write("views-liquid.match3", build_views_liquid())


# ---------------------------------------------------------------- bench-collectors

# The collectors' speed board, 19 rows of 9 columns: rows 0 to 8 hold nine big jewel boxes
# (3 x 3, given on their centres) of 9 jewels, in the colours 1, 2, 3, 4 and 6 in turn; rows
# 9 to 18, in bands of two, hold 2 x 2 blocks four a band from column 0 (given on their
# left-top cells): nine baths of 8 ducks, then nine open bookshelves of 10 books (full).
# Plain chips of five colours, no three alike in a line, under every cover; no generators;
# the zone "Start" over the whole board.
BENCH_COLLECTORS_ROWS = 19
BENCH_COLLECTORS_COLUMNS = 9
BENCH_COLLECTORS_COLORS = [1, 2, 3, 4, 6]


def bench_collectors_blocks():
    covers = {}
    for i in range(9):
        covers[(1 + 3 * (i // 3), 1 + 3 * (i % 3))] = [
            ("id", "jewel"), ("count", 9), ("color", BENCH_COLLECTORS_COLORS[i % 5])]
    blocks = ([[("id", "ducks"), ("level", 8)]] * 9
              + [[("id", "bookshelf"), ("level", 10), ("closed", False)]] * 9)
    for i, cover in enumerate(blocks):
        covers[(9 + 2 * (i // 4), 2 * (i % 4))] = cover
    return covers


def bench_collectors_cells():
    covers = bench_collectors_blocks()
    out = []
    for r in range(BENCH_COLLECTORS_ROWS):
        for c in range(BENCH_COLLECTORS_COLUMNS):
            cv = covers.get((r, c))
            out.append(cell(r, c, covers=[cv] if cv else None,
                            chip=chip("normal",
                                      color=BENCH_COLLECTORS_COLORS[(r + 2 * c) % 5])))
    return out


def build_bench_collectors():
    return board_level(bench_collectors_cells(), BENCH_COLLECTORS_COLORS, extra_after=[
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0),
                        ("r1", BENCH_COLLECTORS_ROWS - 1),
                        ("c1", BENCH_COLLECTORS_COLUMNS - 1)]]))])


if __name__ == "__main__":
    write("bench-collectors.match3", build_bench_collectors())
# ---------------------------------------------------------------- views-dogs

# Dogs and their sausage chains on an 8 x 8 board whose zone "Start" leaves out row 7, so the
# loaded area ends there: a dog at (1, 3) with a chain of three links from the left (side
# right) and one of two from the right (side left); a dog at (4, 5) with a chain of three links
# from below (side top) whose last link lies in row 7, outside the loaded area, and a single
# link above it (side bottom). Plain chips of four colours elsewhere.
VIEWS_DOGS_SIZE = 8
VIEWS_DOGS_LOADED_ROWS = 7


def views_dogs_cells():
    sausage = lambda side: [("id", "sausage"), ("side", side)]
    covers = {
        (1, 3): [("id", "dog")],
        (1, 0): sausage("right"), (1, 1): sausage("right"), (1, 2): sausage("right"),
        (1, 4): sausage("left"), (1, 5): sausage("left"),
        (4, 5): [("id", "dog")],
        (5, 5): sausage("top"), (6, 5): sausage("top"), (7, 5): sausage("top"),
        (3, 5): sausage("bottom"),
    }
    out = []
    for r in range(VIEWS_DOGS_SIZE):
        for c in range(VIEWS_DOGS_SIZE):
            cv = covers.get((r, c))
            out.append(cell(r, c, covers=[cv] if cv else None,
                            chip=None if cv else chip("normal", color=1 + (r + 2 * c) % 4)))
    return out


def build_views_dogs():
    return board_level(views_dogs_cells(), [1, 2, 3, 4], extra_after=[
        ("zones", Lst([[("name", "Start"), ("r0", 0), ("c0", 0),
                        ("r1", VIEWS_DOGS_LOADED_ROWS - 1), ("c1", VIEWS_DOGS_SIZE - 1)]]))])


if __name__ == "__main__":
    write("views-dogs.match3", build_views_dogs())
