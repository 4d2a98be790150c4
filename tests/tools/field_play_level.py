#!/usr/bin/env python3
"""Prints the level of the field tool's scripted game: a 9 x 9 board of chips of five colours
laid out so that no three of a colour stand in a line and exactly two swaps make one:

- (0, 4) with (1, 4): row 1, columns 2 to 4, in colour 5;
- (7, 7) with (8, 7): row 8, columns 5 to 7, in colour 2.

Generators on top of every column refill the board; the level has two moves and a task it
cannot finish in them, so the game of those two swaps is lost out of moves. The first swap is
at the top and the second at the bottom, so that what falls after the first leaves the second
where it was. The checks below are the board's rules written again, independent of the engine.

Run: python3 tests/tools/field_play_level.py > tests/data/levels/field-play.match3"""
import sys

from level_fixtures import board_level, cell, chip

SIZE = 9
SWAPS = [((0, 4), (1, 4)), ((7, 7), (8, 7))]


def board():
    colours = [[(2 * r + c) % 5 + 1 for c in range(SIZE)] for r in range(SIZE)]
    colours[1][3] = 5
    colours[0][4] = 5
    colours[8][6] = 2
    colours[7][7] = 2
    return colours


def lines_of_three(colours):
    found = set()
    for r in range(SIZE):
        for c in range(SIZE):
            for dr, dc in ((0, 1), (1, 0)):
                run = [(r + i * dr, c + i * dc) for i in range(3)]
                if all(a < SIZE and b < SIZE for a, b in run):
                    if len({colours[a][b] for a, b in run}) == 1:
                        found.update(run)
    return found


def swaps_that_match(colours):
    swaps = []
    for r in range(SIZE):
        for c in range(SIZE):
            for other in ((r, c + 1), (r + 1, c)):
                if other[0] >= SIZE or other[1] >= SIZE:
                    continue
                swapped = [row[:] for row in colours]
                swapped[r][c], swapped[other[0]][other[1]] = colours[other[0]][other[1]], colours[r][c]
                if lines_of_three(swapped):
                    swaps.append(((r, c), other))
    return swaps


def build():
    colours = board()
    assert not lines_of_three(colours)
    assert swaps_that_match(colours) == SWAPS
    cells = [cell(r, c, chip=chip("normal", color=colours[r][c]))
             for r in range(SIZE) for c in range(SIZE)]
    generators = [[("row", 0), ("column", c), ("side", "top"), ("new_seq", True)]
                  for c in range(SIZE)]
    return board_level(cells, [1, 2, 3, 4, 5], generators, moves=2, red_count=60)


if __name__ == "__main__":
    sys.stdout.write(build())
