#!/usr/bin/env python3
"""Golden values for the engine kernel's draws, written from the rules alone: the field's
random-order generator (seeded from the level seed, reseeded from two of its own 31-bit
draws, a third draw for the colour adjuster, then one nextInt(65536) per cell per turn) and
the shuffled active cells (n draws of nextInt(n) from the engine generator, swapping i and j),
after the six nextInt(6) draws of the colour set's visual shuffle (a level seed above 1 and a
preset that allows the shuffle).

Run: python3 tests/tools/kernel_golden.py
Prints the constants that tests/match3/engine/field/FieldTest.cpp checks in."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from random_golden import JavaLCG  # noqa: E402

LEVEL_SEED = 7
CELLS = 5
TURNS = 2


def random_orders():
    rng = JavaLCG(0, LEVEL_SEED)
    a = rng.next_bits(31)
    b = rng.next_bits(31)
    rng = JavaLCG(a, b)
    adjuster_seed = rng.next_bits(31)
    turns = [[rng.next_int(65536) for _ in range(CELLS)] for _ in range(TURNS)]
    return adjuster_seed, turns


def shuffled(n, rng):
    cells = list(range(n))
    for i in range(n):
        j = rng.next_int(n)
        if i != j:
            cells[i], cells[j] = cells[j], cells[i]
    return cells


def main():
    adjuster_seed, turns = random_orders()
    print("const int32_t kAdjusterSeed = %d;" % adjuster_seed)
    for t, orders in enumerate(turns):
        print("const int32_t kRandomOrdersTurn%d[] = {%s};" % (t + 1, ", ".join(map(str, orders))))
    rng = JavaLCG(0, LEVEL_SEED)
    for _ in range(6):
        rng.next_int(6)
    print("const int32_t kShuffled5[] = {%s};" % ", ".join(map(str, shuffled(CELLS, rng))))
    shuffled(1, rng)
    print("const int32_t kNextAfterShuffles = %d;" % rng.next_int(65536))


if __name__ == "__main__":
    main()
