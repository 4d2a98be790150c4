#!/usr/bin/env python3
"""Golden values of the liquid layers' renderer, computed from its rules alone: the records
(filled, edge, p, q, d2) of small liquid boards when their cells load and after each rise, the
fragment constants after a sequence of frame times, and pixel colours from a model of the
fragment stage over the test's textures (two-column gradients whose rows step linearly and a
flat refraction texture, so that linear filtering is a plain interpolation between texels).

Run: python3 tests/tools/liquid_golden.py > tests/match3/game/field/liquid/LiquidGolden.h
"""

import math
import sys

SIDES = {  # id: (offsetRow, offsetColumn)
    "right": (0, 1), "bottom": (1, 0), "left": (0, -1), "top": (-1, 0)}
ORDER = ["right", "bottom", "left", "top"]

# Each board: rows of '.' (a cell) and '-' (none) under the default downward gravity; liquid
# records (row, column, type, level); the flow direction of every liquid position (the gravity
# turned around where a cell has a vertical neighbour, else toward the next level; the C++ test
# checks the engine agrees); the rises (liquid, current level, next level).
BOARDS = [
    {"name": "OpenFlowFacesTop",
     "rows": [".", ".", "."],
     "liquid": [(2, 0, 0, 0)],
     "flow": {(2, 0): "top"},
     "rises": []},
    {"name": "DryCellFedFromTwoSides",
     "rows": [". .", ". -"],
     # (0, 0) waits at level 5: liquid 0 below flows up to it, liquid 1 beside flows left.
     "liquid": [(1, 0, 0, 0), (0, 1, 1, 0), (0, 0, 0, 5)],
     "flow": {(1, 0): "top", (0, 1): "left", (0, 0): "top"},
     "rises": []},
    {"name": "ColumnRisesCellByCell",
     "rows": [".", ".", ".", "."],
     "liquid": [(3, 0, 0, 0), (2, 0, 0, 2), (1, 0, 0, 4)],
     "flow": {(3, 0): "top", (2, 0): "top", (1, 0): "top"},
     "rises": [(0, 0, 2), (0, 2, 4)]},
    {"name": "HoleAndRim",
     "rows": [". - .", ". . ."],
     "liquid": [(1, 0, 0, 0), (1, 1, 0, 0), (1, 2, 0, 0), (0, 2, 0, 1)],
     "flow": {(1, 0): "top", (1, 1): "top", (1, 2): "top", (0, 2): "top"},
     "rises": [(0, 0, 1)]},
    {"name": "LiquidNeighbourOffTheBoard",
     "rows": ["-", ".", "."],
     "liquid": [(2, 0, 0, 0), (1, 0, 0, 1), (0, 0, 0, 2)],
     "flow": {(2, 0): "top", (1, 0): "top", (0, 0): "top"},
     "rises": [(0, 0, 1), (0, 1, 2)]},
]


