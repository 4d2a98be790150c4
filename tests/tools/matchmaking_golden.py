#!/usr/bin/env python3
"""Golden expected ratings of level score distributions for
tests/match3/model/match/MatchMakingDataTest.cpp, computed here from the rules alone.

A distribution's text form has "min", "max" and "data" (two hexadecimal digits per bucket):
buckets 0 to max start at 0 and bucket min + i takes the i-th byte / 255, extending the table
past max. The expected rating of a score is below / (below + above) * 10000: below the weight
of the buckets under the score, above of those over it, the score's own bucket counted half to
each side; no weight at all gives no number (null here).

Prints the example distribution (min 2, max 4, data ff00ff) at the scores -1, 2, 3 and 9, then
200 random distributions, each at one random score (some outside the table), from a fixed seed.

With --store it prints instead the expected rating of every bucket (and one past either end) of
the demo store's level distribution (match_store.py's MMINFO), for tests/shell/MatchStoreTest.cpp.

Run: python3 tests/tools/matchmaking_golden.py > tests/data/matchmaking/expected_ratings.json
     python3 tests/tools/matchmaking_golden.py --store > tests/data/matchmaking/match_store_ratings.json"""
import os
import json
import random
import sys


def buckets(lo, hi, data):
    table = [0.0] * max(hi + 1, 0)
    for i in range(len(data) // 2):
        value = int(data[2 * i:2 * i + 2], 16) / 255.0
        index = lo + i
        while len(table) <= index:
            table.append(0.0)
        table[index] = value
    return table


def expected(table, score):
    n = len(table)
    below = 0.0
    for i in range(0, min(score, n)):
        below += table[i]
    above = 0.0
    for i in range(max(score + 1, 0), n):
        above += table[i]
    if 0 <= score < n:
        below += table[score] / 2
        above += table[score] / 2
    total = below + above
    if total == 0:
        return None
    return below / total * 10000


def store_cases():
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from match_store import MMINFO  # noqa: E402
    table = buckets(MMINFO["min"], MMINFO["max"], MMINFO["data"])
    return [{"score": score, "rating": expected(table, score)}
            for score in range(-1, len(table) + 1)]


def main():
    if sys.argv[1:] == ["--store"]:
        json.dump(store_cases(), sys.stdout, indent=1)
        sys.stdout.write("\n")
        return
    cases = [{"min": 2, "max": 4, "data": "ff00ff", "score": s} for s in (-1, 2, 3, 9)]
    rng = random.Random(1207)
    for _ in range(200):
        lo = rng.randrange(0, 40)
        hi = lo + rng.randrange(-1, 60)
        count = rng.randrange(0, 80)
        # Some weights zero, and now and then a whole distribution without weight.
        empty = rng.random() < 0.05
        data = "".join("%02x" % (0 if empty or rng.random() < 0.3 else rng.randrange(0, 256))
                       for _ in range(count))
        if rng.random() < 0.5:
            data = data.upper()
        score = rng.randrange(-5, max(hi, lo + count) + 8)
        cases.append({"min": lo, "max": hi, "data": data, "score": score})
    for case in cases:
        case["rating"] = expected(buckets(case["min"], case["max"], case["data"]), case["score"])
    json.dump(cases, sys.stdout, indent=1)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
