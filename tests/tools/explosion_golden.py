#!/usr/bin/env python3
"""Golden values for the border hits of an explosion's middle ticks, written from the rules
alone: the game's "Bomb" explosion of data/engine_constants.json, centred on (3, 3) of a 7x7
board with a plate on every border between two cells.

Pattern text: lines of white space only are skipped; blanks, tabs and carriage returns are
ignored; "*" is a hit position; offsets are taken from the middle position of the middle line.
Middle tick of wave k (half-way through its time): the offsets of wave k, then those of wave
k - 1 (wave 0 for k = 0; a pause wave adds nothing); every pair a (earlier) and b (later) one
step apart hits the border on the side of b - a of the cell centre + a.

Run: python3 tests/tools/explosion_golden.py
Prints the table that tests/match3/engine/trigger/BombTriggerTest.cpp checks in: one entry
"<tick> <border> x<hits>" per border hit at a middle tick, tick relative to the start, the
border named "<row>,<column>R" (between it and the cell to its right) or "<row>,<column>B"
(between it and the cell below), sorted by tick and then by name."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SIZE = 7
CENTRE = (3, 3)


def parse_pattern(text):
    lines = []
    for line in text.split("\n"):
        kept = "".join(ch for ch in line if ch not in " \t\r")
        if kept:
            lines.append(kept)
    mid_row = len(lines) // 2
    mid_col = len(lines[0]) // 2
    offsets = []
    for r, line in enumerate(lines):
        for c, ch in enumerate(line):
            if ch == "*":
                offsets.append((r - mid_row, c - mid_col))
    return offsets


def border_name(row, col, dr, dc):
    if (dr, dc) == (0, 1):
        return "%d,%dR" % (row, col)
    if (dr, dc) == (0, -1):
        return "%d,%dR" % (row, col - 1)
    if (dr, dc) == (1, 0):
        return "%d,%dB" % (row, col)
    return "%d,%dB" % (row - 1, col)


def inside(row, col):
    return 0 <= row < SIZE and 0 <= col < SIZE


def main():
    with open(os.path.join(ROOT, "data", "engine_constants.json")) as f:
        waves = json.load(f)["explosions"]["Bomb"]
    patterns = [parse_pattern(w["pattern"]) if w.get("pattern") else None for w in waves]
    entries = []
    start = 0
    for k, wave in enumerate(waves):
        middle = start + wave["time"] // 2
        offsets = list(patterns[k] or []) + list(patterns[k - 1 if k > 0 else 0] or [])
        counts = {}
        for i, a in enumerate(offsets):
            for b in offsets[i + 1:]:
                dr, dc = b[0] - a[0], b[1] - a[1]
                if abs(dr) + abs(dc) != 1:
                    continue
                row, col = CENTRE[0] + a[0], CENTRE[1] + a[1]
                if not (inside(row, col) and inside(row + dr, col + dc)):
                    continue
                name = border_name(row, col, dr, dc)
                counts[name] = counts.get(name, 0) + 1
        for name in sorted(counts):
            entries.append((middle, name, counts[name]))
        start += wave["time"]
    print("const char* const kBombBorderHits[] = {")
    for tick, name, count in entries:
        print('    "%d %s x%d",' % (tick, name, count))
    print("};")


if __name__ == "__main__":
    main()
