"""The tiles section of the painting tools' golden values and fixture levels: tiles, roads,
belts, cell types, fall-away cells, the erasers, colour weights and liquids.

Lines of a case, read by the canvas tool tests in order:
  case NAME TOOL FIXTURE   a fresh level from the fixture, the tool made anew and selected, two
                           live icons made for it where it has them; no colour template
  tool TOOL                another tool of the case selected (made once a case)
  wave                     a new wave made and selected (its making is not counted in steps)
  wavecell ROW COLUMN DESC the selected wave's cell ("untyped" without a type of its own)
  t TIME ...               a touch script line (TIME in ms from the case's start)
  cell ROW COLUMN DESC     the level's cell after the lines before (see describe below)
  steps N                  undo steps made since the case began
  value N                  the tool's current level
  icons TEXT               the text every live icon of the tool shows

A cell is described as "none" or its type, "dir=SIDE" when it has a direction, its tiles in
layer order (road:MASK:b|x, belt:FROM:TO, ice:LEVEL, golden:LEVEL, or the id), its covers
(cover:ID, :LEVEL for a levelled one), "chip:o" for a colourless normal chip (chip:ID for
another), "w:" and the eight colour weights, and "liquid:TYPE:LEVEL" for the level's liquid.

The stage is 400 x 300 pixels and shows canvas point (x + 25, y + 75) at stage point (x, y)."""
import json

SHIFT, CTRL, ALT = 16, 17, 18
KEY_A, KEY_X, KEY_Z = 65, 88, 90


def digit(n):
    return 48 + n


def level_bytes(cells, weights=(), liquid=()):
    """A level of the cells {(row, column): extra keys} with colours 1 to 5, the colour-weight
    records (lists of (colour id, value)) and the liquid cells ((row, column, type, level))."""
    listed = []
    for (row, column), extra in sorted(cells.items()):
        entry = {"row": row, "column": column}
        entry.update(extra)
        listed.append(entry)
    level = {
        "format": "G3VX",
        "version": 65536,
        "info": {"colorset": {"colors": [{"id": i} for i in range(1, 6)]}, "limit": 20,
                 "prelevel_delay": 0, "mode": "tasks", "hintgravitymode": None, "tasks": []},
        "color-weights": [{"w": [{"id": c, "value": v} for c, v in record]} for record in weights],
        "tags": [],
        "field": {"cells": listed,
                  "liquid": {"cells": [{"row": r, "col": c, "level": lv, "type": t}
                                       for r, c, t, lv in liquid]}},
    }
    return json.dumps(level, indent="\t").encode()


def stage(row, column, dx=25, dy=25):
    """The stage point over canvas point (50 column + dx, 50 row + dy)."""
    return "%g %g" % (column * 50 + dx - 25, row * 50 + dy - 75)


class Case:
    """One case's lines; touches and keys are timed 10 ms apart unless told."""

    def __init__(self, out, name, tool, fixture):
        self.out = out
        self.time = 0
        out.append("case %s %s %s" % (name, tool, fixture))

    def line(self, text, gap=10):
        self.time += gap
        self.out.append("t %d %s" % (self.time, text))

    def key(self, code, gap=10):
        self.line("key down %d" % code, gap)
        self.line("key up %d" % code, 1)

    def stroke(self, points, hold=(), gap=10):
        """A touch through the canvas points ((row, column[, dx, dy])...), the keys held."""
        for code in hold:
            self.line("key down %d" % code, gap)
        self.line("down " + stage(*points[0]), gap)
        for point in points[1:]:
            self.line("move " + stage(*point))
        self.line("up " + stage(*points[-1]))
        for code in hold:
            self.line("key up %d" % code, 1)

    def tool(self, tool):
        self.out.append("tool %s" % tool)

    def wave(self):
        self.out.append("wave")

    def wavecell(self, row, column, desc):
        self.out.append("wavecell %d %d %s" % (row, column, desc))

    def cell(self, row, column, desc):
        self.out.append("cell %d %d %s" % (row, column, desc))

    def steps(self, n):
        self.out.append("steps %d" % n)

    def value(self, n):
        self.out.append("value %d" % n)

    def icons(self, text):
        self.out.append("icons %s" % text)


PLAIN = {"type": "normal"}
BOARD = "tiles-board.match3"
CRAFTED = "tiles-crafted.match3"


def ice(level):
    return {"id": "ice", "level": level}


def road(mask, built):
    return {"id": "road", "mask": mask + (16 if built else 0)}


