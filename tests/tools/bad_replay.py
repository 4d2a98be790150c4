#!/usr/bin/env python3
"""Writes replays whose move sequences the headless player refuses, for its command test.

Each replay is the Base64 text of the zlib stream of a "REPL" archive (written by the
independent archive writer of archive_golden.py) holding a seed and move sequences of swaps
with the given ticks; it carries no level, so it plays on the level given with it.

Run: python3 tests/tools/bad_replay.py FOLDER   -- writes FOLDER/<case>.txt for every case.
"""
import base64
import os
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from archive_golden import INT, LIST, OBJECT, STRING_REF, Archive  # noqa: E402


def swap(tick):
    move = [("type", STRING_REF, "swap"), ("r1", INT, 0), ("c1", INT, 0), ("r2", INT, 0),
            ("c2", INT, 1)]
    return [("t", INT, tick), ("move", OBJECT, move)]


def replay(sequences):
    commands = [[("id", STRING_REF, "move_sequence"), ("moves", LIST, [swap(t) for t in ticks])]
                for ticks in sequences]
    return [("tag", STRING_REF, "REPL"), ("seed", INT, 1), ("commands", LIST, commands)]


# The ticks of each sequence, by case.
CASES = {
    "decreasing": [[0], [5, 2]],
    "negative": [[-3]],
}

if __name__ == "__main__":
    for name, sequences in CASES.items():
        data = zlib.compress(Archive().build(replay(sequences)))
        with open(os.path.join(sys.argv[1], name + ".txt"), "w") as out:
            out.write(base64.b64encode(data).decode() + "\n")
