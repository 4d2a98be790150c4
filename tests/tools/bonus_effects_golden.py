#!/usr/bin/env python3
"""Golden values of the bonus effects' shapes on the board, written from their rules alone:

- missile speed profile: F(tau) = 0 before 0, 1 from T on, else (2 - 8H) u^3 + (8H - 1) u^2
  with u = tau / T; the cut share from f0 to f1 is (f1 - f0) / (1 - f0);
- missile rise easing: A(2p)/2 up to p = 1/2, 1 - A(2(1 - p))/2 above, A(x) = x^accel;
- cubic flight curve: B(t) = (1-t)^3 s + 3t(1-t)^2 c1 + 3t^2(1-t) c2 + t^3 e, cut at p by de
  Casteljau (the part from p to 1);
- quadratic flight curve: control point start + 228 (d.y, -d.x) - 114 d with d the unit
  direction (side negated at random);
- nuke palette phase: P0 + t A1 up to S; P0 + S A1 + (2 - f) d A1 / 2 + f d A2 / 2 between S
  and E (d = t - S, f = d / (E - S)); P0 + S A1 + (A1 + A2)(E - S)/2 + (t - E) A2 after;
- nuke ring: R = GL t + GQ t^2, r = max(0, R - W), m = (r + R)/2, v_in = min(1, R/W); segments
  n = max(2, trunc(alpha m / SL)) (0 when not finite), 31 // P when n P < 16, then made even;
  texture step ((alpha) m / n) / W / TL * TW, u forward to the piece's middle and back;
- omni beam: P(t) = S + (T - S)(3t^2 - 2t^3), normal N = (dy, -dx)/|d|, widening
  1 + (1 - t)^ExtExp ExtMul, visible ranges and scroll by the link's phase, alpha tables;
- tint arc: control (M.x, M.y + CurveConst + (CurveMul D)^CurveExp);
- bubble: control at the midpoint lifted by 3 cells;
- fish dive: from the fly-up's end P along D = (+-cos A, sin A), per target E = P - T,
  k = -2 E.D, s = |E|^2; N = -D when |k| <= 0.001 or s/k < 0, else Q = P + (s/k) D,
  N = (T - Q)/|T - Q|, d1 = d2 = min(|T - Q|/2, 400) (N, d1, d2 carried over within a pass);
  control points P + d1 D and T - d2 N; class by (T - P).D / |T - P|^2.

Run: python3 tests/tools/bonus_effects_golden.py > tests/match3/game/field/effect/BonusEffectsGolden.h"""

import math


def profile(tau, T, H):
    if tau < 0:
        return 0.0
    if tau >= T:
        return 1.0
    u = tau / T
    return (2 - 8 * H) * u ** 3 + (8 * H - 1) * u ** 2


def ease(p, accel):
    if p <= 0.5:
        return (2 * p) ** accel / 2
    return 1 - (2 * (1 - p)) ** accel / 2


def cubic_point(c, t):
    (sx, sy), (ax, ay), (bx, by), (ex, ey) = c
    u = 1 - t
    w = (u ** 3, 3 * t * u * u, 3 * t * t * u, t ** 3)
    return (w[0] * sx + w[1] * ax + w[2] * bx + w[3] * ex,
            w[0] * sy + w[1] * ay + w[2] * by + w[3] * ey)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def cubic_cut(c, p):
    # de Casteljau: the second part's control polygon.
    s, a, b, e = c
    ab = lerp(s, a, p)
    bc = lerp(a, b, p)
    cd = lerp(b, e, p)
    abc = lerp(ab, bc, p)
    bcd = lerp(bc, cd, p)
    return (lerp(abc, bcd, p), bcd, cd, e)


def palette(t, p0, a1, a2, s, e):
    if t <= s:
        return p0 + t * a1
    if t <= e:
        d = t - s
        f = d / (e - s)
        return p0 + s * a1 + (2 - f) * 0.5 * d * a1 + f * 0.5 * d * a2
    return p0 + s * a1 + (a1 + a2) * 0.5 * (e - s) + (t - e) * a2


def segments(pieces, middle, seg_length):
    alpha = 2 * math.pi / pieces
    try:
        q = alpha * middle / seg_length
        n = int(q) if math.isfinite(q) else 0
    except ZeroDivisionError:
        n = 0
    n = max(2, min(n, 256))
    if n * pieces < 16:
        n = 31 // pieces
    if n % 2:
        n += 1
    return min(n, 256)


