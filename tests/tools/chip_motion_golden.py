#!/usr/bin/env python3
"""Golden motion of a chip, written from the description of the chip movement alone.

The movement keeps a queue of straight move commands (each with a start delay relative to the
command before it, a target, a travel time, an end speed in cells per second, an optional
teleport position, an optional start speed in pixels per second, an optional slice side and
line, and a portaling flag) and one running move or bounce phase:
- queueing at moment s: walk the queue with r = s; a delay larger than r becomes r (r = 0),
  otherwise r -= delay; the new command gets r and goes last;
- a frame of dt: with r = dt, while the head's delay is not larger than r, r -= delay and the
  head starts; otherwise the head's delay shrinks by r; then the running phase advances by r;
- start: the running move is finished, the layers dropped; the teleport (if any) places new
  layers; source = the rendered position (or the teleport), D = target - source, u = D / |D|;
  start velocity: |v| u after a fall, 0 at rest, the velocity otherwise (squash), replaced by
  u * start speed if given; end velocity ve = u * endVelocity * CellSize; the cubic path
  p(t) = source + k1 t + k2 t^2 + k3 t^3 with k1 = vs, k2 = (3 D - (2 vs + ve) T) / T^2,
  k3 = ((vs + ve) T - 2 D) / T^3; the moving mark is set, the slice starts, portaling is set;
- finishing: portaling cleared; a fall goes to its target with velocity ve, the previous
  stretch becomes that of ve, the slice ends, the moving mark is cleared; a squash advances by
  0; a hop advances by 0 and the velocity becomes 0;
- a fall frame: t grows; at the end the move finishes and either the next command starts at
  once (advanced by 0, the time beyond dropped) or the piece lands and the squash advances by
  the time beyond; otherwise the position is p(t), v = p'(t), angle = -atan2(vy, vx),
  scale = (1 + StretchFactor |v|)^StretchExp, offset = ChipSizeForStretch (1 - scale), blended
  from the previous stretch during the first 0.04 s (vectors (cos a (s - 1), sin a (s - 1))
  mixed k new + (1 - k) previous, k = t / 0.04; angle atan2 of the mix, scale its length + 1,
  offset mixed likewise);
- landing: first when it ends a fall; squash of 2 SquashTime; impact stretch = scale(|v|),
  squash = 1 / scale(|v|); from BounceMin on the velocity is reversed times BounceFactor, else
  0; rebound stretch = scale(rebound speed); onBounce(first, rebound speed);
- squash frame: angle = -atan2(impact v); before Q scale = k squash + (1 - k) impact stretch,
  k = t / Q; to 2Q scale = k squash + (1 - k) rebound stretch, k = 2 - t / Q; offset =
  (1 - scale) ChipSizeForStretch; from 2Q scale = rebound stretch, offset = -(1 - scale) CSS,
  and with layers and a rebound of at least 0.00001 the hop starts (target = the position,
  source = position - 2 offset impact v / impact speed, T = (sr + sqrt(sr^2 + 2 BounceAccel L))
  / BounceAccel, k1 = vr, k2 = (D - vr T) / T^2, k3 = 0) and advances by the time beyond 2Q;
  otherwise the layers go, the movement stays and onBounceStop is called;
- hop frame: t grows; position and velocity at min(t, T), stretch of the velocity (no blend);
  at T the piece lands again and the squash advances by the time beyond;
- stretch matrix: identity, rotate(angle), scale(scale, 1 / scale), translate(offset, 0),
  rotate(-angle);
- finish: layers dropped, queue emptied, moving mark cleared, slice ended; a squash jumps to
  2Q and advances by 0; a hop jumps to its end and advances by 0 (it lands in place); a fall
  runs its stretch on to its planned end.
A move of no length or no time ends at its target at once with zero velocity (and lands).

Each scenario places the chip at a cell, makes the listed calls before the listed frames and
advances 1/60 s per frame; after every frame it writes the position, velocity, state, stretch
matrix, waiting/falling flags, slice, portaling and moving marks, and the landings.

Run: python3 tests/tools/chip_motion_golden.py > tests/match3/game/field/chip/ChipMotionGolden.h"""

