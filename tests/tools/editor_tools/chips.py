"""The chips section of the painting tools' golden values and fixture levels.

The cells each tool table of the chip tools leaves after every stroke, derived by hand from the
tools' rules: a fixture's cells, then per stroke the cells it changes (their whole new text) and
the undo steps it makes (one a touch that changes something). A line reads
"case stroke = r,c: cell; ... | steps N"; a cell's text is as the tools' test rig describes it.
The helpers here (level bytes, the table's lines) serve the other sections too."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from level_fixtures import Lst, board_level, cell, cells_sorted, chip, container, fossils_obj  # noqa: E402

RED, GREEN, BLUE, YELLOW, COLORLESS = 5, 3, 2, 6, 0


def level_bytes(cells, waves=()):
    """A plain board of the cells, each wave a (name, wave cells) pair."""
    extra = []
    if waves:
        extra = [("waves", Lst([[("name", name), ("cells", cells_sorted(wave_cells)),
                                 ("fossils", fossils_obj([])), ("borders", Lst([]))]
                                for name, wave_cells in waves]))]
    return board_level(cells, [1, 2, 3, 4, 5, 6], extra_after=extra).encode()


def table_lines(cases):
    """cases: (case name, starting cells {(r, c): text}, strokes [(name, changes, steps)]),
    where changes set a cell's text, or remove it with None."""
    out = []
    for name, start, strokes in cases:
        cells = dict(start)
        for stroke, changes, steps in strokes:
            for position, text in changes.items():
                if text is None:
                    cells.pop(position, None)
                else:
                    cells[position] = text
            shown = "; ".join("%d,%d: %s" % (r, c, cells[(r, c)]) for r, c in sorted(cells))
            out.append("%s %s = %s | steps %d" % (name, stroke, shown, steps))
    return out


# The plain board: a red chip, a colourless one, a red chip under stone, a red frog of level 2,
# a red snail holding "7", an empty cell; an inline egg and a green bomb below.
PLAIN = {
    (0, 0): "normal red",
    (0, 1): "normal colorless",
    (0, 2): "normal red + stone 0",
    (0, 3): "frog red 2",
    (0, 4): "snail red {0 7}",
    (0, 5): "-",
    (1, 0): "egg 1 {1 x}",
    (1, 1): "bomb green",
}

# The wave board: three level cells; the wave has the energy cube mutator at (0, 0) and the
# make-fishy one at (0, 1).
WAVE_LEVEL = {(0, 0): "normal red", (0, 1): "normal red", (0, 2): "normal red"}
WAVE = {(0, 0): "mut x_energycube", (0, 1): "mut make_fishy"}


def fixtures():
    plain = [
        cell(0, 0, chip=chip("normal", color=RED)),
        cell(0, 1, chip=chip("normal", color=COLORLESS)),
        cell(0, 2, chip=chip("normal", color=RED), covers=[[("id", "stone"), ("level", 0)]]),
        cell(0, 3, chip=chip("frog", color=RED, level=2)),
        cell(0, 4, chip=chip("snail", color=RED) + [container(0, "7")]),
        cell(0, 5),
        cell(1, 0, chip=chip("egg", level=1) + [container(1, "x")]),
        cell(1, 1, chip=chip("bomb", color=GREEN)),
    ]
    wave_level = [cell(0, c, chip=chip("normal", color=RED)) for c in range(3)]
    wave = [cell(0, 0, kind="wave", mut="x_energycube"), cell(0, 1, kind="wave", mut="make_fishy")]
    return {
        "chips-plain.match3": level_bytes(plain),
        "chips-wave.match3": level_bytes(wave_level, [("w", wave)]),
    }


def cases():
    return [
        ("eraser", PLAIN, [
            ("shift", {}, 0),
            ("click", {(0, 0): "-"}, 1),
        ]),
        ("colorless", PLAIN, [
            ("shift", {(0, 1): "-"}, 1),
        ]),
        ("red", PLAIN, [
            ("shift", {(0, 0): "normal colorless"}, 1),
            ("shift-covered", {(0, 2): "stone 0"}, 1),
            ("shift-other", {}, 0),
            ("drag", {(1, 0): "normal red", (1, 1): "normal red"}, 1),
        ]),
        ("frog3", PLAIN, [
            ("over-red", {(0, 3): "frog red 3"}, 1),
            ("empty", {(0, 5): "frog colorless 3"}, 1),
            ("shift", {(0, 3): "normal colorless"}, 1),
        ]),
        ("tongue", PLAIN, [
            ("no-frog", {}, 0),
            ("frog", {(0, 3): "frog blue 2"}, 1),
        ]),
        ("egg2", PLAIN, [
            ("alt-snail", {}, 0),
            ("picked-snail", {(1, 1): "egg 2 {0 7}"}, 1),
            ("over-snail", {(0, 4): "egg 2 {0 7}"}, 1),
            ("alt-inline", {}, 0),
            ("picked", {(0, 5): "egg 2 {1 x}"}, 1),
            ("key0", {}, 0),
            ("after0", {(0, 0): "egg 2 {1 x}"}, 1),
            ("key7", {}, 0),
            ("after7", {(0, 1): "egg 2 {0 7}"}, 1),
            ("same", {}, 0),
            ("own-data", {(1, 0): "egg 2 {1 x}"}, 1),
            ("shift", {(0, 5): "normal colorless"}, 1),
        ]),
        ("snail", PLAIN, [
            ("empty", {(0, 5): "snail blue {0 1}"}, 1),
            ("alt-egg", {}, 0),
            ("over-snail", {(0, 4): "snail blue {0 7}"}, 1),
            ("same", {}, 0),
            ("over-egg", {(1, 0): "snail blue {1 x}"}, 1),
            ("shift", {(0, 4): "normal colorless"}, 1),
        ]),
        ("eggtag", PLAIN, [
            ("key5", {}, 0),
            ("retag", {(1, 0): "egg 1 {0 5}"}, 1),
            ("alt", {}, 0),
            ("key6", {}, 0),
            ("drag-after-alt", {}, 0),
        ]),
        ("fishy", PLAIN, [
            ("shift-red", {(0, 0): "normal colorless"}, 1),
            ("plain", {(0, 1): "fishy normal colorless"}, 1),
            ("bomb", {(1, 1): "fishy bomb green"}, 1),
            ("frog", {(0, 3): "fishy normal colorless"}, 1),
            ("empty", {(0, 5): "fishy normal colorless"}, 1),
            ("shift-fishy", {(1, 1): "normal colorless"}, 1),
        ]),
        ("mutator-level", PLAIN, [
            ("click", {}, 0),
            ("shift", {}, 0),
        ]),
        ("mutator", WAVE, [
            ("paint", {(0, 2): "mut eraser_honey"}, 1),
            ("replace", {(0, 0): "mut eraser_honey"}, 1),
            ("unpaint-drag", {(0, 2): None, (0, 0): None}, 1),
            ("shift", {(0, 1): None}, 1),
        ]),
        ("cube-wave", WAVE, [
            ("erase-drag", {(0, 0): None, (0, 1): None}, 1),
            ("paint", {(0, 2): "mut x_energycube"}, 1),
            ("shift", {(0, 2): None}, 1),
        ]),
        ("cube-level", PLAIN, [
            ("paint", {(0, 0): "normal red + energycube"}, 1),
            ("erase-drag", {(0, 0): "normal red"}, 1),
        ]),
    ]


def lines():
    return table_lines(cases())
