"""The covers section of the painting tools' golden values and fixture levels.

The cells each tool table of the single-cell cover tools (and the bush) leaves after every
stroke, derived by hand from the tools' rules; the line format is the chips section's."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from editor_tools.chips import COLORLESS, RED, level_bytes, table_lines  # noqa: E402
from level_fixtures import cell, chip  # noqa: E402


def blocker(id, level=0):
    return [("id", id), ("level", level)]


# The plain board: a red chip; a red chip under stone 2; a red chip under honey with a bee of
# level 1; plain honey of level 2; the gum tile under the gum cover; a red chip under the
# energy cube receiver.
PLAIN = {
    (0, 0): "normal red",
    (0, 1): "normal red + stone 2",
    (0, 2): "normal red + honeybee 1",
    (0, 3): "honey 2",
    (0, 4): "gum 0 + tile gum",
    (0, 5): "normal red + energy_cube_reciever 0",
}

# The bush board: red chips on rows 0 to 2, columns 0 to 3, but for (2, 3).
BUSH = {(r, c): "normal red" for r in range(3) for c in range(4) if (r, c) != (2, 3)}


def fixtures():
    plain = [
        cell(0, 0, chip=chip("normal", color=RED)),
        cell(0, 1, chip=chip("normal", color=RED), covers=[blocker("stone", 2)]),
        cell(0, 2, chip=chip("normal", color=RED), covers=[blocker("honeybee", 1)]),
        cell(0, 3, covers=[blocker("honey", 2)]),
        cell(0, 4, covers=[blocker("gum")], tiles=[[("id", "gum")]]),
        cell(0, 5, chip=chip("normal", color=RED), covers=[blocker("energy_cube_reciever")]),
    ]
    bush = [cell(r, c, chip=chip("normal", color=RED)) for r, c in sorted(BUSH)]
    return {
        "covers-plain.match3": level_bytes(plain),
        "covers-bush.match3": level_bytes(bush),
    }


def bush_cells(anchor, level):
    """The bush of the level at the anchor, its four cells without chips."""
    r, c = anchor
    changes = {(r + i, c + j): "-" for i in range(2) for j in range(2)}
    changes[anchor] = "bush %d" % level
    return changes


def cases():
    reset = "normal colorless"
    return [
        ("eraser", PLAIN, [
            ("red", {(0, 0): reset}, 1),
            ("stone", {(0, 1): reset}, 1),
            ("shift-honey", {(0, 2): reset}, 1),
        ]),
        ("stone3", PLAIN, [
            ("shift-other", {}, 0),
            ("paint", {(0, 0): "stone 3"}, 1),
            ("over-stone", {(0, 1): "stone 3"}, 1),
            ("shift", {(0, 0): reset}, 1),
        ]),
        ("honey3", PLAIN, [
            ("over-bee", {(0, 2): "normal red + honeybee 3"}, 1),
            ("shift-bee", {}, 0),
            ("paint", {(0, 0): "normal red + honey 3"}, 1),
            ("shift", {(0, 0): reset}, 1),
        ]),
        ("bees", PLAIN, [
            ("from-bee", {(0, 2): "normal red + honey 1"}, 1),
            ("from-honey", {(0, 3): "honeybee 2", (0, 2): "normal red + honeybee 1"}, 1),
            ("from-bare", {}, 0),
        ]),
        ("gum-tile", PLAIN, [
            ("over-cover", {(0, 4): "tile gum"}, 1),
        ]),
        ("gum-cover", PLAIN, [
            ("paint", {(0, 0): "normal red + gum 0 + tile gum"}, 1),
            ("shift", {(0, 0): "normal red"}, 1),
        ]),
        ("gum-erase", PLAIN, [
            ("over-both", {(0, 4): "-"}, 1),
        ]),
        ("jam", PLAIN, [
            ("paint", {(0, 0): "jam_reciever 0"}, 1),
            ("over-cube", {(0, 5): "jam_reciever 0"}, 1),
            ("shift", {(0, 5): reset}, 1),
        ]),
        ("cube-reciever", PLAIN, [
            ("shift-red", {(0, 0): reset}, 1),
        ]),
        ("bush", BUSH, [
            ("press", bush_cells((0, 0), 2), 1),
            ("missing", {}, 0),
            ("next-to", dict([((0, 0), reset), ((1, 0), reset)] +
                             list(bush_cells((0, 1), 2).items())), 1),
            ("recolour", {(0, 1): "bush 4"}, 1),
            ("shift", {(0, 1): reset, (0, 2): reset, (1, 1): reset, (1, 2): reset}, 1),
        ]),
    ]


def lines():
    return table_lines(cases())
