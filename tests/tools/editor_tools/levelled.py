"""The levelled section of the painting tools' golden values and fixture levels: the finite
aquarium, bank and magic box tools and their live icons. The lines are those of the tiles
section (see its docstring)."""
from editor_tools.tiles import ALT, KEY_A, KEY_X, KEY_Z, SHIFT, Case, digit, level_bytes

BOARD = "levelled-board.match3"
CRAFTED = "levelled-crafted.match3"
CHIP = {"chip": {"id": "normal", "color": 0}}


def levelled(kind, level):
    cover = {"id": kind}
    if level is not None:
        cover["data"] = {"id": kind, "level": level}
    return {"covers": [cover]}


def fixtures():
    cells = {(r, c): dict(CHIP) for r in range(2, 6) for c in range(1, 7)}
    cells[(2, 1)] = levelled("bank", 5)
    cells[(2, 2)] = {"covers": [{"id": "chest"}]}
    cells[(3, 1)] = levelled("aquarium", None)
    cells[(3, 2)] = levelled("aquarium", 4)
    cells[(4, 1)] = levelled("magicbox", 3)
    return {BOARD: level_bytes(cells), CRAFTED: level_bytes(crafted_cells())}


def crafted_cells():
    """Covers whose data is another kind's record, or a level below 1."""
    cells = {(r, c): dict(CHIP) for r in range(2, 4) for c in range(1, 5)}
    cells[(2, 1)] = {"covers": [{"id": "bank", "data": {"id": "aquarium", "level": 3}}]}
    cells[(2, 2)] = {"covers": [{"id": "aquarium", "data": {"id": "bank", "level": 9}}]}
    cells[(2, 3)] = levelled("magicbox", -4)
    return cells


def typing_cases(out):
    c = Case(out, "typed-within-the-window", "bank", BOARD)
    c.icons("1")
    c.key(digit(1))
    c.key(digit(2))
    c.value(12)
    c.icons("12")
    c.stroke([(5, 3)])
    c.cell(5, 3, "normal cover:bank:12")
    c.steps(1)

    c = Case(out, "typed-after-the-window", "bank", BOARD)
    c.key(digit(1))
    c.key(digit(2), gap=2000)
    c.value(2)
    c.key(digit(1))
    c.key(KEY_A)
    c.key(digit(3))
    c.value(3)

    c = Case(out, "typed-zero", "aquarium_finite", BOARD)
    c.key(digit(0))
    c.value(1)
    c.key(digit(1), gap=3000)
    c.key(digit(0))
    c.value(10)
    c.icons("10")

    c = Case(out, "stepped", "magicbox", BOARD)
    c.key(KEY_Z)
    c.value(1)
    c.key(digit(9))
    c.key(digit(9))
    c.key(KEY_X)
    c.value(100)
    c.icons("100")

    c = Case(out, "digit-after-a-click", "bank", BOARD)
    c.key(digit(1))
    c.stroke([(5, 3)])
    c.key(digit(2))
    c.value(2)

    c = Case(out, "typed-past-the-range", "bank", BOARD)
    for d in (2, 1, 4, 7, 4, 8, 3, 6, 4, 7, 9):
        c.key(digit(d))
    c.value(2147483647)
    c.key(KEY_X)
    c.value(2147483647)
    c.icons("2147483647")


def paint_cases(out):
    c = Case(out, "same-level-no-edit", "bank", BOARD)
    c.key(digit(5))
    c.stroke([(2, 1)])
    c.cell(2, 1, "normal cover:bank:5")
    c.steps(0)

    c = Case(out, "alt-from-a-bank", "bank", BOARD)
    c.stroke([(2, 1), (2, 3), (2, 4)], hold=[ALT])
    c.value(5)
    c.cell(2, 1, "normal cover:bank:5")
    c.cell(2, 3, "normal cover:bank:5")
    c.cell(2, 4, "normal cover:bank:5")
    c.steps(1)

    c = Case(out, "alt-on-an-infinite-aquarium", "aquarium_finite", BOARD)
    c.key(digit(7))
    c.stroke([(3, 1)], hold=[ALT])
    c.value(7)
    c.cell(3, 1, "normal cover:aquarium:7")
    c.steps(1)

    c = Case(out, "chest-becomes-a-bank", "bank", BOARD)
    c.stroke([(2, 2), (6, 6)])
    c.cell(2, 2, "normal cover:bank:1")
    c.cell(6, 6, "none")
    c.steps(1)

    c = Case(out, "bank-shift-leaves-chests", "bank", BOARD)
    c.stroke([(2, 1), (2, 2), (2, 3)], hold=[SHIFT])
    c.cell(2, 1, "normal chip:o")
    c.cell(2, 2, "normal cover:chest")
    c.cell(2, 3, "normal chip:o")
    c.steps(1)

    c = Case(out, "aquarium-shift-erases-both", "aquarium_finite", BOARD)
    c.stroke([(3, 1), (3, 2)], hold=[SHIFT])
    c.cell(3, 1, "normal chip:o")
    c.cell(3, 2, "normal chip:o")
    c.steps(1)

    c = Case(out, "magic-box-painted", "magicbox", BOARD)
    c.key(digit(3))
    c.stroke([(4, 1), (4, 2)])
    c.cell(4, 1, "normal cover:magicbox:3")
    c.cell(4, 2, "normal cover:magicbox:3")
    c.stroke([(4, 2)], hold=[SHIFT])
    c.cell(4, 2, "normal chip:o")
    c.steps(2)

    c = Case(out, "nothing-where-there-is-no-cell", "aquarium_finite", BOARD)
    c.stroke([(6, 6), (1, 1)])
    c.stroke([(6, 6)], hold=[SHIFT])
    c.cell(6, 6, "none")
    c.cell(1, 1, "none")
    c.steps(0)


def wave_cases(out):
    c = Case(out, "wave-bank", "bank", BOARD)
    c.wave()
    c.stroke([(5, 3), (6, 6)])
    c.wavecell(5, 3, "untyped cover:bank:1")
    c.wavecell(6, 6, "untyped cover:bank:1")
    c.cell(5, 3, "normal chip:o")
    c.cell(6, 6, "none")
    c.steps(1)


def crafted_cases(out):
    # A record of another kind reads as level 0: never picked, always repainted.
    for tool, row, column, before, after in (
            ("bank", 2, 1, "cover:bank:3", "cover:bank:1"),
            ("aquarium_finite", 2, 2, "cover:aquarium:9", "cover:aquarium:1"),
            ("magicbox", 2, 3, "cover:magicbox:-4", "cover:magicbox:1")):
        c = Case(out, "crafted-" + tool, tool, CRAFTED)
        c.cell(row, column, "normal " + before)
        c.stroke([(row, column)], hold=[ALT])
        c.value(1)
        c.cell(row, column, "normal " + after)
        c.steps(1)


def lines():
    out = []
    typing_cases(out)
    paint_cases(out)
    wave_cases(out)
    crafted_cases(out)
    return out
