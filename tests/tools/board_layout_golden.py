#!/usr/bin/env python3
"""Golden lists of the board layout: the sprites a rebuild lists and the quads of the window
frame, written from the layout rules alone.

Cells: a position (r, c) counts as a cell when it lies in the loaded frame and the board has a
cell there that is not blocked. Cell centres are at (c * 114, r * 114).

Rebuild, in order:
1. checkerboard, frame row-major: CellLight when r + c is odd, CellDark when even;
2. borders for corner points (r, c) from minRow - 1 .. maxRow + 1 and minColumn - 1 ..
   maxColumn + 1, row-major, anchored at ((c + 0.5) * 114, (r + 0.5) * 114), by the mask
   1 (r, c), 2 (r, c + 1), 4 (r + 1, c), 8 (r + 1, c + 1): 0 nothing; 9 the inner corners for
   11 and 13, then Border 11 and Border 13; 6 the inner corners for 14 and 7, then Border 7 and
   Border 14; 7, 11, 13, 14 the inner corner for m, then Border m; others Border m. An inner
   corner for m lacks cell bit b = 15 & ~m: scaleX -1 when b is 1 or 4, scaleY -1 when b is 4
   or 8; CellCornerDark when the missing cell's r + c is even, CellCornerLight when odd;
3. pipes on fall-through cells of the level (frame row-major), direction s (bottom when none):
   entry at (c - s.dc / 4, r - s.dr / 4) cells: the pipe end for the side opposite s when the
   board has a cell of any type at (r - s.dr, c - s.dc), else the base; exit at
   (c + s.dc / 4, r + s.dr / 4): the end for s when the board has a cell at (r + s.dr, c + s.dc),
   else the base. The base is horizontal when s.dc != 0. Ends: left PipeHorizontalLeft, right
   PipeHorizontalRight, top PipeVerticalTop, bottom and diagonals PipeVerticalBottom.

Window frame: sides of the loaded frame F in the order left, bottom, right, top, a corner pass
then a straight pass; walks visit start + i * step for i = -1 .. n, move inward by the depth
(0 cell, 1 the inward neighbour is a cell, 2 otherwise), take edge e and start a clamped to the
clip region R, and keep runs of equal edge; a closed run (begin, end, edge, previous, next) is a
piece with sign s. Pieces shorter than a pixel are skipped; corner lengths at most 15. Border
templates are the fixture PIECES below (rectangle around the anchor, texture rectangle).

Run: python3 tests/tools/board_layout_golden.py > tests/match3/game/field/background/BoardLayoutGolden.h"""

import math
import random

CS = 114.0
SIDES = {
    "right": (0, 1), "rightbottom": (1, 1), "bottom": (1, 0), "leftbottom": (1, -1),
    "left": (0, -1), "lefttop": (-1, -1), "top": (-1, 0), "righttop": (-1, 1),
}
OPPOSITE = {"right": "left", "left": "right", "top": "bottom", "bottom": "top",
            "rightbottom": "lefttop", "lefttop": "rightbottom",
            "leftbottom": "righttop", "righttop": "leftbottom"}


def piece(mask):
    """The fixture border template of a mask: every mask's rectangle and texture differ."""
    return (-(10 + mask), -(12 + mask), 14 + mask, 16 + mask, mask / 16.0, 0.0, (mask + 1) / 16.0, 1.0)


PIECES = [piece(m) for m in range(16)]


class Board:
    """cells: {(r, c): kind} with kind "normal", "blocked" or ("fall", side or None)."""

    def __init__(self, cells, frame):
        self.cells = cells
        self.frame = frame  # (minRow, minColumn, maxRow, maxColumn)

    def in_frame(self, r, c):
        r0, c0, r1, c1 = self.frame
        return r0 <= r <= r1 and c0 <= c <= c1

    def is_cell(self, r, c):
        return self.in_frame(r, c) and (r, c) in self.cells and self.cells[(r, c)] != "blocked"

    def any_cell(self, r, c):
        return (r, c) in self.cells


