#!/usr/bin/env python3
"""Golden values for the schedules of omni and tint singularities and of the super tint's
launcher, written from the rules alone: the colour choice for the capture (three rounds of
weighted draws over the board's colour counts), the scanline order, the activation times with
the omni's budget scaling, the explosion slots dealt by n draws of nextInt(n), the conversion
draws nextInt(2) of line conversions, and the listener-visible times of every action. The
values of data/engine_constants.json are used unless a case overrides them.

Run: python3 tests/tools/singularity_golden.py
Prints the tables that tests/match3/engine/field/chip/OmniChipTest.cpp, TintChipTest.cpp and
tests/match3/engine/trigger/SingularityTest.cpp check in."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from colors_golden import Generator  # noqa: E402
from engine_constants_golden import sequence  # noqa: E402
from random_golden import JavaLCG  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SEED = 99

PAINT, LINE, BOMB, DESTROY, CHARGE = 1, 8, 16, 64, 128
OMNI_LINK, TINT_LINK, BONUS_SCAN, LOCK, END = 512, 1024, 2048, 4096, 8192
MISSILES, SPREAD, PRE_END = 16384, 32768, 65536
ALTMINE, ALTLINE, ALTBOMB, FIRE_FUSE = 131072, 262144, 524288, 1048576
TAG_COL, TAG_ROW = 2097152, 4194304
SOURCE = -2   # the singularity's own chip
NONE = -1     # no chip
SUPER = 6


def load():
    with open(os.path.join(ROOT, "data", "engine_constants.json")) as f:
        data = json.load(f)
    c = dict(data["params"])
    for name, s in data["sequences"].items():
        c[name] = sequence(s["start"], s["finish"], s["steps"])
    return c


def sample(points, i):
    if i < 0:
        return 0
    return points[min(i, len(points) - 1)]


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def choose_color(rng, board, preferred, forbidden, locked=0, used=0):
    """board: list of (row, column, colour, capturable) in active order."""
    weights = [0] * 8
    for _, _, color, _ in board:
        if color is not None:
            weights[color] += 1
    preferred &= ~(locked | used)
    rounds = [preferred & ~forbidden, ~(forbidden | locked), ~forbidden]
    best, best_count = None, -1
    for r, mask in enumerate(rounds):
        g = Generator(weights)
        g.begin(mask & 255)
        while True:
            color = g.take_next(rng)
            if color < 0:
                break
            count = sum(1 for _, _, c, cap in board if cap and c == color)
            if count > best_count:
                best, best_count = color, count
        if r < 2 and best_count > 0:
            return best
    return best


def collect(board, color):
    return sorted([(r, c) for r, c, col, cap in board if cap and col == color])


def deal(rng, n):
    index = list(range(n))
    for i in range(n):
        j = rng.next_int(n)
        if j != i:
            index[i], index[j] = index[j], index[i]
    return index


def omni(c, rng, board, touched, meld, fused):
    """Returns (colour, chips, actions) with actions (chip, time, type, delay)."""
    converting = meld in (2, 3)
    color = choose_color(rng, board, touched, (1 << SUPER) if converting else 0)
    if color is None:
        color = 0
    chips = collect(board, color)
    n = len(chips)
    d, l = c["OmniDelayTime"], c["OmniLinkTime"]
    act = c["OmniActivationSeq"]
    s = sum(sample(act, i - 1) for i in range(n))
    budget = max(0, c["OmniMaxActivationTime"] - d - l)
    p = q = 1
    if s > budget and s // 100 != 0:
        p, q = budget // 100, s // 100
    step = [trunc_div(sample(act, i - 1) * p, q) for i in range(n)]
    bits, seq = CHARGE, None
    if meld == 2:
        bits, seq = CHARGE | LINE | LOCK, c["OmniLineExplosionSeq"]
    elif meld == 3:
        bits, seq = CHARGE | BOMB | LOCK, c["OmniBombExplosionSeq"]
    t0 = d + sum(step) + l + c["OmniDelayAfterActivationBeforeExplosion"]
    timings = []
    x = t0
    for k in range(n):
        if seq:
            x += sample(seq, k - 1)
            timings.append(x)
    index = deal(rng, n)
    actions = []
    t = d
    e_last = 0
    for i in range(n):
        t += step[i]
        e = timings[index[i]] if seq else t0
        actions.append((i, t + l, SPREAD, e - (t + l) + c["OmniEnergycubeLockTime"]))
        actions.append((i, t, OMNI_LINK, l))
        actions.append((i, t + l, bits, e - (t + l)))
        e_last = e
    t_end = t + l if n else d + l
    if meld == 0 and fused is not None:
        for i, cell in enumerate(chips):
            if cell == fused:
                actions.append((i, e_last, BONUS_SCAN, 0))
    actions.append((NONE, t_end + c["OmniPreEndDelay"], PRE_END, 0))
    actions.append((NONE, t_end + c["OmniEndDelay"], END, 0))
    t_self = t_end + c["OmniSelfExplosionDelay"] + c["OmniEndDelay"]
    if meld == 1:
        actions.append((SOURCE, t_self, MISSILES, 0))
    actions.append((SOURCE, t_self, DESTROY, c["OmniDecayTime"]))
    return color, chips, actions


class Logged:
    """The generator with a log of every bounded draw: (phase, bound, value)."""

    def __init__(self, rng):
        self.rng, self.log, self.phase = rng, [], ""

    def next_int(self, n):
        v = self.rng.next_int(n)
        self.log.append((self.phase, n, v))
        return v


def alt_omni(c, rng, board, touched, meld, fused, rows, columns):
    """The alternate omni at 0,0 of a rows x columns board. Returns (colour, chips, actions,
    tags by target, draw log)."""
    log = Logged(rng)
    log.phase = "colour"
    color = choose_color(log, board, touched, (1 << SUPER) if meld in (1, 2, 3) else 0)
    if color is None:
        color = 0
    # Chips in the omni's cell or the fused cell first, then by row and column.
    chips = sorted(collect(board, color), key=lambda rc: (rc not in ((0, 0), fused), rc))
    n = len(chips)
    bits, seq = CHARGE, None
    if meld == 1:
        bits, seq = CHARGE | ALTMINE | LOCK, c["OmniMineExplosionSeq"]
    elif meld == 2:
        bits, seq = CHARGE | ALTLINE | LOCK, c["AltOmniLineExplosionSeq"]
    elif meld == 3:
        bits, seq = CHARGE | ALTBOMB | LOCK, c["OmniBombExplosionSeq"]
    b = c["AltOmniComboDelayTime"] if seq else c["AltOmniDelayTime"]
    l = c["OmniLinkTime"]
    act = c["AltOmniActivationSeq"]
    s = sum(sample(act, i - 1) for i in range(n))
    budget = max(0, c["OmniMaxActivationTime"] - b - l)
    p = q = 1
    if s > budget and s // 100 != 0:
        p, q = budget // 100, s // 100

    def add(running, i):
        return int(running + sample(act, i - 1) * p / q)

    e = b
    for i in range(n):
        e = add(e, i)
    e += l + c["OmniDelayAfterActivationBeforeExplosion"]
    slots = []
    x = e
    for k in range(n):
        if seq:
            x += sample(seq, k - 1)
            slots.append(x)
    log.phase = "order"
    index = deal(log, n)
    log.phase = "tag"
    tags = [0] * n
    row_count, col_count = [0] * rows, [0] * columns
    for i in range(n):
        k = index[i]
        r, col = chips[k]
        if log.next_int(2) == 0:
            tags[k] = TAG_ROW
            row_count[r] += 1
        else:
            tags[k] = TAG_COL
            col_count[col] += 1
    changed = True
    while changed:
        changed = False
        for i in range(n):
            k = index[i]
            r, col = chips[k]
            if tags[k] == TAG_ROW and row_count[r] - 1 > col_count[col]:
                tags[k], changed = TAG_COL, True
                row_count[r] -= 1
                col_count[col] += 1
            elif tags[k] == TAG_COL and col_count[col] - 1 > row_count[r]:
                tags[k], changed = TAG_ROW, True
                col_count[col] -= 1
                row_count[r] += 1
    actions = []
    t = b
    last = 0
    for i in range(n):
        t = add(t, i)
        xi = slots[index[i]] if seq else e
        actions.append((i, t + l, SPREAD, xi - (t + l) + c["OmniEnergycubeLockTime"]))
        actions.append((i, t, OMNI_LINK, l))
        actions.append((i, t + l, bits | tags[i], xi - (t + l)))
        last = xi
    end = t + l
    if meld == 0 and fused is not None:
        for i, cell in enumerate(chips):
            if cell == fused:
                actions.append((i, last, BONUS_SCAN, 0))
    actions.append((NONE, end + c["OmniPreEndDelay"], PRE_END, 0))
    actions.append((NONE, end + c["OmniEndDelay"], END, 0))
    d = end + c["OmniSelfExplosionDelay"] + c["OmniEndDelay"]
    actions.append((SOURCE, d - c["AltOmniFireDelay"], FIRE_FUSE, 0))
    actions.append((SOURCE, d, DESTROY, c["OmniDecayTime"]))
    return color, chips, actions, tags, log.log


def tint(c, rng, board, own, touched, meld):
    converting = meld in (2, 3)
    forbidden = (1 << SUPER) if converting else (1 << own)
    mask = 0
    if meld == 5:
        chips = sorted([(r, col) for r, col, color, cap in board
                        if cap and not (1 << color) & forbidden])
    else:
        first = choose_color(rng, board, touched, forbidden)
        if first is None:
            first = own
        chips = collect(board, first)
        mask = 1 << first
        if converting:
            second = choose_color(rng, board, touched | (1 << own), mask | forbidden)
            if second is None:
                second = own
            chips += collect(board, second)
            mask |= 1 << second
        chips = sorted(chips)
    n = len(chips)
    l = c["TintLinkTime"]
    act = c["TintTintActivationSeq"] if meld == 5 else c["TintActivationSeq"]
    seq = {2: c["TintLineExplosionSeq"], 3: c["TintBombExplosionSeq"]}.get(meld)
    bits = PAINT
    if meld == 2:
        bits |= LINE | CHARGE | LOCK
    elif meld == 3:
        bits |= BOMB | CHARGE | LOCK
    offsets = []
    t = 0
    for i in range(n):
        t += sample(act, i - 1)
        offsets.append(t)
    span = offsets[-1] if n else 0
    base = span + l + c["TintDelayAfterActivationBeforeExplosion"]
    slots = []
    x = base
    for j in range(n):
        x += sample(seq, j - 1) if seq else 0
        slots.append(x)
    final = (slots[-1] + l if n else base + l) if seq else base + l
    index = deal(rng, n)
    unlock = final + c["TintComboUnlockDelay"] if seq else span + c["TintUnlockDelay"]
    actions = []
    for i in range(n):
        ti = offsets[i]
        actions.append((i, ti, TINT_LINK, l))
        actions.append((i, ti + l, SPREAD, unlock - (ti + l) + c["TintEnergycubeLockTime"]))
        actions.append((i, ti + l, bits, slots[index[i]] - (ti + l) if seq else 0))
    actions.append((NONE, span + c["TintPreEndDelay"], PRE_END, 0))
    actions.append((NONE, span + c["TintEndDelay"], END, 0))
    z = span + c["TintEndDelay"] + c["TintSelfExplosionDelay"]
    if meld == 1:
        actions.append((SOURCE, z, MISSILES, 0))
    actions.append((SOURCE, z, DESTROY, c["TintDecayTime"]))
    return mask, chips, actions, unlock


def launcher(c, rng, board, color, preferred, restricted, count, action, explosion):
    """The super tint's schedule; count 1, 2 or -1 (every colour)."""
    mask = 0
    if count == -1:
        chips = sorted([(r, col) for r, col, cc, cap in board
                        if cap and not (1 << cc) & restricted])
    else:
        first = choose_color(rng, board, preferred, restricted)
        if first is None:
            first = color
        chips = collect(board, first)
        mask = 1 << first
        if count == 2:
            second = choose_color(rng, board, preferred | (1 << color), mask | restricted)
            if second is None:
                second = color
            chips += collect(board, second)
            mask |= 1 << second
        chips = sorted(chips)
    n = len(chips)
    link = c["TintLinkTime"]
    act = c["TintActivationSeq"]
    t, times = 0, []
    for k in range(n):
        t += sample(act, k - 1)
        times.append(t)
    a = times[-1] if n else 0
    xs = []
    if explosion:
        x = a + link + c["TintDelayAfterActivationBeforeExplosion"]
        for k in range(n):
            x += sample(explosion, k - 1)
            xs.append(x)
        e = xs[-1] + link if n else a + link + c["TintDelayAfterActivationBeforeExplosion"] + link
    index = deal(rng, n)
    u = e + c["TintComboUnlockDelay"] if explosion else a + c["TintUnlockDelay"]
    actions = []
    for k in range(n):
        actions.append((k, times[k], TINT_LINK, link))
        actions.append((k, times[k] + link, SPREAD,
                        u - (times[k] + link) + c["TintEnergycubeLockTime"]))
        actions.append((k, times[k] + link, action,
                        xs[index[k]] - (times[k] + link) if explosion else 0))
    actions.append((NONE, a + c["TintPreEndDelay"], PRE_END, 0))
    actions.append((NONE, a + c["TintEndDelay"], END, 0))
    return mask, chips, actions, u


