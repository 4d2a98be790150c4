#!/usr/bin/env python3
"""Golden values for the engine constants read from data/engine_constants.json: the drag
tables (chip fall and line arrow), the explosion and nuke patterns and the sequences, plus two
drag tables from other inputs. Written from the algorithm descriptions alone, in Python floats
(IEEE doubles, no fused operations), performing the same operations in the same order as the
engine so that the integers agree exactly.

Run: python3 tests/tools/engine_constants_golden.py > tests/match3/engine/EngineConstantsGolden.h"""

import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

LN2_HIGH = 6.93147180369123816490e-01
LN2_LOW = 1.90821492927058770002e-10
INV_LN2 = 1.44269504088896338700e+00


def det_exp(x):
    """e^x by range reduction to |r| <= ln2/2 and a degree-14 Taylor polynomial."""
    if x != x:
        return x
    if x > 709.78:
        return math.inf
    if x < -745.2:
        return 0.0
    k = float(math.floor(x * INV_LN2 + 0.5))
    r = (x - k * LN2_HIGH) - k * LN2_LOW
    s = 1.0
    for n in range(14, 0, -1):
        s = 1.0 + s * r / float(n)
    return math.ldexp(s, int(k))


def round_half_up(x):
    return int(math.floor(x + 0.5))


def distance_at(tau, vt, v0, t):
    e = det_exp(-t / tau)
    return vt * t + v0 * tau * (1 - e) + vt * tau * (e - 1)


def velocity_at(tau, vt, v0, t):
    e = det_exp(-t / tau)
    return v0 * e + vt * (1 - e)


def solve_drag_eq(tau, vt, x, v0):
    lo = x / vt
    hi = 1.0
    mid = lo
    while hi - lo > 1e-8:
        mid = (hi + lo) * 0.5
        if distance_at(tau, vt, v0, mid) < x:
            lo = mid
        else:
            hi = mid
    return mid


def drag_table(acceleration, max_velocity, distance, count, div_t, div_v):
    max_v = round_half_up(max_velocity * div_v)
    step_v = int(max_v / count)
    max_v = step_v * count
    vt = max_v / div_v
    dv = vt / count
    tau = vt / acceleration
    half = distance * 0.5
    samples = []
    for i in range(count + 1):
        v0 = float(i) * dv
        t = solve_drag_eq(tau, vt, distance, v0)
        v = velocity_at(tau, vt, v0, t)
        th = solve_drag_eq(tau, vt, half, v0)
        samples += [round_half_up(t * div_t), round_half_up(th * div_t), round_half_up(v * div_v)]
    return max_v, step_v, samples


def drag_sample(max_v, step_v, samples, v0):
    last = len(samples) // 3 - 1
    i = trunc_div(v0, step_v) if v0 > 0 else 0
    f = v0 - step_v * i if v0 > 0 else 0
    if i >= last:
        i = last - 1
        f = step_v
    g = step_v - f
    out = []
    for col in range(3):
        a = samples[i * 3 + col]
        b = samples[(i + 1) * 3 + col]
        out.append(trunc_div(a * g + b * f, step_v))
    return out


def time_table(max_time, min_time, count, div_t):
    vt = 1 / min_time
    lo, hi = 0.0, 10.0
    while hi - lo > 1e-8:
        mid = (hi + lo) * 0.5
        d = vt * max_time + vt * mid * (det_exp(-max_time / mid) - 1)
        if d > 1:
            lo = mid
        else:
            hi = mid
    tau = (hi + lo) * 0.5
    samples, cumulative = [], [0]
    v = 0.0
    total = 0.0
    for _ in range(count):
        t = solve_drag_eq(tau, vt, 1.0, v)
        samples.append(round_half_up(t * div_t))
        total = total + t
        v = velocity_at(tau, vt, v, t)
        cumulative.append(round_half_up(total * div_t))
    return samples, cumulative


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def sample_distance(samples, cumulative, t, d):
    n = len(samples)
    if t > cumulative[n]:
        return n * d + trunc_div((t - cumulative[n]) * d, samples[-1])
    lo, hi = 0, n
    while hi > lo:
        mid = (lo + hi) // 2
        if cumulative[mid] > t:
            hi = mid
        elif cumulative[mid + 1] > t:
            break
        else:
            lo = mid + 1
    k = (lo + hi) // 2
    step = samples[min(k, n - 1)]
    return k * d + trunc_div((t - cumulative[k]) * d, step)