def layout(board):
    out = []
    r0, c0, r1, c1 = board.frame
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            if board.is_cell(r, c):
                out.append(("CellLight" if (r + c) % 2 == 1 else "CellDark", c * CS, r * CS, 1, 1))

    def inner(r, c, m):
        b = 15 & ~m
        sx = -1 if b in (1, 4) else 1
        sy = -1 if b in (4, 8) else 1
        mr = r + (1 if b in (4, 8) else 0)
        mc = c + (0 if b in (1, 4) else 1)
        name = "CellCornerDark" if (mr + mc) % 2 == 0 else "CellCornerLight"
        out.append((name, (c + 0.5) * CS, (r + 0.5) * CS, sx, sy))

    def border(r, c, m):
        out.append(("Border_Tile_%d" % m, (c + 0.5) * CS, (r + 0.5) * CS, 1, 1))

    for r in range(r0 - 1, r1 + 2):
        for c in range(c0 - 1, c1 + 2):
            m = ((1 if board.is_cell(r, c) else 0) | (2 if board.is_cell(r, c + 1) else 0) |
                 (4 if board.is_cell(r + 1, c) else 0) | (8 if board.is_cell(r + 1, c + 1) else 0))
            if m == 0:
                continue
            if m == 9:
                inner(r, c, 11); inner(r, c, 13); border(r, c, 11); border(r, c, 13)
            elif m == 6:
                inner(r, c, 14); inner(r, c, 7); border(r, c, 7); border(r, c, 14)
            elif m in (7, 11, 13, 14):
                inner(r, c, m); border(r, c, m)
            else:
                border(r, c, m)

    def end_for(side):
        return {"left": "PipeHorizontalLeft", "right": "PipeHorizontalRight",
                "top": "PipeVerticalTop"}.get(side, "PipeVerticalBottom")

    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            kind = board.cells.get((r, c))
            if not isinstance(kind, tuple):
                continue
            side = kind[1] or "bottom"
            dr, dc = SIDES[side]
            base = "PipeHorizontalBase" if dc != 0 else "PipeVerticalBase"
            entry = end_for(OPPOSITE[side]) if board.any_cell(r - dr, c - dc) else base
            exit_ = end_for(side) if board.any_cell(r + dr, c + dc) else base
            out.append((entry, (c - 0.25 * dc) * CS, (r - 0.25 * dr) * CS, 1, 1))
            out.append((exit_, (c + 0.25 * dc) * CS, (r + 0.25 * dr) * CS, 1, 1))
    return out


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def window_frame(board, R):
    """R = (left, top, right, bottom). Quads (mask, corner, x1, y1, x2, y2, u1, v1, u2, v2)."""
    left, top, right, bottom = R
    r0, c0, r1, c1 = board.frame
    quads = []
    corners = []
    walks = [
        ("left", (r0, c0), (1, 0), r1 - r0 + 1, (0, 1), 1, (2, 8)),
        ("bottom", (r1, c1), (0, -1), c1 - c0 + 1, (-1, 0), -1, (2, 1)),
        ("right", (r1, c1), (-1, 0), r1 - r0 + 1, (0, -1), -1, (4, 1)),
        ("top", (r0, c0), (0, 1), c1 - c0 + 1, (1, 0), 1, (4, 8)),
    ]

    def corner(mask, px, py, xmin, xmax, ymin, ymax):
        for (dx, dy) in corners:
            if abs(dx - px) <= 1 and abs(dy - py) <= 1:
                return
        corners.append((px, py))
        x1, y1, x2, y2, u1, v1, u2, v2 = PIECES[mask]
        qx1, qx2, qy1, qy2 = px + x1, px + x2, py + y1, py + y2
        cx1, cx2 = max(qx1, xmin), min(qx2, xmax)
        cy1, cy2 = max(qy1, ymin), min(qy2, ymax)
        if cx1 >= cx2 or cy1 >= cy2:
            return
        fu = lambda x: u1 + (x - qx1) / (qx2 - qx1) * (u2 - u1)
        fv = lambda y: v1 + (y - qy1) / (qy2 - qy1) * (v2 - v1)
        quads.append((mask, True, cx1, cy1, cx2, cy2, fu(cx1), fv(cy1), fu(cx2), fv(cy2)))

    def draw(side, s, pq, begin, end, edge, prev, nxt, corner_pass):
        if (end - begin) * s < 1:
            return
        has_start = prev is not None and (prev - edge) * s > 0
        has_end = nxt is not None and (nxt - edge) * s > 0
        ls = min(15, (prev - edge) * s) if has_start else 0
        le = min(15, (nxt - edge) * s) if has_end else 0
        b = begin + s * ls
        e = end - s * le
        p, q = pq
        inf = math.inf
        if not corner_pass:
            x1, y1, x2, y2, u1, v1, u2, v2 = PIECES[p | q]
            if side in ("left", "right"):
                quads.append((p | q, False, edge + x1, b, edge + x2, e, u1, v1, u2, v2))
            else:
                quads.append((p | q, False, b, edge + y1, e, edge + y2, u1, v1, u2, v2))
            return
        if has_start:
            px, py = (edge, begin) if side in ("left", "right") else (begin, edge)
            lim = {"left": (-inf, edge + ls, -inf, b), "right": (edge - ls, inf, b, inf),
                   "top": (-inf, b, -inf, edge + ls), "bottom": (b, inf, edge - ls, inf)}[side]
            corner(q, px, py, *lim)
        if has_end:
            px, py = (edge, end) if side in ("left", "right") else (end, edge)
            lim = {"left": (-inf, edge + le, e, inf), "right": (edge - le, inf, -inf, e),
                   "top": (e, inf, -inf, edge + le), "bottom": (-inf, e, edge - le, inf)}[side]
            corner(p, px, py, *lim)

    for corner_pass in (True, False):
        for side, start, step, n, inward, s, pq in walks:
            run = None  # (edge, begin)
            prev = None
            for i in range(-1, n + 1):
                r = start[0] + i * step[0]
                c = start[1] + i * step[1]
                if board.is_cell(r, c):
                    depth = 0
                elif board.is_cell(r + inward[0], c + inward[1]):
                    depth = 1
                else:
                    depth = 2
                r += depth * inward[0]
                c += depth * inward[1]
                if side == "left":
                    e, a = max(left, (c - 0.5) * CS), clamp((r - 0.5) * CS, top, bottom)
                elif side == "right":
                    e, a = min(right, (c + 0.5) * CS), clamp((r + 0.5) * CS, top, bottom)
                elif side == "top":
                    e, a = max(top, (r - 0.5) * CS), clamp((c - 0.5) * CS, left, right)
                else:
                    e, a = min(bottom, (r + 0.5) * CS), clamp((c + 0.5) * CS, left, right)
                if run is not None and e != run[0]:
                    draw(side, s, pq, run[1], a, run[0], prev, e, corner_pass)
                    prev = run[0]
                    run = None
                if run is None:
                    if depth <= 1:
                        run = (e, a)
                    else:
                        prev = e
    return quads


