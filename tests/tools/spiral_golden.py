#!/usr/bin/env python3
"""Golden values for the spiral cell index, written from its ring description alone: ring m
holds its left column top to bottom, then for each inner column from left to right the top
cell and the bottom cell, then its right column top to bottom. Python integers do not
overflow, so the large-coordinate cases show the exact indices and where 32 bits end.

Run: python3 tests/tools/spiral_golden.py
Prints C++ initialisers that tests/math/SpiralIndexTest.cpp checks in as constants."""


def ring_order(m):
    """Positions (row, column) of ring m in index order, built by walking the ring."""
    if m == 0:
        return [(0, 0)]
    cells = [(r, -m) for r in range(-m, m + 1)]
    for c in range(-m + 1, m):
        cells.append((-m, c))
        cells.append((m, c))
    cells += [(r, m) for r in range(-m, m + 1)]
    return cells


def index_of(row, col):
    """Index by counting: all smaller rings, then the position within the ring."""
    m = max(abs(row), abs(col))
    if m == 0:
        return 0
    base = (2 * m - 1) ** 2
    if col == -m:
        return base + (row + m)
    if col == m:
        return base + 6 * m - 1 + (row + m)
    inner = col + m - 1  # 0 for the first inner column
    return base + 2 * m + 1 + 2 * inner + (0 if row == -m else 1)


def main():
    print("// rings 0 to 3: {index, row, column} in index order")
    n = 0
    for m in range(4):
        for (r, c) in ring_order(m):
            assert index_of(r, c) == n
            print("{%d, %d, %d}," % (n, r, c))
            n += 1

    limit = 23169
    print("// the largest ring whose indices all fit a signed 32-bit integer: %d" % limit)
    assert (2 * limit + 1) ** 2 - 1 <= 2**31 - 1 < (2 * (limit + 1) + 1) ** 2 - 1
    print("// last index of that ring: %d" % ((2 * limit + 1) ** 2 - 1))
    print("// large coordinates: {index, row, column}")
    for (r, c) in [(limit, limit), (-limit, -limit), (limit, -limit), (-limit, limit),
                   (0, limit), (0, -limit), (limit, 0), (-limit, 0), (23000, -17),
                   (-12345, 23169), (40, 23168)]:
        i = index_of(r, c)
        assert i <= 2**31 - 1
        print("{%d, %d, %d}," % (i, r, c))
    print("// positions beyond the limit and their true indices (too large for 32 bits or not)")
    for (r, c) in [(limit + 1, 0), (0, -(limit + 1)), (limit + 1, limit + 1)]:
        print("// (%d, %d) -> %d" % (r, c, index_of(r, c)))


if __name__ == "__main__":
    main()
