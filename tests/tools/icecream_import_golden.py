#!/usr/bin/env python3
"""Golden values for the engine generator's draws during a whole level import with ice
creams, written from the description of the import order and of the ice cream's balls alone,
on top of the generators of random_golden.py and colors_golden.py.

The fixture level is two rows of five normal cells with the six exact colours and no
generator:
    chips   row 0: red, blue, green, yellow, colourless
            row 1: purple, orange, red, blue, green
    (0,0): an ice cream without data (four colourless balls)
    (0,2): an ice cream with the balls red, colourless / none, colourless (top row, then
           bottom row)
The draws, in order: the visual shuffle (six nextInt(6)), one nextInt(65535) per engine cell
(structure pass), then cell by cell the ice cream rolls in ball order (row by row). A roll
starts a fresh bag of the level's colour generation (weight 1 for each of the six exact
slots) and draws without replacement until a colour comes that is neither super nor in the
ice cream's group (super, the explicit colours, then every colour obtained so far). The first
ice cream, all colourless, sorts its four colours by visual colour (blue, green, red, yellow,
purple, orange). Last, the colorizer draws the colourless chip's colour (green, yellow, new
colour cannot complete a match).

Run: python3 tests/tools/icecream_import_golden.py
Prints the constants that tests/match3/engine/field/cover/IceCreamImportTest.cpp checks in."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from four_slot_import_golden import four_slot_import  # noqa: E402

CELLS = 10


def main():
    first, second, chip, state = four_slot_import(CELLS)
    print("// engine colour slots of the balls of the two ice creams, row by row (-1: none)")
    print("constexpr int32_t kIceCreamBalls[2][4] = {{%s}, {%s}};" %
          (", ".join(str(s) for s in first), ", ".join(str(s) for s in second)))
    print("// engine colour slot of the colourless chip")
    print("constexpr int32_t kIceCreamChip = %d;" % chip)
    print("// the engine generator after the import")
    print('constexpr const char* kIceCreamImportState = "%s";' % state)


if __name__ == "__main__":
    main()
