#!/usr/bin/env python3
"""Golden values for the staggered post-turn and splash passes, written from the rules alone:
an engine started from an empty level with seed 7 under a preset that shuffles the visual
colours (six nextInt(6) draws of the engine generator), a row of five active cells, columns 0
to 4; each pass takes the cells in shuffled order (n draws of nextInt(n), swapping i and j) and
gives every chip that acts the next delay 0, step, 2 x step, ...

Run: python3 tests/tools/postturn_golden.py
Prints the constants that tests/match3/engine/field/PostTurnTest.cpp and
tests/match3/engine/field/chip/BombChipTest.cpp check in."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kernel_golden import shuffled  # noqa: E402
from random_golden import JavaLCG  # noqa: E402

LEVEL_SEED = 7
CELLS = 5


def delays(order, acting):
    """The delay index each acting column takes, in the shuffled order."""
    out = {}
    for column in order:
        if column in acting:
            out[column] = len(out)
    return out


def main():
    rng = JavaLCG(0, LEVEL_SEED)
    for _ in range(6):
        rng.next_int(6)
    first = shuffled(CELLS, rng)
    print("// The first shuffled pass over columns 0 to 4.")
    print("const int32_t kFirstPassOrder[] = {%s};" % ", ".join(map(str, first)))
    steps = delays(first, {0, 2, 4})
    print("// Delay steps taken by the acting chips in columns 0, 2 and 4 (a chip in column 3")
    print("// that takes no delay, such as a covered one in the splash, changes nothing).")
    print("const int32_t kSteps024[] = {%s};" % ", ".join(str(steps[c]) for c in (0, 2, 4)))


if __name__ == "__main__":
    main()
