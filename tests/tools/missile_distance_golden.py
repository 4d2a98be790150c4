#!/usr/bin/env python3
"""Golden grids of the missile distance fields, from the rules alone.

Boards are rows of characters: '.' an open cell, 'C' a covered cell, 'J' a cell with jam,
'-' a hole. Every cell is active. Extras per board: generator cells, plates between two
cells, portal edges (source, target). Prints each grid row by row, as the tests hold them.

DistanceData: breadth first from the seeds over the four sides (right, bottom, left, top);
a step onto a cell costs 1 and goes on the direct queue, a step into a hole costs 1000 and
goes on the jump queue; the jump queue is read only when the direct queue is dry; the first
value written to a position stays.

MissileDistance: a best-first spread of the highest value; ties leave in insertion order;
entry scores 50000000/10000000 for generator cells (open/closed), 2000000/1000000 for rim
cells, -1 otherwise; a step loses the entered cell's cost (+1 across a plate, +10 through a
portal); at the end every reached cell gets its own cost back.
"""

import heapq

SIDES = [(0, 1), (1, 0), (0, -1), (-1, 0)]
NO_CELL = 2147483647


def distance_to(board, seed_char):
    rows, cols = len(board), len(board[0])
    dist = [[-1] * cols for _ in range(rows)]
    direct, jump = [], []

    def enqueue(q, r, c, v):
        if dist[r][c] == -1:
            dist[r][c] = v
            q.append((r, c, v))

    for r in range(rows):
        for c in range(cols):
            if board[r][c] == seed_char:
                enqueue(direct, r, c, 0)
    di = ji = 0
    while True:
        if di < len(direct):
            r, c, v = direct[di]
            di += 1
        elif ji < len(jump):
            r, c, v = jump[ji]
            ji += 1
        else:
            break
        for dr, dc in SIDES:
            nr, nc = r + dr, c + dc
            if not (0 <= nr < rows and 0 <= nc < cols):
                continue
            if board[nr][nc] != '-':
                enqueue(direct, nr, nc, v + 1)
            else:
                enqueue(jump, nr, nc, v + 1000)
    return dist


def neighbour_score(board, generators=(), plates=(), portals=()):
    rows, cols = len(board), len(board[0])

    def cell(r, c):
        return 0 <= r < rows and 0 <= c < cols and board[r][c] != '-'

    def cost(r, c):
        if not cell(r, c):
            return NO_CELL
        return 2 if board[r][c] == 'C' else 0

    def entry(r, c):
        if not cell(r, c):
            return -1
        is_open = board[r][c] != 'C'
        if (r, c) in generators:
            return 50000000 if is_open else 10000000
        if any(not cell(r + dr, c + dc) for dr, dc in SIDES):
            return 2000000 if is_open else 1000000
        return -1

    plate_set = set()
    for a, b in plates:
        plate_set.add((a, b))
        plate_set.add((b, a))
    dist = {}
    heap = []
    order = {}
    counter = 0
    for r in range(rows):
        for c in range(cols):
            dist[(r, c)] = entry(r, c)
            order[(r, c)] = counter
            counter += 1
            heapq.heappush(heap, (-dist[(r, c)], order[(r, c)], (r, c)))
    done = set()

    def offer(p, v):
        if dist[p] < 0 or v > dist[p]:
            dist[p] = v
            heapq.heappush(heap, (-v, order[p], p))

    while heap:
        negv, _, p = heapq.heappop(heap)
        if p in done or -negv != dist[p]:
            continue
        done.add(p)
        v = dist[p]
        if v < 0:
            continue
        r, c = p
        for dr, dc in SIDES:
            n = (r + dr, c + dc)
            if 0 <= n[0] < rows and 0 <= n[1] < cols and cost(*n) != NO_CELL:
                offer(n, v - (cost(*n) + (1 if (p, n) in plate_set else 0)))
        for a, b in portals:
            for src, dst in ((a, b), (b, a)):
                if src == p and cost(*dst) != NO_CELL:
                    offer(dst, v - (cost(*dst) + 10))
    out = [[-1] * cols for _ in range(rows)]
    for (r, c), v in dist.items():
        if cost(r, c) != NO_CELL and v > 0:
            v += cost(r, c)
        out[r][c] = v
    return out


def show(name, grid):
    print(name)
    for row in grid:
        print("  " + " ".join(str(v) for v in row))


if __name__ == "__main__":
    show("jam across holes", distance_to(["J.-..", "..-..", "---.."], 'J'))
    show("cover row", neighbour_score(["...", "CCC", "..."], generators={(0, 1)}))
    show("plate", neighbour_score(["..."], generators={(0, 0)}, plates=[((0, 0), (0, 1))]))
    show("portal", neighbour_score([".-."], generators={(0, 0)}, portals=[((0, 0), (0, 2))]))
    show("closed generator", neighbour_score(["C", "C"], generators={(0, 0)}))
