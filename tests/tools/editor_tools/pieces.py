"""The pieces section of the painting tools' golden values and fixture levels.

Small boards of colourless normal chips, the cells of each piece without a chip, as a designer
leaves them; the expected cells after every stroke follow from the tools' rules by hand, one
change at a time. The lines section uses the board, the covers and the strokes from here.

A case names its fixture and tool; a stroke is a touch script in stage pixels (canvas point
plus the rig's offset of 75), keys held around it; the expected dump lists every cell."""
import json

OFFSET = 75
LAYERS = {"snake": 8, "jewel": 9, "jewelsmall": 9, "ducks": 10, "bookshelf": 12,
          "boomberry": 13, "blooplet": 14, "sausage-h": 15, "sausage-v": 16, "dog": 17,
          "magnet": 21, "track": 22, "catsbusket": 26, "nest": 31, "cage": 32, "icecream": 33}
SHIFT, CTRL = 16, 17
COLOR_ID = {"colorless": 0, "purple": 1, "blue": 2, "green": 3, "orange": 4, "red": 5,
            "yellow": 6}
EXACT_INDEX = {"purple": 0, "blue": 1, "green": 2, "orange": 3, "red": 4, "yellow": 5}
CHIP = (("id", "normal"), ("color", 0))


def digit(n):
    return 48 + n


# Covers as their stored keys, in order: (layer, [(key, value)...]); a data record is a
# ("data", [...]) pair.
def ducks(level):
    return (LAYERS["ducks"], [("id", "ducks"), ("level", level)])


def boomberry(active):
    return (LAYERS["boomberry"], [("id", "boomberry"), ("active", active)])


def blooplet(level):
    return (LAYERS["blooplet"], [("id", "blooplet"), ("level", level)])


def bookshelf(level, closed):
    return (LAYERS["bookshelf"], [("id", "bookshelf"), ("level", level), ("closed", closed)])


def cage(level):
    return (LAYERS["cage"], [("id", "cage"), ("level", level)])


def jewel(color, count, small=False):
    kind = "jewelsmall" if small else "jewel"
    return (LAYERS[kind], [("id", kind), ("count", count), ("color", COLOR_ID[color])])


def icecream(balls):
    """balls: four colour names or None, top-left, top-right, bottom-left, bottom-right."""
    data = [("id", "icecream")] + [("color%d" % (k + 1), COLOR_ID[b])
                                   for k, b in enumerate(balls) if b is not None]
    return (LAYERS["icecream"], [("id", "icecream"), ("data", data)])


def magnet(side):
    return (LAYERS["magnet"], [("id", "magnet"), ("side", side)])


def snake(kind, mirror, flip, direction, stripes=0):
    types = {"tail": 0, "body": 1, "head": 2}
    return (LAYERS["snake"], [("id", "snake"), ("type", types[kind]), ("mirror", mirror),
                              ("flip", flip), ("dir", direction), ("stripes", stripes)])


def sausage(side):
    layer = LAYERS["sausage-h"] if side in ("left", "right") else LAYERS["sausage-v"]
    return (layer, [("id", "sausage"), ("side", side)])


def dog():
    return (LAYERS["dog"], [("id", "dog")])


def track(from_side, to_side):
    return (LAYERS["track"], [("id", "track"), ("from", from_side), ("to", to_side)])


def nest(mask, direction):
    return (LAYERS["nest"], [("id", "nest"), ("mask", mask), ("dir", direction)])


def basket(cats):
    """cats: None for no data, else four entries: a colour name, "grey" or None."""
    keys = [("id", "catsbusket")]
    if cats is not None:
        data = [("id", "catsbusket")]
        for k, cat in enumerate(cats):
            if cat is not None:
                data.append(("color%d" % (k + 1), -1 if cat == "grey" else EXACT_INDEX[cat]))
        keys.append(("data", data))
    return (LAYERS["catsbusket"], keys)


