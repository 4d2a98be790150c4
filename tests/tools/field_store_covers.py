#!/usr/bin/env python3
"""What the block covers and the blockers' higher levels add to the board's content store
(called by field_store.py): a picture of its own for every name the cage, bush, coloured stone
and magic box views draw, and for the single-cell blockers' levels above the two the store's
probes hold, so that a board shows which picture each cover chose instead of the missing
object. They lie in an atlas of their own, "field_covers", so that the board atlas under the
earlier golden images stays as it was.

Every picture is drawn from its name (in the coordinates of the piece's drawn part, u and v
from -1 to 1 across and down): a colour the name's SHA-1 picks (the coloured stones take their
colour's), a white corner at the top left so that turns and mirrors show, and the numbers in
the name as rows of white dots from the bottom up, so that "CoverCage_4" shows four dots and a
level drawn for another shows the other's count. Layered pieces cover only their own part:
- cage (2 x 2): the base a brown floor; the panda a black and white disc in the middle; the
  bars of a count, that many vertical bars of the name's colour over a clear ground, with the
  dots along the bottom bar, so that base and panda show between them;
- bush (2 x 2): one picture per level;
- coloured stone: one picture per colour and level, of the colour;
- magic box: the two boxes (one per kind) a full cell; the front its lower third; the lid a
  band across its upper quarter; the shut box a full cell.

Not run on its own: python3 tests/tools/field_store.py writes the store."""

import hashlib
import re

import field_resources_golden as rules

DRAWN_W, DRAWN_H = 16, 8
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)

COLOUR_RGB = {"purple": (150, 60, 200), "blue": (40, 110, 230), "green": (40, 170, 60),
              "orange": (240, 140, 30), "red": (220, 40, 40), "yellow": (200, 180, 30)}

# The counts the views name: cage bars 1 to 5, bush levels 1 to 5, coloured stone levels 1 to
# 3; the blockers' levels above the store's two, as far as any family's levels go.
CAGE_BARS = 5
BUSH_LEVELS = 5
STONE_LEVELS = 3
BLOCKER_LEVELS = range(3, 7)


def centred(px, py):
    return (px - 1.5) / DRAWN_W * 2 - 1, (py - 1.5) / DRAWN_H * 2 - 1


def name_colour(name):
    digest = hashlib.sha1(name.encode("utf-8")).digest()
    return (60 + digest[0] % 160, 60 + digest[1] % 160, 60 + digest[2] % 160)


def marks(name, px, py):
    """White for the corner and the dots of the name's numbers at this pixel, else None."""
    if (px - 2) + (py - 2) <= 2:
        return WHITE
    numbers = [int(n) for n in re.findall(r"\d+", name)][-2:]
    for row, count in enumerate(reversed(numbers)):
        if py == 8 - 2 * row and px >= 4 and (px - 4) % 2 == 0 and (px - 4) // 2 < min(count, 6):
            return WHITE
    return None


def numbered(name, rgb=None, part=lambda u, v: True):
    """The name's picture over the part of the piece `part` keeps, clear elsewhere."""
    base = rgb or name_colour(name)

    def pixel(px, py):
        u, v = centred(px, py)
        if not part(u, v):
            return CLEAR
        mark = marks(name, px, py)
        if mark:
            return mark
        if px in (2, 17) or py in (2, 9):
            return tuple(c // 2 for c in base) + (255,)
        return tuple(base) + (255,)
    return pixel


def cage_bars(name, count):
    """count vertical bars over a clear ground, the name's dots along the bottom."""
    rgb = name_colour(name)

    def pixel(px, py):
        u, v = centred(px, py)
        if py == 9 or py == 8:
            return marks(name, px, 8) or tuple(rgb) + (255,)
        for k in range(count):
            at = -1 + 2 * (k + 0.5) / count
            if abs(u - at) < 0.08:
                return tuple(rgb) + (255,)
        return CLEAR
    return pixel


def panda(px, py):
    u, v = centred(px, py)
    r = (u * u + v * v) ** 0.5
    if r > 0.45:
        return CLEAR
    if (abs(u + 0.18) < 0.08 or abs(u - 0.18) < 0.08) and abs(v + 0.1) < 0.15:
        return (20, 20, 20, 255)
    return (245, 245, 245, 255)


def pictures():
    """(short name, pixel function, cells spanned) of every picture, in atlas order."""
    out = [("CoverCage_base", numbered("CoverCage_base", (120, 80, 40)), 2),
           ("CoverCage_panda", panda, 2)]
    out += [("CoverCage_%d" % n, cage_bars("CoverCage_%d" % n, n), 2)
            for n in range(1, CAGE_BARS + 1)]
    out += [("CoverBush_%d" % n, numbered("CoverBush_%d" % n), 2)
            for n in range(1, BUSH_LEVELS + 1)]
    for colour in rules.COLOURS:
        for n in range(1, STONE_LEVELS + 1):
            name = "ColoredStone_%s_%d" % (colour, n)
            out.append((name, numbered(name, COLOUR_RGB[colour]), 1))
    out += [("CoverMagicBox_1", numbered("CoverMagicBox_1"), 1),
            ("CoverMagicBox_2", numbered("CoverMagicBox_2"), 1),
            ("CoverMagicBox_front", numbered("CoverMagicBox_front", part=lambda u, v: v > 0.33), 1),
            ("CoverMagicBox_lid", numbered("CoverMagicBox_lid", part=lambda u, v: v < -0.5), 1),
            ("CoverMagicBox_closed", numbered("CoverMagicBox_closed"), 1)]
    for base in rules.COVERS:
        out += [("%s_%d" % (base, level), numbered("%s_%d" % (base, level)), 1)
                for level in BLOCKER_LEVELS]
    return out


def contribute(extras):
    entries = pictures()
    for name, _, cells in entries:
        if cells > 1:
            extras.span(name, cells)
    extras.atlas("field_covers", [(name, pixel) for name, pixel, _ in entries])
