#!/usr/bin/env python3
"""Writes replays the headless player refuses, for its command test.

Each replay is the Base64 text of the zlib stream of a "REPL" archive (written by the
independent archive writer of archive_golden.py) holding a seed and move sequences of swaps
with the given ticks; it carries no level, so it plays on the level given with it. The case
"named" names its level by id and hash, as the match screen's replays do, and needs the level
of that hash: the SHA-1 of tests/data/levels/play-plain.match3.

Run: python3 tests/tools/bad_replay.py FOLDER   -- writes FOLDER/<case>.txt for every case.
"""
import base64
import hashlib
import os
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from archive_golden import INT, LIST, OBJECT, STRING, STRING_REF, Archive  # noqa: E402


def swap(tick):
    move = [("type", STRING_REF, "swap"), ("r1", INT, 0), ("c1", INT, 0), ("r2", INT, 0),
            ("c2", INT, 1)]
    return [("t", INT, tick), ("move", OBJECT, move)]


def replay(sequences, level=None):
    commands = [[("id", STRING_REF, "move_sequence"), ("moves", LIST, [swap(t) for t in ticks])]
                for ticks in sequences]
    reference = []
    if level:
        reference = [("level-id", STRING, level[0]), ("level-hash", STRING, level[1])]
    return ([("tag", STRING_REF, "REPL"), ("seed", INT, 1)] + reference +
            [("commands", LIST, commands)])


def plain_level_hash():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "levels",
                        "play-plain.match3")
    with open(path, "rb") as f:
        return hashlib.sha1(f.read()).hexdigest()


# The ticks of each sequence, by case.
CASES = {
    "decreasing": [[0], [5, 2]],
    "negative": [[-3]],
}

if __name__ == "__main__":
    records = {name: replay(sequences) for name, sequences in CASES.items()}
    records["named"] = replay([[0]], ("7", plain_level_hash()))
    for name, record in records.items():
        data = zlib.compress(Archive().build(record))
        with open(os.path.join(sys.argv[1], name + ".txt"), "w") as out:
            out.write(base64.b64encode(data).decode() + "\n")
