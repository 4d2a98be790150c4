#!/usr/bin/env python3
"""Golden values for the animation easings, written from their algorithm description: the
spline solver's normalisation (ends, extension, missing times, merging, steps, flat slopes)
and Hermite intervals sampled across and beyond [0, 1], for hand-picked and random point
sets; Bezier segment lengths by halving to the 0.01 tolerance, and the false-position
arc-length parameter; random trajectory draws by (seed, offset) through the seeded generator
(SplitMix32 seeding a xoshiro128++, high and low words as the JavaLCG takes them) and the
blend of a trajectory with four choice points. Python floats are IEEE doubles and every formula is evaluated in the
order the description gives, so the C++ results must equal these exactly.

With the argument "props" it writes instead the golden values of the animatable properties,
from their description alone: the random samples of a property interpolator by the uniform
draw that seeds it and the offset, the layer combinations, and the readings and writings of a
text counter.

Run: python3 tests/tools/fx_golden.py > tests/fx/easing/EasingGolden.h
Run: python3 tests/tools/fx_golden.py props > tests/fx/props/PropsGolden.h"""

import math
import random
import sys

NAN = float("nan")
TOLERANCE = 0.01
MAX_DEPTH = 16


def solve(points):
    p = [list(q) + [NAN] * (3 - len(q)) for q in points]
    if math.isnan(p[0][0]):
        p[0][0] = 0.0
    if math.isnan(p[-1][0]):
        p[-1][0] = 1.0
    if math.isnan(p[0][2]):
        p[0][2] = 0.0
    if math.isnan(p[-1][2]):
        p[-1][2] = 0.0
    if p[-1][0] != 1:
        p.append([1.0, p[-1][1], 0.0])
    if p[0][0] != 0:
        p.insert(0, [0.0, p[0][1], 0.0])
    i = 1
    while i < len(p):
        if math.isnan(p[i][0]):
            end = i
            while math.isnan(p[end][0]):
                end += 1
            a, b, n = p[i - 1][0], p[end][0], float(end - i)
            for k in range(1, end - i + 1):
                p[i + k - 1][0] = a + (b - a) / (n + 1) * float(k)
            i = end
        i += 1
    kept = [p[0]]
    for q in p[1:]:
        last = kept[-1]
        if q[0] == last[0] and q[1] == last[1] and (
                q[2] == last[2] or math.isnan(q[2]) or math.isnan(last[2])):
            if math.isnan(last[2]):
                last[2] = q[2]
            continue
        kept.append(q)
    p = kept
    for i in range(1, len(p)):
        if p[i - 1][0] == p[i][0]:
            for q in (p[i - 1], p[i]):
                if math.isnan(q[2]):
                    q[2] = 0.0
    for q in p:
        if math.isnan(q[2]):
            q[2] = 0.0
    ts, ss = [0.0], []
    for (t0, x0, d0), (t1, x1, d1) in zip(p, p[1:]):
        if t0 == t1:
            continue
        ts.append(t1)
        h = t1 - t0
        e = x1 - x0 - h * d0
        f = d1 - d0
        ss += [f / (h * h) - 2 * e / (h * h * h), 3 * e / (h * h) - f / h, d0, x0]
    return ts, ss


def sample(spline, t):
    ts, ss = spline
    intervals = len(ts) - 1
    if t >= 1:
        i = intervals - 1
    elif t <= 0:
        i = 0
    else:
        low, high, i = 0, len(ts) - 1, None
        while low < high:
            middle = (low + high) // 2
            if ts[middle] > t:
                high = middle
            elif ts[middle + 1] <= t:
                low = middle + 1
            else:
                i = middle
                break
        if i is None:
            i = min(low, intervals - 1)
    s = t - ts[i]
    a, b, c, d = ss[4 * i:4 * i + 4]
    return ((a * s + b) * s + c) * s + d


def lerp(a, b, u):
    return (b - a) * u + a


