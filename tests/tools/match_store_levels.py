#!/usr/bin/env python3
"""Writes the demo store's three levels as level files (tests/data/match-levels), the bytes the
store's level collection holds and hashes: "single.match3" (level "2", with its level script),
"versus.match3" (level "1") and "daily.match3" (level "3", three moves). The demo's replays name their level by id and hash without
carrying it; `gemvale_play --replay R tests/data/match-levels/single.match3` plays one.

Run: python3 tests/tools/match_store_levels.py tests/data/match-levels/"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import match_store  # noqa: E402


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, data in (("single.match3", match_store.level_bytes(match_store.LEVEL_SCRIPT)),
                       ("versus.match3", match_store.level_bytes()),
                       ("daily.match3", match_store.level_bytes(moves=match_store.DAILY_MOVES))):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