class Board:
    """The cells of a level: (row, column) -> {"chip": bool, "covers": {layer: cover}}."""

    def __init__(self, rows=6, columns=8):
        self.cells = {(r, c): {"chip": True, "covers": {}}
                      for r in range(rows) for c in range(columns)}

    def copy(self):
        other = Board(0, 0)
        other.cells = {at: {"chip": cell["chip"], "covers": dict(cell["covers"])}
                       for at, cell in self.cells.items()}
        return other

    # The edits of the canvas primitives, on existing cells only.
    def remove_chip(self, r, c):
        if (r, c) in self.cells:
            self.cells[(r, c)]["chip"] = False

    def clear_covers(self, r, c):
        if (r, c) in self.cells:
            self.cells[(r, c)]["covers"] = {}

    def erase(self, r, c, layer):
        if (r, c) in self.cells:
            self.cells[(r, c)]["covers"].pop(layer, None)

    def put(self, r, c, cover):
        if (r, c) in self.cells:
            self.cells[(r, c)]["covers"][cover[0]] = cover

    def reset_chip(self, r, c):
        if (r, c) in self.cells and not self.cells[(r, c)]["covers"]:
            self.cells[(r, c)]["chip"] = True

    def piece(self, r, c, cover, cells=((0, 0), (0, 1), (1, 0), (1, 1))):
        """A fixture piece: the cover at its anchor, no chip in its cells."""
        for dr, dc in cells:
            self.remove_chip(r + dr, c + dc)
        self.put(r, c, cover)
        return self

    def fixture(self):
        cells = []
        for (r, c), cell in sorted(self.cells.items()):
            out = {"row": r, "column": c}
            if cell["covers"]:
                out["covers"] = [as_json(cover[1]) for _, cover in sorted(cell["covers"].items())]
            if cell["chip"]:
                out["chip"] = dict(CHIP)
            cells.append(out)
        level = {"format": "G3VX", "version": 65536,
                 "info": {"colorset": {"colors": [{"id": i} for i in range(1, 7)]},
                          "limit": 20, "prelevel_delay": 0, "mode": "tasks",
                          "hintgravitymode": None, "tasks": [{"type": "blue", "count": 20}]},
                 "tags": [],
                 "field": {"cells": cells, "borders": [], "portals": [], "corners": [],
                           "generators": [], "fossils": {}},
                 "script": {"main": None, "chunks": []}}
        return (json.dumps(level, indent="\t") + "\n").encode()

    def dump(self):
        lines = []
        for (r, c), cell in sorted(self.cells.items()):
            chip = " ".join("%s=%s" % kv for kv in CHIP) if cell["chip"] else "-"
            covers = "; ".join(flat(cover[1]) for _, cover in sorted(cell["covers"].items()))
            lines.append("cell %d,%d %s | %s" % (r, c, chip, covers or "-"))
        return lines


def value_text(value):
    if value is True:
        return "true"
    if value is False:
        return "false"
    return str(value)


def flat(keys):
    words = []
    for key, value in keys:
        if isinstance(value, list):
            words.append("%s{%s}" % (key, flat(value)))
        else:
            words.append("%s=%s" % (key, value_text(value)))
    return " ".join(words)


def as_json(keys):
    return {key: as_json(value) if isinstance(value, list) else value for key, value in keys}


def stage(x, y):
    return "%g %g" % (x + OFFSET, y + OFFSET)


def script(points, keys=()):
    """A touch: the keys pressed, down at the first canvas point, moves through the rest, up
    at the last, the keys released."""
    lines, t = [], 0
    for k in keys:
        lines.append("%d key down %d" % (t, k))
        t += 10
    lines.append("%d down %s" % (t, stage(*points[0])))
    for p in points[1:]:
        t += 10
        lines.append("%d move %s" % (t, stage(*p)))
    t += 10
    lines.append("%d up %s" % (t, stage(*points[-1])))
    for k in keys:
        t += 10
        lines.append("%d key up %d" % (t, k))
    return ";".join(lines)


def centre(r, c):
    return (50 * c + 25, 50 * r + 25)


class Table:
    """Writes cases: each stroke's script, its undo steps and the board after it."""

    def __init__(self):
        self.lines = []

    def case(self, name, fixture, tool, board):
        self.lines.append("case %s %s %s" % (name, fixture, tool))
        return board.copy()

    def tool(self, name):
        self.lines.append("tool %s" % name)

    def stroke(self, board, touch, undo):
        self.lines.append("stroke " + touch)
        self.lines.append("undo %d" % undo)
        self.lines.extend(board.dump())


# Fixtures ------------------------------------------------------------------------------

def ducks_board():
    return Board().piece(1, 1, ducks(5))


def ducks_ends_board():
    return Board().piece(1, 1, ducks(0)).piece(1, 4, ducks(8))


def boomberry_board():
    return Board().piece(1, 1, boomberry(5))


def blooplet_board():
    return Board().piece(2, 2, blooplet(2))


def small_jewel_board():
    return Board().piece(2, 2, jewel("red", 3, small=True))


