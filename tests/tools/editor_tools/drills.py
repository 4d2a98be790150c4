"""The drills section of the painting tools' golden values and fixture levels.

The cells each tool table of the drill tools leaves after every stroke and key, derived by hand
from the tools' rules (the current count starts at 10, the last chosen colour and side at red
and right); the line format is the chips section's."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from editor_tools.chips import BLUE, RED, level_bytes, table_lines  # noqa: E402
from level_fixtures import Obj, cell, chip  # noqa: E402

COLOR_NAMES = {RED: "red", BLUE: "blue"}


def drill(color, side, count, priority):
    return [("id", "drill"), ("color", color), ("side", side),
            ("data", Obj([("id", "drill"), ("count", count), ("priority", priority)]))]


def board(rows, columns, drills, bare):
    """Red chips on every cell of the block but the drills' cells and the bare ones; the drills
    {anchor: (colour, side, count, priority)}. Gives (cells, their texts)."""
    cells, texts = [], {}
    for r in range(rows):
        for c in range(columns):
            if (r, c) in drills:
                color, side, count, priority = drills[(r, c)]
                cells.append(cell(r, c, covers=[drill(color, side, count, priority)]))
                texts[(r, c)] = "drill %s %s %d/%d" % (COLOR_NAMES[color], side, count, priority)
            elif (r, c) in bare:
                cells.append(cell(r, c))
                texts[(r, c)] = "-"
            else:
                cells.append(cell(r, c, chip=chip("normal", color=RED)))
                texts[(r, c)] = "normal red"
    return cells, texts


# Red drills facing right at (0, 0) (count 10, priority 1) and (1, 0) (5, 2), a red one facing
# down at (0, 3) (3, 3), a blue one facing left at (2, 4) (1, 1); their cells hold no chips.
PLAIN_DRILLS = {(0, 0): (RED, "right", 10, 1), (1, 0): (RED, "right", 5, 2),
                (0, 3): (RED, "bottom", 3, 3), (2, 4): (BLUE, "left", 1, 1)}
PLAIN_CELLS, PLAIN = board(3, 5, PLAIN_DRILLS, {(0, 1), (1, 1), (1, 3), (2, 3)})

# Red drills facing right at (0, 0), (1, 0) and (2, 0) with priorities 1, 2, 3, and a blue one
# facing down at (0, 3).
PRIORITY_DRILLS = {(0, 0): (RED, "right", 1, 1), (1, 0): (RED, "right", 1, 2),
                   (2, 0): (RED, "right", 1, 3), (0, 3): (BLUE, "bottom", 1, 1)}
PRIORITY_CELLS, PRIORITY = board(3, 4, PRIORITY_DRILLS, {(0, 1), (1, 1), (2, 1), (1, 3)})


# Red chips on four rows of five, for the pictures of painted drills.
BOARD_CELLS, _ = board(4, 5, {}, set())


def fixtures():
    return {
        "drills-plain.match3": level_bytes(PLAIN_CELLS),
        "drills-priority.match3": level_bytes(PRIORITY_CELLS),
        "drills-board.match3": level_bytes(BOARD_CELLS),
    }


def red(anchor_priorities, count=1):
    return {anchor: "drill red right %d/%d" % (count, p) for anchor, p in anchor_priorities.items()}


def cases():
    reset = "normal colorless"
    return [
        ("red", PLAIN, [
            ("same", {}, 0),
            ("count5", {(1, 0): "drill red right 10/4", (1, 1): "-"}, 1),
            ("faced-part", {(0, 3): reset, (1, 3): "drill red right 10/5", (1, 4): "-"}, 1),
            ("faced-other", {(2, 2): "drill red right 10/6", (2, 3): "-", (2, 4): reset}, 1),
            # No drill can go where there is no cell: the faced drill goes, and the faced
            # cell keeps the chip its erasure left.
            ("no-cell", {(0, 0): reset, (0, 1): reset}, 1),
            ("shift", {(1, 3): reset, (1, 4): reset}, 1),
        ]),
        ("blue-left", PLAIN, [
            ("select-blue", {}, 0),
            ("left", {(2, 2): "drill blue left 10/2", (2, 1): "-"}, 1),
        ]),
        ("count", PLAIN, [
            ("alt-pick", {}, 0),
            ("drag-after-alt", {}, 0),
            ("apply", {(0, 3): "drill red bottom 5/3"}, 1),
            ("drag-after-apply", {(0, 0): "drill red right 5/1"}, 1),
        ]),
        ("typed", PLAIN, [
            ("key1", {}, 0),
            ("key2", {}, 0),
            ("paint", {(2, 2): "drill red right 12/4", (2, 3): "-", (2, 4): reset}, 1),
        ]),
        ("priority", PRIORITY, [
            ("click-first", red({(0, 0): 3, (1, 0): 1, (2, 0): 2}), 1),
            ("shift-last", red({(0, 0): 1, (1, 0): 2, (2, 0): 3}), 1),
            ("key9", red({(1, 0): 9, (2, 0): 2}), 1),
            ("x-last", {}, 0),
            ("z-first", {}, 0),
            ("x-first", red({(0, 0): 2, (2, 0): 1}), 1),
        ]),
    ]


def lines():
    return table_lines(cases())
