#!/usr/bin/env python3
"""Golden values for the chip boosts brought into a level, written from the rules alone: each
active cell (row by row from the top, each row from the left) scores 20 for an ordinary plain
chip, 10 for a fishy one and 0 for anything else (no chip, a bonus chip, a chip of the super
colour, a cell that cannot swap); the cells of the highest score above 0 are the candidates;
the engine generator draws nextInt(candidates) for the cell and, for the line boost only, one
more nextInt(2) for the direction (0 horizontal). The chosen cell then holds a bonus, which
scores 0 for the boosts after it. No candidate: no draw at all. The manager's steps run one
after another with no other draw between them.

Board pictures, one token per cell, rows split by '/': 'o' an ordinary plain chip, 'f' a fishy
one, 'c' a plain chip on a cell that cannot swap, 's' a plain chip of the super colour, 'b' a
bonus chip, '.' an empty cell. The generator is seeded as JavaLCG(0, seed).

Run: python3 tests/tools/prelevel_golden.py > tests/match3/engine/prelevel/PrelevelGolden.h
For each case: per boost the chosen row and column (-1 for none) and the line direction (0
horizontal, 1 vertical, -1 none), then the generator's next 32-bit output after the boosts."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from random_golden import JavaLCG  # noqa: E402

SCORES = {"o": 20, "f": 10}

CASES = [
    # Every boost on a 4 by 4 board of ordinary chips.
    ("kEveryBoost", "oooo/oooo/oooo/oooo", 20261227,
     ["add_bomb", "add_line", "add_tint", "add_omni", "double_fly"]),
    # Two ordinary chips among fishy ones: they go first, then a fishy one.
    ("kFishyLast", "fof/fff/ffo", 4242, ["add_bomb", "add_bomb", "add_bomb"]),
    # Chained chips, a bonus, a chip of the super colour and an empty cell never qualify.
    ("kExcluded", "co./ocb/soo", 77, ["add_omni", "add_line"]),
    # Nothing qualifies: no draw.
    ("kNoCandidate", "c./sb", 5, ["add_bomb"]),
]


def play(picture, seed, boosts):
    board = [row.split() if " " in row else list(row) for row in picture.split("/")]
    rng = JavaLCG(0, seed)
    results = []
    for boost in boosts:
        if boost == "double_fly":
            results.append((-1, -1, -1))
            continue
        best, candidates = 1, []
        for r, row in enumerate(board):
            for c, token in enumerate(row):
                value = SCORES.get(token, 0)
                if value > best:
                    best, candidates = value, []
                if value == best:
                    candidates.append((r, c))
        if not candidates:
            results.append((-1, -1, -1))
            continue
        r, c = candidates[rng.next_int(len(candidates))]
        direction = rng.next_int(2) if boost == "add_line" else -1
        board[r][c] = "b"
        results.append((r, c, direction))
    return results, rng.generate()


def main():
    print("// Written by tests/tools/prelevel_golden.py; do not edit.")
    print("#pragma once")
    print()
    print("#include <array>")
    print("#include <cstdint>")
    print()
    print("namespace prelevel_golden {")
    print()
    print("struct Pick {")
    print("    int32_t row;")
    print("    int32_t column;")
    print("    int32_t direction;")
    print("};")
    for name, picture, seed, boosts in CASES:
        results, after = play(picture, seed, boosts)
        print()
        print("// %s, seed %d: %s" % (picture, seed, ", ".join(boosts)))
        print("inline constexpr std::array<Pick, %d> %s{{" % (len(results), name))
        for r, c, d in results:
            print("    {%d, %d, %d}," % (r, c, d))
        print("}};")
        print("inline constexpr int32_t %sNext = %d;" % (name, after))
    print()
    print("}  // namespace prelevel_golden")


if __name__ == "__main__":
    main()
