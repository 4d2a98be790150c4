#!/usr/bin/env python3
"""Writes the decision-tree fixtures of the opponent bot's tests into tests/data/dtree/.

Each tree is written children first and the root last (big-endian: u16 root offset; node =
u16 threshold, s8 count, records; record = u8 min, u8 max, u8 k, k * 4 s8 swap, u16 back).
decisions.txt lists decision cases, one a line, fields separated by "|":
  tree|difficulty|close|turn|movesLeft|scoreAtTurn|scoreAtNext|predicted|held|draw|
  choice|reason|choice text
with the reason's line break written as "\\n". damaged.txt lists damaged trees and the byte
at which the walk must stop: tree|offset.

The expected choices and texts are worked out here from the rules, not by the code.

demo.bin is a tree whose moves are real moves on the demo level: every record of a node holds
the same stretch of the level's line of play (demo-line.txt, one "row1 col1 row2 col2" swap a
line, written by the whole-match test under GEMVALE_UPDATE_HASHES=1), with different score
ranges, so whichever record a decision takes the bot stays on the line. Nodes sit at the first
turn, turn 3, past the middle and at two and one moves before the line's end. The line is
read from the tree's tests/data/dtree/ and written again beside the trees.

Run: python3 tests/tools/dtree_fixtures.py tests/data/dtree/
"""

import os
import struct
import sys

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "dtree")


class Writer:
    def __init__(self):
        self.data = bytearray(b"\0\0")

    def node(self, threshold, records):
        """records: (min, max, moves, child offset or None where the game ends)."""
        at = len(self.data)
        self.data += struct.pack(">Hb", threshold, len(records))
        for mn, mx, moves, child in records:
            self.data += struct.pack(">BBB", mn, mx, len(moves))
            for m in moves:
                self.data += struct.pack(">bbbb", *m)
            back_at = len(self.data)
            # A record that ends the game leads nowhere: its back field is 0.
            self.data += struct.pack(">H", 0 if child is None else back_at - child)
        return at

    def finish(self, root):
        self.data[0:2] = struct.pack(">H", root)
        return bytes(self.data)


SWAP = [(0, 0, 0, 1)]


def tree(threshold, ranges):
    w = Writer()
    leaf = w.node(0, [(0, 0, SWAP, None)])
    root = w.node(threshold, [(mn, mx, SWAP, leaf) for mn, mx in ranges])
    return w.finish(root)


def text(records, choice):
    parts = []
    for i, (mn, mx) in enumerate(records):
        t = "(%d)" % mn if mn == mx else "(%d-%d)" % (mn, mx)
        parts.append(" ->" + t + "<- " if i == choice else t)
    return ", ".join(parts)


def last_win(records, s):
    reach = sorted([r for r in records if r[1] >= s], key=lambda r: (r[1] == s, r[1]))
    rest = sorted([r for r in records if r[1] < s], key=lambda r: r[0])
    return reach + rest


def pre_last_win(records, s):
    reach = sorted([r for r in records if r[1] >= s], key=lambda r: -r[1])
    rest = sorted([r for r in records if r[1] < s], key=lambda r: r[0])
    return reach + rest


def last_lose(records, s):
    lose = sorted([r for r in records if r[0] < s], key=lambda r: r[1])
    rest = sorted([r for r in records if r[0] >= s], key=lambda r: r[0])
    return lose + rest


