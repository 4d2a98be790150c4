#!/usr/bin/env python3
"""Golden values for the reshuffle: its random draws, the exchanges it keeps or undoes, and
the records it reports, written from the description of the reshuffle step alone on top of
the generator of random_golden.py.

Each case is a board of one row of plain chips (colour letters), some of them fishy (they
move only in the weak step). A chip is named by the column it starts in. Only runs along the
row can form, so a cell is part of a match when a run of three or more chips of its colour
passes through it. The move test of the case is: using cell (0, 0) is valid while the goal
chip stands there; no swap is valid. The engine generator is seeded with (0, seed) right
before the reshuffle; the counts come from data/engine_constants.json.

Run: python3 tests/tools/reshuffle_golden.py
Prints the C++ table that tests/match3/engine/field/ReshufflerTest.cpp checks in."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from random_golden import JavaLCG  # noqa: E402

with open(os.path.join(HERE, "..", "..", "data", "engine_constants.json")) as f:
    PARAMS = json.load(f)["params"]
ATTEMPTS = PARAMS["ReshuffleAttempts"]
SELECTIONS = PARAMS["ReshuffleSelections"]


def reshuffle(colors, fishy, seed, goal):
    n = len(colors)
    board = list(range(n))
    rng = JavaLCG(0, seed)
    reports = []

    def can(pos, weak):
        return weak or board[pos] not in fishy

    def in_match(pos):
        color = colors[board[pos]]
        left = pos
        while left > 0 and colors[board[left - 1]] == color:
            left -= 1
        right = pos
        while right + 1 < n and colors[board[right + 1]] == color:
            right += 1
        return right - left + 1 >= 3

    def available():
        return goal is not None and board[0] == goal

    def step(weak):
        cells = [p for p in range(n) if can(p, weak)]
        if len(cells) < 3:
            cells = [p for p in cells + list(range(n)) if can(p, True)]
        records = []
        index = {}

        def record(frm, chip, to):
            if chip in index:
                records[index[chip]][2] = to
            else:
                index[chip] = len(records)
                records.append([chip, frm, to])

        m = len(cells)
        success = False
        for _ in range(ATTEMPTS):
            for i in range(m):
                j = i + rng.next_int(m - i)
                if i != j:
                    cells[i], cells[j] = cells[j], cells[i]
            for i in range(m - 1):
                a = cells[i]
                for _ in range(SELECTIONS):
                    b = cells[i + 1 + rng.next_int(m - i - 1)]
                    if a == b:
                        continue
                    board[a], board[b] = board[b], board[a]
                    if not in_match(a) and not in_match(b):
                        record(a, board[b], b)
                        record(b, board[a], a)
                        break
                    board[a], board[b] = board[b], board[a]
            if available():
                success = True
                break
        reports.append(" ".join("%d:%d>%d" % tuple(r) for r in records))
        return success

    if not step(False):
        step(True)
    state = "Xoshiro128{%s}" % ", ".join(str(w) for w in rng.g.signed_state())
    return reports, board, state


CASES = [
    ("abcdef", [], 4242, 5),
    ("aaabbc", [], 99, None),
    ("abcd", [2, 3], 7, 3),
    ("abcdef", [2, 5], 11, 4),
]


def main():
    print("// row, fishy columns, seed, goal chip (-1: none), reports, final row, generator state")
    for colors, fishy, seed, goal in CASES:
        reports, board, state = reshuffle(colors, fishy, seed, goal)
        print('{"%s", {%s}, %d, %d, {%s}, {%s}, "%s"},' % (
            colors, ", ".join(map(str, fishy)), seed, -1 if goal is None else goal,
            ", ".join('"%s"' % r for r in reports), ", ".join(map(str, board)), state))


if __name__ == "__main__":
    main()
