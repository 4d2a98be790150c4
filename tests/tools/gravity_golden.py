#!/usr/bin/env python3
"""Golden values for the gravity graph, the generator nodes and the colour adjuster, written
from the rules alone.

- The diagonal plate test: a step from X to its diagonal neighbour Y may go round the corner
  through V (beside X toward Y's row) or through H (beside X toward Y's column). A route is
  cut by a plate on either of its two borders or by its side cell being missing or blocked;
  the step crosses a plate when both routes are cut and at least one cut is a plate. Six
  inputs (plates X|V, X|H, Y|H, Y|V, V out, H out), 64 rows.
- The colour adjuster's shuffle and the three worked examples, in exact integers.
- Generator node draws: lock-aware weighted draws on the node's JavaLCG with the number of
  generator words each draw took.

Run: python3 tests/tools/gravity_golden.py
Prints the constants that tests/match3/engine/field/ checks in."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from random_golden import JavaLCG  # noqa: E402


def diagonal_table():
    rows = []
    for bits in range(64):
        p_xv, p_xh, p_yh, p_yv, v_out, h_out = [(bits >> i) & 1 == 1 for i in range(6)]
        via_v_cut = p_xv or p_yv or v_out
        via_h_cut = p_xh or p_yh or h_out
        any_plate = p_xv or p_xh or p_yh or p_yv
        crosses = via_v_cut and via_h_cut and any_plate
        rows.append(1 if crosses else 0)
    return rows


def isqrt(x):
    lo, hi = 1, 30000
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if mid * mid > x:
            hi = mid
        else:
            lo = mid
    return lo


def normalize(w):
    m = max(0, max(w))
    if m > 1000:
        w = [max(1, v * 1000 // m) if v > 0 else v for v in w]
    length = isqrt(sum(v * v for v in w))
    return [max(1, v * 1000 // length) if v > 0 else 0 for v in w]


def shuffle(seed):
    rng = JavaLCG(0, seed)
    order = list(range(6))
    for i in range(6):
        j = rng.next_int(6)
        order[i], order[j] = order[j], order[i]
    return order


def adjust(weights, increase, order):
    w = list(weights)
    if increase <= 0:
        return w, None
    w = normalize(w)
    s = sum(w)
    n = sum(1 for v in w if v > 0)
    q = sum(v * v for v in w)
    t = s * s + increase * q
    if n * q < t:
        k = 0
        while (n + k) * q < t:
            k += 1
        for _ in range(k):
            for slot in order:
                if w[slot] == 0:
                    w[slot] = 1
                    break
    w = normalize(w)
    s = sum(w)
    n = sum(1 for v in w if v != 0)
    mean = s // n if n else 0
    lo, hi = 0, 1001
    probe, last_mid = w, None
    while hi - lo > 1:
        mid = (lo + hi) // 2
        keep = 1000 - mid
        probe = [(v * keep + mean * mid) // 1000 if v != 0 else 0 for v in w]
        ps = sum(probe)
        pq = sum(v * v for v in probe)
        last_mid = mid
        if ps * ps * q < t * pq:
            lo = mid
        else:
            hi = mid
    return probe, last_mid


def draw(rng, weights, locked, active):
    total = sum(weights)
    unlocked = [i for i in range(8) if not locked[i]]
    a = sum(weights[i] for i in unlocked)
    n = sum(1 for i in unlocked if weights[i] > 0)
    if n == 0 or not active:
        ignore = True
    elif n == 1:
        ignore = rng.next_int(2) == 0
    elif n == 2:
        ignore = rng.next_int(3) == 0
    else:
        ignore = False
    if ignore:
        r = rng.next_int(total)
        for i in range(8):
            if weights[i] > r:
                return i
            r -= weights[i]
    r = rng.next_int(a)
    for i in unlocked:
        if weights[i] > r:
            return i
        r -= weights[i]
    return 0


DRAW_CASES = [
    # name, weights, locked slots, active
    ("ThreeUnlocked", [100, 100, 100, 100, 0, 0, 0, 0], [0], True),
    ("TwoUnlocked", [100, 100, 100, 0, 0, 0, 0, 0], [0], True),
    ("OneUnlocked", [300, 100, 0, 0, 0, 0, 0, 0], [0], True),
    ("AllLocked", [100, 100, 0, 0, 0, 0, 0, 0], [0, 1], True),
    ("Inactive", [100, 100, 100, 100, 0, 0, 0, 0], [0, 1, 2], False),
    ("AllZero", [0, 0, 0, 0, 0, 0, 0, 0], [], True),
]
DRAW_SEED = (12345, 678)
DRAWS = 12


def arr(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


def main():
    print("// Diagonal plate crossing, row = bits pXV 1, pXH 2, pYH 4, pYV 8, vOut 16, hOut 32.")
    print("const int kDiagonalCrosses[64] = %s;" % arr(diagonal_table()))
    seed = 1476693783
    order = shuffle(seed)
    print("const int32_t kAdjusterSeed = %d;" % seed)
    print("const int32_t kShuffle[6] = %s;" % arr(order))
    for name, weights, inc in [
        ("Four", [100, 100, 100, 100, 0, 0, 0, 0], 1),
        ("SixOnes", [1, 1, 1, 1, 1, 1, 0, 0], 1),
        ("ThreeTwo", [300, 100, 100, 0, 0, 0, 0, 0], 2),
        ("Huge", [100000, 300000, 0, 0, 0, 0, 100000, 0], 1),
    ]:
        out, last_mid = adjust(weights, inc, order)
        print("// %s: last probe mid %s" % (name, last_mid))
        print("const int32_t kAdjusted%s[8] = %s;" % (name, arr(out)))
    for name, weights, locked, active in DRAW_CASES:
        rng = JavaLCG(*DRAW_SEED)
        lock = [i in locked for i in range(8)]
        slots, words = [], []
        for _ in range(DRAWS):
            before = rng.draws
            slots.append(draw(rng, weights, lock, active))
            words.append(rng.draws - before)
        print("const int32_t kDraw%sSlots[%d] = %s;" % (name, DRAWS, arr(slots)))
        print("const int32_t kDraw%sWords[%d] = %s;" % (name, DRAWS, arr(words)))


if __name__ == "__main__":
    main()