class Board:
    def __init__(self, spec):
        self.spec = spec
        self.cells = set()
        for r, line in enumerate(spec["rows"]):
            for c, ch in enumerate(line.split()):
                if ch == ".":
                    self.cells.add((r, c))
        self.rows = len(spec["rows"])
        self.columns = max(len(line.split()) for line in spec["rows"])
        self.liquid = {(r, c): (t, lv) for r, c, t, lv in spec["liquid"]}
        self.levels = {}
        self.wet = set()
        self.waterlog()
        self.records = {}

    def level_of(self, liquid_type):
        return self.levels.get(liquid_type, 0)

    def waterlog(self):
        for (r, c), (t, lv) in self.liquid.items():
            if (r, c) in self.cells and lv <= self.level_of(t):
                self.wet.add((r, c))

    def reached(self, r, c):
        if (r, c) not in self.liquid:
            return False
        t, lv = self.liquid[(r, c)]
        return lv <= self.level_of(t)

    def direction(self, r, c):
        return self.spec["flow"].get((r, c), "top")

    def create(self, r, c):
        if (r, c) not in self.cells:
            return
        if (r, c) in self.wet:
            d = self.direction(r, c)
            dr, dc = SIDES[d]
            filled = True
            edge = None if self.reached(r + dr, c + dc) else d
        else:
            filled = False
            edge = None
            for s in ORDER:
                dr, dc = SIDES[s]
                if self.reached(r - dr, c - dc) and self.direction(r - dr, c - dc) == s:
                    edge = s
            if edge is None:
                return
        rec = self.records.setdefault((r, c), {})
        write_q(rec, r, c, edge)
        if edge is None:
            rec["p"] = [2, 2, 2, 2]
        elif filled:
            rec["p"] = corners(edge, 1, 2)
        else:
            rec["p"] = corners(edge, 0, 1)
        rec["d2"] = 0
        rec["edge"] = edge
        rec["filled"] = filled

    def load_all(self):
        for r in range(self.rows):
            for c in range(self.columns):
                self.create(r, c)

    def rise(self, liquid_id, cur, nxt):
        self.levels[liquid_id] = nxt
        self.waterlog()
        old = {}
        for r in range(self.rows):
            for c in range(self.columns):
                rec = self.records.get((r, c))
                if rec and rec["filled"] and rec["edge"]:
                    old[(r, c)] = rec["edge"]
                self.create(r, c)

        def new_liquid(r, c):
            if (r, c) not in self.liquid:
                return False
            t, lv = self.liquid[(r, c)]
            return t == liquid_id and cur < lv <= nxt

        queued = []
        for r in range(self.rows):
            for c in range(self.columns):
                rec = self.records.get((r, c))
                if not rec:
                    continue
                edge = rec["edge"]
                new_edge = False
                if not rec["filled"] and edge:
                    dr, dc = SIDES[edge]
                    new_edge = new_liquid(r - dr, c - dc)
                if new_liquid(r, c) or new_edge:
                    if not edge:
                        continue
                    rec["p"] = [p - 1 for p in rec["p"]]
                    rec["d2"] = 1
                    dr, dc = SIDES[edge]
                    if rec["filled"] and (r - dr, c - dc) in self.records:
                        queued.append(((r - dr, c - dc), edge))
                elif rec["filled"] and not edge and (r, c) in old:
                    e = old[(r, c)]
                    dr, dc = SIDES[e]
                    if (r + dr, c + dc) in self.cells:
                        continue
                    write_q(rec, r, c, e)
                    rec["p"] = corners(e, 1, 2)
                    rec["edge"] = None
                    rec["d2"] = 1
        for pos, side in queued:
            rec = self.records[pos]
            if rec["filled"] and not rec["edge"]:
                write_q(rec, pos[0], pos[1], side)
                rec["p"] = corners(side, 1, 2)
                rec["edge"] = side
                rec["d2"] = 1

    def snapshot(self):
        out = []
        for (r, c) in sorted(self.records):
            rec = self.records[(r, c)]
            out.append((r, c, rec["filled"], rec["edge"] or "", rec["p"], rec["q"], rec["d2"]))
        return out


def corners(edge, near, far):
    on = {"top": (1, 1, 0, 0), "bottom": (0, 0, 1, 1), "left": (1, 0, 1, 0),
          "right": (0, 1, 0, 1)}[edge]
    return [near if k else far for k in on]


def write_q(rec, r, c, edge):
    if edge in ("top", "bottom"):
        rec["q"] = [c, c + 1, c, c + 1]
    else:
        rec["q"] = [r, r, r + 1, r + 1]


# The animation and the fragment constants.

def ease(x):
    k = 1 - x
    return 1 - k * k * k * k * k