def bookshelves_board():
    b = Board().piece(1, 1, bookshelf(3, False)).piece(2, 3, bookshelf(3, False))
    b.remove_chip(1, 3)
    b.put(1, 3, magnet("top"))
    return b


def mixed_board():
    return Board().piece(1, 1, cage(2)).piece(1, 4, ducks(4))


JEWEL_CELLS = tuple((i, j) for i in (-1, 0, 1) for j in (-1, 0, 1))


def jewels_board():
    return (Board().piece(2, 2, jewel("red", 4), JEWEL_CELLS)
            .piece(2, 6, jewel("green", 0), tuple((i, j) for i, j in JEWEL_CELLS if j < 2)))


def icecream_board():
    return Board().piece(1, 1, icecream(["colorless", None, "blue", "colorless"]))


FIXTURES = {
    "pieces-ducks.match3": ducks_board,
    "pieces-ducks-ends.match3": ducks_ends_board,
    "pieces-boomberry.match3": boomberry_board,
    "pieces-blooplet.match3": blooplet_board,
    "pieces-small-jewel.match3": small_jewel_board,
    "pieces-bookshelves.match3": bookshelves_board,
    "pieces-mixed.match3": mixed_board,
    "pieces-jewels.match3": jewels_board,
    "pieces-icecream.match3": icecream_board,
}


def fixtures():
    return {name: make().fixture() for name, make in FIXTURES.items()}


def clear_two_by_two(b, r, c):
    cells = [(r, c), (r, c + 1), (r + 1, c), (r + 1, c + 1)]
    for at in cells:
        b.remove_chip(*at)
    for at in cells:
        b.clear_covers(*at)


def reset_two_by_two(b, r, c):
    for at in [(r, c), (r, c + 1), (r + 1, c), (r + 1, c + 1)]:
        b.reset_chip(*at)


