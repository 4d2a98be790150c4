#!/usr/bin/env python3
"""Golden values for the engine colours: the visual shuffle, weighted draws without
replacement and the colorizer's passes, written from their descriptions alone on top of the
generator of random_golden.py.

Run: python3 tests/tools/colors_golden.py
Prints C++ initialisers that tests/match3/engine/ColorSetTest.cpp checks in as constants."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from random_golden import JavaLCG  # noqa: E402

#Level colour ids of the editor colours of slots 0..6(purple..yellow, super).
EDITOR_IDS = [1, 2, 3, 4, 5, 6, 31]


def shuffle(seed):
    rng = JavaLCG(0, seed)
    visual = list(EDITOR_IDS)
    for i in range(6):
        j = rng.next_int(6)
        visual[i], visual[j] = visual[j], visual[i]
    return visual, rng.draws


class Generator:
    def __init__(self, weights):
        self.weights = list(weights)
        self.cands = []
        self.remaining = 0

    def begin(self, mask=255):
        self.cands = [i for i in range(8) if (mask >> i) & 1 and self.weights[i] > 0]
        self.remaining = sum(self.weights[i] for i in self.cands)

    def take(self, pos):
        slot = self.cands[pos]
        self.cands[pos] = self.cands[-1]
        self.cands.pop()
        self.remaining -= self.weights[slot]
        return slot

    def take_next(self, rng):
        if self.remaining == 0:
            return -1
        r = rng.next_int(self.remaining)
        for pos, slot in enumerate(self.cands):
            w = self.weights[slot]
            if r < w:
                return self.take(pos)
            r -= w
        raise AssertionError("unreachable")


def take_sequence(weights, seed, mask):
    rng = JavaLCG(0, seed)
    g = Generator(weights)
    g.begin(mask)
    out = []
    while True:
        before = rng.draws
        slot = g.take_next(rng)
        out.append((slot, rng.draws - before))
        if slot < 0:
            return out


def colorize_all_matching(weights, current, passes, seed):
    """One request; every colour completes a match; returns final colour and total draws."""
    rng = JavaLCG(0, seed)
    g = Generator(weights)
    for p in range(1, passes + 1):
        ran_out = False
        g.begin()
        while True:
            c = g.take_next(rng)
            if c < 0:
                ran_out = True
                break
            if c == current:
                continue
            previous = current
            current = c
            if p == passes:
                break
            current = previous
        if not ran_out:
            break
    return current, rng.draws


def arr(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


def main():
    print("// seed, visual colour ids of slots 0..6 after the shuffle, engine draws used")
    for seed in [2, 5, 12345, -7, 1, 0]:
        visual, draws = shuffle(seed) if seed > 1 else (EDITOR_IDS, 0)
        print("{%d, %s, %d}," % (seed, arr(visual), draws))
    print("// weights, seed, mask, then (slot or -1, draws) per takeNext until none")
    for weights, seed, mask in [([3, 0, 5, 1, 0, 2, 4, 0], 777, 255),
                                ([1, 1, 1, 1, 1, 1, 0, 0], 42, 255),
                                ([100000, 7, 0, 65536, 0, 0, 9, 3], 31337, 0b11001011)]:
        seq = take_sequence(weights, seed, mask)
        print("{%s, %d, %d, {%s}}," % (arr(weights), seed, mask,
                                       ", ".join("{%d, %d}" % s for s in seq)))
    print("// every colour matches: weights, current, passes, seed -> final slot, draws")
    for weights, current, passes, seed in [([1, 1, 1, 0, 0, 0, 0, 0], 0, 3, 99),
                                           ([2, 0, 3, 0, 4, 0, 0, 0], 4, 5, 2024)]:
        final, draws = colorize_all_matching(weights, current, passes, seed)
        print("{%s, %d, %d, %d, %d, %d}," % (arr(weights), current, passes, seed, final, draws))


if __name__ == "__main__":
    main()
