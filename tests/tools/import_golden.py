#!/usr/bin/env python3
"""Golden values for the engine generator's draws during a whole level import, written from
the description of the import order alone on top of the generator of random_golden.py.

The fixture level is one row of five normal cells holding regular chips
    red  colourless  green  colourless  blue
with the six exact colours and no generator. The draws, in order: the visual shuffle (six
nextInt(6)), one nextInt(65535) per engine cell for its random order (structure pass), no
generator seeds, then the colorizer when the import closes: the requests in the level's cell
order (ascending spiral index: columns 0 to 4 here), each one weighted draw over the level's
colour generation (weight 1 for each of the six exact slots, so nextInt(6) gives the slot).
Neither colourless chip can complete a match between two different colours on a single row,
so each keeps its first colour.

Run: python3 tests/tools/import_golden.py
Prints the constants that tests/match3/engine/field/LevelImporterTest.cpp checks in."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from random_golden import JavaLCG  # noqa: E402

SEED = 11
CELLS = 5
REQUESTS = 2


def main():
    rng = JavaLCG(0, SEED)
    for _ in range(6):
        rng.next_int(6)
    for _ in range(CELLS):
        rng.next_int(65535)
    slots = [rng.next_int(6) for _ in range(REQUESTS)]
    state = "Xoshiro128{%s}" % ", ".join(str(w) for w in rng.g.signed_state())
    print("// engine colour slots of the colourless chips at columns 1 and 3")
    print("constexpr int32_t kImportSlots[] = {%s};" % ", ".join(str(s) for s in slots))
    print("// the engine generator after the import")
    print('constexpr const char* kImportState = "%s";' % state)


if __name__ == "__main__":
    main()