def ring_vertices(gl, gq, width, tex_w, tex_l, pieces, seg_length, rotation, t, k):
    R = gl * t + gq * t * t
    r = max(0.0, R - width)
    m = (r + R) / 2
    v_in = min(1.0, R / width)
    n = segments(pieces, m, seg_length)
    alpha = 2 * math.pi / pieces
    start = rotation + k * alpha
    end = rotation + 2 * math.pi if k + 1 == pieces else rotation + (k + 1) * alpha
    step = alpha * m / n / width / tex_l * tex_w
    out = []
    for j in range(n + 1):
        a = start if j == 0 else (end if j == n else start + (end - start) * j / n)
        u = step * (j if j <= n // 2 else n - j)
        out.append((r * math.cos(a), r * math.sin(a), u, v_in))
        out.append((R * math.cos(a), R * math.sin(a), u, 0.0))
    return (R, r, m, v_in, n, out)


def omni_alpha(kind, i, n):
    if kind == 2:
        if i < 4:
            return i / 3
        if i >= n - 4:
            return max(0, n - 1 - i) / 3
        return 1.0
    if i < 4:
        return max(0, i - 1) / 3
    return 1.0


def beam(cfg, time, S, T):
    n = cfg["Segments"]
    dx, dy = T[0] - S[0], T[1] - S[1]
    dist = math.hypot(dx, dy)

    def point(t):
        e = 3 * t * t - 2 * t ** 3
        return (S[0] + dx * e, S[1] + dy * e)

    def length(t_end):
        total = 0.0
        prev = point(0)
        for i in range(1, n + 1):
            p = point(t_end * i / n)
            total += math.hypot(p[0] - prev[0], p[1] - prev[1])
            prev = p
        return total

    L = length(1.0)
    if time < cfg["Appear"]:
        t0, t1, s = 0.0, time / cfg["Appear"], -L * time * cfg["MaskAutoscroll"]
    elif time > 1 - cfg["Disappear"]:
        t0 = 1 - (1 - time) / cfg["Disappear"]
        t1 = 1.0
        s = -L * (time * cfg["MaskAutoscroll"] +
                  (1 - cfg["Appear"] - cfg["Disappear"]) * cfg["StayScroll"]) + length(t0)
    else:
        t0, t1 = 0.0, 1.0
        s = -L * (time * cfg["MaskAutoscroll"] + (time - cfg["Appear"]) * cfg["StayScroll"])
    nx, ny = dy / dist, -dx / dist
    out = []
    prev = None
    for i in range(n + 1):
        t = t0 + (t1 - t0) * i / n
        p = point(t)
        if prev is not None:
            s += math.hypot(p[0] - prev[0], p[1] - prev[1])
        prev = p
        m = 1 + (1 - t) ** cfg["ExtensionExp"] * cfg["ExtensionMul"]
        w = cfg["Width"] * m
        u = s / cfg["TextureLength"]
        a = omni_alpha(cfg["Type"], i, n)
        out.append((p[0] + nx * w, p[1] + ny * w, u, 0.0, a))
        out.append((p[0] - nx * w, p[1] - ny * w, u, 1.0, a))
    return (t0, t1, out)


def tint_arc(const, mul, exp, O, T, f):
    D = math.hypot(O[0] - T[0], O[1] - T[1])
    term = (mul * D) ** exp
    C = ((O[0] + T[0]) / 2, (O[1] + T[1]) / 2 + const + term)
    g = 1 - f
    return (g * g * O[0] + 2 * g * f * C[0] + f * f * T[0],
            g * g * O[1] + 2 * g * f * C[1] + f * f * T[1])


def fish_candidates(P, heading, targets):
    out = []
    for mirror in (False, True):
        D = (-math.cos(heading) if mirror else math.cos(heading), math.sin(heading))
        N = (0.0, 1.0)
        d1 = d2 = 400.0
        for i, T in enumerate(targets):
            E = (P[0] - T[0], P[1] - T[1])
            k = -2 * (E[0] * D[0] + E[1] * D[1])
            s = E[0] ** 2 + E[1] ** 2
            if abs(k) <= 0.001 or s / k < 0:
                N = (-D[0], -D[1])
            else:
                L = s / k
                Q = (P[0] + L * D[0], P[1] + L * D[1])
                q = math.hypot(T[0] - Q[0], T[1] - Q[1])
                N = ((T[0] - Q[0]) / q, (T[1] - Q[1]) / q)
                d1 = d2 = min(q / 2, 400.0)
            dx, dy = T[0] - P[0], T[1] - P[1]
            sigma = (dx * D[0] + dy * D[1]) / (dx * dx + dy * dy)
            cls = 0 if sigma < 0 else 1 if sigma < 0.25 else 2 if sigma > 0.75 else 3
            out.append((i, mirror, cls, (P[0], P[1], P[0] + d1 * D[0], P[1] + d1 * D[1],
                                         T[0] - d2 * N[0], T[1] - d2 * N[1], T[0], T[1])))
    return out


def r(v):
    return repr(float(v))


def main():
    out = []
    w = out.append
    w("#pragma once")
    w("// Generated by tests/tools/bonus_effects_golden.py.")
    w("// clang-format off")
    w("")
    w("#include <cstdint>")
    w("")
    w("namespace match3::bonus_effects_golden {")
    w("")
    w("struct Profile {")
    w("    double tau, T, half, progress;")
    w("};")
    w("const Profile Profiles[] = {")
    for H in (0.25, 0.125, 0.5, 0.3):
        for tau in (-0.1, 0.0, 0.1, 0.25, 0.5, 0.7, 1.0, 1.2):
            w("    {%s, 1.0, %s, %s}," % (r(tau), r(H), r(profile(tau, 1.0, H))))
    w("};")
    w("struct Ease {")
    w("    double p, accel, eased;")
    w("};")
    w("const Ease Eases[] = {")
    for accel in (1.0, 2.0, 3.0):
        for p in (0.0, 0.2, 0.5, 0.7, 1.0):
            w("    {%s, %s, %s}," % (r(p), r(accel), r(ease(p, accel))))
    w("};")
    curve = ((10.0, 20.0), (100.0, -50.0), (300.0, 400.0), (500.0, 120.0))
    w("// A cubic curve: start, first and second control point, end.")
    w("constexpr double Cubic[8] = {%s};" % ", ".join(r(v) for p in curve for v in p))
    for name, cuts in (("CubicHalfHalf", (0.5, 0.5)), ("CubicQuarter", (0.25,)),
                       ("CubicOne", (1.0,))):
        c = curve
        for p in cuts:
            c = cubic_cut(c, p)
        w("constexpr double %s[8] = {%s};" % (name, ", ".join(r(v) for p in c for v in p)))
    w("// The cubic curve's point at parameter 0.75, where two cuts by 0.5 start.")
    p = cubic_point(curve, 0.75)
    w("constexpr double CubicAt075[2] = {%s, %s};" % (r(p[0]), r(p[1])))
    # The cut shares of a flight of 1 s in 0.1 s steps reach the profile's parameter.
    w("// Two updates of 0.1 s in a 1 s flight with H = 0.3: the shares cut and the curve left.")
    H = 0.3
    f0, f1, f2 = profile(0.0, 1, H), profile(0.1, 1, H), profile(0.2, 1, H)
    s1 = (f1 - f0) / (1 - f0)
    s2 = (f2 - f1) / (1 - f1)
    c = cubic_cut(cubic_cut(curve, s1), s2)
    w("constexpr double Shares[2] = {%s, %s};" % (r(s1), r(s2)))
    pt = cubic_point(curve, f2)
    w("constexpr double AtProfile02[2] = {%s, %s};" % (r(pt[0]), r(pt[1])))
    w("")
    w("struct Phase {")
    w("    double t, start, a1, a2, s, e, phase;")
    w("};")
    w("const Phase Phases[] = {")
    for (a1, a2, s, e) in ((0.5, 2.0, 1.0, 3.0), (0.5, 2.0, 1.5, 1.5), (-1.0, 0.25, 0.0, 0.5)):
        for t in (0.0, 0.5, 1.0, 1.5, 2.0, 3.0, 4.0):
            w("    {%s, 0.3, %s, %s, %s, %s, %s}," %
              (r(t), r(a1), r(a2), r(s), r(e), r(palette(t, 0.3, a1, a2, s, e))))
    w("};")
    w("struct Segments {")
    w("    int32_t pieces;")
    w("    double middle;")
    w("    int32_t segmentLength, segments;")
    w("};")
    w("// Middle radii chosen so that the quotient alpha m / L is the named whole number plus 0.5.")
    w("const Segments SegmentCounts[] = {")
    for pieces, q, sl in ((4, 3, 10), (4, 4, 10), (4, 5, 10), (3, 5, 10), (3, 6, 10),
                          (1, 15, 10), (1, 16, 10), (8, 0, 10), (8, 3, 10), (4, 1000, 1),
                          (4, 20, 0), (64, 1, 10)):
        alpha = 2 * math.pi / pieces
        middle = (q + 0.5) * sl / alpha if sl else 40.0
        w("    {%d, %s, %d, %d}," % (pieces, r(middle), sl, segments(pieces, middle, sl)))
    w("};")
    gl, gq, width, tw, tl, pieces, sl, rot, t = 300.0, 60.0, 114.0, 57.0, 228.0, 4, 30, 0.4, 0.25
    R, rr, m, v_in, n, verts = ring_vertices(gl, gq, width, tw, tl, pieces, sl, rot, t, 3)
    w("// One ring: GrowLinear %s, GrowQuad %s, RingWidth %s, TextureWidth %s," % (gl, gq, width, tw))
    w("// TextureLength %s, SplitPoints %d, segment length %d, rotation %s, time %s; piece 3." %
      (tl, pieces, sl, rot, t))
    w("constexpr double RingOuter = %s, RingInner = %s, RingMiddle = %s, RingInnerV = %s;" %
      (r(R), r(rr), r(m), r(v_in)))
    w("constexpr int32_t RingSegments = %d;" % n)
    w("const double RingVertices[][4] = {")
    for v in verts:
        w("    {%s}," % ", ".join(r(x) for x in v))
    w("};")
    R2, rr2, m2, v2, n2, _ = ring_vertices(gl, gq, width, tw, tl, pieces, sl, rot, 0.2, 0)
    w("// The same ring younger than its width (time 0.2).")
    w("constexpr double YoungOuter = %s, YoungInnerV = %s;" % (r(R2), r(v2)))
    w("")
    w("struct Alpha {")
    w("    int32_t type, i, n;")
    w("    double alpha;")
    w("};")
    w("const Alpha Alphas[] = {")
    for kind in (1, 2):
        for n in (6, 12):
            for i in range(n + 1):
                w("    {%d, %d, %d, %s}," % (kind, i, n, r(omni_alpha(kind, i, n))))
    w("};")
    cfg = {"Type": 1, "Segments": 6, "Width": 20.0, "TextureLength": 150.0,
           "MaskAutoscroll": 0.5, "StayScroll": 0.25, "ExtensionExp": 2.0,
           "ExtensionMul": 0.5, "Appear": 0.3, "Disappear": 0.2}
    S, T = (30.0, 40.0), (330.0, 440.0)
    w("// An omni beam from (30, 40) to (330, 440): Segments 6, Width 20, TextureLength 150,")
    w("// MaskAutoscroll 0.5, StayScroll 0.25, ExtensionExp 2, ExtensionMul 0.5, Appear 0.3,")
    w("// Disappear 0.2; at the times below.")
    w("struct Beam {")
    w("    double time, t0, t1;")
    w("    double vertices[14][5];")
    w("};")
    w("const Beam Beams[] = {")
    for time in (0.15, 0.3, 0.5, 0.9):
        t0, t1, verts = beam(cfg, time, S, T)
        w("    {%s, %s, %s, {" % (r(time), r(t0), r(t1)))
        for v in verts:
            w("        {%s}," % ", ".join(r(x) for x in v))
        w("    }},")
    w("};")
    w("")
    w("// Tint arcs: CurveConst -114 px, CurveMul 1/114 per px, CurveExp 2, from (0, 0).")
    w("struct Arc {")
    w("    double tx, ty, f, x, y;")
    w("};")
    w("const Arc Arcs[] = {")
    for T, f in (((228.0, 0.0), 0.5), ((228.0, 0.0), 0.25), ((0.0, 342.0), 0.5),
                 ((300.0, -100.0), 0.8)):
        x, y = tint_arc(-114.0, 1 / 114, 2.0, (0.0, 0.0), T, f)
        w("    {%s, %s, %s, %s, %s}," % (r(T[0]), r(T[1]), r(f), r(x), r(y)))
    w("};")
    w("")
    P = (350.0, 400.0)
    heading = -30 * math.pi / 180
    targets = [(100.0, 700.0), (700.0, 650.0), (360.0, 402.0)]
    w("// Fish dives from (350, 400), heading -30 degrees, to (100, 700), (700, 650), (360, 402):")
    w("// every candidate, the plain pass first: target, mirrored, class, Bezier points.")
    w("struct Dive {")
    w("    int32_t target;")
    w("    bool mirror;")
    w("    int32_t score;")
    w("    double points[8];")
    w("};")
    w("const Dive Dives[] = {")
    for i, mirror, cls, pts in fish_candidates(P, heading, targets):
        w("    {%d, %s, %d, {%s}}," % (i, "true" if mirror else "false", cls,
                                       ", ".join(r(v) for v in pts)))
    w("};")
    w("")
    w("}  // namespace match3::bonus_effects_golden")
    print("\n".join(out))


if __name__ == "__main__":
    main()