def board_cells():
    cells = {(r, c): {} for r in range(2, 7) for c in range(1, 8)}
    # No cell at (6, 7).
    del cells[(6, 7)]
    # The ice of "ice_2", then that of "ice_1".
    cells[(2, 1)] = {"tiles": [ice(1), {"id": "golden", "level": 0}]}
    cells[(2, 2)] = {"tiles": [ice(0), {"id": "golden", "level": 0}]}
    cells[(2, 5)] = {"tiles": [ice(0)], "chip": {"id": "normal", "color": 0}}
    cells[(3, 1)] = {"tiles": [road(2, False)]}
    cells[(3, 2)] = {"tiles": [road(2, True)]}
    cells[(4, 1)] = {"tiles": [{"id": "belt", "from": 0, "to": 1}, ice(0)]}
    cells[(4, 2)] = {"tiles": [ice(0)]}
    cells[(5, 1)] = {"type": "blocked"}
    cells[(5, 2)] = {"type": "fallaway"}
    cells[(6, 1)] = {"weight": 0}
    return cells


def fixtures():
    return {BOARD: level_bytes(board_cells(), weights=[[(1, 10), (2, 20)]],
                               liquid=[(6, 2, 2, 7)]),
            # Liquids of no known type, at the ends of the level's range.
            CRAFTED: level_bytes({(3, c): {} for c in range(1, 4)},
                                 liquid=[(3, 1, 9, -5), (3, 2, -1, 2147483647)])}


WEIGHTS = "w:0,0,10,20,0,0,0,0"


def tile_cases(out):
    c = Case(out, "ice-shift-keeps-other-levels", "ice_1", BOARD)
    c.stroke([(2, 1), (2, 2)], hold=[SHIFT])
    c.cell(2, 1, "normal ice:1 golden:0")
    c.cell(2, 2, "normal golden:0")
    c.steps(1)

    c = Case(out, "ice-paints-over-other-level", "ice_2", BOARD)
    c.stroke([(2, 2), (2, 3)])
    c.cell(2, 2, "normal ice:1 golden:0")
    c.cell(2, 3, "normal ice:1")
    c.steps(1)

    c = Case(out, "tile-eraser", "tile_erazer", BOARD)
    c.stroke([(2, 1)], hold=[SHIFT])
    c.cell(2, 1, "normal ice:1 golden:0")
    c.steps(0)
    c.stroke([(2, 1), (2, 2)])
    c.cell(2, 1, "normal")
    c.cell(2, 2, "normal")
    c.steps(1)

    c = Case(out, "tile-on-missing-cell", "ice_1", BOARD)
    c.stroke([(6, 7)])
    c.cell(6, 7, "none")
    c.steps(0)


def road_cases(out):
    c = Case(out, "road-drag", "road", BOARD)
    c.stroke([(4, 4), (4, 5)])
    c.cell(4, 4, "normal road:4:b")
    c.cell(4, 5, "normal road:1:b")
    c.steps(1)
    # On along the row and down: each step connects the cell before.
    c.stroke([(4, 5), (4, 6), (5, 6)])
    c.cell(4, 5, "normal road:5:b")
    c.cell(4, 6, "normal road:9:b")
    c.cell(5, 6, "normal road:2:b")
    c.steps(2)

    c = Case(out, "road-shift-click", "road", BOARD)
    c.stroke([(3, 2)], hold=[SHIFT])
    c.cell(3, 2, "normal")
    c.stroke([(4, 1)], hold=[SHIFT])
    c.cell(4, 1, "normal")
    c.steps(2)

    c = Case(out, "road-side-toggles", "road", BOARD)
    c.stroke([(3, 2, 25, 3)])
    c.cell(3, 2, "normal road:0:b")
    c.stroke([(3, 2, 47, 25)])
    c.cell(3, 2, "normal road:4:b")
    c.stroke([(3, 2, 25, 25)])
    c.cell(3, 2, "normal")
    c.stroke([(3, 3, 25, 25)])
    c.cell(3, 3, "normal road:0:b")
    c.steps(4)

    c = Case(out, "road-built-over-broken", "road", BOARD)
    c.stroke([(3, 1)])
    c.cell(3, 1, "normal road:2:b")
    c.steps(1)

    c = Case(out, "road-broken-built", "road_broken", BOARD)
    c.stroke([(3, 2)])
    c.cell(3, 2, "normal road:2:x")
    c.stroke([(4, 4, 3, 25)])
    c.cell(4, 4, "normal road:1:x")
    c.steps(2)

    c = Case(out, "road-diagonal-and-jump", "road", BOARD)
    c.stroke([(4, 4), (5, 5)])
    c.cell(4, 4, "normal road:0:b")
    c.cell(5, 5, "normal road:0:b")
    c.stroke([(2, 4), (2, 6)])
    c.cell(2, 4, "normal")
    c.cell(2, 6, "normal")
    c.steps(1)