import math

S = 114.0
CSS = 20.0
BOUNCE_MIN = 342.0
BOUNCE_ACCEL = 3000.0
STRETCH_FACTOR = 0.002
STRETCH_EXP = 0.5
BOUNCE_FACTOR = 0.35
SQUASH_TIME = 0.06
PORTAL_OFFSET = 0.5
BLEND = 0.04
DT = 1.0 / 60

STAY, FALL, SQUASH, JUMP = 0, 1, 2, 3
# Side: (name, row offset, column offset, index)
SIDES = {"right": (0, 1, 0), "bottom": (1, 0, 2), "left": (0, -1, 4), "top": (-1, 0, 6)}
NAN = float("nan")


def vscale(speed):
    return (1 + STRETCH_FACTOR * speed) ** STRETCH_EXP


def stretch_of(vx, vy):
    angle = -math.atan2(vy, vx)
    scale = vscale(math.sqrt(vx * vx + vy * vy))
    return (angle, scale, CSS * (1 - scale))


def rotate(m, r):
    a, b, tx, c, d, ty = m
    cs, sn = math.cos(r), math.sin(r)
    return (cs * a - sn * c, cs * b - sn * d, cs * tx - sn * ty,
            sn * a + cs * c, sn * b + cs * d, sn * tx + cs * ty)


def matrix_of(st):
    angle, scale, offset = st
    m = rotate((1.0, 0.0, 0.0, 0.0, 1.0, 0.0), angle)
    a, b, tx, c, d, ty = m
    m = (a * scale, b * scale, tx * scale, c / scale, d / scale, ty / scale)
    a, b, tx, c, d, ty = m
    m = (a, b, tx + offset, c, d, ty)
    return rotate(m, -angle)


class Command:
    def __init__(self, delay):
        self.delay = delay
        self.x = self.y = 0.0
        self.travel = 0.0
        self.end_velocity = 0.0
        self.teleport = None
        self.start_velocity = None
        self.slice = None  # (side name, x, y)
        self.portaling = False


