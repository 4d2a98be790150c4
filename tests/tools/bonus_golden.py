#!/usr/bin/env python3
"""Golden values for bonus generation, written from the rules alone: a match group's members
in the field's match order (later last move, then lower random order, then row, then column),
the shuffle of the members with the engine generator (n draws of nextInt(n), swapping i and j),
the first shape by the fixed priority enclave, five, cross or corner, four, square, the draw
loop over the kinds still in the draw, the cell order inside an element (later last move,
then higher move type, then lower random order, by a top-down merge sort that takes the second
half's head on ties), the sub-match numbers and the generator state afterwards.

Every case is a board picture: 'a' marks a member of the group, '.' any other cell, '-' no
cell, 'n' a member whose cell never gets ready for a bonus (its cover lets no action through).
Random orders are (row * 37 + column * 11) % 101; the swapped cell (if any) last moved at tick
MOVED with type 2, every other member at MOVED with type 1 when a swap is given, else nothing
moved. The group is hit at tick NOW.

Run: python3 tests/tools/bonus_golden.py > tests/match3/engine/match/BonusGenerationGolden.h"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from random_golden import JavaLCG  # noqa: E402

NOW = 1000
MOVED = 500

ENCLAVE, FIVE, CROSS, FOUR, SQUARE = range(5)


class Cell:
    def __init__(self, row, column, member, ready):
        self.row, self.column = row, column
        self.member, self.ready = member, ready
        self.random_order = (row * 37 + column * 11) % 101
        self.ts, self.type = 0, 0
        self.free = False
        self.submatch = 0


class Case:
    def __init__(self, name, picture, seed, swapped=None, alternate=False, super_colour=False,
                 has_tint=False):
        self.name, self.picture, self.seed, self.swapped = name, picture, seed, swapped
        self.alternate, self.super_colour, self.has_tint = alternate, super_colour, has_tint
        self.cells = {}
        for r, line in enumerate(picture.split("/")):
            for c, ch in enumerate(line):
                if ch != "-":
                    self.cells[(r, c)] = Cell(r, c, ch in "an", ch != "n")
        members = [cell for cell in self.cells.values() if cell.member]
        if swapped is not None:
            for cell in members:
                cell.ts, cell.type = MOVED, 1
            self.cells[swapped].type = 2
        self.members = sorted(members, key=lambda x: (-x.ts, x.random_order, x.row, x.column))
        self.rng = JavaLCG(*seed)
        self.bounds = []
        self.elements = []
        self.sub = 0
        self.tint = has_tint
        self.generate()

    def draw(self, n):
        self.bounds.append(n)
        return self.rng.next_int(n)

    def free(self, r, c):
        cell = self.cells.get((r, c))
        return cell is not None and cell.free

    def line(self, cell, dr, dc, limit):
        n = 0
        while n < limit and self.free(cell.row + dr * (n + 1), cell.column + dc * (n + 1)):
            n += 1
        return n

    def take(self, element, r, c):
        cell = self.cells[(r, c)]
        element.append(cell)
        cell.free = False

    def take_line(self, element, cell, dr, dc, count):
        for i in range(1, count + 1):
            self.take(element, cell.row + dr * i, cell.column + dc * i)

    def generate(self):
        self.matched = list(self.members)
        for cell in self.matched:
            cell.free = True
        n = len(self.matched)
        for i in range(n):
            j = self.draw(n)
            if j != i:
                self.matched[i], self.matched[j] = self.matched[j], self.matched[i]
        self.shuffled = list(self.matched)
        self.shuffle_words = self.rng.draws
        found = False
        for kind in range(5):
            if self.search(kind):
                found = True
                break
        if found:
            gen = [0, 1, 2, 3, 4]
            while gen:
                k = self.draw(len(gen))
                if not self.search(gen[k]):
                    gen[k] = gen[-1]
                    gen.pop()
        self.produced_any = found

    def search(self, kind):
        if kind == ENCLAVE and (self.alternate or (self.super_colour and self.tint)):
            return False
        for cell in self.matched:
            if cell.free and self.test(kind, cell):
                return True
        return False

    def centre(self, cell):
        cell.type, cell.ts = 100, NOW

    def test(self, kind, c):
        r, k = c.row, c.column
        if kind == ENCLAVE:
            u, d = self.line(c, -1, 0, 2), self.line(c, 1, 0, 2)
            lf, rt = self.line(c, 0, -1, 2), self.line(c, 0, 1, 2)
            order = None
            if u == 2 and d == 2 and (self.free(r, k - 1) or self.free(r, k + 1)):
                order = [(-1, 0, u), (1, 0, d), (0, -1, lf), (0, 1, rt)]
            elif lf == 2 and rt == 2 and (self.free(r - 1, k) or self.free(r + 1, k)):
                order = [(0, -1, lf), (0, 1, rt), (-1, 0, u), (1, 0, d)]
            if order is None:
                return False
            self.centre(c)
            e = []
            self.take(e, r, k)
            for dr, dc, n in order:
                self.take_line(e, c, dr, dc, n)
            return self.produce(e, "enclave")
        if kind in (FIVE, FOUR):
            limit = 4 if kind == FIVE else 3
            up, down = self.line(c, -1, 0, limit), self.line(c, 1, 0, limit)
            if up + down >= limit:
                e = []
                self.take(e, r, k)
                self.take_line(e, c, -1, 0, up)
                self.take_line(e, c, 1, 0, down)
                if self.produce(e, "five" if kind == FIVE else "fourH"):
                    return True
            left, right = self.line(c, 0, -1, limit), self.line(c, 0, 1, limit)
            if left + right < limit:
                return False
            e = []
            self.take(e, r, k)
            self.take_line(e, c, 0, -1, left)
            self.take_line(e, c, 0, 1, right)
            return self.produce(e, "five" if kind == FIVE else "fourV")
        if kind == CROSS:
            u, d = self.line(c, -1, 0, 3), self.line(c, 1, 0, 3)
            lf, rt = self.line(c, 0, -1, 3), self.line(c, 0, 1, 3)
            if u + d < 2 or lf + rt < 2:
                return False
            e = []
            self.take(e, r, k)
            for dr, dc, n in [(-1, 0, u), (1, 0, d), (0, -1, lf), (0, 1, rt)]:
                self.take_line(e, c, dr, dc, n)
            self.centre(c)
            return self.produce(e, "bomb")
        if not (self.free(r + 1, k) and self.free(r, k + 1) and self.free(r + 1, k + 1)):
            return False
        e = []
        for dr, dc in [(0, 0), (1, 0), (0, 1), (1, 1)]:
            self.take(e, r + dr, k + dc)
        if self.super_colour:
            ring = [(r - 1, k), (r - 1, k + 1), (r, k - 1), (r + 1, k - 1), (r + 2, k),
                    (r + 2, k + 1), (r, k + 2), (r + 1, k + 2)]
            for at in ring:
                if self.free(*at):
                    self.take(e, *at)
        return self.produce(e, "square")

    @staticmethod
    def before(a, b):
        if a.ts != b.ts:
            return a.ts > b.ts
        if a.type != b.type:
            return a.type > b.type
        return a.random_order < b.random_order

    def sort(self, cells):
        if len(cells) <= 1:
            return cells
        half = len(cells) // 2
        a, b = self.sort(cells[:half]), self.sort(cells[half:])
        out = []
        while a and b:
            out.append(a.pop(0) if self.before(a[0], b[0]) else b.pop(0))
        return out + a + b

    def produce(self, cells, shape):
        cells = self.sort(cells)
        for cell in cells:
            if cell.member:
                cell.submatch = self.sub
        self.sub += 1
        if self.super_colour:
            if shape == "enclave":
                self.tint = True
            spawn = None if shape in ("fourH", "fourV", "square") else cells[0]
            self.elements.append(("super", spawn, cells))
            return True
        for cell in cells:
            if cell.ready:
                self.elements.append((self.chip(shape), cell, cells))
                return True
        return False

    def chip(self, shape):
        if self.alternate:
            return {"square": "altmine", "fourH": "altline-horizontal",
                    "fourV": "altline-vertical", "bomb": "altbomb", "five": "altomni",
                    "enclave": "altomni"}[shape]
        if shape == "square":
            return "mine"
        return {"fourH": "line-horizontal", "fourV": "line-vertical", "bomb": "bomb",
                "five": "omni", "enclave": "tint"}[shape]


def pos(cell):
    return "%d,%d" % (cell.row, cell.column)


CASES = [
    Case("three_in_a_row", "aaa.", (11, 22)),
    Case("four_made_by_a_swap", ".aaaa.", (11, 22), swapped=(0, 3)),
    Case("four_down_a_column", "a/a/a/a/.", (5, 6)),
    Case("l_of_two_threes", "a../a../aaa", (3, 4)),
    Case("t_of_two_threes", "aaa/.a./.a.", (3, 4)),
    Case("five_with_a_sixth_cell", "..a../aaaaa", (8, 9)),
    Case("seven_in_a_row_a", "aaaaaaa", (1, 2)),
    Case("seven_in_a_row_b", "aaaaaaa", (2, 3)),
    Case("seven_in_a_row_c", "aaaaaaa", (4, 9)),
    Case("square_only", "aa./aa.", (7, 7)),
    Case("two_shapes_overlapping", "aaaa/..aa/..aa", (12, 34)),
    Case("four_and_square_apart", "aaaa./...../aa.../aa...", (21, 43)),
    Case("covered_four_makes_nothing", "nnnn./...../aa.../aa...", (21, 43)),
    Case("alternate_square", "aa./aa.", (7, 7), alternate=True),
    Case("alternate_four", ".aaaa.", (11, 22), swapped=(0, 3), alternate=True),
    Case("alternate_four_down_a_column", "a/a/a/a/.", (5, 6), alternate=True),
    Case("alternate_l", "a../a../aaa", (3, 4), alternate=True),
    Case("alternate_five", "aaaaa", (9, 1), alternate=True),
    Case("alternate_five_with_a_sixth_cell", "..a../aaaaa", (8, 9), alternate=True),
    Case("super_four", ".aaaa.", (11, 22), super_colour=True),
    Case("alternate_super_four", ".aaaa.", (11, 22), alternate=True, super_colour=True),
    Case("super_square_with_ring", ".a../.aa./.aa./..a.", (6, 5), super_colour=True),
    Case("super_l", "a../a../aaa", (3, 4), super_colour=True),
    Case("super_five", "aaaaa", (9, 1), super_colour=True),
    Case("super_enclave", "..a../aaaaa", (8, 9), super_colour=True),
    Case("super_enclave_after_a_tint", "..a../aaaaa", (8, 9), super_colour=True, has_tint=True),
]


def main():
    print("// Generated by tests/tools/bonus_golden.py; do not edit.")
    print("// name, picture, seed high and low, swapped cell, flags (1 alternate, 2 super,")
    print("// 4 has tint), members in match order, elements (chip@spawn:cells), sub-match")
    print("// numbers of the members, generator words used, generator state after; each case")
    print("// is preceded by the shuffled cells and the nextInt bounds drawn.")
    print("// clang-format off")
    for case in CASES:
        elements = " | ".join(
            "%s@%s:%s" % (chip, pos(spawn) if spawn else "none", " ".join(pos(c) for c in cells))
            for chip, spawn, cells in case.elements)
        flags = (1 if case.alternate else 0) | (2 if case.super_colour else 0) | (
            4 if case.has_tint else 0)
        swapped = "%d,%d" % case.swapped if case.swapped else ""
        print("// shuffled %s; nextInt %s" % (" ".join(pos(c) for c in case.shuffled),
                                             " ".join(str(b) for b in case.bounds)))
        print('{"%s", "%s", %d, %d, "%s", %d,' % (
            case.name, case.picture, case.seed[0], case.seed[1], swapped, flags))
        print(' "%s",' % " ".join(pos(c) for c in case.members))
        print(' "%s",' % elements)
        print(' "%s", %d,' % (" ".join(str(c.submatch) for c in case.members), case.rng.draws))
        print(' "Xoshiro128{%s}"},' % ", ".join(str(w) for w in case.rng.g.signed_state()))
    print("    // clang-format on")


if __name__ == "__main__":
    main()