class Animation:
    def __init__(self, alpha):
        self.advance, self.phase, self.agitation, self.highlight = 1.0, 0.0, 0.0, 0.3
        self.alpha = alpha

    def update(self, dt):
        if not dt > 0:
            return
        previous = ease(self.advance)
        self.advance = min(1.0, max(0.0, self.advance + dt / 2))
        speed = min(1.0, 0.4 * (ease(self.advance) - previous) * 2 / dt)
        self.agitation = speed * (1 - 0.05 ** dt) + self.agitation * 0.2 ** dt
        self.phase += dt * (1 - 0.6 * self.agitation)
        self.highlight = 0.3

    def constants(self):
        P, A, E, a = self.phase, self.agitation, ease(self.advance), self.alpha
        k = math.pi / 2
        m = 0.05 * (1 + A)
        w = lambda v: math.fmod(v, 2 * math.pi)
        root = math.sqrt(A)
        return [
            [3 * k, 5 * k, 4 * k, 0],
            [w(0.7 * P), w(2 * P), w(-3 * P), 0],
            [0.42 * m, 0.2 * m, 0.5 * m, 0],
            [1, 1.24 + 0.175 * A - 0.22, E, self.highlight],
            [a, a, a, a],
            [2 * k, 4 * k, k, 0],
            [w(0.5 * P), w(0.8 * P), w(-P), 0],
            [0.4 * m, 0.6 * m, 0.5 * m, 0.16 + 0.35 * A],
            [2, 0.25, 0.5, 0.23],
            [0.018 * P, 0.031 * P, 0.15, 2],
            [root, 2 / max(0.25, root), 0.7 * root, 0],
        ]


ANIMATION_STEPS = [0.0, 1 / 60, 0.1, 0.25, 0.5, 0.5, 1.0, 0.4]

# The fragment model. The test's textures: each gradient 2 texels wide (even cells' column,
# odd cells' column) and GRADIENT_ROWS high, its texel (column, row) given below in
# premultiplied bytes; the refraction texture one flat colour.
GRADIENT_ROWS = 8


def gradient1_texel(column, row):
    base = [(40, 100, 180), (20, 60, 140)][column]
    alpha = 255
    return tuple(min(255, b + 8 * row) for b in base) + (alpha,)


