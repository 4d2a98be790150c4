#!/usr/bin/env python3
"""The import draws shared by the cats-basket and ice-cream goldens: the visual shuffle, one
nextInt(65535) per engine cell, the colour rolls of two four-slot objects (the first all
colourless and sorted by visual colour; the second red, colourless, empty, colourless), then
the colourless chip's colour. See basket_import_golden.py and icecream_import_golden.py for
the fixture levels and the rules."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from colors_golden import Generator  # noqa: E402
from random_golden import JavaLCG  # noqa: E402

SEED = 11
SUPER = 6
RED = 4  # engine slot of the exact colour id 5
# Visual order positions of the level colour ids (purple 1, blue 2, green 3, orange 4,
# red 5, yellow 6).
VISUAL_POSITION = {2: 0, 3: 1, 5: 2, 6: 3, 1: 4, 4: 5}
EDITOR_IDS = [1, 2, 3, 4, 5, 6, 31]


def roll(rng, group):
    bag = Generator([1] * 6 + [0, 0])
    bag.begin()
    while True:
        slot = bag.take_next(rng)
        assert slot != -1, "six colours never run out here"
        if slot == SUPER or slot in group:
            continue
        return slot


def four_slot_import(cells):
    """The two objects' colour slots, the colourless chip's colour and the generator state
    after an import of `cells` engine cells."""
    rng = JavaLCG(0, SEED)
    visual = list(EDITOR_IDS)
    for i in range(6):
        j = rng.next_int(6)
        visual[i], visual[j] = visual[j], visual[i]
    for _ in range(cells):
        rng.next_int(65535)

    group = [SUPER]
    first = []
    for _ in range(4):
        got = roll(rng, group)
        group.append(got)
        first.append(got)
    first.sort(key=lambda slot: VISUAL_POSITION[visual[slot]])

    group = [SUPER, RED]
    second = [RED]
    got = roll(rng, group)
    group.append(got)
    second.append(got)
    second.append(-1)
    got = roll(rng, group)
    second.append(got)

    chip = rng.next_int(6)
    state = "Xoshiro128{%s}" % ", ".join(str(w) for w in rng.g.signed_state())
    return first, second, chip, state