def num(v):
    v = float(v)
    if v == int(v):
        return "%d" % int(v)
    return repr(v)


def board_text(board):
    parts = []
    for (r, c), kind in sorted(board.cells.items()):
        if kind == "normal":
            parts.append('{%d, %d, "normal", ""}' % (r, c))
        elif kind == "blocked":
            parts.append('{%d, %d, "blocked", ""}' % (r, c))
        else:
            parts.append('{%d, %d, "fall", "%s"}' % (r, c, kind[1] or ""))
    return "{" + ", ".join(parts) + "}"


def frame_text(board):
    return "{%d, %d, %d, %d}" % board.frame


def fixed_cases():
    cases = []
    cases.append(("lone cell", Board({(0, 0): "normal"}, (0, 0, 0, 0))))
    cases.append(("mask 9", Board({(0, 0): "normal", (1, 1): "normal"}, (0, 0, 1, 1))))
    cases.append(("negative rows", Board({(-1, 0): "normal", (0, 0): "normal", (0, 1): "normal"},
                                         (-1, 0, 0, 1))))
    cases.append(("blocked", Board({(0, 0): "normal", (0, 1): "blocked", (0, 2): "normal"},
                                   (0, 0, 0, 2))))
    cases.append(("outside frame", Board({(r, c): "normal" for r in range(3) for c in range(3)},
                                         (0, 0, 1, 1))))
    cases.append(("pipe", Board({(1, 3): "normal", (2, 3): ("fall", None), (3, 3): "normal"},
                                (1, 3, 3, 3))))
    cases.append(("pipe open below", Board({(1, 3): "normal", (2, 3): ("fall", None)}, (1, 3, 2, 3))))
    cases.append(("pipes sideways", Board({(0, 0): "normal", (0, 1): ("fall", "right"),
                                           (1, 1): ("fall", "left"), (1, 0): "normal",
                                           (2, 1): ("fall", "leftbottom"), (3, 0): "normal"},
                                          (0, 0, 3, 1))))
    return cases