def gradient2_texel(column, row):
    # A band under the surface that thins out with depth: alpha 128 at the top, 0 from row 4.
    alpha = max(0, 128 - 32 * row)
    tint = [(200, 220, 255), (180, 200, 240)][column]
    return tuple(t * alpha // 255 for t in tint) + (alpha,)


REFRACTION = (128, 128, 128, 255)


def sample_column(texel, column, v):
    """Linear filtering in V with clamping, U exactly on a texel centre."""
    t = v * GRADIENT_ROWS - 0.5
    t = min(max(t, 0.0), GRADIENT_ROWS - 1.0)
    lo = int(math.floor(t))
    hi = min(lo + 1, GRADIENT_ROWS - 1)
    f = t - lo
    a, b = texel(column, lo), texel(column, hi)
    return [(a[i] + (b[i] - a[i]) * f) / 255 for i in range(4)]


def fragment(constants, p, q, d1, d2, x, y):
    fc = {4 + i: v for i, v in enumerate(constants)}
    w1 = sum(fc[6][i] * math.cos(q * fc[4][i] + fc[5][i]) for i in range(3))
    w2 = sum(fc[11][i] * math.cos(q * fc[9][i] + fc[10][i]) for i in range(3)) + fc[11][3]
    s = p + (fc[7][2] - d1) * d2 - fc[7][1]
    a = s + w1
    b = a + w2
    if b < 0:
        return None
    r = [REFRACTION[0] / 255, REFRACTION[1] / 255]
    xs = x + (r[0] - 0.5) * 0.15
    ys = y + (r[1] - 0.5) * 0.15
    n = math.floor(xs) + math.floor(ys)
    column = 0 if n % 2 == 0 else 1
    c1 = sample_column(gradient1_texel, column, b)
    c2 = sample_column(gradient2_texel, column, a)
    A = fc[14][0] ** 2
    root = math.sqrt(A)
    f = min(max((root - b) * 2 / max(0.25, root), 0), 1) * 0.7 * root
    d = min(max(2 * b, 0), 1)
    g = min(max(fc[8][0] - d + 1, 0), 1)
    c = [c1[i] * (1 - c2[3]) + c2[i] for i in range(4)]
    c = [v + 0.3 * d for v in c]
    fp = f * c[3]
    c = [v * (1 - fp) + fp for v in c]
    return [min(max(v * g, 0), 1) for v in c]


# The pixel board: one column of three cells with the lower two wet, drawn at cell size
# PIXEL_CELL with the cell (0, 0) centred at PIXEL_ORIGIN; the frame after PIXEL_STEPS.
PIXEL_BOARD = 2  # ColumnRisesCellByCell, before its rises
PIXEL_CELL = 64
PIXEL_ORIGIN = (64, 32)
PIXEL_STEPS = [0.5, 0.5]
# Pixels (x, y) of the picture, at pixel centres (x + 0.5, y + 0.5).
PIXELS = [(64, 250), (70, 240), (50, 180), (80, 150), (64, 120), (40, 110), (88, 200),
          (64, 100), (64, 96), (60, 225)]


def interpolate(rec, fx, fy):
    """The corner values at fraction (fx, fy) of the cell, bilinear over the two triangles
    (0 1 2) and (1 2 3) of the quad top-left, top-right, bottom-left, bottom-right."""
    p = rec["p"]
    q = rec["q"]

    def tri(values):
        v1, v2, v3, v4 = values
        if fx + fy <= 1:
            return v1 + (v2 - v1) * fx + (v3 - v1) * fy
        return v4 + (v3 - v4) * (1 - fx) + (v2 - v4) * (1 - fy)

    return tri(p), tri(q)


def pixel_colours(board_spec, alpha):
    board = Board(board_spec)
    board.load_all()
    anim = Animation(alpha)
    for dt in PIXEL_STEPS:
        anim.update(dt)
    constants = anim.constants()
    out = []
    for (px, py) in PIXELS:
        x = (px + 0.5 - PIXEL_ORIGIN[0]) / PIXEL_CELL + 0.5
        y = (py + 0.5 - PIXEL_ORIGIN[1]) / PIXEL_CELL + 0.5
        c, r = int(math.floor(x)), int(math.floor(y))
        rec = board.records.get((r, c))
        if rec is None:
            out.append((px, py, None))
            continue
        p, q = interpolate(rec, x - c, y - r)
        colour = fragment(constants, p, q, 0, rec["d2"], x, y)
        out.append((px, py, None if colour is None else [int(round(v * 255)) for v in colour]))
    return out


def num(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, int):
        return str(v)
    return repr(float(v))


def main():
    w = sys.stdout.write
    w("#pragma once\n// Generated by tests/tools/liquid_golden.py; do not edit.\n\n")
    w("#include <array>\n#include <vector>\n\nnamespace match3::liquid_golden {\n\n")
    w("struct Record {\n    int row, column;\n    bool filled;\n    const char* edge;\n"
      "    std::array<double, 4> p, q;\n    double d2;\n};\n\n")
    w("struct Liquid {\n    int row, column, type, level;\n    const char* flow;\n};\n\n")
    w("struct Rise {\n    int liquid, curLevel, nextLevel;\n};\n\n")
    w("struct Board {\n    const char* name;\n    std::vector<const char*> rows;\n"
      "    std::vector<Liquid> liquid;\n    std::vector<Rise> rises;\n"
      "    // The records once loaded, then after each rise.\n"
      "    std::vector<std::vector<Record>> stages;\n};\n\n")
    w("inline const std::vector<Board> Boards = {\n")
    for spec in BOARDS:
        board = Board(spec)
        board.load_all()
        stages = [board.snapshot()]
        for rise in spec["rises"]:
            board.rise(*rise)
            stages.append(board.snapshot())
        w("    {\"%s\",\n     {%s},\n" % (spec["name"], ", ".join('"%s"' % r for r in spec["rows"])))
        w("     {%s},\n" % ", ".join("{%d, %d, %d, %d, \"%s\"}" % (r, c, t, lv, spec["flow"][(r, c)])
                                     for r, c, t, lv in spec["liquid"]))
        w("     {%s},\n" % ", ".join("{%d, %d, %d}" % rise for rise in spec["rises"]))
        w("     {\n")
        for stage in stages:
            w("         {\n")
            for r, c, filled, edge, p, q, d2 in stage:
                w("             {%d, %d, %s, \"%s\", {%s}, {%s}, %s},\n" % (
                    r, c, num(filled), edge, ", ".join(num(v) for v in p),
                    ", ".join(num(v) for v in q), num(d2)))
            w("         },\n")
        w("     }},\n")
    w("};\n\n")
    w("// The frame times from the start of a rise (alpha 0.5) and the registers 4 to 14 after\n"
      "// each.\n")
    w("inline const std::vector<double> AnimationSteps = {%s};\n"
      % ", ".join(num(v) for v in ANIMATION_STEPS))
    w("inline const std::vector<std::array<std::array<double, 4>, 11>> Constants = {\n")
    anim = Animation(0.5)
    anim.advance = 0.0
    for dt in ANIMATION_STEPS:
        anim.update(dt)
        w("    {{%s}},\n" % ", ".join("{%s}" % ", ".join(num(v) for v in reg)
                                     for reg in anim.constants()))
    w("};\n\n")
    w("// The fragment model's pixels of board %d (not rising), drawn with cells of %d pixels and\n"
      "// cell (0, 0) centred at (%d, %d), after the frame times below; alpha 1, then 0.5.\n"
      % (PIXEL_BOARD, PIXEL_CELL, PIXEL_ORIGIN[0], PIXEL_ORIGIN[1]))
    w("inline constexpr int PixelBoard = %d;\ninline constexpr double PixelCell = %d;\n"
      "inline constexpr double PixelOriginX = %d, PixelOriginY = %d;\n"
      % (PIXEL_BOARD, PIXEL_CELL, PIXEL_ORIGIN[0], PIXEL_ORIGIN[1]))
    w("inline const std::vector<double> PixelSteps = {%s};\n"
      % ", ".join(num(v) for v in PIXEL_STEPS))
    w("inline constexpr int GradientRows = %d;\n" % GRADIENT_ROWS)
    for name, texel in [("Gradient1", gradient1_texel), ("Gradient2", gradient2_texel)]:
        w("// Texels row by row, two a row (even cells' column, odd cells'), RGBA premultiplied.\n")
        w("inline const std::vector<std::array<int, 4>> %s = {\n" % name)
        for row in range(GRADIENT_ROWS):
            w("    %s,\n" % ", ".join("{%s}" % ", ".join(str(v) for v in texel(c, row))
                                      for c in range(2)))
        w("};\n")
    w("inline constexpr std::array<int, 4> Refraction = {%s};\n\n"
      % ", ".join(str(v) for v in REFRACTION))
    w("struct Pixel {\n    int x, y;\n    bool drawn;\n    std::array<int, 4> rgba;\n};\n")
    for alpha, name in [(1.0, "PixelsOpaque"), (0.5, "PixelsHalf")]:
        w("inline const std::vector<Pixel> %s = {\n" % name)
        for px, py, colour in pixel_colours(BOARDS[PIXEL_BOARD], alpha):
            if colour is None:
                w("    {%d, %d, false, {0, 0, 0, 0}},\n" % (px, py))
            else:
                w("    {%d, %d, true, {%s}},\n" % (px, py, ", ".join(str(v) for v in colour)))
        w("};\n")
    w("\n}  // namespace match3::liquid_golden\n")


if __name__ == "__main__":
    main()