def lines():
    t = Table()

    # A held 3: placed where nothing is, given to the pond under the pointer.
    b = t.case("ducks-held-digit", "pieces-ducks.match3", "ducks", ducks_board())
    # The cell (3, 5) is free; the corner nearest (275, 175) anchors the pond at (3, 5).
    clear_two_by_two(b, 3, 5)
    b.put(3, 5, ducks(3))
    t.stroke(b, script([centre(3, 5)], [digit(3)]), 1)
    b.put(1, 1, ducks(3))
    t.stroke(b, script([centre(2, 2)], [digit(3)]), 1)

    # Ctrl at level 0 and a plain click at 8 change nothing; a plain click at 0 adds a duck.
    b = t.case("ducks-ends", "pieces-ducks-ends.match3", "ducks", ducks_ends_board())
    t.stroke(b, script([centre(1, 1)], [CTRL]), 0)
    t.stroke(b, script([centre(2, 5)]), 0)
    b.put(1, 1, ducks(1))
    t.stroke(b, script([centre(2, 2)]), 1)

    # A held 0 empties a bush's berries; where there is no bush it does nothing.
    b = t.case("boomberry-zero", "pieces-boomberry.match3", "boomberry", boomberry_board())
    b.put(1, 1, boomberry(0))
    t.stroke(b, script([centre(2, 1)], [digit(0)]), 1)
    t.stroke(b, script([centre(4, 5)], [digit(0)]), 0)
    b.put(1, 1, boomberry(1))
    t.stroke(b, script([centre(1, 2)]), 1)

    # The blooplet is found from the corner anchor: the common corner of its cells reaches
    # it, the upper-left quarter of its anchor cell does not (a new one goes above-left).
    b = t.case("blooplet-corner", "pieces-blooplet.match3", "blooplet", blooplet_board())
    b.put(2, 2, blooplet(3))
    t.stroke(b, script([(150, 150)]), 1)
    b = t.case("blooplet-quarter", "pieces-blooplet.match3", "blooplet", blooplet_board())
    clear_two_by_two(b, 1, 1)
    b.put(1, 1, blooplet(4))
    t.stroke(b, script([(110, 110)]), 1)

    # The small jewel is reached from just above it, not from the lower half of its lower
    # row, where a new one goes.
    b = t.case("small-jewel-reach", "pieces-small-jewel.match3", "jewelsmall-red",
               small_jewel_board())
    b.put(2, 2, jewel("red", 4, small=True))
    t.stroke(b, script([(140, 95)]), 1)
    for at in [(3, 2), (4, 2), (3, 3), (4, 3)]:
        b.remove_chip(*at)
    b.put(3, 2, jewel("red", 7, small=True))
    t.stroke(b, script([(140, 190)]), 1)

    # A bookshelf over two others erases both, resetting their cells' chips, and keeps the
    # other covers of its cells.
    b = t.case("bookshelf-over-two", "pieces-bookshelves.match3", "bookshelf",
               bookshelves_board())
    b.erase(1, 1, LAYERS["bookshelf"])
    reset_two_by_two(b, 1, 1)
    b.erase(2, 3, LAYERS["bookshelf"])
    reset_two_by_two(b, 2, 3)
    for at in [(1, 2), (1, 3), (2, 2), (2, 3)]:
        b.remove_chip(*at)
    b.put(1, 2, bookshelf(10, True))
    t.stroke(b, script([(150, 100)]), 1)

    # Ducks clear every cover of their cells; a cage only its own layer.
    b = t.case("ducks-over-cage", "pieces-mixed.match3", "ducks", mixed_board())
    clear_two_by_two(b, 1, 1)
    b.put(1, 1, ducks(8))
    t.stroke(b, script([(100, 100)]), 1)
    b = t.case("cage-over-ducks", "pieces-mixed.match3", "cage", mixed_board())
    for at in [(1, 4), (1, 5), (2, 4), (2, 5)]:
        b.remove_chip(*at)
    b.put(1, 4, cage(5))
    t.stroke(b, script([(250, 100)]), 1)
    b.put(1, 4, cage(4))
    t.stroke(b, script([centre(2, 5)], [CTRL]), 1)

    # The blue tool recolours a red box keeping its count, Ctrl takes a jewel away, and an
    # empty green box becomes blue with one jewel.
    b = t.case("jewel-recolour", "pieces-jewels.match3", "jewel-blue", jewels_board())
    b.put(2, 2, jewel("blue", 4))
    t.stroke(b, script([centre(2, 3)]), 1)
    b.put(2, 2, jewel("blue", 3))
    t.stroke(b, script([centre(2, 2)], [CTRL]), 1)
    b.put(2, 6, jewel("blue", 1))
    t.stroke(b, script([centre(2, 6)]), 1)

    # Shift erases the piece found by the tool's lookup and gives its cells fresh chips: the
    # pond covering the cell, the jewel around it, the small jewel from the corner anchor.
    b = t.case("ducks-erase", "pieces-ducks.match3", "ducks", ducks_board())
    b.erase(1, 1, LAYERS["ducks"])
    reset_two_by_two(b, 1, 1)
    t.stroke(b, script([centre(2, 2)], [SHIFT]), 1)
    b = t.case("jewel-erase", "pieces-jewels.match3", "jewel-blue", jewels_board())
    b.erase(2, 2, LAYERS["jewel"])
    for dr in (-1, 0, 1):
        for dc in (-1, 0, 1):
            b.reset_chip(2 + dr, 2 + dc)
    t.stroke(b, script([centre(3, 1)], [SHIFT]), 1)
    b = t.case("small-jewel-erase", "pieces-small-jewel.match3", "jewelsmall-red",
               small_jewel_board())
    b.erase(2, 2, LAYERS["jewelsmall"])
    reset_two_by_two(b, 2, 2)
    t.stroke(b, script([(140, 95)], [SHIFT]), 1)

    # A jewel put on a small jewel's anchor replaces it on the shared layer, although its
    # lookup never finds the small one.
    b = t.case("jewel-over-small", "pieces-small-jewel.match3", "jewel-blue", small_jewel_board())
    for dr in (-1, 0, 1):
        for dc in (-1, 0, 1):
            b.remove_chip(2 + dr, 2 + dc)
    b.put(2, 2, jewel("blue", 9))
    t.stroke(b, script([centre(2, 2)]), 1)

    # Ice cream balls: a colourless ball clicked stays, Ctrl removes it, an empty quarter
    # gets a colourless ball; the red tool dragged over the four quarters makes them red.
    b = t.case("icecream-balls", "pieces-icecream.match3", "icecream", icecream_board())
    t.stroke(b, script([centre(1, 1)]), 0)
    b.put(1, 1, icecream([None, None, "blue", "colorless"]))
    t.stroke(b, script([centre(1, 1)], [CTRL]), 1)
    b.put(1, 1, icecream([None, "colorless", "blue", "colorless"]))
    t.stroke(b, script([centre(1, 2)]), 1)
    b = t.case("icecream-red-drag", "pieces-icecream.match3", "icecream-red", icecream_board())
    b.put(1, 1, icecream(["red", "red", "red", "red"]))
    t.stroke(b, script([centre(1, 1), centre(1, 2), centre(2, 2), centre(2, 1)]), 1)
    return t.lines
