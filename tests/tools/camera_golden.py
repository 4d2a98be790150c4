#!/usr/bin/env python3
"""Golden values of the field camera, written from its description alone: the cubic spline
through knots and the planar spline with its arc-length table, the quadratic ease-in-out, the
move profile (acceleration, cruise, deceleration over the path fraction), the window resize
plan (expand, hold, shrink), the fit scale, the loaded frame with the exact interleaved order of
its cell loads and unloads, and a flight through three zones followed by a resize and a move to
a new frame, sampled every frame. Python floats are IEEE doubles and every formula is evaluated
in the order of the description, so the C++ values must equal these within 1e-9 (positions and
sizes within 1e-6 pixels), and the frames exactly.

Run: python3 tests/tools/camera_golden.py > tests/match3/game/field/camera/CameraGolden.h"""

import math

CELL = 114.0
SAMPLES = 10000


# --- splines -------------------------------------------------------------------------------

class Cube:
    def __init__(self):
        self.knots = []
        self.nodes = None

    def add(self, t, x):
        self.knots.append((t, x))
        self.nodes = None

    def calculate(self):
        if self.nodes is not None:
            return
        n = len(self.knots)
        nodes = [[t, x, 0.0, 0.0, 0.0] for t, x in self.knots]  # t, a, b, c, d
        self.nodes = nodes
        if n < 2:
            return
        ts = [k[0] for k in self.knots]
        xs = [k[1] for k in self.knots]
        alpha = [0.0] * n
        beta = [0.0] * n
        A = C = F = 0.0
        for i in range(1, n - 1):
            hi = ts[i] - ts[i - 1]
            hi1 = ts[i + 1] - ts[i]
            A = hi
            C = 2 * (hi + hi1)
            B = hi1
            F = 6 * ((xs[i + 1] - xs[i]) / hi1 - (xs[i] - xs[i - 1]) / hi)
            z = A * alpha[i - 1] + C
            alpha[i] = -B / z
            beta[i] = (F - A * beta[i - 1]) / z
        m = [0.0] * n
        if n > 2:
            m[n - 1] = (F - A * beta[n - 2]) / (C + A * alpha[n - 2])
        for i in range(n - 2, 0, -1):
            m[i] = alpha[i] * m[i + 1] + beta[i]
        for k in range(n - 1, 0, -1):
            h = ts[k] - ts[k - 1]
            nodes[k][4] = (m[k] - m[k - 1]) / h
            nodes[k][2] = h * (2 * m[k] + m[k - 1]) / 6 + (xs[k] - xs[k - 1]) / h
        for k in range(n):
            nodes[k][3] = m[k] / 2
            nodes[k][4] = nodes[k][4] / 6
        self.m = m

    def sample(self, t):
        nodes = self.nodes
        if not nodes:
            return 0.0
        last = len(nodes) - 1
        if t <= nodes[0][0]:
            i = 0
        elif t >= nodes[last][0]:
            i = last
        else:
            lo, hi = 0, last
            while hi - lo > 1:
                mid = lo + (hi - lo) // 2
                if t <= nodes[mid][0]:
                    hi = mid
                else:
                    lo = mid
            i = hi
        t0, a, b, c, d = nodes[i]
        dt = t - t0
        return a + (b + (c + d * dt) * dt) * dt


def dist(dx, dy):
    return math.sqrt(dx * dx + dy * dy)