def decide(records, threshold, diff, close, turn, moves_left, at_turn, at_next, predicted,
           held, draw):
    n = len(records)
    hard = diff == "hard"
    if turn == 0:
        if diff in ("easy", "very_easy"):
            return (records, 0, "First move: only one subtree") if n == 1 else \
                (records, 1, "First move: easy subtree")
        return records, 0, "First move: hard subtree"
    if moves_left in (1, 2):
        last = moves_left == 1
        s = at_next if last else held
        if hard:
            ordered = last_win(records, s) if last else pre_last_win(records, s)
        else:
            ordered = last_lose(records, s)
        reason = ("Last move, trying to win vs " if hard else "Last move, trying to lose vs ") \
            + str(s) + "\n  "
        k = 0
        while k < n and ordered[k][0] < s:
            k += 1
        if hard and ordered[0][1] >= s:
            return ordered, 0, reason + ("can win, choosing smallest possible amount" if last
                                         else "can win, choosing safest (largest)")
        if k > 0:
            c = k - 1 if (last and close) else draw
            return ordered, c, reason + "can lose %d first choices, rolling %d at random" % (k, c)
        return ordered, 0, reason + "can only win, choosing smallest possible amount"
    if diff == "very_easy":
        for i, r in enumerate(records):
            if r[0] < predicted:
                return records, i, "hardest (yet losing) subtree"
        return records, n - 1, "easiest subtree"
    s = at_turn - 3
    if moves_left > turn and diff == "easy":
        return records, n - 1, "Easy bot, first half"
    if moves_left > turn and hard:
        return records, 0, "Hard bot, first half"
    t = threshold
    c = 0 if s > t else (n - 1 if s < t else n // 2)
    return records, c, "%d%s%d" % (s, " > " if s > t else (" < " if s < t else " == "), t)


TREES = {
    "three": (50, [(40, 60), (20, 45), (5, 30)]),
    "one": (50, [(10, 20)]),
    "four": (50, [(40, 60), (30, 50), (20, 40), (5, 30)]),
    # For a last move against 50: maxima 50, 55 and 52.
    "tie": (50, [(30, 50), (40, 55), (35, 52)]),
    "high": (50, [(60, 70), (55, 90), (80, 80)]),
}

# tree, difficulty, close, turn, moves left, score at turn, score at next, predicted, held, draw
CASES = [
    ("three", "easy", 0, 0, 10, 0, 0, 0, 0, 0),
    ("one", "easy", 0, 0, 10, 0, 0, 0, 0, 0),
    ("three", "very_easy", 0, 0, 10, 0, 0, 0, 0, 0),
    ("three", "normal", 0, 0, 10, 0, 0, 0, 0, 0),
    ("three", "hard", 0, 0, 10, 0, 0, 0, 0, 0),
    ("three", "normal", 0, 6, 4, 53, 0, 0, 0, 0),
    ("four", "normal", 0, 6, 4, 53, 0, 0, 0, 0),
    ("three", "normal", 0, 6, 4, 60, 0, 0, 0, 0),
    ("three", "normal", 0, 6, 4, 40, 0, 0, 0, 0),
    ("three", "easy", 0, 3, 10, 60, 0, 0, 0, 0),
    ("three", "hard", 0, 3, 10, 40, 0, 0, 0, 0),
    ("three", "easy", 0, 8, 4, 60, 0, 0, 0, 0),
    ("tie", "hard", 0, 9, 1, 0, 50, 0, 0, 0),
    ("tie", "normal", 1, 9, 1, 0, 50, 0, 0, 0),
    ("tie", "normal", 0, 9, 1, 0, 50, 0, 0, 2),
    ("high", "normal", 0, 9, 1, 0, 50, 0, 0, 0),
    ("three", "hard", 0, 9, 1, 0, 100, 0, 0, 0),
    ("tie", "hard", 0, 8, 2, 0, 0, 0, 51, 0),
    ("tie", "normal", 0, 8, 2, 0, 0, 0, 51, 1),
    ("three", "very_easy", 0, 5, 6, 0, 0, 25, 0, 0),
    ("three", "very_easy", 0, 5, 6, 0, 0, 4, 0, 0),
]


LINE = os.path.join(OUT, "demo-line.txt")
LINE_NAME = "demo-line.txt"
LINE_RANGES = [(150, 255), (60, 200), (0, 90)]
LINE_THRESHOLDS = [0, 300, 1500, 3000, 4000]


def line_tree(swaps):
    n = len(swaps)
    cuts = sorted({c for c in (0, 3, n // 2 + 1, n - 2, n - 1) if 0 <= c < n})
    stretches = [swaps[a:b] for a, b in zip(cuts, cuts[1:] + [n])]
    w = Writer()
    # Where the line ends; the game has ended by then.
    child = w.node(0, [(0, 0, [swaps[-1]], None)])
    for i in reversed(range(len(stretches))):
        stretch = stretches[i]
        child = w.node(LINE_THRESHOLDS[i], [(mn, mx, stretch, child) for mn, mx in LINE_RANGES])
    return w.finish(child)


def read_line():
    swaps = []
    with open(LINE) as f:
        for line in f:
            if line.strip():
                swaps.append(tuple(int(v) for v in line.split()))
    if not swaps or any(len(s) != 4 for s in swaps):
        raise SystemExit("%s holds no line of swaps" % LINE)
    return swaps


def damaged():
    good = tree(*TREES["three"])
    root = struct.unpack(">H", good[0:2])[0]
    out = {}
    out["cut"] = (good[: root + 5], root + 5)
    zero = bytearray(good)
    zero[root + 2] = 0
    out["no-records"] = (bytes(zero), root + 2)
    neg = bytearray(good)
    neg[root + 2] = 0x80
    out["negative-count"] = (bytes(neg), root + 2)
    nomoves = bytearray(good)
    nomoves[root + 5] = 0
    out["no-moves"] = (bytes(nomoves), root + 5)
    # The first record's back field points past itself.
    forward = bytearray(good)
    back_at = root + 3 + 3 + 4
    forward[back_at: back_at + 2] = struct.pack(">H", 0)
    out["back-forward"] = (bytes(forward), back_at)
    far = bytearray(good)
    far[back_at: back_at + 2] = struct.pack(">H", 0xFFFF)
    out["back-outside"] = (bytes(far), back_at)
    root_out = bytearray(good)
    root_out[0:2] = struct.pack(">H", 0xFFF0)
    out["root-outside"] = (bytes(root_out), 0xFFF0)
    return out


def main():
    global OUT
    if len(sys.argv) > 1:
        OUT = sys.argv[1]
    os.makedirs(OUT, exist_ok=True)
    for name, (threshold, ranges) in TREES.items():
        with open(os.path.join(OUT, name + ".bin"), "wb") as f:
            f.write(tree(threshold, ranges))
    lines = []
    for (name, diff, close, turn, moves_left, at_turn, at_next, predicted, held, draw) in CASES:
        threshold, ranges = TREES[name]
        ordered, choice, reason = decide(ranges, threshold, diff, close, turn, moves_left,
                                         at_turn, at_next, predicted, held, draw)
        fields = [name, diff, str(close), str(turn), str(moves_left), str(at_turn),
                  str(at_next), str(predicted), str(held), str(draw), str(choice),
                  reason.replace("\n", "\\n"), text(ordered, choice)]
        lines.append("|".join(fields))
    with open(os.path.join(OUT, "decisions.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    damaged_lines = []
    for name, (data, offset) in damaged().items():
        with open(os.path.join(OUT, "damaged-" + name + ".bin"), "wb") as f:
            f.write(data)
        damaged_lines.append("damaged-%s|%d" % (name, offset))
    with open(os.path.join(OUT, "damaged.txt"), "w") as f:
        f.write("\n".join(damaged_lines) + "\n")
    if os.path.exists(LINE):
        swaps = read_line()
        with open(os.path.join(OUT, LINE_NAME), "w") as f:
            f.write("".join("%d %d %d %d\n" % s for s in swaps))
        with open(os.path.join(OUT, "demo.bin"), "wb") as f:
            f.write(line_tree(swaps))


if __name__ == "__main__":
    main()
