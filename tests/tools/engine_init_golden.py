#!/usr/bin/env python3
"""Golden values for the engine's initialisation draws, written from the description of the
seeding alone on top of the generator of random_golden.py.

The fixture level is the 3 x 3 grid
    . . .
    # . ~
    . . .
with a blocked cell at (1, 0), a fall-through cell at (1, 2) and one generator on the top of
(0, 0): seven engine cells, each drawing its random order, then the generator's two seeds.

Run: python3 tests/tools/engine_init_golden.py
Prints the C++ table that tests/match3/engine/init/EngineInitializerTest.cpp checks in."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from random_golden import JavaLCG, s32  # noqa: E402

ENGINE_CELLS = 7


def excluded(text):
    values = []
    for piece in (text or "").split(" "):
        digits = ""
        for i, ch in enumerate(piece):
            if ch.isdigit() or (i == 0 and ch in "+-"):
                digits += ch
            else:
                break
        if digits.lstrip("+-"):
            values.append(int(digits))
    return values


def remap(seed, text):
    for v in excluded(text):
        if v <= seed:
            seed = s32(seed + 1)
    return seed


def state(rng):
    return "Xoshiro128{%s}" % ", ".join(str(w) for w in rng.g.signed_state())


def case(seed, text, locked):
    rng = JavaLCG(0, remap(seed, text))
    if seed > 1 and not locked:
        for _ in range(6):
            rng.next_int(6)
    for _ in range(ENGINE_CELLS):
        rng.next_int(65535)
    high = rng.next_int(2147483647)
    low = rng.next_int(2147483647)
    node = JavaLCG(high, low)

    order = JavaLCG(0, seed)
    a = order.next_bits(31)
    b = order.next_bits(31)
    order = JavaLCG(a, b)
    order.next_bits(31)
    # The first turn draws every cell's random order, in creation order.
    orders = [order.next_int(65536) for _ in range(ENGINE_CELLS)]
    return state(rng), state(node), orders


def main():
    print("// seed, excluded seeds, locked visual colours, engine generator state, generator")
    print("// node state, the cells' random orders of the first turn")
    for seed, text, locked in [(0, None, False), (1, None, False), (5, "2 5 9", False),
                               (4, "5 2", False), (9, "x 3 junk 12", True), (100, None, False)]:
        engine, node, orders = case(seed, text, locked)
        print('{%d, %s, %s, "%s", "%s", {%s}},' % (
            seed, '"%s"' % text if text is not None else "std::nullopt",
            "true" if locked else "false", engine, node, ", ".join(str(o) for o in orders)))


if __name__ == "__main__":
    main()