class Movement:
    def __init__(self, row, column):
        self.base = [column * S, row * S]
        self.layers = None
        self.state = STAY
        self.v = [0.0, 0.0]
        self.queue = []
        self.t = 0.0
        self.T = 0.0
        self.prev = (0.0, 1.0, 0.0)
        self.matrix = (1.0, 0.0, 0.0, 0.0, 1.0, 0.0)
        self.moving = False
        self.slice = None
        self.portaling = False
        self.bounces = []
        self.stops = 0
        self.frame = 0

    # position layers
    def pos(self):
        return list(self.layers) if self.layers is not None else list(self.base)

    def make_layers(self, x, y):
        if self.layers is None:
            self.layers = [x, y]

    def set_layers(self, x, y):
        if self.layers is not None:
            self.layers = [x, y]

    def drop_layers(self):
        if self.layers is not None:
            self.base = self.layers
            self.layers = None

    # queue
    def add(self, cmd, s):
        r = s
        for c in self.queue:
            if c.delay > r:
                c.delay = r
                r = 0.0
            else:
                r -= c.delay
        cmd.delay = r
        self.queue.append(cmd)

    def fall_to(self, fr, fc, tr, tc, tb, te, ve):
        c = Command(tb)
        c.travel = te - tb
        c.x, c.y = tc * S, tr * S
        c.end_velocity = ve
        self.add(c, tb)

    def fall_out(self, fr, fc, side, tb, te, ve):
        orow, ocol, _ = SIDES[side]
        c = Command(tb)
        c.travel = te - tb
        c.x, c.y = (fc + ocol) * S, (fr + orow) * S
        c.end_velocity = ve
        c.slice = (side, (fc + 0.5 * ocol) * S, (fr + 0.5 * orow) * S)
        self.add(c, tb)

    def generate_at(self, row, col, side, tb, te, vs, ve):
        orow, ocol, _ = SIDES[side]
        c = Command(0.0)
        c.travel = te
        c.x, c.y = col * S, row * S
        c.teleport = ((col + ocol) * S, (row + orow) * S)
        c.start_velocity = vs
        c.end_velocity = ve
        c.slice = (side, (c.teleport[0] + c.x) / 2, (c.teleport[1] + c.y) / 2)
        self.add(c, 0.0)

    def fall_through_portal(self, fr, fc, tr, tc, out_side, in_side, tb, tt, te, vt, ve):
        orow, ocol, _ = SIDES[out_side]
        irow, icol, _ = SIDES[in_side]
        a = Command(tb)
        a.travel = tt - tb
        a.x, a.y = (fc + ocol * PORTAL_OFFSET) * S, (fr + orow * PORTAL_OFFSET) * S
        a.end_velocity = vt
        a.slice = (out_side, (fc + 0.5 * ocol) * S, (fr + 0.5 * orow) * S)
        a.portaling = True
        b = Command(tt)
        b.travel = te - tt
        b.x, b.y = tc * S, tr * S
        b.teleport = ((tc + icol * PORTAL_OFFSET) * S, (tr + irow * PORTAL_OFFSET) * S)
        b.end_velocity = ve
        b.slice = (in_side, tc * S + 0.5 * icol * S, tr * S + 0.5 * irow * S)
        b.portaling = True
        self.add(a, tb)
        self.add(b, tt)

    # frames
    def advance(self, dt):
        r = dt
        while self.queue:
            if self.queue[0].delay > r:
                self.queue[0].delay -= r
                break
            r -= self.queue[0].delay
            self.start()
        self.step(r)

    def start(self):
        self.finish_move()
        self.drop_layers()
        c = self.queue.pop(0)
        if c.teleport is not None:
            self.make_layers(*c.teleport)
        src = list(c.teleport) if c.teleport is not None else self.pos()
        self.make_layers(*src)
        dx, dy = c.x - src[0], c.y - src[1]
        L = math.sqrt(dx * dx + dy * dy)
        T = c.travel
        self.src = src
        self.target = (c.x, c.y)
        if L > 0 and T > 0:
            ux, uy = dx / L, dy / L
            if self.state == FALL:
                sp = math.sqrt(self.v[0] ** 2 + self.v[1] ** 2)
                vs = [ux * sp, uy * sp]
            elif self.state == STAY:
                vs = [0.0, 0.0]
            else:
                vs = list(self.v)
            if c.start_velocity is not None:
                vs = [ux * c.start_velocity, uy * c.start_velocity]
            ve = [ux * c.end_velocity * S, uy * c.end_velocity * S]
            self.k = []
            for d, s0, e0 in ((dx, vs[0], ve[0]), (dy, vs[1], ve[1])):
                self.k.append((s0, (3 * d - (2 * s0 + e0) * T) / (T * T),
                               ((s0 + e0) * T - 2 * d) / (T * T * T)))
            self.ve = ve
            self.v = vs
            self.T = T
        else:
            self.src = [c.x, c.y]
            self.k = [(0.0, 0.0, 0.0), (0.0, 0.0, 0.0)]
            self.ve = [0.0, 0.0]
            self.v = [0.0, 0.0]
            self.T = 0.0
            self.set_layers(c.x, c.y)
        self.state = FALL
        self.t = 0.0
        self.moving = True
        if c.slice is not None:
            self.slice = c.slice
        if c.portaling:
            self.portaling = True

    def path(self, t):
        return [self.src[i] + self.k[i][0] * t + self.k[i][1] * t * t + self.k[i][2] * t * t * t
                for i in range(2)]

    def path_v(self, t):
        return [3 * self.k[i][2] * t * t + 2 * self.k[i][1] * t + self.k[i][0] for i in range(2)]

    def finish_move(self):
        self.portaling = False
        if self.state == FALL:
            self.set_layers(*self.target)
            self.v = list(self.ve)
            self.prev = stretch_of(*self.v)
            self.slice = None
            self.moving = False
        elif self.state == SQUASH:
            self.squash_step(0.0)
        elif self.state == JUMP:
            self.jump_step(0.0)
            self.v = [0.0, 0.0]

    def finish(self):
        self.drop_layers()
        self.queue = []
        self.moving = False
        self.slice = None
        if self.state == SQUASH:
            self.t = 2 * SQUASH_TIME
            self.squash_step(0.0)
        elif self.state == JUMP:
            self.t = self.T
            self.jump_step(0.0)

    def step(self, dt):
        if self.state == STAY:
            self.prev = (0.0, 1.0, 0.0)
        elif self.state == FALL:
            self.fall_step(dt)
        elif self.state == SQUASH:
            self.squash_step(dt)
        else:
            self.jump_step(dt)

    def fall_step(self, dt):
        self.t += dt
        if self.t >= self.T:
            beyond = self.t - self.T
            self.finish_move()
            if self.queue:
                self.drop_layers()
                self.start()
                self.step(0.0)
            else:
                self.land()
                self.squash_step(beyond)
            return
        p = self.path(self.t)
        self.set_layers(*p)
        self.v = self.path_v(self.t)
        angle, scale, offset = stretch_of(*self.v)
        if self.t < BLEND:
            k = self.t / BLEND
            pa, ps, po = self.prev
            mx = k * math.cos(angle) * (scale - 1) + (1 - k) * math.cos(pa) * (ps - 1)
            my = k * math.sin(angle) * (scale - 1) + (1 - k) * math.sin(pa) * (ps - 1)
            angle = math.atan2(my, mx)
            scale = math.sqrt(mx * mx + my * my) + 1
            offset = k * offset + (1 - k) * po
        self.matrix = matrix_of((angle, scale, offset))

    def land(self):
        first = self.state == FALL
        self.state = SQUASH
        self.T = SQUASH_TIME
        self.t = 0.0
        s = math.sqrt(self.v[0] ** 2 + self.v[1] ** 2)
        self.impact_stretch = vscale(s)
        self.squash = 1 / vscale(s)
        self.impact_v = list(self.v)
        self.impact_speed = s
        if s >= BOUNCE_MIN:
            self.v = [-self.v[0] * BOUNCE_FACTOR, -self.v[1] * BOUNCE_FACTOR]
            self.rebound = math.sqrt(self.v[0] ** 2 + self.v[1] ** 2)
        else:
            self.rebound = 0.0
            self.v = [0.0, 0.0]
        self.rebound_stretch = vscale(self.rebound)
        self.bounces.append((self.frame, first, self.rebound))

    def squash_step(self, dt):
        Q = SQUASH_TIME
        self.t += dt
        angle = -math.atan2(self.impact_v[1], self.impact_v[0])
        if self.t < Q:
            k = self.t / Q
            scale = k * self.squash + (1 - k) * self.impact_stretch
            offset = (1 - scale) * CSS
        elif self.t < 2 * Q:
            k = 2 - self.t / Q
            scale = k * self.squash + (1 - k) * self.rebound_stretch
            offset = (1 - scale) * CSS
        else:
            scale = self.rebound_stretch
            offset = -(1 - scale) * CSS
            if self.layers is not None and self.rebound >= 0.00001:
                target = list(self.layers)
                back = 2 * offset / self.impact_speed
                src = [target[0] - back * self.impact_v[0], target[1] - back * self.impact_v[1]]
                dx, dy = target[0] - src[0], target[1] - src[1]
                L = math.sqrt(dx * dx + dy * dy)
                sr = self.rebound
                T = (sr + math.sqrt(sr * sr + 2 * BOUNCE_ACCEL * L)) / BOUNCE_ACCEL
                self.src = src
                self.k = [(self.v[0], (dx - self.v[0] * T) / (T * T), 0.0),
                          (self.v[1], (dy - self.v[1] * T) / (T * T), 0.0)]
                self.state = JUMP
                self.T = T
                beyond = self.t - 2 * Q
                self.t = 0.0
                self.jump_step(beyond)
                return
            self.drop_layers()
            self.state = STAY
            self.stops += 1
        self.prev = (angle, scale, offset)
        self.matrix = matrix_of(self.prev)

    def jump_step(self, dt):
        self.t += dt
        t = min(self.t, self.T)
        self.set_layers(*self.path(t))
        self.v = self.path_v(t)
        st = stretch_of(*self.v)
        if self.t >= self.T:
            beyond = self.t - self.T
            self.land()
            self.squash_step(beyond)
            return
        self.prev = st
        self.matrix = matrix_of(st)


