#!/usr/bin/env python3
"""Golden values for the engine generator's draws during a whole level import with cats
baskets, written from the description of the import order and of the basket's colour slots
alone, on top of the generators of random_golden.py and colors_golden.py.

The fixture level is one row of three normal cells with the six exact colours and no
generator:
    column 0: a red chip under a basket without data (four colourless cats)
    column 1: a blue chip under a basket with the slots red, colourless, empty, colourless
    column 2: a colourless chip
The draws, in order: the visual shuffle (six nextInt(6)), one nextInt(65535) per engine cell
(structure pass), then cell by cell the basket rolls in slot order. A roll starts a fresh
bag of the level's colour generation (weight 1 for each of the six exact slots) and draws
without replacement until a colour comes that is neither super nor in the basket's group
(super, the explicit colours, then every colour obtained so far). The first basket, all
colourless, sorts its four colours by visual colour (blue, green, red, yellow, purple,
orange). Last, the colorizer draws the colourless chip's colour (red, blue, new colour
cannot complete a match).

Run: python3 tests/tools/basket_import_golden.py
Prints the constants that tests/match3/engine/field/cover/CoverCatsBusketTest.cpp checks in."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from four_slot_import_golden import four_slot_import  # noqa: E402

CELLS = 3


def main():
    first, second, chip, state = four_slot_import(CELLS)
    print("// engine colour slots of the cats of the two baskets (-1: no cat)")
    print("constexpr int32_t kBasketCats[2][4] = {{%s}, {%s}};" %
          (", ".join(str(s) for s in first), ", ".join(str(s) for s in second)))
    print("// engine colour slot of the colourless chip")
    print("constexpr int32_t kBasketChip = %d;" % chip)
    print("// the engine generator after the import")
    print('constexpr const char* kBasketImportState = "%s";' % state)


if __name__ == "__main__":
    main()
