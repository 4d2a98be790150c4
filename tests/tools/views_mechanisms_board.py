#!/usr/bin/env python3
"""The board the mechanisms' golden images are drawn on: the moving mechanisms of
"views-mechanisms" (level_fixtures.py) without the dog and its sausage chains, which are
shown elsewhere, and with a road for the bear along a row above the board.

On the 8 x 8 board: a magnet facing right at the start of a track line through the six pieces
(masks 5, 6, 10, 9, 12, 3) up to a magnet facing left, magnets facing up and down over
straight pieces, a piece whose two sides are equal (its mask has no tile); plain chips of four
colours elsewhere; above it, on row -1, a straight road without chips (exits left and right,
the ends only inwards; nothing falls into it) with the bear on column 0; the zone "Start" over
all of it. Decor and dig markers are
placed by the test, as level scripts place them.

Run: python3 tests/tools/views_mechanisms_board.py   (writes
tests/data/levels/views-mechanisms-shown.match3)"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_fixtures import Lst, board_level, cell, chip, write, views_mechanisms_cells  # noqa: E402

SIZE = 8
ROAD_ROW = -1
LEFT, RIGHT = 1, 4
SHOWN_ELSEWHERE = ("dog", "sausage")


def road_mask(column):
    if column == 0:
        return RIGHT
    if column == SIZE - 1:
        return LEFT
    return LEFT | RIGHT


def shown_cells():
    out = []
    for key, record in views_mechanisms_cells():
        fields = dict(record)
        covers = fields["covers"].elems if "covers" in fields else []
        if any(dict(cover).get("id") in SHOWN_ELSEWHERE for cover in covers):
            r, c = fields["row"], fields["column"]
            out.append(cell(r, c, chip=chip("normal", color=1 + (r + 2 * c) % 4)))
        else:
            out.append((key, record))
    for c in range(SIZE):
        out.append(cell(ROAD_ROW, c, tiles=[[("id", "road"), ("mask", road_mask(c))]],
                        chip=chip("character", chr="bear") if c == 0 else None))
    return out


def build():
    last = SIZE - 1
    return board_level(shown_cells(), [1, 2, 3, 4], extra_after=[
        ("zones", Lst([[("name", "Start"), ("r0", ROAD_ROW), ("c0", 0), ("r1", last), ("c1", last)]]))])


if __name__ == "__main__":
    write("views-mechanisms-shown.match3", build())