# name, start cell, frames, {frame: [calls]} (calls made before that frame's advance)
SCENARIOS = [
    ("FallWithHops", (0, 2), 80, {0: [("fall_to", 0, 2, 3, 2, 0.05, 0.45, 8.0)]}),
    ("SlowLanding", (0, 0), 40, {0: [("fall_to", 0, 0, 1, 0, 0.0, 0.3, 2.0)]}),
    ("LandingAtBounceMin", (0, 0), 50, {0: [("fall_to", 0, 0, 1, 0, 0.0, 0.3, 3.0)]}),
    ("TwoQueuedFalls", (0, 0), 60,
     {0: [("fall_to", 0, 0, 1, 0, 0.0, 0.2, 6.0), ("fall_to", 1, 0, 2, 1, 0.3, 0.5, 4.0)]}),
    ("EarlierFallPullsWaitingOnes", (0, 0), 50,
     {0: [("fall_to", 0, 0, 1, 0, 0.3, 0.5, 5.0), ("fall_to", 1, 0, 2, 0, 0.5, 0.7, 5.0),
          ("fall_to", 2, 0, 3, 0, 0.1, 0.4, 4.0)]}),
    ("GenerateAt", (5, 5), 45, {0: [("generate_at", 0, 1, "top", 0.7, 0.3, 200.0, 5.0)]}),
    ("FallOut", (2, 1), 45, {0: [("fall_out", 2, 1, "bottom", 0.0, 0.25, 4.0)]}),
    ("FallThroughPortal", (1, 1), 50,
     {0: [("fall_through_portal", 1, 1, 4, 3, "bottom", "top", 0.0, 0.15, 0.4, 5.0, 3.0)]}),
    ("FinishDuringHop", (0, 2), 50,
     {0: [("fall_to", 0, 2, 3, 2, 0.05, 0.45, 8.0)], 36: [("finish",)]}),
    ("FinishDuringFall", (0, 2), 50,
     {0: [("fall_to", 0, 2, 3, 2, 0.05, 0.45, 8.0)], 10: [("finish",)]}),
    ("MoveOfNoLength", (2, 2), 20, {0: [("fall_to", 2, 2, 2, 2, 0.0, 0.2, 5.0)]}),
    ("MoveOfNoTime", (0, 2), 20, {0: [("fall_to", 0, 2, 2, 2, 0.1, 0.1, 5.0)]}),
    ("WaitingMoveIsNotStationary", (0, 0), 12,
     {0: [("fall_to", 0, 0, 1, 0, 0.1, 0.3, 2.0)], 3: [("fall_to", 1, 0, 2, 0, 0.4, 0.6, 2.0)]}),
]