def belt_cases(out):
    c = Case(out, "belt-drawn", "belt", BOARD)
    c.stroke([(3, 4, 5, 25)])
    c.cell(3, 4, "normal belt:2:0")
    c.stroke([(3, 4, 5, 25), (3, 5), (4, 5)])
    c.cell(3, 4, "normal belt:2:0")
    c.cell(3, 5, "normal belt:2:1")
    c.cell(4, 5, "normal belt:3:1")
    c.steps(2)

    c = Case(out, "belt-turns-in-its-cell", "belt", BOARD)
    c.stroke([(3, 4, 5, 25), (3, 4, 25, 45)])
    c.cell(3, 4, "normal belt:2:1")
    c.steps(1)

    c = Case(out, "belt-delete", "belt", BOARD)
    c.stroke([(4, 1), (4, 2), (6, 7)], hold=[SHIFT])
    c.cell(4, 1, "normal")
    c.cell(4, 2, "normal ice:0")
    c.cell(6, 7, "none")
    c.steps(1)


def cell_cases(out):
    c = Case(out, "fall-away", "cell_type_fall_away", BOARD)
    c.stroke([(5, 1), (5, 2), (5, 3), (6, 7)])
    c.cell(5, 1, "blocked")
    c.cell(5, 2, "fallaway")
    c.cell(5, 3, "fallaway dir=bottom chip:o")
    c.cell(6, 7, "none")
    c.stroke([(5, 1), (5, 2)], hold=[SHIFT])
    c.cell(5, 1, "blocked")
    c.cell(5, 2, "normal dir=bottom chip:o")
    c.steps(2)

    c = Case(out, "fall-through-direction", "cell_type_fall_through", BOARD)
    c.stroke([(4, 4, 3, 25), (4, 5), (6, 7)])
    c.cell(4, 4, "fallthrough dir=left")
    c.cell(4, 5, "fallthrough dir=left")
    c.cell(6, 7, "fallthrough dir=left")
    c.steps(1)

    c = Case(out, "cell-normal-shift-blocks", "cell_type_normal", BOARD)
    c.stroke([(2, 5)], hold=[SHIFT])
    c.cell(2, 5, "blocked")
    c.stroke([(5, 1)])
    c.cell(5, 1, "normal chip:o")
    c.steps(2)

    c = Case(out, "cell-eraser", "cell_erazer", BOARD)
    c.stroke([(4, 6), (6, 7)])
    c.cell(4, 6, "none")
    c.cell(6, 7, "none")
    c.steps(1)

    c = Case(out, "soft-eraser", "soft_erazer", BOARD)
    c.stroke([(2, 5), (4, 1)])
    c.cell(2, 5, "normal")
    c.cell(4, 1, "normal")
    c.steps(1)

    c = Case(out, "hard-eraser", "hard_erazer", BOARD)
    c.stroke([(2, 5)])
    c.cell(2, 5, "none")
    c.steps(1)


def weight_cases(out):
    c = Case(out, "weights-clear", "colors_clear", BOARD)
    c.stroke([(4, 4), (6, 1)])
    c.cell(6, 1, "normal")
    c.steps(1)

    c = Case(out, "weights-copied-along-a-drag", "colors_copy", BOARD)
    c.stroke([(6, 1), (6, 2), (6, 3)])
    c.cell(6, 1, "normal " + WEIGHTS)
    c.cell(6, 2, "normal " + WEIGHTS + " liquid:2:7")
    c.cell(6, 3, "normal " + WEIGHTS)
    c.steps(1)
    # A click writes the template back where it came from: no change.
    c.stroke([(6, 1)])
    c.steps(1)

    c = Case(out, "weights-copied-from-none", "colors_copy", BOARD)
    c.stroke([(4, 4)])
    c.steps(0)
    c.tool("colors_paste")
    c.stroke([(6, 1)])
    c.cell(6, 1, "normal")
    c.steps(1)

    c = Case(out, "weights-edit", "colors_edit", BOARD)
    c.stroke([(4, 4)])
    c.cell(4, 4, "normal w:0,0,100,100,100,100,100,0")
    c.stroke([(6, 1)])
    c.cell(6, 1, "normal " + WEIGHTS)
    c.stroke([(6, 7)])
    c.cell(6, 7, "none")
    c.steps(1)