class Spline2D:
    def __init__(self):
        self.clear()

    def clear(self):
        self.count = 0
        self.plen = 0.0
        self.arc = 0.0
        self.sx = Cube()
        self.sy = Cube()
        self.start = (0.0, 0.0)
        self.end = (0.0, 0.0)
        self.table = [0.0] * (SAMPLES + 1)

    def add(self, x, y):
        if self.count == 0:
            self.sx.add(0.0, x)
            self.sy.add(0.0, y)
            self.start = self.end = (x, y)
            self.count = 1
            return
        d = dist(x - self.end[0], y - self.end[1])
        if not d > 0:
            return
        t = self.plen + d
        self.sx.add(t, x)
        self.sy.add(t, y)
        self.plen = t
        self.end = (x, y)
        self.count += 1

    def calculate(self):
        self.sx.calculate()
        self.sy.calculate()
        total = 0.0
        lx, ly = self.start
        for i in range(SAMPLES + 1):
            t = i / SAMPLES * self.plen
            x = self.sx.sample(t)
            y = self.sy.sample(t)
            total += dist(x - lx, y - ly)
            self.table[i] = total
            lx, ly = x, y
        self.arc = total if self.count >= 2 else 0.0

    def param(self, p):
        target = p * self.arc
        lo, hi = 0, SAMPLES
        while hi - lo > 1:
            mid = lo + (hi - lo) // 2
            if self.table[mid] <= target:
                lo = mid
            else:
                hi = mid
        step = self.table[lo + 1] - self.table[lo]
        within = (target - self.table[lo]) / step if step > 0 else 0.0
        return (lo + within) / SAMPLES * self.plen

    def sample(self, p):
        t = self.param(p)
        return self.sx.sample(t), self.sy.sample(t)


def qinqout(t):
    if t <= 0:
        return 0.0
    if t >= 1:
        return 1.0
    if t < 0.5:
        return 2 * t * t
    return 1 - 2 * (1 - t) * (1 - t)


# --- move and resize -----------------------------------------------------------------------

class Move:
    def __init__(self, accel, speed):
        self.A = accel
        self.V = speed
        self.spline = Spline2D()
        self.moving = False
        self.total = self.ta = self.ds = self.sleep = self.t = 0.0
        self.accelP = self.deaccelP = 0.0
        self.center = (0.0, 0.0)

    def solve_path(self, pts):
        self.spline.clear()
        for x, y in pts:
            self.spline.add(x, y)
        self.spline.calculate()
        self.t = 0.0
        self.sleep = 0.0
        self.total = 0.0
        self.moving = False
        self.center = self.spline.start
        L = self.spline.arc
        if L == 0:
            return
        half = L / 2
        A, V = self.A, self.V
        self.ta = V / A
        da = V * self.ta / 2
        if da <= half:
            tc = (half - da) / V
            self.total = 2 * (self.ta + tc)
            self.accelP = da / L
            self.deaccelP = (da + 2 * (half - da)) / L
            self.ds = self.ta + 2 * tc
        else:
            self.ta = math.sqrt(2 * half / A)
            self.ds = self.ta
            self.total = 2 * self.ta
            self.accelP = self.deaccelP = 0.5
        self.moving = True

    def align(self, T):
        self.sleep = (T - self.total) / 2

    def fraction(self, t):
        if t < self.ta:
            r = t / self.ta
            return self.accelP * r * r
        if t < self.ds:
            return self.accelP + (self.deaccelP - self.accelP) * (t - self.ta) / (self.ds - self.ta)
        u = (t - self.ds) / (self.total - self.ds)
        return self.deaccelP + (1 - self.deaccelP) * (1 - (1 - u) * (1 - u))

    def update(self, dt):
        if not self.moving:
            return
        if self.sleep > 0:
            self.sleep -= dt
            if self.sleep >= 0:
                return
            dt = -self.sleep
        self.t += dt
        if self.t >= self.total:
            self.moving = False
            self.center = self.spline.end
            return
        self.center = self.spline.sample(self.fraction(self.t))


