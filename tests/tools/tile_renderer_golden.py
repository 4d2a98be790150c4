#!/usr/bin/env python3
"""Golden draw lists of the tile renderer, written from its description alone.

A fixture tileset "Golden" (two elevations; elevation 0 with (mask mod 3) + 1 variants per
mask, elevation 1 with one; three debris pieces at elevation 0 and two at elevation 1; level
families for levels 1 to 3; three flowers at elevation 0 and one at elevation 1) is drawn by
renderers whose `rngSeed` is floor(0.25 x 2147483647), the seed the platform source gives for
a uniform draw of 0.25. For each case the cells (row, column, level) are put in the grid and
the whole draw list of `render` is written, or of `renderIsolatedTile` of one cell at one
level after the grid of the case was drawn once: one line per picture with its symbol and its
matrix a b c d tx ty (x' = a x + b y + tx, y' = c x + d y + ty).

The rules followed:
- corner (R, C) at ((C - 0.5) S, (R - 0.5) S), S = 114; cell centre (C S, R S); a cell of level
  L adds bit 8 to corner (r, c), 4 to (r, c + 1), 2 to (r + 1, c), 1 to (r + 1, c + 1), in the
  groups 0 to min(L, 7);
- corners and cell pieces visited in ascending spiral index;
- the corner random values: JavaLCG seeded with (rngSeed, spiral x 10 + level) draws debris =
  nextInt(2147483647), then x, y, angle = -1 + 2 nextInt(2^30) / 2^30;
- density: bits 8 to 11 of the value below the density;
- per elevation: base tiles (9 as 1 then 8, 6 as 2 then 4) at variant = the corner's debris,
  then flowers (the flower rule), then internal pieces at masks 15;
- cell pieces: level pictures for L > 0, else debris under the density, randomized under the
  debris matrix (scale s = 0.5 + (d & 255) / 255 x 0.5, then translate x by
  -10 + 20 ((d >> 8) & 255) / 255 and y by (-20 + 40 ((d >> 16) & 255) / 255) / s);
- the flower rule with edgeCutoff, offsetFromEdge, flowerCompaction and debrisRotation (the
  flower turned about its origin, then placed);
- the isolated tile: base tiles 8, 4, 2, 1 of elevation L (the last one past it) at variant 0
  at the four corners, the cell piece at the origin, flowers at the four corners with masks
  8, 4, 2, 1.

Python floats are IEEE doubles and every formula is evaluated in the order of the description
(the matrix operations as the 2x3 matrix of the C++ code composes them), so the C++ values
equal these within 1e-9.

Run: python3 tests/tools/tile_renderer_golden.py > tests/match3/game/field/tile/TileRendererGolden.h"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from hash_golden import mix  # noqa: E402
from random_golden import JavaLCG  # noqa: E402
from spiral_golden import index_of  # noqa: E402

S = 114.0
SEED = int(math.floor(0.25 * 2147483647))
NAME = "Golden"


def variants(mask):
    return mask % 3 + 1


def tile_symbol(elevation, mask, variant):
    base = NAME + "_Tile_" + ("" if elevation == 0 else "Elevation%d_" % elevation) + str(mask)
    return base if variant == 0 else base + "_%d" % (variant + 1)


ELEVATIONS = 2
BASE = [[[tile_symbol(e, m, v) for v in range(variants(m) if e == 0 else 1)]
         for m in range(16)] for e in range(ELEVATIONS)]
DEBRIS = [[NAME + "_Debris_%d" % k for k in range(3)],
          [NAME + "_Debris_Level_2_%d" % k for k in range(2)]]
LEVELS = [[NAME + "_Level_1_0", NAME + "_Level_1_1"], [NAME + "_Level_2_0"],
          [NAME + "_Level_3_0", NAME + "_Level_3_1", NAME + "_Level_3_2"]]
FLOWERS = [[NAME + "_Flower_1_%d" % k for k in (1, 2, 3)], [NAME + "_Flower_2_1"]]


def fixture_sprites():
    names = []
    for e in range(ELEVATIONS):
        for m in range(1, 16):
            names += BASE[e][m]
    for group in DEBRIS + LEVELS + FLOWERS:
        names += group
    return names


class Config:
    def __init__(self, internal, internal_density, debris_density, compaction=1.0, offset=0.0,
                 cutoff=0.0, rotation=0.0):
        self.internal = internal
        self.internal_density = internal_density
        self.debris_density = debris_density
        self.compaction = compaction
        self.offset = offset
        self.cutoff = cutoff
        self.rotation = rotation


CONFIGS = {
    "golden": [Config(True, 10, 0, compaction=1.5, offset=0.1)],
    "leaf": [Config(True, 16, 0), Config(True, 10, 12, cutoff=0.3, rotation=0.5235987755982988)],
    "hotlava": [Config(False, 16, 16)],
    "garden": [Config(False, 16, 16)],
}


def s32(x):
    x &= 0xFFFFFFFF
    return x - (1 << 32) if x & 0x80000000 else x


def sign(x):
    return 1.0 if x > 0 else (-1.0 if x < 0 else 0.0)


def sign_pow(x, p):
    return sign(x) * math.pow(abs(x), p)


def passes(value, density):
    return ((value >> 8) & 15) < density


def cell_debris(row, column):
    return mix(row, column, 1582439522) & 0x7FFFFFFF


def rotation(angle):
    # The identity turned by the 2x3 matrix's rotate: (cs a - sn c, cs b - sn d, ...).
    cs, sn = math.cos(angle), math.sin(angle)
    a, b, tx, c, d, ty = 1.0, 0.0, 0.0, 0.0, 1.0, 0.0
    return [cs * a - sn * c, cs * b - sn * d, cs * tx - sn * ty,
            sn * a + cs * c, sn * b + cs * d, sn * tx + cs * ty]


class Renderer:
    def __init__(self, configs, randomized):
        self.configs = configs
        self.randomized = randomized
        self.rngs = {}
        self.cells = {}  # (row, column) -> level
        self.draws = []

    def config(self, level):
        return self.configs[min(max(level, 0), len(self.configs) - 1)]

    def spot(self, row, column, level):
        key = index_of(row, column) * 10 + level
        if key not in self.rngs:
            rng = JavaLCG(SEED, s32(key))
            debris = rng.next_int(2147483647)
            xs = [-1.0 + 2.0 * (rng.next_int(1073741824) / 1073741824.0) for _ in range(3)]
            self.rngs[key] = (debris, xs[0], xs[1], xs[2])
        return self.rngs[key]

    def draw(self, symbol, m):
        if symbol is not None:
            self.draws.append((symbol, m))

    def draw_at(self, symbol, x, y):
        self.draw(symbol, [1.0, 0.0, x, 0.0, 1.0, y])

    def base(self, elevation, mask, variant):
        e = min(elevation, ELEVATIONS - 1)
        tiles = BASE[e][mask]
        return tiles[variant % len(tiles)] if tiles else None

    def cell_piece(self, row, column, level, x, y):
        d = cell_debris(row, column)
        if level > 0:
            if len(LEVELS) >= level:
                family = LEVELS[level - 1]
                self.draw_at(family[d % len(family)], x, y)
            return
        if not passes(d, self.config(0).debris_density):
            return
        piece = DEBRIS[0][d % len(DEBRIS[0])]
        if not self.randomized:
            self.draw_at(piece, x, y)
            return
        s = 0.5 + (d & 255) / 255.0 * 0.5
        m = [s, 0.0, 0.0, 0.0, s, 0.0]
        m[2] += -10 + 20 * ((d >> 8) & 255) / 255.0
        m[5] += (-20 + 40 * ((d >> 16) & 255) / 255.0) / s
        m[2] += x
        m[5] += y
        self.draw(piece, m)

    def flower(self, row, column, px, py, level, mask):
        if level >= len(FLOWERS) or not FLOWERS[level]:
            return
        cfg = self.config(level)
        debris, x, y, angle = self.spot(row, column, level)
        if not passes(debris, cfg.internal_density):
            return
        e = cfg.cutoff
        needed = 0
        if x < e and y < e:
            needed |= 1
        if x > -e and y < e:
            needed |= 2
        if x < e and y > -e:
            needed |= 4
        if x > -e and y > -e:
            needed |= 8
        if mask & needed != needed:
            return
        x = x - sign(x) * cfg.offset
        y = y - sign(y) * cfg.offset
        m = rotation(angle * cfg.rotation)
        m[2] += (px + sign_pow(x, cfg.compaction) * 0.5) * S
        m[5] += (py + sign_pow(y, cfg.compaction) * 0.5) * S
        flowers = FLOWERS[level]
        self.draw(flowers[debris % len(flowers)], m)

    def render(self):
        self.draws = []
        corners = {}
        for (r, c), level in self.cells.items():
            top = min(level, 7)
            for (cr, cc), bit in (((r, c), 8), ((r, c + 1), 4), ((r + 1, c), 2),
                                  ((r + 1, c + 1), 1)):
                bits = 0
                for g in range(top + 1):
                    bits |= bit << (4 * g)
                corners[(cr, cc)] = corners.get((cr, cc), 0) | bits
        order = sorted(corners, key=lambda rc: index_of(*rc))
        for level in range(ELEVATIONS):
            for (r, c) in order:
                m = (corners[(r, c)] >> (4 * level)) & 15 if level <= 7 else 0
                if m == 0:
                    continue
                x, y = (c - 0.5) * S, (r - 0.5) * S
                v = self.spot(r, c, level)[0]
                parts = {9: (1, 8), 6: (2, 4)}.get(m, (m,))
                for part in parts:
                    self.draw_at(self.base(level, part, v), x, y)
            if FLOWERS[level]:
                for (r, c) in order:
                    self.flower(r, c, c - 0.5, r - 0.5, level,
                                (corners[(r, c)] >> (4 * level)) & 15)
            cfg = self.config(level)
            if cfg.internal and DEBRIS[level]:
                for (r, c) in order:
                    if (corners[(r, c)] >> (4 * level)) & 15 != 15:
                        continue
                    v = self.spot(r, c, level)[0]
                    if passes(v, cfg.internal_density):
                        self.draw_at(DEBRIS[level][v % len(DEBRIS[level])], (c - 0.5) * S,
                                     (r - 0.5) * S)
        for (r, c) in sorted(self.cells, key=lambda rc: index_of(*rc)):
            self.cell_piece(r, c, self.cells[(r, c)], c * S, r * S)
        return self.draws

    def isolated(self, row, column, level):
        self.draws = []
        h = S * 0.5
        for mask, x, y in ((8, -h, -h), (4, h, -h), (2, -h, h), (1, h, h)):
            self.draw_at(self.base(level, mask, 0), x, y)
        self.cell_piece(row, column, level, 0.0, 0.0)
        for dr, dc, mask in ((0, 0, 8), (0, 1, 4), (1, 0, 2), (1, 1, 1)):
            self.flower(row + dr, column + dc, dc - 0.5, dr - 0.5, level, mask)
        return self.draws


def block(rows, columns, level=0):
    return [(r, c, level) for r in rows for c in columns]


CASES = []


def case(name, config, randomized, cells, isolated=None):
    CASES.append((name, config, randomized, cells, isolated))


# One cell: four one-cell corners 8, 4, 2, 1 with random variants; isolated with variant 0.
case("one cell", "golden", False, [(2, 3, 0)])
case("one cell isolated", "golden", False, [(2, 3, 0)], (2, 3, 0))
# Two diagonal pairs: corner (1, 1) has mask 9, corner (1, 5) mask 6.
case("two diagonal pairs", "garden", False, [(0, 0, 0), (1, 1, 0), (0, 5, 0), (1, 4, 0)])
# A 3 x 3 block: four inner corners of mask 15 carry the internal pieces; golden flowers.
case("3 x 3 block golden", "golden", False, block(range(4, 7), range(1, 4)))
case("3 x 3 block leaf", "leaf", False, block(range(-1, 2), range(-1, 2), 1))
# A level-1 cell among level 0: group 1 only around it, its level picture, no debris.
case("level 1 among level 0", "leaf", False,
     [(r, c, 1 if (r, c) == (1, 1) else 0) for r in range(3) for c in range(3)])
case("level 1 isolated", "leaf", False, [(1, 1, 1)], (1, 1, 1))
# Level 3 above the last elevation (1): the grid draws groups 0 and 1, the isolated copy the
# last elevation's tiles; a level far past 7 counts as 7 in the masks.
case("level above the last elevation", "hotlava", True,
     [(0, 0, 3), (0, 1, 0), (1, 0, 2147483647), (1, 1, 0)])
case("level above the last elevation isolated", "hotlava", True, [(0, 0, 3)], (0, 0, 3))
# Randomized debris of hot lava under the debris matrix.
case("randomized debris", "hotlava", True, block(range(-3, 0), range(5, 9)))
case("randomized debris isolated", "hotlava", True, [(-2, 6, 0)], (-2, 6, 0))
# Four garden groups side by side: each group is its own renderer and never joins another.
for g in range(4):
    case("garden group %d" % g, "garden", False, block(range(0, 2), range(2 * g, 2 * g + 2),
                                                       1 if g % 2 else 0))


def number(x):
    if x == 0:
        return "0"
    return repr(float(x))


def main():
    print("// Generated by tests/tools/tile_renderer_golden.py; do not edit.")
    print("#pragma once")
    print()
    print("#include <vector>")
    print()
    print("namespace match3::tile_golden {")
    print()
    print("constexpr double Uniform = 0.25;")
    print("constexpr int Seed = %d;" % SEED)
    print()
    print("inline const std::vector<const char*> Sprites{")
    for name in fixture_sprites():
        print('    "GameField.%s",' % name)
    print("};")
    print()
    print("struct Cell {")
    print("    int row, column, level;")
    print("};")
    print("struct Draw {")
    print("    const char* symbol;")
    print("    double a, b, tx, c, d, ty;")
    print("};")
    print("struct Case {")
    print("    const char* name;")
    print("    const char* config;")
    print("    bool randomized;")
    print("    std::vector<Cell> cells;")
    print("    bool isolated;")
    print("    Cell isolatedCell;")
    print("    std::vector<Draw> draws;")
    print("};")
    print()
    print("inline const std::vector<Case> Cases{")
    for name, config, randomized, cells, isolated in CASES:
        renderer = Renderer(CONFIGS[config], randomized)
        for r, c, level in cells:
            renderer.cells[(r, c)] = level
        draws = renderer.render()
        if isolated:
            draws = renderer.isolated(*isolated)
        iso = isolated or (0, 0, 0)
        cell_list = ", ".join("{%d, %d, %d}" % cell for cell in cells)
        print('    {"%s", "%s", %s, {%s}, %s, {%d, %d, %d}, {' %
              (name, config, "true" if randomized else "false", cell_list,
               "true" if isolated else "false", *iso))
        for symbol, m in draws:
            print('        {"GameField.%s", %s},' % (symbol, ", ".join(number(v) for v in m)))
        print("    }},")
    print("};")
    print()
    print("}  // namespace match3::tile_golden")


if __name__ == "__main__":
    main()
