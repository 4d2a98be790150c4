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

layers: the layer view each tool layer gives, applied one after another in the listed order
from the field's start (which applies default): the alphas of the cover, chip, tile, fossil,
portals, subchip and plate layers (a dash in the table keeps what the previous view set), then
the borders, corners and liquid layers, "hidden" or their alpha (the liquid layer at 1 when
shown).

background: the colour of each corner of the viewport (top-left, top-right, bottom-right,
bottom-left) for a viewport size, scroll centre and zoom: red mix(0.9, 1, p), green
mix(0.9, 1, q), blue 1, alpha 1, with p = X(vx) / 500 + 0.5 and q = Y(vy) / 500 + 0.5, X and Y
the canvas-to-viewport mapping (x - sx) * z + w / 2 applied to the corner's own viewport
coordinates.

frames: the positions rendered for a series of viewport sizes, scroll centres and zooms over a
level whose cells fill rows and columns -30 to 40. The visible frame runs over columns
floor(x0 / 50) to ceil(x1 / 50) and rows floor(y0 / 50) to ceil(y1 / 50), both ends included,
(x0, y0) and (x1, y1) being the canvas points under the viewport's corners, cut to the
coordinate limit (empty when nothing is left); a position has a cell view when it is in the
frame and the level has a cell there. Each line gives the step, the frame ("empty" or min row,
min column, max row, max column) and how many views appeared and went since the step before.

bands: the colour-weight bands of a cell for sets of eight weights (colorless, super, purple,
blue, green, orange, red, yellow): starting at 0, each band ends at its weight over the sum
plus where the one before ended, and runs in y from (-0.5 + start) * 45 to (-0.5 + end) * 45,
so the nine edges from the top; "white" when the weights sum to 0 (one plain square).

covers: the view of each cover kind, in the game's frame of 114 pixels per cell (origin at the
centre of the anchor cell, y down), for every kind and level and the data that changes a view.
A case line names the cover set of one cell (covers joined by "+", the set's head first, which
holds the lowest cover layer) and whether drill priorities are shown; the node lines that follow
list the cover view's display tree in drawing order (the set's head last, on top), depth first:
depth, the symbol name ("plain" for a holder of no symbol, "text" for a text), position x and y,
rotation (taken into -pi..pi) and scale x and y (scales before the rotation); a text adds its
format, width, height, display colour (ARGB) and shown text. Names and places follow the rules
of each kind: levels as level + 1 except the cage's bars; the two-by-two pieces at (57, 57);
sausages and tracks turned by the angle of their side plus pi, magnets by the side's angle;
snakes turned a quarter when vertical, mirrored and flipped by scale; drills turned so that the
bit lies toward the side, their number holders turned back; boomberry lights from a 228-pixel
frame; jewel offsets with y negated; small jewel boxes above four jewels showing the box top
and the jewels 7 - i for i from 4 on; blooplets from bloop 5 - level; ice cream balls at
((c - 0.5) * 91.2, (r - 0.7) * 91.2).

session: the frames of a rig session over tests/data/levels/play-40x40.match3, whose cells fill
rows and columns 0 to 39, in a viewport of 400 by 300: each step's frame and how many cell
views stand and appeared and went since the step before, by the frames' rule above.

pieces: the symbols of the chip, subchip, tile and mutator views. A chip line gives the kind
id, colour ("-" for none), fishy flag, level, the kind's own parameter (line and altline: 1
horizontal, 0 vertical; bird: state; clam: 1 open; grassball: ball type; else 0), the
symbol and the child symbol ("-" for none). Colour codes: no colour or colorless gives
"Editor." + base + "Colorless", any other colour "GameField." + base + the capitalised name;
a fishy mundane kind puts "Special" right after "Chip". Tile lines give the kind, level and
symbol; mutator lines the id, symbol and scale. Road lines give the mask (left 1, top 2,
right 4, bottom 8), whether the circle is drawn (fewer than two arms) and the arm rotations in
degrees in drawing order (left 0, right 180, bottom -90, top 90). Belt lines give from, to
(right 0, down 1, left 2, up 3), the symbol, the rotation in degrees and the mirror flag: a
straight belt when from and to have the same parity, turned by to quarter turns, else a
corner turned by to - 1 quarter turns and mirrored when to is from + 1 modulo 4. HSV lines
give h, s, v and the red, green and blue bytes (truncated, after clamping to 0..1).

The fixture bundle (editor_canvas_bundle.py) imports piece_symbols() for the names the views
ask for.

