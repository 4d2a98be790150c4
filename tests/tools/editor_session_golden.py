#!/usr/bin/env python3
"""The editor store's recorded session: the small level it edits, its touch script and the
file its Ctrl+S saves, the last written from the editing tools' rules alone.

level     tests/data/levels/editor-session.match3: 7 x 7 plain cells whose chips the game
          draws (colourless normal chips), six colours, 10 moves, a task of 10 red chips and
          generators on the tops of columns 0 to 5 (column 6 has none), so that the QA test's
          100 games stay quick.
touches   tests/data/touches/editor-session.touches: a person at the editor store
          (tests/tools/editor_store.py) on its 960 x 640 stage, the palette's tools picked by
          tap and used on the canvas, two undos, one redo and Ctrl+S.
expected  tests/data/levels/editor-session-expected.match3: the level the session saves.

The store's layout at 960 x 640: the canvas's view is the clip of the middle column, 464 x 532
pixels from (257.44, 96), centred on canvas point (225, 225) at zoom 1, so the centre of cell
(row, column) lies at stage pixel (289.44 + 50 column, 162 + 50 row); the palette's slots are
16 pixels square from (735.44, 102), twelve to a row, each group of tools starting a row; the
bar's ten buttons share the width from x 8 to 952 at y 30; the lists panel's zone row lies at
y 528 with "Zone +" centred at x 57 and "Zone sel" at x 131.

What the session does, and the saved level's part of it (the tools' rules):
  red_chip dragged over (1, 1) to (1, 3): three red normal chips;
  blue_chip clicked on (2, 1): a blue normal chip;
  stone_1 on (3, 1): the stone of level 0, the chip removed (the clear-chip flag);
  bush_1 pressed at the grid point of cells (4, 4) to (5, 5): the 2 x 2 bush of level 0
    anchored at (4, 4), the four chips removed;
  snake_head dragged from (6, 0) to (6, 3): tail, two bodies and head, not mirrored,
    horizontal, no stripes, the four chips removed;
  gravity_draw dragged from (2, 4) to (2, 6): (2, 4) and (2, 5) lose their downward gravity
    and send chips right;
  gravity_dia_none dragged over the bottom-right quarters of (1, 4) and (1, 5): the corners
    at their bottom-right let no chip through (0), so the chips that row 2's gravity sends
    right cannot slide up into row 1 and back, a loop the engine refuses;
  generator_edit clicked near the top of (0, 6): a default generator on that top (a new
    generator uses the new sequence language: "new_seq" true);
  portal_add pressed near the bottom of (3, 0) and released near the top of (5, 0): a normal
    portal;
  "Zone +" then "Zone sel", and icon_zone dragged from (0, 3) to (2, 5): "Zone 1" spans rows
    0 to 2 and columns 3 to 5;
  paint_liquid_1 with 3 typed, dragged over (4, 1) and (4, 2): liquid of type 0, level 3;
  paint_liquid_2 with X twice, clicked on (3, 4): liquid of type 1, level 2;
  Ctrl+Z twice (the liquid click and the liquid drag undone), Ctrl+Y (the drag redone);
  Ctrl+S: the level saved in the source form over the opened file;
  the wheel two steps towards the person over (3, 3): the view zooms out to 0.8 (no edit).

Run: python3 tests/tools/editor_session_golden.py level > tests/data/levels/editor-session.match3
Run: python3 tests/tools/editor_session_golden.py touches > tests/data/touches/editor-session.touches
Run: python3 tests/tools/editor_session_golden.py expected > tests/data/levels/editor-session-expected.match3"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_fixtures import Lst, Obj, border, cell, cells_sorted, chip, corner, emit, sorted_list, \
    spiral  # noqa: E402
import editor_store  # noqa: E402

ROWS = COLUMNS = 7
RED, BLUE = 5, 2
GENERATED = range(6)

# ------------------------------------------------------------------ the level


def level(cells, info_tasks=10, borders=(), portals=(), corners=(), generators=None, liquid=(),
          zones=None, main=None, hint=None):
    info = Obj([
        ("colorset", Obj([("colors", Lst([[("id", i)] for i in [1, 2, 3, 4, 5, 6]]))])),
        ("limit", 10),
        ("prelevel_delay", 0),
        ("mode", "tasks"),
        ("hintgravitymode", hint),
        ("tasks", Lst([[("type", "red"), ("count", info_tasks)]])),
    ])
    if generators is None:
        generators = [[("row", 0), ("column", c), ("side", "top"), ("new_seq", True)]
                      for c in GENERATED]
    field = [
        ("cells", cells_sorted(cells)),
        ("borders", sorted_list(list(borders))),
        ("portals", Lst(list(portals))),
        ("corners", sorted_list(list(corners))),
        ("generators", Lst(list(generators))),
        ("fossils", Obj([])),
    ]
    if liquid:
        field.append(("liquid", Obj([("cells", Lst(
            [[("row", r), ("col", c), ("level", lv), ("type", t)]
             for r, c, lv, t in sorted(liquid, key=lambda x: spiral(x[0], x[1]))]))])))
    root = [("format", "G3VX"), ("version", 65536), ("info", Obj(info.pairs)),
            ("tags", Lst([])), ("field", Obj(field)),
            ("script", Obj([("main", main), ("chunks", Lst([]))]))]
    if zones:
        root.append(("zones", Lst(zones)))
    return emit(root)


def plain_chip():
    return chip("normal", color=0)


def start_cells():
    return {(r, c): {"chip": plain_chip()} for r in range(ROWS) for c in range(COLUMNS)}


def source():
    return level([cell(r, c, **kw) for (r, c), kw in start_cells().items()])


# ------------------------------------------------------------------ what the session saves


def expected():
    # The opened file's hint gravity null names no mode: read as "auto", which the writer
    # names. The script's main name is written "" (the undo history's compressed form keeps
    # no null name).
    cells = start_cells()
    # Chips: the chip tools put their kind in the cell.
    for c in (1, 2, 3):
        cells[(1, c)] = {"chip": chip("normal", color=RED)}
    cells[(2, 1)] = {"chip": chip("normal", color=BLUE)}
    # The stone tool removes the chip (clear-chip flag), then puts its cover.
    cells[(3, 1)] = {"covers": [[("id", "stone"), ("level", 0)]]}
    # The bush: anchor (4, 4), its footprint's chips removed.
    for r, c in ((4, 4), (4, 5), (5, 4), (5, 5)):
        cells[(r, c)] = {}
    cells[(4, 4)] = {"covers": [[("id", "bush"), ("level", 0)]]}
    # The snake: each cell's chip removed and covers cleared, then its piece.
    for i, c in enumerate(range(4)):
        kind = 0 if i == 0 else 2 if i == 3 else 1
        cells[(6, c)] = {"covers": [[("id", "snake"), ("type", kind), ("mirror", False),
                                     ("flip", False), ("dir", "horizontal"), ("stripes", 0)]]}
    # Gravity drawn right from (2, 4) to (2, 6): each of the two cells it leaves keeps only
    # the right-hand direction, so its bottom border holds none (0) and its right border
    # sends right (2); the vertical border's default (0) and the horizontal one's (2) are
    # the records left out.
    borders = [border(2, 4, False, 0), border(2, 4, True, 2),
               border(2, 5, False, 0), border(2, 5, True, 2)]
    corners = [corner(1, 4, 0), corner(1, 5, 0)]
    generators = [[("row", 0), ("column", c), ("side", "top"), ("new_seq", True)]
                  for c in list(GENERATED) + [6]]
    portals = [[("type", "normal"), ("sourceRow", 3), ("sourceColumn", 0), ("targetRow", 5),
                ("targetColumn", 0), ("sourceSide", "bottom"), ("targetSide", "top")]]
    zones = [[("name", "Zone 1"), ("r0", 0), ("c0", 3), ("r1", 2), ("c1", 5)]]
    liquid = [(4, 1, 3, 0), (4, 2, 3, 0)]
    return level([cell(r, c, **kw) for (r, c), kw in cells.items()], borders=borders,
                 corners=corners, generators=generators, portals=portals, liquid=liquid,
                 zones=zones, main="", hint="auto")


# ------------------------------------------------------------------ the touch script

CANVAS_X, CANVAS_Y = 289.44 - 25, 162 - 25  # the top-left corner of cell (0, 0)
BAR_Y = 30


def at_cell(r, c, dx=25, dy=25):
    """The stage point (dx, dy) canvas pixels into cell (r, c)."""
    return round(CANVAS_X + 50 * c + dx), round(CANVAS_Y + 50 * r + dy)


def palette_slots():
    slots = {}
    row = 0
    for _, ids in editor_store.palette_order():
        for i, tool in enumerate(ids):
            if i and i % 12 == 0:
                row += 1
            slots[tool] = (round(735.44 + 16 * (i % 12) + 8), 102 + 16 * row + 8)
        row += 1
    return slots


HEADER = """\
# The editor store's recorded session (written by tests/tools/editor_session_golden.py): a
# person at the editor (tests/data/editor-store) on its 960 x 640 stage, on a copy of
# tests/data/levels/editor-session.match3 opened after start-up; TIME counts from the moment
# the level opened. The editor's saved file is tests/data/levels/editor-session-expected.match3.
#
# One event a line, '#' to the end of a line a comment; TIME is whole milliseconds, never less
# than the line before:
#   TIME down X Y        the (left) button or finger goes down at stage pixel (X, Y)
#   TIME move X Y        it moves there while down
#   TIME up X Y          it moves there and is released
#   TIME hover X Y       the pointer moves there with the button up
#   TIME wheel X Y D     the pointer moves there and the wheel turns by D (negative: towards
#                        the person)
#   TIME key down|up CODE   a key goes down or up; CODE is the key's code: letters their capital
#                        ASCII code (S 83, X 88, Y 89, Z 90), digits 48 to 57, Escape 27,
#                        Shift 16, Control 17, Alt 18; a held Shift, Control or Alt modifies the
#                        keys and touches after it until it goes up
#   TIME frame NAME      a picture of the stage is taken, named NAME
# The canvas shows cell (row, column) centred at (289.44 + 50 column, 162 + 50 row); the
# palette's slots and the bar's buttons are where the editor store lays them out at this size.
"""


class Script:
    def __init__(self):
        self.lines = []
        self.time = 0

    def at(self, pause):
        self.time += pause
        return self.time

    def add(self, pause, text, note=None):
        t = self.at(pause)
        self.lines.append(("%d %s" % (t, text)) + ("  # " + note if note else ""))

    def comment(self, text):
        self.lines.append("# " + text)

    def key(self, code, note=None, pause=60):
        self.add(pause, "key down %d" % code, note)
        self.add(40, "key up %d" % code)

    def ctrl(self, code, note):
        self.add(150, "key down 17", note)
        self.add(40, "key down %d" % code)
        self.add(40, "key up %d" % code)
        self.add(40, "key up 17")

    def tap(self, point, note=None, pause=250):
        x, y = point
        self.add(pause, "down %d %d" % (x, y), note)
        self.add(60, "up %d %d" % (x, y))

    def drag(self, points, note=None, pause=250):
        x, y = points[0]
        self.add(pause, "down %d %d" % (x, y), note)
        for x, y in points[1:-1]:
            self.add(60, "move %d %d" % (x, y))
        x, y = points[-1]
        self.add(60, "move %d %d" % (x, y))
        self.add(60, "up %d %d" % (x, y))

    def frame(self, name, note):
        self.add(500, "frame " + name, note)


def touches():
    slots = palette_slots()
    s = Script()
    s.comment("A key before the editor's own demo would start: a person takes over.")
    s.key(27, "Escape", pause=0)
    s.comment("Chips: red dragged along row 1, a blue one in (2, 1).")
    s.tap(slots["red_chip"], "palette red_chip")
    s.drag([at_cell(1, 1), at_cell(1, 2), at_cell(1, 3)])
    s.tap(slots["blue_chip"], "palette blue_chip")
    s.tap(at_cell(2, 1))
    s.comment("A stone on (3, 1); a bush pressed at the corner shared by (4, 4) and (5, 5).")
    s.tap(slots["stone_1"], "palette stone_1")
    s.tap(at_cell(3, 1))
    s.tap(slots["bush_1"], "palette bush_1")
    s.tap(at_cell(4, 4, 50, 50))
    s.comment("A snake from (6, 0) to (6, 3).")
    s.tap(slots["snake_head"], "palette snake_head")
    s.drag([at_cell(6, 0), at_cell(6, 1), at_cell(6, 2), at_cell(6, 3)])
    s.frame("session-painted", "the chips, the stone, the bush and the snake")
    s.comment("Gravity drawn right along row 2 from column 4 to 6.")
    s.tap(slots["gravity_draw"], "palette gravity_draw")
    s.drag([at_cell(2, 4), at_cell(2, 5), at_cell(2, 6)])
    s.frame("session-gravity", "the gravity layer view")
    s.comment("No diagonal gravity at the bottom-right corners of (1, 4) and (1, 5).")
    s.tap(slots["gravity_dia_none"], "palette gravity_dia_none")
    s.drag([at_cell(1, 4, 40, 40), at_cell(1, 5, 40, 40)])
    s.frame("session-diag-gravity", "the diagonal gravity layer view")
    s.comment("A generator on the top of (0, 6).")
    s.tap(slots["generator_edit"], "palette generator_edit")
    s.tap(at_cell(0, 6, 25, 5))
    s.comment("A portal from the bottom of (3, 0) to the top of (5, 0).")
    s.tap(slots["portal_add"], "palette portal_add")
    s.drag([at_cell(3, 0, 25, 45), at_cell(4, 0), at_cell(5, 0, 25, 5)])
    s.frame("session-portals", "the portals layer view")
    s.comment("A zone made and selected in the lists panel, then drawn over (0, 3) to (2, 5).")
    s.tap((57, 528), "Zone +")
    s.tap((131, 528), "Zone sel")
    s.tap(slots["icon_zone"], "palette icon_zone")
    s.drag([at_cell(0, 3), at_cell(1, 4), at_cell(2, 5)])
    s.frame("session-zone", "the zone shown")
    s.comment("Liquid of type 0 at level 3 over (4, 1) and (4, 2); type 1 at level 2 on (3, 4).")
    s.tap(slots["paint_liquid_1"], "palette paint_liquid_1")
    s.key(51, "3")
    s.drag([at_cell(4, 1), at_cell(4, 2)])
    s.tap(slots["paint_liquid_2"], "palette paint_liquid_2")
    s.key(88, "X")
    s.key(88, "X")
    s.tap(at_cell(3, 4))
    s.frame("session-liquid", "the liquid layer view")
    s.comment("Two undos (the click, then the drag of the liquids) and one redo (the drag).")
    s.ctrl(90, "Ctrl+Z")
    s.ctrl(90, "Ctrl+Z")
    s.ctrl(89, "Ctrl+Y")
    s.frame("session-redone", "the drag's liquid back, the click's gone")
    s.ctrl(83, "Ctrl+S")
    s.frame("session-saved", "the title without its unsaved mark")
    s.comment("The wheel turned two steps towards the person over (3, 3): the view zooms out.")
    x, y = at_cell(3, 3)
    s.add(250, "wheel %d %d -2" % (x, y))
    s.frame("session-zoomed", "the whole level smaller about (3, 3)")
    return HEADER + "\n".join(s.lines) + "\n"


PARTS = {"level": source, "expected": expected, "touches": touches}

if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in PARTS:
        sys.exit("usage: editor_session_golden.py " + "|".join(PARTS))
    sys.stdout.write(PARTS[sys.argv[1]]())