def random_board(rng):
    r0, c0 = rng.randint(-3, 2), rng.randint(-3, 2)
    rows, cols = rng.randint(1, 7), rng.randint(1, 7)
    cells = {}
    for r in range(r0 - 1, r0 + rows + 1):
        for c in range(c0 - 1, c0 + cols + 1):
            x = rng.random()
            if x < 0.6:
                cells[(r, c)] = "normal"
            elif x < 0.7:
                cells[(r, c)] = "blocked"
            elif x < 0.8:
                cells[(r, c)] = ("fall", rng.choice([None, "left", "right", "top", "bottom",
                                                      "righttop"]))
    return Board(cells, (r0, c0, r0 + rows - 1, c0 + cols - 1))


def main():
    rng = random.Random(52)
    cases = fixed_cases() + [("random %d" % i, random_board(rng)) for i in range(12)]
    print("#pragma once")
    print("// Generated by tests/tools/board_layout_golden.py; do not edit.")
    print("// clang-format off")
    print()
    print("#include <vector>")
    print()
    print("namespace match3::board_layout_golden {")
    print()
    print("struct BoardCell {")
    print("    int row, column;")
    print("    const char* kind;  // \"normal\", \"blocked\" or \"fall\"")
    print("    const char* side;  // the fall-through direction, \"\" for none")
    print("};")
    print("struct LayoutSprite {")
    print("    const char* symbol;")
    print("    double x, y, scaleX, scaleY;")
    print("};")
    print("struct FrameQuad {")
    print("    int mask;")
    print("    bool corner;")
    print("    double x1, y1, x2, y2, u1, v1, u2, v2;")
    print("};")
    print("struct LayoutCase {")
    print("    const char* name;")
    print("    std::vector<BoardCell> cells;")
    print("    int frame[4];  // minRow, minColumn, maxRow, maxColumn")
    print("    std::vector<LayoutSprite> sprites;")
    print("};")
    print("struct FrameCase {")
    print("    std::vector<BoardCell> cells;")
    print("    int frame[4];")
    print("    double clip[4];  // left, top, right, bottom")
    print("    std::vector<FrameQuad> quads;")
    print("};")
    print()
    print("// The border template of a mask: rectangle x1, y1, x2, y2, texture u1, v1, u2, v2.")
    print("inline const double Pieces[16][8] = {")
    for p in PIECES:
        print("    {%s}," % ", ".join(num(v) for v in p))
    print("};")
    print()
    print("inline const std::vector<LayoutCase> LayoutCases = {")
    for name, board in cases:
        sprites = layout(board)
        print('    {"%s", %s, %s, {' % (name, board_text(board), frame_text(board)))
        for s in sprites:
            print('        {"%s", %s, %s, %s, %s},' % (s[0], num(s[1]), num(s[2]), num(s[3]), num(s[4])))
        print("    }},")
    print("};")
    print()
    frame_cases = []
    for i in range(16):
        board = random_board(rng) if i >= 2 else fixed_cases()[4 + i][1]
        r0, c0, r1, c1 = board.frame
        left = rng.uniform((c0 - 0.6) * CS, (c0 + 0.8) * CS)
        top = rng.uniform((r0 - 0.6) * CS, (r0 + 0.8) * CS)
        right = rng.uniform(max(left + 1, (c1 - 0.8) * CS), (c1 + 0.6) * CS + 2)
        bottom = rng.uniform(max(top + 1, (r1 - 0.8) * CS), (r1 + 0.6) * CS + 2)
        R = tuple(round(v, 2) for v in (left, top, right, bottom))
        frame_cases.append((board, R, window_frame(board, R)))
    print("inline const std::vector<FrameCase> FrameCases = {")
    for board, R, quads in frame_cases:
        print("    {%s, %s, {%s}, {" % (board_text(board), frame_text(board),
                                         ", ".join(num(v) for v in R)))
        for q in quads:
            print("        {%d, %s, %s}," % (q[0], "true" if q[1] else "false",
                                            ", ".join(num(v) for v in q[2:])))
        print("    }},")
    print("};")
    print()
    print("}  // namespace match3::board_layout_golden")
    print("// clang-format on")


if __name__ == "__main__":
    main()