def table(name, actions):
    rows = ",\n".join("    {%d, %d, %d, %d}" % a for a in actions)
    return "const Scheduled %s[] = {\n%s,\n};" % (name, rows)


def emit(name, actions, rng, chips=None):
    print(table(name, actions))
    if chips is not None:
        print("// captured cells in scanline order: %s" % chips)
    print("const int32_t %sNext = %d;  // the generator's next nextInt(65536)" %
          (name, rng.next_int(65536)))
    print()


def cell_board(cells):
    return [(r, col, color, True) for r, col, color in cells]


def main():
    c = load()

    print("// OmniChipTest")
    # The omni stands at 0,0 on a 2x4 board; each board lists (row, column, colour).
    three = cell_board([(0, 1, 4), (0, 2, 2), (0, 3, 4), (1, 0, 2), (1, 2, 2)])
    for name, board, touched in (("kOmniNone", [], 1 << 2),
                                 ("kOmniOne", cell_board([(0, 2, 2)]), 1 << 2),
                                 ("kOmniThree", three, 0)):
        rng = JavaLCG(0, SEED)
        _, chips, actions = omni(c, rng, board, touched, 0, None)
        emit(name, actions, rng, chips)
    # Omni with a line of colour 2 that stood at 0,1 (taken away by the combo).
    line_board = cell_board([(0, 2, 2), (0, 3, 4), (1, 0, 2), (1, 2, 2)])
    rng = JavaLCG(0, SEED)
    _, chips, actions = omni(c, rng, line_board, 1 << 2, 2, (0, 1))
    print(table("kOmniLine", actions))
    print("// captured cells in scanline order: %s" % chips)
    charges = sorted([a for a in actions if a[2] & CHARGE], key=lambda a: a[1])
    print("const int32_t kOmniLineDirections[] = {%s};  // 0 horizontal, by charge time" %
          ", ".join(str(rng.next_int(2)) for _ in charges))
    print("const int32_t kOmniLineNext = %d;" % rng.next_int(65536))
    print()
    # Omni with a mine of colour 4 at 0,1: one chip of colour 4 left on the board.
    rng = JavaLCG(0, SEED)
    _, chips, actions = omni(c, rng, cell_board([(0, 3, 4)]), 1 << 4, 1, (0, 1))
    emit("kOmniMine", actions, rng, chips)
    # Omni melded with a plain chip of colour 2 at 0,1 that stays on the board.
    rng = JavaLCG(0, SEED)
    _, chips, actions = omni(c, rng, cell_board([(0, 1, 2), (0, 3, 2)]), 1 << 2, 0, (0, 1))
    emit("kOmniRegular", actions, rng, chips)

    # Scaling: three chips, the activation budget and sequence changed.
    print("// link times of three chips: OmniMaxActivationTime, sequence start, end, steps")
    d, l = c["OmniDelayTime"], c["OmniLinkTime"]
    for name, max_time, seq in (("kScaled", d + l + 2000, (1500, 400, 12)),
                                ("kNegativeBudget", 0, (1500, 400, 12)),
                                ("kSumUnder100", d + l + 50, (50, 40, 2))):
        cc = dict(c)
        cc["OmniMaxActivationTime"] = max_time
        cc["OmniActivationSeq"] = sequence(*seq)
        rng = JavaLCG(0, SEED)
        _, _, actions = omni(cc, rng, three, 0, 0, None)
        links = [a[1] for a in actions if a[2] == OMNI_LINK]
        ends = [a[1] for a in actions if a[2] in (PRE_END, END, DESTROY)]
        print("const int32_t %sLinks[] = {%s};  // then pre-end, end, destroy: %s" %
              (name, ", ".join(map(str, links)), ", ".join(map(str, ends))))
        print("const int32_t %sEnds[] = {%s};" % (name, ", ".join(map(str, ends))))
    print()

    print("// AltOmniChipTest")
    # The alternate omni stands at 0,0 on a 2x4 board.
    for name, board, touched, meld, fused in (
            ("kAltOmniNone", [], 0, 0, None),
            ("kAltOmniThree", three, 0, 0, None),
            ("kAltOmniRegular", cell_board([(0, 1, 2), (0, 3, 2), (1, 1, 2), (1, 3, 4)]),
             1 << 2, 0, (0, 1)),
            ("kAltOmniLine", cell_board([(0, 2, 2), (0, 3, 2), (1, 0, 2), (1, 2, 2),
                                         (1, 3, SUPER)]), 0, 2, (0, 1))):
        rng = JavaLCG(0, SEED)
        color, chips, actions, tags, log = alt_omni(c, rng, board, touched, meld, fused, 2, 4)
        print("// colour %d; captured cells in scanline order: %s" % (color, chips))
        print("// draws: %s" % " ".join("%s:%d=%d" % d for d in log))
        # A build without draws has no table; its case compares with an empty list.
        if log:
            print("const Draw %sDraws[] = {%s};" %
                  (name, ", ".join("{%d, %d}" % (d[1], d[2]) for d in log)))
        emit(name, actions, rng)
    # Scaling of three chips' links with the alternate delay: the budget, a negative budget and
    # a sum under 100 ticks.
    b, l = c["AltOmniDelayTime"], c["OmniLinkTime"]
    for name, max_time, seq in (("kAltScaled", b + l + 2000, (1500, 400, 12)),
                                ("kAltNegativeBudget", 0, (1500, 400, 12)),
                                ("kAltSumUnder100", b + l + 50, (50, 40, 2))):
        cc = dict(c)
        cc["OmniMaxActivationTime"] = max_time
        cc["AltOmniActivationSeq"] = sequence(*seq)
        rng = JavaLCG(0, SEED)
        _, _, actions, _, _ = alt_omni(cc, rng, three, 0, 0, None, 2, 4)
        links = [a[1] for a in actions if a[2] == OMNI_LINK]
        ends = [a[1] for a in actions if a[2] in (PRE_END, END, FIRE_FUSE, DESTROY)]
        print("const int32_t %sLinks[] = {%s};" % (name, ", ".join(map(str, links))))
        print("const int32_t %sEnds[] = {%s};" % (name, ", ".join(map(str, ends))))
    print()

    print("// TintChipTest")
    # The tint (colour 0) stands at 0,0 on a 2x4 board.
    tint_three = cell_board([(0, 1, 4), (0, 2, 2), (0, 3, 4), (1, 0, 2), (1, 2, 2),
                             (1, 3, 0)])
    for name, board, touched in (("kTintNone", [], 1 << 0),
                                 ("kTintOne", cell_board([(0, 2, 2), (0, 3, 0)]), 1 << 2),
                                 ("kTintThree", tint_three, 0)):
        rng = JavaLCG(0, SEED)
        board_with_tint = [(0, 0, 0, False)] + board
        _, chips, actions, unlock = tint(c, rng, board_with_tint, 0, touched, 0)
        print("const int32_t %sUnlock = %d;" % (name, unlock))
        emit(name, actions, rng, chips)
    rng = JavaLCG(0, SEED)
    board_with_tint = [(0, 0, 0, False)] + cell_board([(0, 2, 2), (0, 3, 4), (1, 0, 2),
                                                       (1, 2, 4), (1, 3, SUPER)])
    mask, chips, actions, unlock = tint(c, rng, board_with_tint, 0, 1 << 2, 2)
    print(table("kTintLine", actions))
    print("// captured cells in scanline order: %s, mask %d" % (chips, mask))
    charges = sorted([a for a in actions if a[2] & CHARGE], key=lambda a: a[1])
    print("const int32_t kTintLineDirections[] = {%s};" %
          ", ".join(str(rng.next_int(2)) for _ in charges))
    print("const int32_t kTintLineUnlock = %d;" % unlock)
    print("const int32_t kTintLineNext = %d;" % rng.next_int(65536))
    print()
    rng = JavaLCG(0, SEED)
    board_with_tint = [(0, 0, 0, False)] + cell_board([(0, 3, 2)])
    _, chips, actions, unlock = tint(c, rng, board_with_tint, 0, 1 << 4, 1)
    emit("kTintMine", actions, rng, chips)

    print("// SingularityTest: the super tint of colour 0 over the 2x4 board")
    board = cell_board([(0, 1, 4), (0, 2, 2), (0, 3, 4), (1, 0, 2), (1, 2, 2), (1, 3, 0)])
    rng = JavaLCG(0, SEED)
    mask, chips, actions, u = launcher(c, rng, board, 0, 0, 0, 2, PAINT | CHARGE,
                                       c["TintBombExplosionSeq"])
    print("const int32_t kLauncherMask = %d, kLauncherUnlock = %d;" % (mask, u))
    emit("kLauncherTwo", actions, rng, chips)
    rng = JavaLCG(0, SEED)
    _, _, actions, u = launcher(c, rng, [], 0, 0, 0, 1, PAINT, None)
    print("const int32_t kLauncherEmptyUnlock = %d;" % u)
    emit("kLauncherEmpty", actions, rng)
    rng = JavaLCG(0, SEED)
    print("const int32_t kFirstLineDraw = %d;  // 0 horizontal" % rng.next_int(2))


if __name__ == "__main__":
    main()