def sequence(start, end, steps):
    if steps <= 0:
        return [end]
    return [int(math.trunc(float(start) + (float(i) * (float(end) - float(start))) / float(steps)))
            for i in range(steps)] + [end]


def explosion_grid(text):
    lines = [l for l in text.split("\n") if l.strip(" \t\r\n")]
    rows = [[c == "*" for c in l if c not in " \t\r"] for l in lines]
    cols = len(rows[0])
    return [(r - (len(rows) - 1) // 2, c - (cols - 1) // 2)
            for r in range(len(rows)) for c in range(cols) if rows[r][c]]


def nuke_groups(text):
    groups = {}
    lines = [l.replace(" ", "").replace("\t", "") for l in text.replace("\r", "\n").split("\n")]
    row = 0
    for l in lines:
        if not l:
            continue
        for c, ch in enumerate(l):
            groups.setdefault(ch, []).append((row, c))
        row += 1
    return groups


VARIANTS = [
    ("left", [(lambda r, c: (r, c), None), (lambda r, c: (-r, c), "r"),
              (lambda r, c: (r, -c - 1), None), (lambda r, c: (-r, -c - 1), "r")]),
    ("top", [(lambda r, c: (r, c), None), (lambda r, c: (r, -c), "c"),
             (lambda r, c: (-r - 1, c), None), (lambda r, c: (-r - 1, -c), "c")]),
    ("right", [(lambda r, c: (r, c + 1), None), (lambda r, c: (-r, c + 1), "r"),
               (lambda r, c: (r, -c), None), (lambda r, c: (-r, -c), "r")]),
    ("bottom", [(lambda r, c: (-r, c), None), (lambda r, c: (-r, -c), "c"),
                (lambda r, c: (r + 1, c), None), (lambda r, c: (r + 1, -c), "c")]),
    ("top-left", [(lambda r, c: (r + 1, c + 1), None), (lambda r, c: (-r, c + 1), None),
                  (lambda r, c: (r + 1, -c), None), (lambda r, c: (-r, -c), None)]),
]


def nuke_variant(waves, passes):
    out = []
    for time, cells in waves:
        if cells is None:
            out.append((time, None))
            continue
        offs = []
        for fn, skip in passes:
            for r, c in cells:
                if (skip == "r" and r == 0) or (skip == "c" and c == 0):
                    continue
                offs.append(fn(r, c))
        out.append((time, offs))
    return out


def ints(values, per_line=12):
    values = list(values)
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    return "\n".join(lines)


def waves_cpp(waves):
    parts = []
    for time, cells in waves:
        if cells is None:
            parts.append("{%d, false, {}}" % time)
        else:
            parts.append("{%d, true, {%s}}" % (time, ", ".join("{%d, %d}" % rc for rc in cells)))
    return "{" + ", ".join(parts) + "}"


def main():
    with open(os.path.join(ROOT, "data", "engine_constants.json")) as f:
        config = json.load(f)
    p = config["params"]
    out = ["#pragma once", "// Generated by tests/tools/engine_constants_golden.py from data/engine_constants.json.",
           "// clang-format off", "", "#include <cstdint>", "#include <vector>", "",
           "namespace match3::golden {", ""]

    max_v, step_v, fall = drag_table(p["ChipFallAcceleration"] / 10000, p["ChipFallTerminalVelocity"] / 10000,
                                     1.0, 1000, 10000, 10000)
    out.append("constexpr int32_t FallMaxV = %d;" % max_v)
    out.append("constexpr int32_t FallStepV = %d;" % step_v)
    out.append("const std::vector<int32_t> FallSamples = {\n%s\n};" % ints(fall))
    probes = [0, 1, step_v - 1, step_v, step_v + 7, max_v // 3, max_v // 2 + 11, max_v - 1, max_v, max_v + 5000]
    out.append("// (v0, t, half_t, v) of interpolated lookups.")
    out.append("const std::vector<std::vector<int32_t>> FallLookups = {\n%s\n};" % "\n".join(
        "    {%d, %d, %d, %d}," % tuple([v] + drag_sample(max_v, step_v, fall, v)) for v in probes))

    arrow, cumulative = time_table(p["ArrowMaxTravelTime"] / 10000, p["ArrowMinTravelTime"] / 10000, 64, 10000)
    out.append("const std::vector<int32_t> ArrowSamples = {\n%s\n};" % ints(arrow))
    out.append("const std::vector<int32_t> ArrowCumulative = {\n%s\n};" % ints(cumulative))
    tprobes = [0, 1, arrow[0] - 1, arrow[0], arrow[0] + 1, 5000, 12345, cumulative[64] - 1, cumulative[64],
               cumulative[64] + 1, cumulative[64] + 10000]
    out.append("// (t, distance in 1/10000 cell).")
    out.append("const std::vector<std::vector<int32_t>> ArrowDistances = {\n%s\n};" % "\n".join(
        "    {%d, %d}," % (t, sample_distance(arrow, cumulative, t, 10000)) for t in tprobes))

#Other inputs : a terminal velocity that is no multiple of the sample count, few samples.
    omax, ostep, other = drag_table(35.0, 12.3456, 1.0, 10, 10000, 10000)
    out.append("constexpr int32_t OtherFallMaxV = %d;" % omax)
    out.append("constexpr int32_t OtherFallStepV = %d;" % ostep)
    out.append("const std::vector<int32_t> OtherFallSamples = {\n%s\n};" % ints(other))
    oarrow, ocum = time_table(0.1, 0.025, 8, 10000)
    out.append("const std::vector<int32_t> OtherArrowSamples = {\n%s\n};" % ints(oarrow))
    out.append("const std::vector<int32_t> OtherArrowCumulative = {\n%s\n};" % ints(ocum))

    xs = [1.0, -1.0, -0.125, -7.75, 0.3465, -33.0, -700.0, 12.5]
    out.append("// (x, e^x) of the deterministic exponential, shortest round-trip text.")
    out.append("const std::vector<std::vector<double>> ExpValues = {\n%s\n};" % "\n".join(
        "    {%r, %r}," % (x, det_exp(x)) for x in xs))

    out.append("")
    out.append("struct WaveGolden {\n    int32_t time;\n    bool hasCells;\n    std::vector<std::vector<int32_t>> cells;\n};")
    out.append("struct PatternGolden {\n    const char* id;\n    std::vector<WaveGolden> waves;\n};")
    out.append("const std::vector<PatternGolden> Explosions = {")
    for name, waves in config["explosions"].items():
        ws = [(w["time"], explosion_grid(w["pattern"]) if w.get("pattern") else None) for w in waves]
        out.append('    {"%s", %s},' % (name, waves_cpp(ws)))
    out.append("};")
    out.append("const std::vector<PatternGolden> NukeVariants = {")
    for name, nuke in config["nukes"].items():
        groups = nuke_groups(nuke["pattern"])
        base = [(w["time"], groups.get(w["key"])) for w in nuke["waves"]]
        for suffix, passes in VARIANTS:
            out.append('    {"%s@%s", %s},' % (name, suffix, waves_cpp(nuke_variant(base, passes))))
    out.append("};")
    out.append("struct SequenceGolden {\n    const char* name;\n    std::vector<int32_t> points;\n};")
    out.append("const std::vector<SequenceGolden> Sequences = {")
    for name, s in config["sequences"].items():
        out.append('    {"%s", {%s}},' % (name, ", ".join(str(v) for v in sequence(s["start"], s["finish"], s["steps"]))))
    out.append("};")
    out.append("")
    out.append("}  // namespace match3::golden")
    out.append("// clang-format on")
    print("\n".join(out))


if __name__ == "__main__":
    main()