def liquid_cases(out):
    c = Case(out, "liquid-typed", "paint_liquid_1", BOARD)
    c.icons("0")
    c.key(digit(1))
    c.key(digit(2))
    c.value(12)
    c.icons("12")
    c.key(digit(3), gap=2000)
    c.value(3)
    c.key(KEY_A)
    c.key(digit(1))
    c.key(digit(2))
    c.stroke([(3, 4), (3, 5)])
    c.cell(3, 4, "normal liquid:0:12")
    c.cell(3, 5, "normal liquid:0:12")
    c.key(digit(3))
    c.value(3)
    c.key(digit(1))
    c.key(KEY_A)
    c.key(digit(4))
    c.value(4)
    c.steps(1)

    c = Case(out, "liquid-below-zero", "paint_liquid_1", BOARD)
    c.key(KEY_Z)
    c.value(-1)
    c.icons("-1")
    c.key(KEY_X)
    c.key(KEY_X)
    c.value(1)
    c.steps(0)

    c = Case(out, "liquid-typed-past-the-range", "paint_liquid_2", BOARD)
    for d in (9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9):
        c.key(digit(d))
    c.value(2147483647)
    c.key(KEY_X)
    c.value(2147483647)
    c.icons("2147483647")

    c = Case(out, "liquid-alt-picks-the-level", "paint_liquid_1", BOARD)
    c.stroke([(6, 2), (3, 4)], hold=[ALT])
    c.value(7)
    c.cell(6, 2, "normal liquid:2:7")
    c.cell(3, 4, "normal")
    c.steps(0)

    c = Case(out, "liquid-shift-and-ctrl", "paint_liquid_3", BOARD)
    c.stroke([(6, 2), (3, 4)], hold=[CTRL])
    c.cell(6, 2, "normal liquid:2:7")
    c.cell(3, 4, "normal")
    c.steps(0)
    c.stroke([(6, 2)], hold=[SHIFT])
    c.cell(6, 2, "normal")
    c.steps(1)

    c = Case(out, "liquid-type-and-level-set", "paint_liquid_6", BOARD)
    c.stroke([(6, 2), (6, 7)])
    c.cell(6, 2, "normal liquid:5:0")
    c.cell(6, 7, "none liquid:5:0")
    c.steps(1)


def wave_cases(out):
    c = Case(out, "wave-tiles", "ice_1", BOARD)
    c.wave()
    c.stroke([(4, 4), (6, 7)])
    c.wavecell(4, 4, "untyped ice:0")
    c.wavecell(6, 7, "untyped ice:0")
    c.cell(4, 4, "normal")
    c.cell(6, 7, "none")
    c.steps(1)

    # Cell types and colour weights are the level's own: nothing while a wave is selected.
    for tool in ("cell_type_normal", "cell_erazer", "hard_erazer", "colors_edit",
                 "colors_clear", "cell_type_fall_away"):
        c = Case(out, "wave-" + tool, tool, BOARD)
        c.wave()
        c.stroke([(5, 1), (6, 1)])
        c.cell(5, 1, "blocked")
        c.cell(6, 1, "normal " + WEIGHTS)
        c.wavecell(5, 1, "none")
        c.steps(0)

    c = Case(out, "wave-liquid", "paint_liquid_2", BOARD)
    c.wave()
    c.stroke([(4, 4)])
    c.cell(4, 4, "normal liquid:1:0")
    c.wavecell(4, 4, "none")
    c.steps(1)


def crafted_cases(out):
    c = Case(out, "crafted-liquids", "paint_liquid_1", CRAFTED)
    c.stroke([(3, 1)], hold=[ALT])
    c.value(-5)
    c.key(KEY_X)
    c.value(-4)
    c.stroke([(3, 2)], hold=[ALT])
    c.value(2147483647)
    c.key(KEY_X)
    c.value(2147483647)
    c.stroke([(3, 1), (3, 3)])
    c.cell(3, 1, "normal liquid:0:2147483647")
    c.cell(3, 2, "normal liquid:-1:2147483647")
    c.cell(3, 3, "normal liquid:0:2147483647")
    c.steps(1)


def lines():
    out = []
    for section in (tile_cases, road_cases, belt_cases, cell_cases, weight_cases,
                    liquid_cases, wave_cases, crafted_cases):
        section(out)
    return out
