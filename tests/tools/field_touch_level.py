#!/usr/bin/env python3
"""Prints the level the field's touch scenes play: a 6 x 6 board of chips of the five colours
1 to 5 (letters a to e below) with no match on it and a generator on top of each column, so
that what a match takes away falls and is filled from above.

    a b c d e a
    b c d e a b
    c d e a b c
    d e c b c d
    a a b a d e
    b c d e a b

The scenes' swaps, checked below by a plain three-in-a-line rule:
- (4, 2) with (4, 3), the board's only swap that matches: row 4 becomes a a a b d e; the
  swipe scene swipes it from (4, 2) to the right, the tap scene taps (4, 3), then (4, 2);
- (1, 1) with (1, 2): no match anywhere (the refused swipe).

Run: python3 tests/tools/field_touch_level.py > tests/data/levels/field-touch.match3"""
import sys

from level_fixtures import board_level, cell, chip

BOARD = [
    "abcdea",
    "bcdeab",
    "cdeabc",
    "decbcd",
    "aabade",
    "bcdeab",
]
COLORS = {letter: i + 1 for i, letter in enumerate("abcde")}

SWIPE_SWAP = ((4, 2), (4, 3))
REFUSED_SWAP = ((1, 1), (1, 2))


def has_match(board):
    rows, columns = len(board), len(board[0])
    for r in range(rows):
        for c in range(columns):
            v = board[r][c]
            if c + 2 < columns and board[r][c + 1] == v and board[r][c + 2] == v:
                return True
            if r + 2 < rows and board[r + 1][c] == v and board[r + 2][c] == v:
                return True
    return False


def swapped(board, a, b):
    grid = [list(row) for row in board]
    (r1, c1), (r2, c2) = a, b
    grid[r1][c1], grid[r2][c2] = grid[r2][c2], grid[r1][c1]
    return ["".join(row) for row in grid]


def places():
    return [(r, c) for r in range(len(BOARD)) for c in range(len(BOARD[0]))]


def build():
    cells = []
    for r, row in enumerate(BOARD):
        for c, letter in enumerate(row):
            cells.append(cell(r, c, chip=chip("normal", color=COLORS[letter])))
    generators = [[("row", 0), ("column", c), ("side", "top"), ("new_seq", True)]
                  for c in range(len(BOARD[0]))]
    return board_level(cells, [1, 2, 3, 4, 5], generators)


if __name__ == "__main__":
    assert not has_match(BOARD)
    assert has_match(swapped(BOARD, *SWIPE_SWAP))
    assert not has_match(swapped(BOARD, *REFUSED_SWAP))
    assert [(a, b) for a in places() for b in places()
            if a < b and abs(a[0] - b[0]) + abs(a[1] - b[1]) == 1
            and has_match(swapped(BOARD, a, b))] == [SWIPE_SWAP]
    sys.stdout.write(build())
