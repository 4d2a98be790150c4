#!/usr/bin/env python3
"""Golden values for the missiles' integer square root and flight times, from the rules
alone: the root is the largest r with r * r <= x, but never 65535 or more (the bisection's
upper bound); the distance is the root of (dr^2 + dc^2) * 100 * 100, and a flight lasts
distance * time_per_cell // 100 + extra ticks. Python integers do not overflow, so the
large cases show the exact answers where 32-bit sums would wrap.

Run: python3 tests/tools/missile_golden.py
Prints the C++ initialisers that tests/match3/engine/trigger/MissileFlightTest.cpp and
MissileTimelineTest.cpp check in."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from random_golden import JavaLCG  # noqa: E402

BOUND = 65535


def isqrt(x):
    if x <= 0:
        return 0
    return min(math.isqrt(x), BOUND - 1)


def flight(dr, dc, per_cell, extra):
    return isqrt((dr * dr + dc * dc) * 100 * 100) * per_cell // 100 + extra


ROOTS = [0, 1, 2, 3, 4, 20000, 250000, 65533 * 65533, 65534 * 65534 - 1, 65534 * 65534,
         65535 * 65535, 2**31 - 1, 2**32, 2**40, 2**62]

# (dr, dc) with the game's first-flight times 6000 per cell and 1000 extra, and the
# retarget times 3000 and 500 (data/engine_constants.json).
FLIGHTS = [(0, 0), (0, 1), (1, 1), (3, 4), (-3, -4), (7, 0), (300, 400), (463, 0), (464, 0),
           (46341, 0), (2**31 - 1, 2**31 - 1), (-2**31, 2**31 - 1)]


# Seeds (high, low) set on the engine's generator just before a missile chooses among plain
# chips that tie, in scan order at columns 1 to 4 of one row: the first becomes the best with
# a draw of bound 1 (no advance), each later tie draws with bound 2, 3, 4 and is chosen on 0.
SEEDS = [(0, 1), (0, 2), (0, 3), (0, 6), (12345, 678)]


def tie_choice(high, low, first_column, ties):
    rng = JavaLCG(high, low)
    chosen = first_column
    for k in range(2, ties + 1):
        if rng.next_int(k) == 0:
            chosen = first_column + k - 1
    return chosen


def main():
    print("// x, ISqrt(x)")
    for x in ROOTS:
        print("    {%dLL, %d}," % (x, isqrt(x)))
    print("// dr, dc, first flight, retarget flight")
    for dr, dc in FLIGHTS:
        print("    {%dLL, %dLL, %d, %d}," % (dr, dc, flight(dr, dc, 6000, 1000),
                                          flight(dr, dc, 3000, 500)))
    print("// high, low, chosen column among four tying chips at columns 1 to 4")
    for high, low in SEEDS:
        print("    {%d, %d, %d}," % (high, low, tie_choice(high, low, 1, 4)))


if __name__ == "__main__":
    main()