def distance(ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    return math.sqrt(dx * dx + dy * dy)


def split(seg, u):
    p1x, p1y, c1x, c1y, c2x, c2y, p2x, p2y = seg
    q1 = (lerp(p1x, c1x, u), lerp(p1y, c1y, u))
    q2 = (lerp(c1x, c2x, u), lerp(c1y, c2y, u))
    q3 = (lerp(c2x, p2x, u), lerp(c2y, p2y, u))
    r1 = (lerp(q1[0], q2[0], u), lerp(q1[1], q2[1], u))
    r2 = (lerp(q2[0], q3[0], u), lerp(q2[1], q3[1], u))
    m = (lerp(r1[0], r2[0], u), lerp(r1[1], r2[1], u))
    return ((p1x, p1y) + q1 + r1 + m), (m + r2 + q3 + (p2x, p2y))


def measure(seg, depth):
    p1x, p1y, c1x, c1y, c2x, c2y, p2x, p2y = seg
    chord = distance(p1x, p1y, p2x, p2y)
    polygon = distance(p1x, p1y, c1x, c1y) + distance(c1x, c1y, c2x, c2y) + \
        distance(c2x, c2y, p2x, p2y)
    if abs(chord - polygon) < TOLERANCE or depth >= MAX_DEPTH:
        return (chord + polygon) / 2
    first, second = split(seg, 0.5)
    return measure(first, depth + 1) + measure(second, depth + 1)


def length(seg):
    return measure(seg, 0)


def adjust(seg, f):
    whole = length(seg)
    if whole == 0:
        return f
    target = whole * f
    lo, hi, length_lo, length_hi, u = 0.0, 1.0, 0.0, whole, 0.0
    while hi - lo >= 0.0001:
        u = (hi - lo) * (target - length_lo) / (length_hi - length_lo) + lo
        at = length(split(seg, u)[0])
        if abs(at - target) <= 0.01:
            return u
        # A step that lands on the end it would move repeats for ever: lengths too coarse
        # to come within 0.01 of the target.
        if at < target:
            if u == lo:
                return u
            lo, length_lo = u, at
        else:
            if u == hi:
                return u
            hi, length_hi = u, at
    return u


M32 = 0xFFFFFFFF


def splitmix(state):
    state = (state + 0x9E3779B9) & M32
    z = state
    z ^= z >> 15
    z = (z * 0x85EBCA6B) & M32
    z ^= z >> 13
    z = (z * 0xC2B2AE35) & M32
    z ^= z >> 16
    return state, z


def seeded_words(high, low):
    def words(seed, count):
        state, out = seed & M32, []
        for _ in range(count):
            state, z = splitmix(state)
            out.append(z)
        return out
    if high == 0:
        return words(low, 4)
    if low == 0:
        return words(high, 4)
    return words(high, 2) + words(low, 2)


def rotl(x, k):
    return ((x << k) | (x >> (32 - k))) & M32


def draw(seed, offset):
    """The first 30-bit draw of the generator seeded with (seed, offset), over 2^30."""
    s0, s1, s2, s3 = seeded_words(seed, offset)
    word = (rotl((s0 + s3) & M32, 7) + s0) & M32
    return (word >> 2) / 1073741824.0


def trajectory(choices, first, second, seed, t):
    n = len(choices)
    if n < 2:
        p = draw(seed, 0)
    else:
        low, high = 0, n - 1
        while high - low > 1:
            middle = (low + high) // 2
            if choices[middle] > t:
                high = middle
            elif choices[middle + 1] <= t:
                low = middle + 1
            else:
                break
        i = min((low + high) // 2, n - 2)
        r0, r1 = draw(seed, i), draw(seed, i + 1)
        f = (t - choices[i]) / (choices[i + 1] - choices[i])
        p = r0 * (1 - f) + r1 * f
    return first * p + second * (1 - p)


DRAWS = [(0, 0), (0, 1), (1, 0), (5, 0), (5, 1), (5, 2), (5, 3), (-7, 3), (123456, 9),
         (2147483647, 1023)]
TRAJECTORY_SEEDS = [1, 2, 77]
TRAJECTORY_TIMES = [-0.2, 0.0, 0.2, 1 / 3, 0.5, 0.9, 1.0, 1.3]


def number(v):
    if math.isnan(v):
        return "NaN"
    return repr(float(v))


SAMPLE_TIMES = [-0.1, 0.0, 0.1, 0.25, 0.3, 0.5, 0.6, 0.75, 0.9, 1.0, 1.2]

SPLINES = [
    ("ease", [[0, 0, 0], [1, 1, 0]]),
    ("single unspecified", [[NAN, 5, NAN]]),
    ("single timed", [[0.3, 2]]),
    ("bump", [[NAN, 0], [NAN, 1], [NAN, 0]]),
    ("step", [[0, 0], [0.5, 0], [0.5, 1], [1, 1]]),
    ("step at the end", [[0, 0], [1, 0.5], [1, 1]]),
    ("merged", [[0, 0], [0, 0], [1, 1]]),
    ("slopes", [[0, 0, 80], [1, 116, 0]]),
    ("merge takes the slope", [[0, 0], [0.4, 2, NAN], [0.4, 2, 3], [1, 0]]),
]


def random_points(rng):
    n = rng.randint(1, 6)
    times = sorted(round(rng.random(), 3) for _ in range(n))
    points = []
    for t in times:
        point = [t if rng.random() < 0.7 else NAN, round(rng.uniform(-10, 10), 2)]
        if rng.random() < 0.6:
            point.append(round(rng.uniform(-5, 5), 2))
        points.append(point)
    return points


SEGMENTS = [
    ("straight", (0, 0, 0, 0, 0, 0, 3, 0)),
    ("arc", (0, 0, 0, 100, 100, 100, 100, 0)),
    ("s-curve", (0, 0, 114, 0, 0, 228, 114, 228)),
    ("loop", (0, 0, 300, 200, -200, 200, 100, 0)),
    ("huge", (0, 0, 1e12, 1e12, -1e12, 1e12, 1, 0)),
    # Its start point repeated: near the start the search needs over 100 steps.
    ("slow start", (600, 538, 600, 538, 600, 538, 50, 538)),
    # Beyond its end the lengths are too coarse to come within 0.01.
    ("vast", (0, 0, 1e17, 1e17, -1e17, 1e17, 1, 0)),
]
ADJUST_FRACTIONS = [0.0, 0.004, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0, 1.5]


def main():
    rng = random.Random(20261230)
    cases = SPLINES + [("random %d" % i, random_points(rng)) for i in range(8)]
    print("#pragma once")
    print("// Generated by tests/tools/fx_golden.py.")
    print("// clang-format off")
    print()
    print("#include <cstdint>")
    print("#include <limits>")
    print("#include <utility>")
    print("#include <vector>")
    print()
    print("namespace kestrel::fx_golden {")
    print()
    print("constexpr double NaN = std::numeric_limits<double>::quiet_NaN();")
    print("const std::vector<double> SampleTimes = {%s};" %
          ", ".join(number(t) for t in SAMPLE_TIMES))
    print()
    print("struct SplineCase {")
    print("    const char* name;")
    print("    std::vector<std::vector<double>> points;")
    print("    std::vector<double> knots;")
    print("    std::vector<double> samples;  // at SampleTimes")
    print("};")
    print()
    print("const std::vector<SplineCase> Splines = {")
    for name, points in cases:
        spline = solve(points)
        print("    {%s," % ('"' + name + '"'))
        print("     {%s}," % ", ".join("{" + ", ".join(number(v) for v in p) + "}" for p in points))
        print("     {%s}," % ", ".join(number(v) for v in spline[0]))
        print("     {%s}}," % ", ".join(number(sample(spline, t)) for t in SAMPLE_TIMES))
    print("};")
    print()
    print("const std::vector<double> AdjustFractions = {%s};" %
          ", ".join(number(f) for f in ADJUST_FRACTIONS))
    print()
    print("struct SegmentCase {")
    print("    const char* name;")
    print("    double coordinates[8];")
    print("    double length;")
    print("    std::vector<double> adjusted;  // at AdjustFractions")
    print("};")
    print()
    print("const std::vector<SegmentCase> Segments = {")
    for name, seg in SEGMENTS:
        seg = tuple(float(c) for c in seg)
        print("    {%s, {%s}, %s, {%s}}," % (
            '"' + name + '"', ", ".join(number(c) for c in seg), number(length(seg)),
            ", ".join(number(adjust(seg, f)) for f in ADJUST_FRACTIONS)))
    print("};")
    print()
    print("struct Draw {")
    print("    int32_t seed, offset;")
    print("    double value;")
    print("};")
    print()
    print("const std::vector<Draw> Draws = {")
    for seed, offset in DRAWS:
        print("    {%d, %d, %s}," % (seed, offset, number(draw(seed, offset))))
    print("};")
    print()
    print("// Between the constants 10 and -2, choice points at k / 3 for k 0 to 3.")
    print("const std::vector<double> TrajectoryTimes = {%s};" %
          ", ".join(number(t) for t in TRAJECTORY_TIMES))
    print("const std::vector<std::pair<int32_t, std::vector<double>>> Trajectories = {")
    choices = [k / 3 for k in range(4)]
    for seed in TRAJECTORY_SEEDS:
        print("    {%d, {%s}}," % (seed, ", ".join(
            number(trajectory(choices, 10.0, -2.0, seed, t)) for t in TRAJECTORY_TIMES)))
    print("};")
    print()
    print("}  // namespace kestrel::fx_golden")


SEED_DRAWS = [0.0, 0.25, 0.3, 0.7071067811865476, 0.9999999999]
SAMPLE_OFFSETS = [0, 1, 2, 7, 100, 2147483647]


def interp_seed(uniform):
    return int(uniform * 16777215)


def interp_sample(seed, offset):
    return ((seed * 19254377 + offset * 1575866506) % 2 ** 20) / 2 ** 20


OP_ADD, OP_SET, OP_MUL, OP_DISTANCE_ADD = 0, 1, 2, 3


def combine(v, op, x, a):
    if op == OP_ADD:
        return v + x * a
    if op == OP_SET:
        return v * (1 - a) + x * a
    if op == OP_MUL:
        return v * (1 - a + x * a)
    if op == OP_DISTANCE_ADD:
        return v * (1 - a) + (1 + math.sqrt((v - 1) * (v - 1) + (x - 1) * (x - 1))) * a
    raise ValueError("invalid layer op")


LAYER_CASES = [
    ("add", 10.0, [(OP_ADD, 5.0, 0.5)]),
    ("set", 8.0, [(OP_SET, 4.0, 0.25)]),
    ("multiply", 10.0, [(OP_MUL, 2.0, 0.5)]),
    ("distance add", 1.4, [(OP_DISTANCE_ADD, 1.3, 1.0)]),
    ("add then multiply", 1.0, [(OP_ADD, 2.0, 1.0), (OP_MUL, 3.0, 1.0)]),
    ("multiply then add", 1.0, [(OP_MUL, 3.0, 1.0), (OP_ADD, 2.0, 1.0)]),
    ("weight 0 of every op", 2.5, [(OP_ADD, 7.0, 0.0), (OP_SET, -3.0, 0.0), (OP_MUL, 9.0, 0.0),
                                   (OP_DISTANCE_ADD, 4.0, 0.0)]),
    ("full set over earlier layers", 3.0, [(OP_ADD, 4.0, 0.3), (OP_SET, 6.0, 1.0)]),
]


def leading_integer(text):
    i = 0
    while i < len(text) and text[i] in " \t\n\v\f\r":
        i += 1
    sign = 1
    if i < len(text) and text[i] in "+-":
        sign = -1 if text[i] == "-" else 1
        i += 1
    start = i
    while i < len(text) and "0" <= text[i] <= "9":
        i += 1
    if i == start:
        return None
    return sign * int(text[start:i])


def integer_text(n):
    """The number text of an integer below 1e21 in magnitude (-0 is "0")."""
    assert abs(n) < 10 ** 21
    return str(int(n))


def counter_start(text):
    """The number a counter over the text starts at and the text after its first update."""
    n = leading_integer(text)
    if n is not None and integer_text(n) == text:
        return n, text
    return 0, "0"


def to_int32(v):
    if math.isnan(v) or math.isinf(v):
        return 0
    n = int(v) % 2 ** 32
    return n - 2 ** 32 if n >= 2 ** 31 else n


COUNTER_TEXTS = ["12", "12a", "007", "", "-5", " 12", "+3", "-0", "abc"]
COUNTER_VALUES = [3.9, -3.9, 0.5, -0.5, 2147483647.9, 2147483648.0, 4294967301.7, 1e300,
                  float("inf"), float("-inf"), NAN]


def c_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def c_number(v):
    if math.isnan(v):
        return "NaN"
    if math.isinf(v):
        return "Inf" if v > 0 else "-Inf"
    return repr(float(v))


def props_main():
    print("#pragma once")
    print("// Generated by tests/tools/fx_golden.py props.")
    print("// clang-format off")
    print()
    print("#include <cstdint>")
    print("#include <limits>")
    print("#include <string>")
    print("#include <vector>")
    print()
    print("namespace kestrel::props_golden {")
    print()
    print("constexpr double NaN = std::numeric_limits<double>::quiet_NaN();")
    print("constexpr double Inf = std::numeric_limits<double>::infinity();")
    print()
    print("// An interpolator seeded by a uniform draw, and its samples at SampleOffsets.")
    print("const std::vector<int32_t> SampleOffsets = {%s};" %
          ", ".join(str(o) for o in SAMPLE_OFFSETS))
    print("struct SeedCase {")
    print("    double uniform;")
    print("    int32_t seed;")
    print("    std::vector<double> samples;")
    print("};")
    print("const std::vector<SeedCase> Seeds = {")
    for u in SEED_DRAWS:
        seed = interp_seed(u)
        print("    {%s, %d, {%s}}," % (c_number(u), seed, ", ".join(
            c_number(interp_sample(seed, o)) for o in SAMPLE_OFFSETS)))
    print("};")
    print()
    print("struct Layer {")
    print("    int32_t op;")
    print("    double value, alpha;")
    print("};")
    print("struct LayerCase {")
    print("    const char* name;")
    print("    double base;")
    print("    std::vector<Layer> layers;  // in creation order")
    print("    double rendered;")
    print("};")
    print("const std::vector<LayerCase> Layers = {")
    for name, base, layers in LAYER_CASES:
        v = base
        for op, x, a in layers:
            v = combine(v, op, x, a)
        print("    {%s, %s, {%s}, %s}," % (c_text(name), c_number(base), ", ".join(
            "{%d, %s, %s}" % (op, c_number(x), c_number(a)) for op, x, a in layers),
            c_number(v)))
    print("};")
    print()
    print("// A counter over a text: the number it starts at and the text after its first update.")
    print("struct CounterStart {")
    print("    std::string text;")
    print("    double number;")
    print("    std::string shown;")
    print("};")
    print("const std::vector<CounterStart> CounterStarts = {")
    for text in COUNTER_TEXTS:
        n, shown = counter_start(text)
        print("    {%s, %s, %s}," % (c_text(text), c_number(float(n)), c_text(shown)))
    print("};")
    print()
    print("// The text a counter shows for a number.")
    print("struct CounterReading {")
    print("    double number;")
    print("    std::string shown;")
    print("};")
    print("const std::vector<CounterReading> CounterReadings = {")
    for v in COUNTER_VALUES:
        print("    {%s, %s}," % (c_number(v), c_text(str(to_int32(v)))))
    print("};")
    print()
    print("}  // namespace kestrel::props_golden")


if __name__ == "__main__":
    if sys.argv[1:] == ["props"]:
        props_main()
    else:
        main()