class Resize:
    IDLE, EXPAND, SLEEP, SHRINK = 0, 1, 2, 3

    def __init__(self):
        self.state = self.IDLE
        self.cur = (0.0, 0.0)
        self.total = self.sleep = 0.0

    def constant(self, w, h):
        self.frm = self.to = self.mx = self.cur = (w, h)
        self.te = self.ts = self.total = self.sleep = self.t = 0.0
        self.state = self.IDLE

    def plan(self, fw, fh, tw, th):
        self.frm = (fw, fh)
        self.to = (tw, th)
        mw = fw if fw > tw else tw
        mh = fh if fh > th else th
        self.mx = (mw, mh)
        e = max(mw - fw, mh - fh)
        s = max(mw - tw, mh - th)
        self.te = 0.0 if e == 0 else math.sqrt(2 * e / 4000)
        self.ts = 0.0 if s == 0 else math.sqrt(2 * s / 4000)
        self.total = self.te + self.ts
        self.sleep = 0.0
        self.state = self.EXPAND if self.total > 0 else self.IDLE
        self.cur = (fw, fh)
        self.t = 0.0

    def align(self, T):
        self.sleep = T - self.total

    def update(self, dt):
        if self.state == self.IDLE:
            return
        self.t += dt
        mw, mh = self.mx
        if self.state == self.EXPAND:
            if self.t >= self.te:
                self.t -= self.te
                self.state = self.SLEEP
                self.cur = self.mx
            else:
                q = qinqout(self.t / self.te)
                self.cur = (mw * q + self.frm[0] * (1 - q), mh * q + self.frm[1] * (1 - q))
        if self.state == self.SLEEP and self.t >= self.sleep:
            self.t -= self.sleep
            self.state = self.SHRINK
        if self.state == self.SHRINK:
            if self.t >= self.ts:
                self.state = self.IDLE
                self.cur = self.to
            else:
                q = qinqout(self.t / self.ts)
                self.cur = (mw * (1 - q) + self.to[0] * q, mh * (1 - q) + self.to[1] * q)


# --- camera --------------------------------------------------------------------------------

class Camera:
    """The camera over a board whose cells are all positions of `cells` (a frame)."""

    def __init__(self, accel, speed, border, cells):
        self.move = Move(accel, speed)
        self.resize = Resize()
        self.border = border
        self.cells = cells
        self.center = (0.0, 0.0)
        self.size = (0.0, 0.0)
        self.loaded = None
        self.clipping = False
        self.unlocked = False
        self.calls = []
        self.rows_fit = 9
        self.cols_fit = 9

    def running(self):
        return self.move.moving or self.resize.state != Resize.IDLE

    def region(self):
        (cx, cy), (w, h) = self.center, self.size
        return (cx - w * 0.5 + 1, cy - h * 0.5 + 1, cx + w * 0.5 - 1, cy + h * 0.5 - 1)

    def fit(self, ww, wh):
        fw = self.cols_fit * CELL + 2 * self.border
        fh = self.rows_fit * CELL + 2 * self.border
        a, b = ww / fw, wh / fh
        return a if a < b else b

    def reset_to(self, frame):
        r0, c0, r1, c1 = frame
        self.loaded = frame
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                self.calls.append((1, r, c))
        self.size = ((c1 - c0 + 1) * CELL, (r1 - r0 + 1) * CELL)
        self.center = ((c0 + c1) * 0.5 * CELL, (r0 + r1) * 0.5 * CELL)
        self.clipping = False

    def target(self, margin):
        left, top, right, bottom = self.region()
        r0, c0, r1, c1 = self.cells

        def at(edge, lo, hi):
            return int(min(max(math.floor(edge / CELL + 0.5), lo), hi))
        fr = at(top - margin, r0 - self.rows_fit, r1 + self.rows_fit)
        lr = at(bottom + margin, r0 - self.rows_fit, r1 + self.rows_fit)
        fc = at(left - margin, c0 - self.cols_fit, c1 + self.cols_fit)
        lc = at(right + margin, c0 - self.cols_fit, c1 + self.cols_fit)
        return (fr, fc, max(fr, lr), max(fc, lc))

    def validate(self):
        t = self.target(20.0 if self.running() else 0.0)
        bring(self.loaded, t, self.calls)
        self.loaded = t

    def place(self):
        self.center = self.move.center
        self.size = self.resize.cur
        self.clipping = self.running()
        self.validate()

    def update(self, dt):
        if not self.running():
            return False
        self.move.update(dt)
        self.resize.update(dt)
        self.place()
        return True

    def start(self):
        T = max(0.0, self.move.total, self.resize.total)
        self.move.align(T)
        self.resize.align(T)
        if self.running():
            self.clipping = True
            self.update(0.0)
        else:
            self.place()

    def path(self, zones):
        pts = [self.center] + [((l + r) * 0.5 * CELL, (t + b) * 0.5 * CELL) for l, t, r, b in zones]
        self.move.solve_path(pts)
        self.resize.constant(*self.size)
        self.start()

    def to_frame(self, frame):
        r0, c0, r1, c1 = frame
        self.move.solve_path([self.center, ((c0 + c1) * 0.5 * CELL, (r0 + r1) * 0.5 * CELL)])
        self.resize.plan(self.size[0], self.size[1], (c1 - c0 + 1) * CELL, (r1 - r0 + 1) * CELL)
        self.start()

    def do_resize(self, w, h):
        self.move.solve_path([self.center, self.center])
        self.resize.plan(self.size[0], self.size[1], max(w, 1) * CELL, max(h, 1) * CELL)
        self.start()