zones: the hue of a zone name (absent counts as the empty name): the CRC-32 (zlib's) of the
name's UTF-8 bytes after their length as a 16-bit big-endian number, low 24 bits, modulo 360; a
name over 65535 bytes is hashed by its first 65535 cut back to a character boundary. The name is
given as a prefix and a piece repeated a number of times, both in hex ("none" for no name),
then the hue and the colour bytes of HSV (hue, 0.95, 0.95) by the editor's conversion. A zone
rectangle gives its label ("name (columns x rows)"), the label's place at the rectangle's centre
((min + max) / 2 + 0.5) * 50, and the four strips of the border stamp, clockwise from the top,
each origin x and y, rotation and x-scale (the edge's length in cells): top at (minColumn,
minRow) * 50 turned 0, right at ((maxColumn + 1) * 50, minRow * 50) turned pi/2, bottom at
((maxColumn + 1) * 50, (maxRow + 1) * 50) turned pi, left at (minColumn * 50, (maxRow + 1) * 50)
turned 3pi/2.

generators: the marker place on each side of a cell, its local +x pointing out through that
side (left pi, right 0, top -pi/2, bottom pi/2); and the weight bar of a generator's own weights
(super, purple, blue, green, orange, red, yellow; colourless always 0): the nine y edges
(-0.5 + a) * 45 * 114 / 50, a the sum of the shares before, or "none" when it uses the defaults
or its weights sum to 0.

portallinks: the link band from the portal marker at one cell side to the one at another: the
target's origin (x, y) in the source marker's frame (turned by the source's rotation, scaled by
114 / 50), then with a = atan2(y, x), s = sin a, c = cos a the corners (-4s, 4c), (4s, -4c),
(x - 2s, y + 2c), (x + 2s, y - 2c). A portal from a side to itself has no direction (atan2 of
two zeros depends on their signs) and is left out.

plates: the picture of a plate kind and level: blocker "GameField.PlateBlocker", triple_blocker
"GameField.TripleBlocker_" + (level + 1), solid "Editor.PlateSolid", any other none. fossils:
the picture "GameField_light.Fossil_" + the type's id and its turn in radians from the
rotation's degrees (base 0, left -90, right 90, r180 180), at the anchor cell's centre.

Run: python3 tests/tools/canvas_golden.py > tests/data/editor-canvas/golden.txt"""

import math
import os
import sys
import zlib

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


H = "hidden"
# cover, chip, tile, fossil, portals, subchip, plate, borders, corners; None keeps.
LAYER_VIEWS = {
    "default": (0.7, 0.8, 0.9, 0.9, 0.9, 0.9, 0.9, H, H),
    "cell": (0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.5, H, H),
    "subchip": (0.2, 0.2, 0.2, 0.2, 0.2, 1, 0.5, H, H),
    "fossil": (0.2, 0.2, 0.2, 1, 0.2, None, 0.5, H, H),
    "tile": (0.2, 0.2, 0.9, 0.9, 0.2, None, 0.5, H, H),
    "chip": (0.2, 0.9, 0.9, 0.9, 0.2, None, None, H, H),
    "cover": (0.9, 0.9, 0.9, 0.9, 0.2, None, 0.5, H, H),
    "plate": (0.9, 0.9, 0.9, 0.9, 0.2, None, 0.9, H, H),
    "gravity": (0.7, 0.8, 0.9, 0.9, 0.6, None, 0.9, 1, 0.4),
    "diag-gravity": (0.7, 0.8, 0.9, 0.9, 0.6, None, 0.9, 0.7, 1),
    "portals": (0.7, 0.8, 0.9, 0.9, 1, None, 0.5, 0.4, 0.4),
    "liquid": (0.9, 0.9, 0.9, 0.9, 0.9, None, 0.9, H, H),
}
LAYER_ORDER = ["cell", "subchip", "fossil", "tile", "chip", "cover", "plate", "gravity",
               "diag-gravity", "portals", "liquid", "default", "subchip", "tile", "chip", "cell",
               "chip"]

# (width, height, scroll x, scroll y, zoom)
VIEWPORTS = [(800, 600, 225, 225, 1), (800, 600, 0, 0, 1), (1000, 500, -300, 40, 0.2),
             (400, 400, 5000, -5000, 2), (300, 900, 100, 2000, 0.5)]


def fmt(v):
    return "%.9g" % v


def mix(a, b, t):
    if t <= 0:
        return a
    if t >= 1:
        return b
    return a * (1 - t) + b * t


def layer_lines():
    state = list(LAYER_VIEWS["default"])
    for layer in LAYER_ORDER:
        view = LAYER_VIEWS[layer]
        state = [old if new is None else new for old, new in zip(state, view)]
        shown = [fmt(v) if v != H else H for v in state]
        liquid = "1" if layer == "liquid" else H
        yield "layer " + layer + " " + " ".join(shown + [liquid])


def background_lines():
    for w, h, sx, sy, z in VIEWPORTS:
        colours = []
        for vx, vy in ((0, 0), (w, 0), (w, h), (0, h)):
            p = ((vx - sx) * z + w / 2) / 500 + 0.5
            q = ((vy - sy) * z + h / 2) / 500 + 0.5
            colours += [fmt(mix(0.9, 1, p)), fmt(mix(0.9, 1, q)), "1", "1"]
        yield "background %s %s %s %s %s " % tuple(fmt(v) for v in (w, h, sx, sy, z)) + " ".join(
            colours)


LEVEL = range(-30, 41)
# (what, width, height, scroll x, scroll y, zoom); "zoomat" changes the zoom about (sx, sy),
# which leaves the scroll centre where it is.
FRAME_STEPS = [
    ("size", 800, 600, 225, 225, 1),
    ("scroll", 800, 600, 275, 225, 1),
    ("scroll", 800, 600, 325, 225, 1),
    ("scroll", 800, 600, 325, 175, 1),
    ("zoom", 800, 600, 325, 175, 0.2),
    ("zoom", 800, 600, 325, 175, 2),
    ("size", 400, 300, 325, 175, 2),
    ("scroll", 400, 300, -1000, -1000, 2),
    ("scroll", 400, 300, 823000, 0, 2),
    ("scroll", 400, 300, 819100, 0, 1),
    ("scroll", 400, 300, 0, 0, 1),
]


def visible_frame(w, h, sx, sy, z):
    x0, y0 = (0 - w / 2) / z + sx, (0 - h / 2) / z + sy
    x1, y1 = (w - w / 2) / z + sx, (h - h / 2) / z + sy
    c0, c1 = max(math.floor(x0 / 50), -LIMIT), min(math.ceil(x1 / 50), LIMIT)
    r0, r1 = max(math.floor(y0 / 50), -LIMIT), min(math.ceil(y1 / 50), LIMIT)
    if c0 > c1 or r0 > r1:
        return None
    return (r0, c0, r1, c1)


def frame_lines():
    shown = set()
    for what, w, h, sx, sy, z in FRAME_STEPS:
        frame = visible_frame(w, h, sx, sy, z)
        now = set()
        if frame:
            r0, c0, r1, c1 = frame
            now = {(r, c) for r in LEVEL if r0 <= r <= r1 for c in LEVEL if c0 <= c <= c1}
        text = "empty" if frame is None else "%d %d %d %d" % frame
        yield "frame %s %s %s %s %s %s %s in %d out %d" % (
            what, fmt(w), fmt(h), fmt(sx), fmt(sy), fmt(z), text, len(now - shown),
            len(shown - now))
        shown = now


WEIGHTS = [(1, 1, 1, 1, 1, 1, 1, 1), (0, 0, 3, 0, 0, 0, 1, 0), (0,) * 8, (0, 0, 0, 0, 0, 0, 0, 7),
           (5, 0, 0, 2, 0, 9, 0, 1), (2147483647, 0, 0, 0, 0, 0, 0, 2147483647)]


def band_lines():
    for weights in WEIGHTS:
        total = sum(weights)
        if total == 0:
            edges = ["white"]
        else:
            start, edges = 0.0, [fmt(-22.5)]
            for w in weights:
                end = w / total + start
                edges.append(fmt((-0.5 + end) * 45))
                start = end
        yield "bands " + " ".join(str(w) for w in weights) + " " + " ".join(edges)


# --- covers -------------------------------------------------------------------------------

FIELD_CELL = 114
HALF = 57
EXACT = ["purple", "blue", "green", "orange", "red", "yellow"]
RGB = {"purple": 0xD725FF, "blue": 0x209BFF, "green": 0x50E221, "orange": 0xFF8C06,
       "red": 0xEC291F, "yellow": 0xFFF238}
SIDE_OFFSET = {"right": (0, 1), "bottom": (1, 0), "left": (0, -1), "top": (-1, 0)}
STRAIGHT_INDEX = {"right": 0, "bottom": 1, "left": 2, "top": 3}
DIRECTION_OFFSET = {"horizontal": (0, 1), "vertical": (1, 0)}
CAT_OFFSETS = [(-20, -50), (25, -50), (-20, -5), (25, -5)]
BOOMBERRY_POINTS = [(315, 1028), (204, 908), (429, 908), (315, 941), (204, 1008), (429, 1005),
                    (315, 1048), (204, 1109), (423, 1109)]
JEWEL_OFFSETS = [(76, -1), (-45, 22), (38, 55), (2, -76), (-86, -73), (90, -84), (-22, 107),
                 (-98, 97), (102, 89)]
SMALL_JEWEL_OFFSETS = [(-46, 49), (43, 45), (47, -31), (-34, -23), (-27.25, -11.25),
                       (27.25, 37.5), (-0.25, 13)]
SMALL_JEWEL_ANGLES = [0, 0, 10, 0, 0, 0, 0]

# One symbol named prefix + (level + 1) + suffix, with the number of levels.
LEVELLED = {
    "bounds": ("Editor.CoverBound_", "_1", 2),
    "frozen": ("GameField.Frozen_", "_1", 2),
    "honey": ("Editor.CoverHoney_", "", 6),
    "honeybee": ("Editor.CoverHoneyBee_", "_1", 6),
    "leaf": ("Editor.CoverLeaf_", "", 2),
    "stone": ("GameField.CoverStone_", "_1", 5),
    "statue": ("GameField.CoverStatue_", "_1", 3),
    "fizzpurple": ("GameField.CoverFizzPurple_", "_1", 4),
    "fizzblue": ("GameField.CoverFizzBlue_", "_1", 4),
    "redButterfly": ("GameField.CoverRedButterfly_", "_1", 4),
    "violetButterfly": ("GameField.CoverVioletButterfly_", "_1", 4),
}
FIXED = {
    "chocolate": "Editor.CoverChocolate",
    "gum": "GameField.CoverGum_1_1",
    "volcano": "GameField.CoverVolcanoChocolate_1_1",
    "hotvolcano": "GameField.CoverVolcanoHotLava_1_1",
    "energy_cube_reciever": "GameField.CoverEnergyCubeReciever_1_1",
    "jam_reciever": "GameField.CoverJamReciever_1_1",
    "dog": "Editor.CoverDog",
    "chest": "GameField.CoverChest",
}
# kind: (symbol with a level, plain symbol, text format, text size)
WITH_LEVEL_TEXT = {
    "aquarium": ("Editor.Aquarium", "GameField.Aquarium", "Text.Editor.AquariumLevel", 50),
    "bank": ("Editor.Bank", "GameField.CoverBank", "Text.Editor.AquariumLevel", 50),
    "magicbox": ("Editor.CoverMagicBoxLabel", "Editor.CoverMagicBox",
                 "Text.Editor.MagicBoxLabel", 80),
}


def angle_of(side):
    row, col = SIDE_OFFSET[side]
    return math.atan2(row, col)


def wrap(a):
    a = math.fmod(a, 2 * math.pi)
    if a > math.pi:
        a -= 2 * math.pi
    if a <= -math.pi:
        a += 2 * math.pi
    return a


class Node:
    def __init__(self, name, x=0, y=0, rot=0, sx=1, sy=1, text=None):
        self.name, self.x, self.y, self.rot, self.sx, self.sy = name, x, y, rot, sx, sy
        self.text = text  # (format, width, height, argb, shown)
        self.children = []

    def add(self, *args, **kw):
        child = Node(*args, **kw)
        self.children.append(child)
        return child

    def lines(self, depth):
        words = ["node", str(depth), self.name] + [fmt(v) for v in (
            self.x, self.y, wrap(self.rot), self.sx, self.sy)]
        if self.text:
            form, w, h, argb, shown = self.text
            words += [form, fmt(w), fmt(h), "%08x" % argb, '"%s"' % shown]
        yield " ".join(words)
        for child in self.children:
            yield from child.lines(depth + 1)


def text_node(form, size, shown, argb=0xFFFFFFFF):
    return Node("text", -size / 2, -size / 2, text=(form, size, size, argb, shown))


def view_of(kind, a, show_priority):
    """The view of one cover, None when the kind shows nothing; a holds the cover's values."""
    level = int(a.get("level", 0))
    if kind in LEVELLED:
        prefix, suffix, _ = LEVELLED[kind]
        return Node(prefix + str(level + 1) + suffix)
    if kind in FIXED:
        return Node(FIXED[kind])
    if kind == "hotlava":
        return Node("Editor.CoverHotLava_1" if level == 0 else "Editor.CoverHotLava_2")
    if kind == "coloredstone":
        return Node("GameField.ColoredStone_%s_%d" % (a["color"], level + 1))
    if kind == "garden":
        return Node("Editor.CoverGarden%s_%d" % ("Flower" if a["flower"] == "1" else "Empty",
                                                  int(a["color"]) + 1))
    if kind == "sausage":
        return Node("Editor.CoverSausage", rot=angle_of(a["side"]) + math.pi)
    if kind == "magnet":
        return Node("Editor.Magnet", rot=angle_of(a["side"]))
    if kind == "bookshelf":
        return Node("Editor.CoverBookshelf", HALF, HALF)
    if kind == "bush":
        return Node("GameField.CoverBush_%d" % (level + 1), HALF, HALF)
    if kind == "ducks":
        view = Node("GameField.CoverDucks", HALF, HALF)
        for n in range(1, level + 1):
            view.add("GameField.CoverDuck_%d" % n)
        return view
    if kind == "cage":
        view = Node("GameField.CoverCage_base", HALF, HALF)
        view.add("GameField.CoverCage_panda")
        view.add("GameField.CoverCage_%d" % level)
        return view
    if kind in WITH_LEVEL_TEXT:
        labelled, plain, form, size = WITH_LEVEL_TEXT[kind]
        data = a.get("data")
        if data is None or int(data) == 0:
            return Node(plain)
        view = Node(labelled)
        view.children.append(text_node(form, size, data))
        return view
    if kind == "snake":
        piece = ["tail", "body", "head"][int(a["type"])]
        view = Node("Editor.Snake_" + piece)
        stripes = int(a["stripes"])
        if stripes >= 1:
            view.add("GameField.CoverSnake_stripe_" + ("final" if piece == "tail" else "middle"),
                     sx=0.5, sy=0.5)
        if stripes == 2:
            view.add("GameField.CoverSnake_stripe_" + piece, sx=0.5, sy=0.5)
        view.rot = math.pi / 2 if a["dir"] == "vertical" else 0
        view.sx = -1 if a["mirror"] == "1" else 1
        view.sy = -1 if a["flip"] == "1" else 1
        return view
    if kind == "track":
        start, end = a["from"], a["to"]
        rot = angle_of(start) + math.pi
        if STRAIGHT_INDEX[start] % 2 == STRAIGHT_INDEX[end] % 2:
            return Node("Editor.TrackHor", rot=rot)
        view = Node("Editor.TrackLeftDown", rot=rot)
        if (STRAIGHT_INDEX[end] + 1) % 4 != STRAIGHT_INDEX[start]:
            view.sx = -1
            view.rot += math.pi
        return view
    if kind == "drill":
        turn = angle_of(a["side"])
        view = Node("plain", rot=turn + math.pi / 2)
        view.add("GameField.CoverDrill_" + a["color"])
        view.add("GameField.DrillBit_1", 0, -FIELD_CELL)
        count = view.add("plain", 0, -10, rot=-turn - math.pi / 2)
        count.children.append(text_node("Text.Editor.DrillCount", 50, a.get("count", "")))
        if show_priority:
            priority = view.add("plain", 0, -FIELD_CELL, rot=-turn - math.pi / 2)
            priority.add("Editor.Shadow")
            priority.children.append(text_node("Text.Editor.DrillPriority", FIELD_CELL,
                                               a.get("priority", ""),
                                               0xFF000000 | RGB[a["color"]]))
        return view
    if kind == "nest":
        row, col = DIRECTION_OFFSET[a["dir"]]
        mask = int(a["mask"])
        view = Node("plain", HALF * col, HALF * row)
        view.add("GameField.CoverNest", rot=math.pi / 2 if a["dir"] == "horizontal" else 0)
        for i in (0, 1):
            along = (i - 0.5) * FIELD_CELL
            view.add("GameField.ChipBird_%d" % (((mask >> i) & 1) + 1), along * col, along * row,
                     sx=0.8, sy=0.8)
        return view
    if kind == "catsbusket":
        if "cats" not in a:
            return None
        view = Node("GameField.Basket", 0, 15)
        for slot, cat in enumerate(a["cats"].split(",") if a["cats"] else []):
            if cat == "-":
                continue
            name = "Editor.Mini_Gray_cat" if cat == "colorless" else (
                "GameField." + cat[0].upper() + cat[1:] + "_Cat")
            view.add(name, *CAT_OFFSETS[slot])
        return view
    if kind == "boomberry":
        view = Node("GameField.BoomberryPlate", HALF, HALF)
        rx, ry = BOOMBERRY_POINTS[0]
        for i in range(8):
            px, py = BOOMBERRY_POINTS[i + 1]
            view.add("GameField.BoomberryActive" if i < int(a["active"])
                     else "GameField.BoomberryInactive",
                     (px - rx) / 228 * FIELD_CELL, (py - ry) / 228 * FIELD_CELL)
        return view
    if kind == "jewel":
        view = Node("GameField.CoverJewel_Box")
        for i in range(int(a["count"])):
            x, y = JEWEL_OFFSETS[i]
            view.add("GameField.CoverJewel_%s_%d" % (a["color"], i + 1), x, -y)
        return view
    if kind == "jewelsmall":
        count = int(a["count"])
        view = Node("GameField.CoverJewelSmall_Box", HALF, HALF)
        name = "GameField.CoverJewelSmall_%s_%%d" % a["color"]
        if count > 4:
            view.add("GameField.CoverJewelSmall_BoxTop")
            for i in range(4, count):
                x, y = SMALL_JEWEL_OFFSETS[i]
                view.add(name % (7 - i), x, -y)
        else:
            for i in range(count):
                x, y = SMALL_JEWEL_OFFSETS[i]
                view.add(name % (7 - i), x, -y, rot=-math.radians(SMALL_JEWEL_ANGLES[i]))
        return view
    if kind == "blooplet":
        first = 4 - level
        view = Node("GameField.CoverBlooplet_box", HALF, HALF)
        for i in range(first, 2):
            view.add("GameField.CoverBlooplet_bloop_%d" % (i + 1))
        view.add("GameField.CoverBlooplet_mask_back")
        for i in range(max(first, 2), 4):
            view.add("GameField.CoverBlooplet_bloop_%d" % (i + 1))
        view.add("GameField.CoverBlooplet_mask_front")
        return view
    if kind == "icecream":
        view = Node("GameField.IceCream_base", HALF, HALF)
        balls = a["balls"].split(",") if "balls" in a else []
        for slot, ball in enumerate(balls):
            if ball == "-":
                continue
            r, c = divmod(slot, 2)
            name = "Editor.IceCream_ball_colorless" if ball == "colorless" else (
                "GameField.IceCream_ball_" + ball)
            view.add(name, (c - 0.5) * FIELD_CELL * 0.8, (r - 0.5 - 0.2) * FIELD_CELL * 0.8)
        view.add("GameField.IceCream_front")
        return view
    raise ValueError("no cover kind " + kind)


def cover_cases():
    """(label, show priority, [(kind, values)]); the set's head first."""
    cases = []

    def one(label, kind, **values):
        cases.append((label, False, [(kind, {k: str(v) for k, v in values.items()})]))

    for kind, (_, _, count) in LEVELLED.items():
        for level in range(count):
            one("%s-%d" % (kind, level), kind, level=level)
    for kind in FIXED:
        one(kind, kind)
    for level in (0, 1):
        one("hotlava-%d" % level, "hotlava", level=level)
    for color in EXACT:
        for level in range(4):
            one("coloredstone-%s-%d" % (color, level), "coloredstone", color=color, level=level)
    for color in range(4):
        for flower in (0, 1):
            one("garden-%d-%d" % (color, flower), "garden", color=color, flower=flower)
    for side in SIDE_OFFSET:
        one("sausage-" + side, "sausage", side=side)
        one("magnet-" + side, "magnet", side=side)
    one("bookshelf-0-closed", "bookshelf", level=0, closed=1)
    one("bookshelf-10-open", "bookshelf", level=10, closed=0)
    for level in range(5):
        one("bush-%d" % level, "bush", level=level)
    for level in range(9):
        one("ducks-%d" % level, "ducks", level=level)
    for level in range(6):
        one("cage-%d" % level, "cage", level=level)
    for kind in WITH_LEVEL_TEXT:
        one(kind + "-nodata", kind)
        one(kind + "-data-0", kind, data=0)
        one(kind + "-data-3", kind, data=3)
        one(kind + "-data-12", kind, data=12)
    for kind_type in range(3):
        for stripes in range(3):
            for direction in DIRECTION_OFFSET:
                for mirror in (0, 1):
                    for flip in (0, 1):
                        one("snake-%d-%d-%s-%d-%d" % (kind_type, stripes, direction, mirror,
                                                      flip), "snake", type=kind_type,
                            stripes=stripes, dir=direction, mirror=mirror, flip=flip)
    for start in SIDE_OFFSET:
        for end in SIDE_OFFSET:
            one("track-%s-%s" % (start, end), "track", **{"from": start, "to": end})
    for side, color, count, priority in (("top", "purple", 3, 1), ("right", "red", 12, 2),
                                         ("bottom", "green", 0, 7), ("left", "yellow", 5, 0)):
        for shown in (False, True):
            cases.append(("drill-%s-%s%s" % (side, color, "-priority" if shown else ""), shown,
                          [("drill", {"side": side, "color": color, "count": str(count),
                                      "priority": str(priority)})]))
    cases.append(("drill-right-blue-nodata-priority", True,
                  [("drill", {"side": "right", "color": "blue"})]))
    for direction in DIRECTION_OFFSET:
        for mask in range(4):
            one("nest-%s-%d" % (direction, mask), "nest", dir=direction, mask=mask)
    one("catsbusket-nodata", "catsbusket")
    one("catsbusket-empty", "catsbusket", cats="")
    one("catsbusket-red-colorless", "catsbusket", cats="red,-,colorless,-")
    one("catsbusket-four", "catsbusket", cats="purple,blue,green,yellow")
    one("catsbusket-orange-last", "catsbusket", cats="-,-,-,orange")
    for active in range(9):
        one("boomberry-%d" % active, "boomberry", active=active)
    for count in range(10):
        one("jewel-%d" % count, "jewel", color=EXACT[count % 6], count=count)
    for count in range(8):
        one("jewelsmall-%d" % count, "jewelsmall", color=EXACT[(count + 3) % 6], count=count)
    for level in range(5):
        one("blooplet-%d" % level, "blooplet", level=level)
    one("icecream-nodata", "icecream")
    one("icecream-colorless", "icecream", balls="colorless,colorless,colorless,colorless")
    one("icecream-mixed", "icecream", balls="red,-,colorless,blue")
    one("icecream-bottom", "icecream", balls="-,-,green,super")
    # A honey cover (layer 3) heads a set over a bounds cover (layer 4): drawn over it.
    cases.append(("honey-over-bounds", False,
                  [("honey", {"level": "1"}), ("bounds", {"level": "0"})]))
    cases.append(("leaf-honey-stone", False,
                  [("leaf", {"level": "0"}), ("honey", {"level": "4"}),
                   ("stone", {"level": "2"})]))
    return cases


def cover_lines():
    for label, shown, covers in cover_cases():
        specs = [" ".join([kind] + ["%s=%s" % kv for kv in values.items()])
                 for kind, values in covers]
        yield "cover %s %d %s" % (label, 1 if shown else 0, " + ".join(specs))
        # Each view is prepended to the ones before, so the set's head is drawn last.
        views = [view_of(kind, values, shown) for kind, values in covers]
        for view in reversed(views):
            if view is not None:
                yield from view.lines(0)

# --- structures ---------------------------------------------------------------------------

NAME_LIMIT = 65535

# (prefix, piece, repeats); None for a zone without a name.
ZONE_NAMES = [None, ("", "", 0), ("", "Zone 1", 1), ("", "Zone 2", 1), ("", "Zone 12", 1),
              ("", "Z\u00fcrich \u2603", 1), ("", "a", NAME_LIMIT), ("", "a", NAME_LIMIT + 1),
              ("a", "\u20ac", NAME_LIMIT // 3), ("", "\U0001F600", 16384)]


def hsv_rgb(h, s, v):
    if s <= 0:
        r = g = b = v
    else:
        h = 0 if h >= 360 else h
        h /= 60
        sector = int(h)
        f = h - sector
        p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
        r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v)][sector] \
            if sector <= 4 else (v, p, q)
    return [int(min(max(c, 0), 1) * 255) & 255 for c in (r, g, b)]


def zone_hue(name):
    data = (name or "").encode("utf-8")
    if len(data) > NAME_LIMIT:
        cut = NAME_LIMIT
        while cut > 0 and (data[cut] & 0xC0) == 0x80:
            cut -= 1
        data = data[:cut]
    return (zlib.crc32(len(data).to_bytes(2, "big") + data) & 0xFFFFFF) % 360


def zone_hue_lines():
    for spec in ZONE_NAMES:
        if spec is None:
            name, words = None, "none"
        else:
            prefix, piece, repeats = spec
            name = prefix + piece * repeats
            words = "%s %s %d" % (prefix.encode().hex() or "-", piece.encode().hex() or "-",
                                  repeats)
        hue = zone_hue(name)
        yield "zonehue %s %d %s" % (words, hue, " ".join(map(str, hsv_rgb(hue, 0.95, 0.95))))


# (name, min row, min column, max row, max column)
ZONE_RECTS = [("Zone 1", 0, 2, 2, 6), (None, 0, 2, 2, 6), ("One", 4, 4, 4, 4),
              ("Far", -3, -7, 1, -2), ("", 10, 0, 19, 0)]


def zone_rect_lines():
    for name, r0, c0, r1, c1 in ZONE_RECTS:
        cols, rows = c1 - c0 + 1, r1 - r0 + 1
        edges = [(c0 * 50, r0 * 50, 0, cols), ((c1 + 1) * 50, r0 * 50, math.pi / 2, rows),
                 ((c1 + 1) * 50, (r1 + 1) * 50, math.pi, cols),
                 (c0 * 50, (r1 + 1) * 50, 3 * math.pi / 2, rows)]
        values = [((c0 + c1) * 0.5 + 0.5) * 50, ((r0 + r1) * 0.5 + 0.5) * 50]
        for edge in edges:
            values.extend(edge)
        label = (name or "") + " (%dx%d)" % (cols, rows)
        yield "zone %s %d %d %d %d %s |%s" % (
            "none" if name is None else (name.encode().hex() or "-"), r0, c0, r1, c1,
            " ".join(fmt(v) for v in values), label)


SIDE_TURN = {"left": math.pi, "right": 0.0, "top": -math.pi / 2, "bottom": math.pi / 2}


def marker_place(row, col, side):
    x, y = {"left": (col * 50, (row + 0.5) * 50), "right": ((col + 1) * 50, (row + 0.5) * 50),
            "top": ((col + 0.5) * 50, row * 50), "bottom": ((col + 0.5) * 50, (row + 1) * 50)}[side]
    return x, y, SIDE_TURN[side]


def generator_place_lines():
    for row, col in [(0, 0), (3, -2), (-16383, 16383)]:
        for side in ("left", "right", "top", "bottom"):
            yield "generatorplace %d %d %s %s" % (row, col, side,
                                                  " ".join(fmt(v) for v in marker_place(row, col, side)))


BAR = 45 * 114 / 50

# (uses defaults, weights of super, purple, blue, green, orange, red, yellow)
GENERATOR_BARS = [(1, [100] * 7), (0, [100] * 7), (0, [0] * 7), (0, [0, 1, 0, 0, 0, 0, 3]),
                  (0, [50, 0, 25, 0, 25, 0, 0]), (0, [7, 0, 0, 0, 0, 0, 0]),
                  (0, [2147483647, 2147483647, 0, 0, 0, 0, 0])]


def generator_bar_lines():
    for defaults, weights in GENERATOR_BARS:
        full = [0] + weights
        total = sum(full)
        head = "generatorbar %d %s" % (defaults, " ".join(map(str, weights)))
        if defaults or total <= 0:
            yield head + " none"
            continue
        a, edges = 0.0, [-0.5 * BAR]
        for w in full:
            a += w / total
            edges.append((-0.5 + a) * BAR)
        yield head + " " + " ".join(fmt(v) for v in edges)


# (source row, column, side, target row, column, side)
PORTAL_LINKS = [(0, 0, "bottom", 3, 0, "top"), (0, 0, "right", 0, 4, "left"),
                (2, 2, "top", 0, 5, "bottom"), (5, -3, "right", -2, 7, "top")]


def portal_link_lines():
    scale = 50 / 114
    for sr, sc, ss, tr, tc, ts in PORTAL_LINKS:
        sx, sy, turn = marker_place(sr, sc, ss)
        tx, ty, _ = marker_place(tr, tc, ts)
        dx, dy = tx - sx, ty - sy
        x = (math.cos(turn) * dx + math.sin(turn) * dy) / scale
        y = (-math.sin(turn) * dx + math.cos(turn) * dy) / scale
        a = math.atan2(y, x)
        s, c = math.sin(a), math.cos(a)
        quad = [-4 * s, 4 * c, 4 * s, -4 * c, x - 2 * s, y + 2 * c, x + 2 * s, y - 2 * c]
        yield "portallink %d %d %s %d %d %s %s %s" % (sr, sc, ss, tr, tc, ts, fmt(x), fmt(y)) + \
            " " + " ".join(fmt(v) for v in quad)


def plate_lines():
    for kind, level in [("blocker", 0), ("triple_blocker", 0), ("triple_blocker", 1),
                        ("triple_blocker", 2), ("solid", 0), ("glass", 0)]:
        if kind == "blocker":
            name = "GameField.PlateBlocker"
        elif kind == "triple_blocker":
            name = "GameField.TripleBlocker_%d" % (level + 1)
        elif kind == "solid":
            name = "Editor.PlateSolid"
        else:
            name = "none"
        yield "plate %s %d %s" % (kind, level, name)


def fossil_lines():
    turns = {"base": 0, "left": -90, "right": 90, "r180": 180}
    for kind, row, col in [("2x1", 0, 0), ("4x2", 3, -1), ("6x3", -2, 5)]:
        for rotation, degrees in turns.items():
            yield "fossil %s %s %d %d GameField_light.Fossil_%s %s %s %s" % (
                kind, rotation, row, col, kind, fmt(degrees * math.pi / 180),
                fmt((col + 0.5) * 50), fmt((row + 0.5) * 50))


COLORS = ["colorless", "super", "purple", "blue", "green", "orange", "red", "yellow"]


def color_code(color, base):
    if color is None or color == "colorless":
        return "Editor." + base + "Colorless"
    return "GameField." + base + color[0].upper() + color[1:]


def chip_symbol(kind, color, fishy, level, param):
    """The chip view's symbol and child symbol ("" for none)."""
    f = "Special" if fishy else ""
    if kind == "normal":
        if color == "super":
            return "GameField.Chip" + f + "Super", ""
        return color_code(color, "Chip" + f + "Regular_"), ""
    if kind in ("tint", "mine", "bomb"):
        return color_code(color, "Chip" + f + kind.capitalize() + "_"), ""
    if kind == "line":
        return color_code(color, "Chip" + f + "Line" + ("H" if param else "V") + "_"), ""
    if kind == "omni":
        return "GameField.Chip" + f + "Omni", ""
    simple = {"diamond": "GameField.ChipDiamond", "character": "GameField.ChipBear",
              "altmine": "GameField.ChipAltMine", "altbomb": "GameField.ChipAltBomb",
              "altomni": "GameField.ChipAltOmni", "coin": "GameField.ChipCoin",
              "magicchip": "Editor.ChipMagicChip"}
    if kind in simple:
        return simple[kind], ""
    if kind in ("food", "wafer", "egg"):
        return "GameField.Chip%s_%d_1" % (kind.capitalize(), level + 1), ""
    if kind == "waterfish":
        return color_code(color, "ChipWaterFish_"), ""
    if kind == "snail":
        return color_code(color, "ChipSnail_"), ""
    if kind == "frog":
        return "GameField.ChipFrog_%d" % (level + 1), color_code(color, "ChipFrog_Tongue_")
    if kind == "bird":
        return "GameField.ChipBird_%d" % (param + 1), ""
    if kind == "clam":
        return "GameField.ChipClam_" + ("Open" if param else "Closed"), ""
    if kind == "grassball":
        base = ["GameField.ChipGrassBall_", "GameField.ChipGrassBallDouble_",
                "GameField.ChipGrassBallPink_"][param]
        return base + str(level + 1), ""
    if kind == "altline":
        return "GameField.ChipAltLine" + ("H" if param else "V"), ""
    if kind == "cookie":
        return "GameField.ChipCookie_%d" % (level + 1), ""
    return "", ""


def chip_cases():
    """(kind, colour or None, fishy, level, parameter) of every kind the level model has."""
    for fishy in (0, 1):
        for kind in ("normal", "tint", "mine", "bomb"):
            for color in COLORS:
                yield kind, color, fishy, 0, 0
        for color in COLORS:
            for horizontal in (0, 1):
                yield "line", color, fishy, 0, horizontal
        yield "omni", None, fishy, 0, 0
    for kind in ("diamond", "character", "altmine", "altbomb", "altomni", "coin", "magicchip",
                 "chocolate", "fish"):
        yield kind, None, 0, 0, 0
    for kind, levels in (("food", 3), ("wafer", 5), ("egg", 5), ("cookie", 3)):
        for level in range(levels):
            yield kind, None, 0, level, 0
    for kind in ("waterfish", "snail"):
        for color in COLORS:
            yield kind, color, 0, 0, 0
    for color in COLORS:
        for level in range(5):
            yield "frog", color, 0, level, 0
    for state in (0, 1):
        yield "bird", None, 0, 0, state
    for opened in (0, 1):
        yield "clam", None, 0, 0, opened
    for ball in range(3):
        for level in range(2):
            yield "grassball", None, 0, level, ball
    for horizontal in (0, 1):
        yield "altline", None, 0, 0, horizontal


TILES = [("golden", 0), ("golden", 1), ("grass", 0), ("ice", 0), ("ice", 1), ("jam", 0),
         ("jam_receiver", 0), ("gum", 0)]


def tile_symbol(kind, level):
    return {"golden": "GameField.Grass_%d_1" % (level + 1), "grass": "GameField.PinkGrass",
            "ice": "Editor.TileIce_%d" % (level + 1), "jam": "Editor.TileJam",
            "gum": "GameField.TileGum_1_1"}.get(kind, "")


MUTATORS = [("make_fishy", "Editor.AddonTrophyAttach", 1),
            ("eraser_honey", "Editor.HoneyErase", 0.36),
            ("eraser_volcano", "Editor.VolcanoErase", 0.36), ("x_jam", "Editor.XJam", 1),
            ("x_energycube", "GameField.Energycube", 0.36),
            ("eraser_reciever", "Editor.ReceiverEraser", 0.36)]


def road_line(mask):
    arms = [rot for bit, rot in ((1, 0), (4, 180), (8, -90), (2, 90)) if mask & bit]
    circle = 1 if len(arms) < 2 else 0
    return "road %d circle %d arms %s" % (mask, circle, " ".join(str(a) for a in arms) or "-")


def belt_line(frm, to):
    if (frm - to) % 2 == 0:
        return "belt %d %d Editor.TileBeltStraight %d 0" % (frm, to, to * 90)
    mirrored = 1 if to == (frm + 1) % 4 else 0
    return "belt %d %d Editor.TileBeltCorner %d %d" % (frm, to, (to - 1) * 90, mirrored)


def hsv_to_rgb(h, s, v):
    if s <= 0:
        r = g = b = v
    else:
        h = 0 if h >= 360 else h
        h /= 60
        sector = int(h)  # toward zero
        f = h - sector
        p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
        r, g, b = {0: (v, t, p), 1: (q, v, p), 2: (p, v, t), 3: (p, q, v),
                   4: (t, p, v)}.get(sector, (v, p, q))
    return tuple(int(min(max(c, 0), 1) * 255) & 255 for c in (r, g, b))


HSV_CASES = [(0, 1, 1), (120, 1, 1), (360, 1, 1), (30, 1, 1), (90, 0, 0.5), (240, 1, 1),
             (300, 0.5, 0.8), (359.9, 1, 1), (200, 0.3, 0.6), (60, 1, 2), (-30, 1, 1),
             (720, 1, 1), (180, 1, 0)]


# (what, scroll x, scroll y, zoom) in a 400 by 300 viewport; the first is the reload's centre.
SESSION = [("reload", 225, 225, 1), ("scroll", 275, 225, 1), ("zoom", 275, 225, 0.5)]
SESSION_LEVEL = range(0, 40)


def session_lines():
    shown = set()
    for what, sx, sy, z in SESSION:
        r0, c0, r1, c1 = visible_frame(400, 300, sx, sy, z)
        now = {(r, c) for r in SESSION_LEVEL if r0 <= r <= r1
               for c in SESSION_LEVEL if c0 <= c <= c1}
        yield "session %s %s %s %s %d %d %d %d views %d in %d out %d" % (
            what, fmt(sx), fmt(sy), fmt(z), r0, c0, r1, c1, len(now), len(now - shown),
            len(shown - now))
        shown = now


def piece_symbols():
    """Every symbol name the chip, subchip, tile and mutator views ask for, sorted."""
    names = set()
    for line in piece_lines():
        names.update(w for w in line.split() if w.startswith(("GameField.", "Editor.")))
    return sorted(names)


def cover_symbols():
    """Every symbol name the cover views ask for, sorted."""
    names = set()
    for line in cover_lines():
        words = line.split()
        if words[0] == "node" and words[2] not in ("plain", "text"):
            names.add(words[2])
    return sorted(names)


def piece_lines():
    yield "# chips: kind colour fishy level parameter symbol child"
    for kind, color, fishy, level, param in chip_cases():
        symbol, child = chip_symbol(kind, color, fishy, level, param)
        yield "chip %s %s %d %d %d %s %s" % (kind, color or "-", fishy, level, param,
                                             symbol or "-", child or "-")
    yield "# subchip: kind symbol"
    yield "subchip energycube GameField.Energycube"
    yield "# tiles: kind level symbol"
    for kind, level in TILES:
        yield "tile %s %d %s" % (kind, level, tile_symbol(kind, level) or "-")
    yield "# mutators: id symbol scale"
    for mutator, symbol, scale in MUTATORS:
        yield "mutator %s %s %s" % (mutator, symbol, fmt(scale))
    yield "# roads: mask, circle, arm rotations in degrees"
    for mask in range(16):
        yield road_line(mask)
    yield "# belts: from to symbol rotation-degrees mirrored"
    for frm in range(4):
        for to in range(4):
            yield belt_line(frm, to)
    yield "# hsv: h s v red green blue"
    for h, s_, v in HSV_CASES:
        yield "hsv %s %s %s %d %d %d" % ((fmt(h), fmt(s_), fmt(v)) + hsv_to_rgb(h, s_, v))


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
    print("# layers: id cover chip tile fossil portals subchip plate borders corners liquid")
    for line in layer_lines():
        print(line)
    print("# background: width height scrollx scrolly zoom, then rgba of each corner")
    for line in background_lines():
        print(line)
    print("# bands: eight weights, then the nine band edges from the top or white")
    for line in band_lines():
        print(line)
    print("# frames: step width height scrollx scrolly zoom, frame, views in and out")
    for line in frame_lines():
        print(line)
    print("# covers: cover label showpriority kind key=value [+ kind ...], then its view tree as")
    print("# node depth name x y rotation scalex scaley [format width height argb text]")
    for line in cover_lines():
        print(line)
    print("# session: step scrollx scrolly zoom, frame, views standing, in and out")
    for line in session_lines():
        print(line)
    for line in piece_lines():
        print(line)
    print("# zonehue: prefix piece repeats (hex, - empty; none: no name), hue, r g b")
    for line in zone_hue_lines():
        print(line)
    print("# zone: name minrow mincol maxrow maxcol labelx labely, 4 x (x y rotation scalex) |label")
    for line in zone_rect_lines():
        print(line)
    print("# generatorplace: row column side x y rotation")
    for line in generator_place_lines():
        print(line)
    print("# generatorbar: usesdefaults seven weights, then nine y edges or none")
    for line in generator_bar_lines():
        print(line)
    print("# portallink: source row col side, target row col side, target x y, p0..p3")
    for line in portal_link_lines():
        print(line)
    print("# plate: kind level picture | fossil: type rotation row col picture angle x y")
    for line in plate_lines():
        print(line)
    for line in fossil_lines():
        print(line)


if __name__ == "__main__":
    main()