def run(start, frames, calls):
    m = Movement(*start)
    rows = []
    for f in range(frames):
        m.frame = f
        for call in calls.get(f, []):
            name, args = call[0], call[1:]
            if name == "finish":
                m.finish()
            else:
                getattr(m, name)(*args)
        m.advance(DT)
        p = m.pos()
        side = -1 if m.slice is None else SIDES[m.slice[0]][2]
        sx = 0.0 if m.slice is None else m.slice[1]
        sy = 0.0 if m.slice is None else m.slice[2]
        stationary = not m.queue and m.state == STAY
        falling = bool(m.queue) or m.state == FALL
        rows.append((p[0], p[1], m.v[0], m.v[1], m.state, m.matrix, stationary, falling, side,
                     sx, sy, m.portaling, m.moving))
    return m, rows


def num(v):
    if v != v:
        return "NAN"
    r = repr(float(v))
    return r


def main():
    out = []
    out.append("#pragma once")
    out.append("// Generated by tests/tools/chip_motion_golden.py; do not edit.")
    out.append("")
    out.append("#include <cstdint>")
    out.append("")
    out.append("namespace match3::chip_motion_golden {")
    out.append("")
    out.append("inline constexpr double CellSize = %s, ChipSizeForStretch = %s, BounceMin = %s," %
               (num(S), num(CSS), num(BOUNCE_MIN)))
    out.append("    BounceAccel = %s, StretchFactor = %s, StretchExp = %s, BounceFactor = %s," %
               (num(BOUNCE_ACCEL), num(STRETCH_FACTOR), num(STRETCH_EXP), num(BOUNCE_FACTOR)))
    out.append("    SquashTime = %s, PortalTeleportOffset = %s;" % (num(SQUASH_TIME),
                                                                    num(PORTAL_OFFSET)))
    out.append("")
    out.append("// A call made before a frame's advance: kind 0 fallTo, 1 fallOut, 2 generateAt,")
    out.append("// 3 fallThroughPortal, 4 finish; sides by index (right 0, bottom 2, left 4, top 6);")
    out.append("// the numbers in the order of the call's arguments after the cells and sides.")
    out.append("struct Call { int32_t frame, kind; int32_t cells[4]; int32_t sides[2];"
               " double numbers[5]; };")
    out.append("// After a frame: position, velocity, state, stretch matrix (a, b, tx, c, d, ty),")
    out.append("// waiting-or-resting flags, slice (side index or -1, line), portaling, moving.")
    out.append("struct Frame { double x, y, vx, vy; int32_t state; double matrix[6];")
    out.append("    bool stationary, falling; int32_t sliceSide; double sliceX, sliceY;")
    out.append("    bool portaling, moving; };")
    out.append("struct Bounce { int32_t frame; bool first; double velocity; };")
    out.append("struct Scenario { const char* name; int32_t row, column; const Call* calls;")
    out.append("    int32_t callCount; const Frame* frames; int32_t frameCount;")
    out.append("    const Bounce* bounces; int32_t bounceCount; int32_t bounceStops; };")
    out.append("")
    kinds = {"fall_to": 0, "fall_out": 1, "generate_at": 2, "fall_through_portal": 3,
             "finish": 4}
    entries = []
    for i, (name, start, frames, calls) in enumerate(SCENARIOS):
        m, rows = run(start, frames, calls)
        call_rows = []
        for f in sorted(calls):
            for call in calls[f]:
                kind = kinds[call[0]]
                args = list(call[1:])
                cells, sides, numbers = [], [], []
                for a in args:
                    if isinstance(a, str):
                        sides.append(SIDES[a][2])
                    elif isinstance(a, int):
                        cells.append(a)
                    else:
                        numbers.append(a)
                cells += [0] * (4 - len(cells))
                sides += [-1] * (2 - len(sides))
                numbers += [0.0] * (5 - len(numbers))
                call_rows.append("    {%d, %d, {%s}, {%s}, {%s}}," % (
                    f, kind, ", ".join(map(str, cells)), ", ".join(map(str, sides)),
                    ", ".join(num(v) for v in numbers)))
        out.append("inline constexpr Call Calls%d[] = {" % i)
        out.extend(call_rows)
        out.append("};")
        out.append("inline constexpr Frame Frames%d[] = {" % i)
        for r in rows:
            x, y, vx, vy, state, mat, st, fa, side, sx, sy, po, mo = r
            out.append("    {%s, %s, %s, %s, %d, {%s}, %s, %s, %d, %s, %s, %s, %s}," % (
                num(x), num(y), num(vx), num(vy), state, ", ".join(num(v) for v in mat),
                "true" if st else "false", "true" if fa else "false", side, num(sx), num(sy),
                "true" if po else "false", "true" if mo else "false"))
        out.append("};")
        bounces = m.bounces
        if bounces:
            out.append("inline constexpr Bounce Bounces%d[] = {" % i)
            for f, first, v in bounces:
                out.append("    {%d, %s, %s}," % (f, "true" if first else "false", num(v)))
            out.append("};")
        entries.append('    {"%s", %d, %d, Calls%d, %d, Frames%d, %d, %s, %d, %d},' % (
            name, start[0], start[1], i, len(call_rows), i, len(rows),
            ("Bounces%d" % i) if bounces else "nullptr", len(bounces), m.stops))
    out.append("inline constexpr Scenario Scenarios[] = {")
    out.extend(entries)
    out.append("};")
    out.append("")
    out.append("}  // namespace match3::chip_motion_golden")
    print("\n".join(out))


if __name__ == "__main__":
    main()
