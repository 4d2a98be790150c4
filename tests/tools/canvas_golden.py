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

Run: python3 tests/tools/canvas_golden.py > tests/data/editor-canvas/golden.txt"""

import math
import os
import sys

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
    print("# session: step scrollx scrolly zoom, frame, views standing, in and out")
    for line in session_lines():
        print(line)
    for line in piece_lines():
        print(line)


if __name__ == "__main__":
    main()
