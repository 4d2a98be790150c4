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


main()