def contains(f, r, c):
    return f is not None and f[0] <= r <= f[2] and f[1] <= c <= f[3]


def bring(old, new, calls):
    """Loads and unloads bringing the frame `old` (None: empty) to `new`, appended to calls;
    answers whether anything changed."""
    def each(f, load):
        for r in range(f[0], f[2] + 1):
            for c in range(f[1], f[3] + 1):
                calls.append((load, r, c))
    if old is None:
        each(new, 1)
        return True
    if new[0] > old[2] or new[2] < old[0] or new[1] > old[3] or new[3] < old[1]:
        each(old, 0)
        each(new, 1)
        return True
    if old == new:
        return False
    for r in range(min(old[0], new[0]), max(old[2], new[2]) + 1):
        for c in range(min(old[1], new[1]), max(old[3], new[3]) + 1):
            a, b = contains(old, r, c), contains(new, r, c)
            if a != b:
                calls.append((1 if b else 0, r, c))
    return True


# --- output --------------------------------------------------------------------------------

def num(x):
    if x == int(x) and abs(x) < 1e15:
        return "%d.0" % int(x)
    return repr(float(x))


def row(values):
    return "{" + ", ".join(num(v) if isinstance(v, float) else str(v) for v in values) + "}"


def main():
    out = []
    w = out.append
    w("#pragma once")
    w("// Generated by tests/tools/camera_golden.py; do not edit.")
    w("")
    w("#include <cstdint>")
    w("")
    w("// clang-format off")
    w("namespace match3::camera_golden {")
    w("")
    w("struct CubeSample { double t, value; };")
    w("struct Knot { double t, x; };")
    w("struct CubeCase { const Knot* knots; int knotCount; const double* second;")
    w("                  const CubeSample* samples; int sampleCount; };")
    cube_cases = [
        [(0.0, 0.0), (1.0, 1.0), (2.0, 0.0)],
        [(0.0, 0.0), (1.0, 1.0)],
        [(0.0, 3.0), (0.5, -1.0), (2.0, 4.0), (2.25, 4.5), (4.0, 0.0)],
    ]
    ts = [-1.0, 0.0, 0.25, 0.5, 1.0, 1.5, 2.0, 2.5, 3.1, 4.0, 5.0]
    for i, knots in enumerate(cube_cases):
        cube = Cube()
        for t, x in knots:
            cube.add(t, x)
        cube.calculate()
        w("inline constexpr Knot Knots%d[] = {%s};" % (i, ", ".join(row(k) for k in knots)))
        w("inline constexpr double Second%d[] = %s;" % (i, row(cube.m)))
        w("inline constexpr CubeSample Samples%d[] = {%s};" %
          (i, ", ".join(row((t, cube.sample(t))) for t in ts)))
    w("inline constexpr CubeCase CubeCases[] = {")
    for i, knots in enumerate(cube_cases):
        w("    {Knots%d, %d, Second%d, Samples%d, %d}," % (i, len(knots), i, i, len(ts)))
    w("};")
    w("")

    w("struct Point { double x, y; };")
    w("struct PathSample { double p, x, y; };")
    w("struct PathCase { const Point* points; int pointCount; int accepted; double parameterLength;")
    w("                  double length; const PathSample* samples; int sampleCount; };")
    paths = [
        [(0.0, 0.0), (300.0, 400.0)],
        [(0.0, 0.0), (0.0, 0.0), (300.0, 400.0), (300.0, 400.0)],
        [(5.0, 7.0)],
        [(456.0, 456.0), (1482.0, 456.0), (1482.0, 1482.0), (456.0, 1482.0)],
        [(0.0, 0.0), (57.0, 570.0), (-228.0, 114.0), (1000.0, -300.0), (1000.5, -300.0)],
    ]
    ps = [-0.1, 0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0, 1.2]
    for i, pts in enumerate(paths):
        s = Spline2D()
        for x, y in pts:
            s.add(x, y)
        s.calculate()
        w("inline constexpr Point Points%d[] = {%s};" % (i, ", ".join(row(p) for p in pts)))
        w("inline constexpr PathSample PathSamples%d[] = {%s};" %
          (i, ", ".join(row((p,) + s.sample(p)) for p in ps)))
        paths[i] = (pts, s)
    w("inline constexpr PathCase PathCases[] = {")
    for i, (pts, s) in enumerate(paths):
        w("    {Points%d, %d, %d, %s, %s, PathSamples%d, %d}," %
          (i, len(pts), s.count, num(s.plen), num(s.arc), i, len(ps)))
    w("};")
    w("")

    w("struct EaseSample { double t, value; };")
    w("inline constexpr EaseSample Qinqout[] = {%s};" % ", ".join(
        row((t, qinqout(t))) for t in [-1.0, 0.0, 0.1, 0.25, 0.5, 0.6, 0.75, 1.0, 2.0]))
    w("")

    # Move profiles at A 2000, V 1000.
    w("struct MoveCase { double length, accel, speed, total, accelTime, deaccelStart, accelP,")
    w("                  deaccelP; };")
    w("inline constexpr MoveCase MoveCases[] = {")
    for L, A, V in [(1140.0, 2000.0, 1000.0), (200.0, 2000.0, 1000.0), (500.0, 2000.0, 1000.0),
                    (1000.0, 2280.0, 1368.0)]:
        m = Move(A, V)
        m.solve_path([(0.0, 0.0), (L, 0.0)])
        w("    %s," % row((L, A, V, m.total, m.ta, m.ds, m.accelP, m.deaccelP)))
    w("};")
    # The 1140 px move sampled every 0.1 s.
    m = Move(2000.0, 1000.0)
    m.solve_path([(0.0, 0.0), (1140.0, 0.0)])
    m.align(m.total)
    samples = []
    for k in range(18):
        m.update(0.1 if k else 0.0)
        samples.append((m.center[0], 1.0 if m.moving else 0.0))
    w("// The 1140 px move along x stepped by 0 then 0.1 s: centre x, still moving.")
    w("inline constexpr Point MoveSteps[] = {%s};" % ", ".join(row(s) for s in samples))
    w("")

    # Resize plans.
    w("struct ResizeCase { double fromWidth, fromHeight, toWidth, toHeight, common, expand,")
    w("                    shrink, total, sleep; };")
    w("inline constexpr ResizeCase ResizeCases[] = {")
    for fw, fh, tw, th, T in [(1026.0, 1026.0, 1254.0, 798.0, 0.0),
                              (1026.0, 1026.0, 1254.0, 798.0, 1.64),
                              (1026.0, 1026.0, 798.0, 798.0, 0.0),
                              (798.0, 1026.0, 1254.0, 1026.0, 0.0)]:
        r = Resize()
        r.plan(fw, fh, tw, th)
        T = max(T, r.total)
        r.align(T)
        w("    %s," % row((fw, fh, tw, th, T, r.te, r.ts, r.total, r.sleep)))
    w("};")
    r = Resize()
    r.plan(1026.0, 1026.0, 1254.0, 798.0)
    r.align(1.64)
    steps = []
    for k in range(20):
        r.update(0.1 if k else 0.0)
        steps.append((r.cur[0], r.cur[1]))
    w("// 1026 × 1026 to 1254 × 798 over 1.64 s, stepped by 0 then 0.1 s: width, height.")
    w("inline constexpr Point ResizeSteps[] = {%s};" % ", ".join(row(s) for s in steps))
    w("")

    # Fit scales with the board store's border (57 px).
    w("struct FitCase { double width, height; int rows, columns; double scale; };")
    w("inline constexpr FitCase FitCases[] = {")
    for ww, wh, rows, cols in [(800.0, 600.0, 9, 9), (1080.0, 1920.0, 9, 9), (1140.0, 1140.0, 9, 9),
                               (800.0, 600.0, 10, 8), (0.0, 0.0, 9, 9)]:
        cam = Camera(1.0, 1.0, 57.0, (0, 0, 8, 8))
        cam.rows_fit, cam.cols_fit = rows, cols
        w("    {%s, %s, %d, %d, %s}," % (num(ww), num(wh), rows, cols, num(cam.fit(ww, wh))))
    w("};")
    w("")

    # Loaded frames and call orders.
    w("struct Call { int load, row, column; };")
    w("struct Frame { int32_t minRow, minColumn, maxRow, maxColumn; };")
    cases = [
        ("StillTarget", (456.0, 456.0), (1026.0, 1026.0), 0.0),
        ("MovingTarget", (456.0, 456.0), (1026.0, 1026.0), 20.0),
        ("ShiftedTarget", (486.0, 456.0), (1026.0, 1026.0), 0.0),
    ]
    for name, c, s, margin in cases:
        cam = Camera(1.0, 1.0, 57.0, (0, 0, 8, 8))
        cam.center, cam.size = c, s
        w("inline constexpr Frame %s = %s;" % (name, row(cam.target(margin))))
    transitions = [
        ("ShiftRight", (0, 0, 8, 8), (0, 1, 8, 9)),
        ("Disjoint", (0, 0, 1, 1), (5, 5, 6, 7)),
        ("GrowShrink", (0, 0, 2, 2), (-1, 1, 3, 1)),
        ("Empty", None, (2, 3, 3, 4)),
    ]
    for name, old, new in transitions:
        calls = []
        bring(old, new, calls)
        w("inline constexpr Call %sCalls[] = {%s};" % (name, ", ".join(row(c) for c in calls)))
    w("")

    # A flight on a 18 × 18 board (all cells) shown from rows and columns 0 to 8, with the board
    # store's tunables: through three zones, then a resize to 12 × 6 cells, then a move to a new
    # frame, each sampled every 1/60 s until it ends.
    accel, speed, border = 20 * CELL, 12 * CELL, 0.5 * CELL
    cam = Camera(accel, speed, border, (0, 0, 17, 17))
    cam.reset_to((0, 0, 8, 8))
    dt = 1.0 / 60
    w("// Flight on an 18 × 18 board from the frame rows 0 to 8, columns 0 to 8, frame time 1/60:")
    w("// per frame the centre, the window size, the loaded frame and the cell calls made in it.")
    w("struct FlightFrame { double x, y, width, height; Frame loaded; int calls; };")
    w("inline constexpr double FlightDt = 1.0 / 60;")
    w("inline constexpr int FlightZones[3][4] = {{9, 0, 17, 8}, {9, 9, 17, 17}, {0, 9, 8, 17}};")
    w("inline constexpr int FlightResize[2] = {12, 6};")
    w("inline constexpr Frame FlightNewFrame = {9, 0, 17, 8};")
    frames = []

    def record(start_calls):
        frames.append((cam.center[0], cam.center[1], cam.size[0], cam.size[1], cam.loaded,
                       len(cam.calls) - start_calls))

    plans = [lambda: cam.path([(9, 0, 17, 8), (9, 9, 17, 17), (0, 9, 8, 17)]),
             lambda: cam.do_resize(12, 6),
             lambda: cam.to_frame((9, 0, 17, 8))]
    starts = []
    for plan in plans:
        starts.append(len(frames))
        n = len(cam.calls)
        plan()
        record(n)
        while True:
            n = len(cam.calls)
            if not cam.update(dt):
                break
            record(n)
    w("inline constexpr int FlightPlanStarts[] = {%s};" % ", ".join(str(s) for s in starts))
    w("inline constexpr FlightFrame Flight[] = {")
    for x, y, fw, fh, f, n in frames:
        w("    {%s, %s, %s, %s, %s, %d}," % (num(x), num(y), num(fw), num(fh), row(f), n))
    w("};")
    w("inline constexpr int FlightCallTotal = %d;" % len(cam.calls))
    w("")
    w("}  // namespace match3::camera_golden")
    w("// clang-format on")
    print("\n".join(out))


main()
