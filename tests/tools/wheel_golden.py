#!/usr/bin/env python3
"""Golden spins of the fortune wheel, simulated from its rules alone.

The wheel has seven pins added at 63.6, 6, -43.5, -95, -139.6, 170.5 and 120 degrees
(counter-clockwise from the right, y up). A pin at g degrees is drawn at a = -g * pi / 180
and sits at the normalised angle n = (a + 2 pi + pi / 2) mod 2 pi; the model keeps the n
sorted ascending. A spin starts at rotation (2 pi / 7) * k with an initial speed, records the
start state (rotation, arrow deflection), then steps with dt = 1/60 s and records the state
after every step that says the spin goes on. One step:
 1. area = the nearest pin to the arrow point p = 2 pi - (rotation mod 2 pi) (angular
    distance folded to at most pi, lowest index on a tie); rotation += dt * speed; d = p minus
    the nearest pin's n after the move, brought into [-pi, pi].
 2. The arrow target T from d: 0 at A = 0.07 rising to MAX = 0.42 at B = -0.07, then down to
    TIP = 0.4 at C = -0.14, 0 elsewhere.
 3. T = MAX when dt * speed > 2 pi / 7, or (last area - area + 70) mod 7 > 1, or (area is
    the last area, or the last area is (area + 1) mod 7) with the last offset above B and d
    below it.
 4. The last offset and area become d and area.
 5. Press: below T, the deflection jumps to T and press = the jump * 0.1.
 6. The arrow returns: deflection -= 2 * dt, deflection *= 0.2 ** dt, at least 0.
 7. Push: below T again, the deflection is raised to T; a raise of push > 0 brakes the speed by
    (0.06 + push / MAX * (0.1 - 0.06)) * dt.
 8. speed -= press.
 9. Friction: speed -= sign * min(|speed|, 0.01 * dt) (sign +1 above 0, else -1), then
    speed *= 0.6 ** dt.
10. The spin goes on while |speed| > 0.0001 or T is not 0.
The finish frame is the number of recorded frames less 120; the final sector is the nearest
pin k of the final state if its offset d >= 0, else (k + 6) mod 7.

Playback: t seconds show the value v_f * (1 - w) + v_(f+1) * w with f = floor(60 t),
w = 60 t - f, holding the last value from the last frame on. A prize for sector i stands
180 px from the centre in the direction of the sum of the positions (cos a, sin a) * 240 of
pins i and i + 1 (mod 7), rotated by that direction plus pi / 2.

Written out: the pins; for each worked start its sector, frame count, finish frame, sums of
all recorded rotations and deflections (added in frame order), the largest deflection and a
few sampled frames; for a grid of starts (every k; speeds 20 + 20 u for u = j / 10 and the
largest double below 40) the frame count and sector of each; the prizes' places. Python
floats are IEEE doubles and every formula is evaluated in the order above, so the C++ track
must equal these values exactly (the prizes' places within rounding).

Run: python3 tests/tools/wheel_golden.py > tests/match3/game/wheel/WheelGolden.h"""

import math

TAU = 2 * math.pi
PIN_DEGREES = [63.6, 6, -43.5, -95, -139.6, 170.5, 120]
RADIUS, PIN_OFFSET = 290.0, 50.0
MAX, TIP, A, B, C = 0.42, 0.4, 0.07, -0.07, -0.14
RETURN_SPEED, RETURN_FACTOR = 2.0, 0.2
MAX_STOP, MIN_STOP, PRESSBACK = 0.1, 0.06, 0.1
FRICTION, FRICTION_FACTOR = 0.01, 0.6
DT = 1.0 / 60
FINISH_OFFSET = 120
REWARD_DISTANCE = 180.0

WORKED = [(0, 20.0), (3, 30.0), (2, 25.0), (5, 35.0)]
SAMPLES = [1, 2, 3, 60, 61, 300]


def drawing_angle(g):
    return -g * math.pi / 180


def normalised(a):
    return (a + TAU + math.pi / 2) % TAU


PINS = sorted(normalised(drawing_angle(g)) for g in PIN_DEGREES)


def arrow_point(rotation):
    return TAU - rotation % TAU


def pin_area(rotation):
    p = arrow_point(rotation)
    best, best_distance = 0, None
    for i, n in enumerate(PINS):
        distance = abs(p - n)
        if distance > math.pi:
            distance = TAU - distance
        if best_distance is None or distance < best_distance:
            best, best_distance = i, distance
    return best


def pin_offset(rotation):
    d = arrow_point(rotation) - PINS[pin_area(rotation)]
    if d > math.pi:
        d -= TAU
    elif d < -math.pi:
        d += TAU
    return d


class Spin:
    def __init__(self, rotation, speed):
        self.rotation, self.speed, self.deflection = rotation, speed, 0.0
        self.last_offset, self.last_area = 0.0, 0

    def step(self):
        count = len(PINS)
        area = pin_area(self.rotation)
        self.rotation += DT * self.speed
        d = pin_offset(self.rotation)
        if B <= d < A:
            target = (1 - (d - B) / (A - B)) * MAX
        elif C <= d <= B:
            target = (d - C) / (B - C) * (MAX - TIP) + TIP
        else:
            target = 0.0
        if DT * self.speed > TAU / count:
            target = MAX
        elif (self.last_area - area + 10 * count) % count > 1:
            target = MAX
        elif ((area == self.last_area or self.last_area == (area + 1) % count)
              and self.last_offset > B and d < B):
            target = MAX
        self.last_offset, self.last_area = d, area
        press = 0.0
        if self.deflection < target:
            press = (target - self.deflection) * PRESSBACK
            self.deflection = target
        self.deflection -= RETURN_SPEED * DT
        self.deflection *= RETURN_FACTOR ** DT
        if self.deflection < 0:
            self.deflection = 0.0
        push = 0.0
        if self.deflection < target:
            push = target - self.deflection
            self.deflection = target
        if push > 0:
            self.speed -= (MIN_STOP + push / MAX * (MAX_STOP - MIN_STOP)) * DT
        self.speed -= press
        sign = 1 if self.speed > 0 else -1
        self.speed -= sign * min(abs(self.speed), FRICTION * DT)
        self.speed *= FRICTION_FACTOR ** DT
        return abs(self.speed) > 0.0001 or target != 0


def simulate(k, speed):
    """(track of (rotation, deflection), final sector)."""
    spin = Spin(TAU / 7 * k, speed)
    track = [(spin.rotation, spin.deflection)]
    while spin.step():
        track.append((spin.rotation, spin.deflection))
    area, d = pin_area(spin.rotation), pin_offset(spin.rotation)
    sector = area if d >= 0 else (area + len(PINS) - 1) % len(PINS)
    return track, sector


def grid_speeds():
    return [20 + 20 * (j / 10) for j in range(10)] + [math.nextafter(40.0, 0.0)]


def main():
    out = []
    out.append("#pragma once")
    out.append("// clang-format off")
    out.append("// Generated by tests/tools/wheel_golden.py; do not edit.")
    out.append("")
    out.append("namespace match3::wheel_golden {")
    out.append("")
    out.append("// The pins' drawing angles (radians, screen y down) in the order added, and their")
    out.append("// normalised angles sorted ascending.")
    out.append("inline constexpr double Angles[] = {%s};"
               % ", ".join(repr(drawing_angle(g)) for g in PIN_DEGREES))
    out.append("inline constexpr double Pins[] = {%s};" % ", ".join(repr(n) for n in PINS))
    out.append("")
    out.append("struct Sample { int frame; double rotation, arrow; };")
    out.append("struct Worked {")
    out.append("    int k;")
    out.append("    double speed;")
    out.append("    int sector, frames, finishFrame;")
    out.append("    double rotationSum, arrowSum, largestArrow;")
    out.append("    Sample samples[%d];" % (len(SAMPLES) + 2))
    out.append("};")
    out.append("inline constexpr Worked WorkedStarts[] = {")
    for k, speed in WORKED:
        track, sector = simulate(k, speed)
        rotation_sum = 0.0
        arrow_sum = 0.0
        for rotation, arrow in track:
            rotation_sum += rotation
            arrow_sum += arrow
        largest = max(arrow for _, arrow in track)
        frames = len(track)
        finish = max(0, frames - FINISH_OFFSET)
        picks = SAMPLES + [finish, frames - 1]
        samples = ", ".join("{%d, %r, %r}" % (f, track[f][0], track[f][1]) for f in picks)
        out.append("    {%d, %r, %d, %d, %d, %r, %r, %r,\n     {%s}},"
                   % (k, speed, sector, frames, finish, rotation_sum, arrow_sum, largest, samples))
    out.append("};")
    out.append("")
    out.append("// Every k and speeds across the range: frame count and final sector.")
    out.append("struct GridStart { int k; double speed; int frames, sector; };")
    out.append("inline constexpr GridStart Grid[] = {")
    lowest, highest = None, None
    for k in range(7):
        for speed in grid_speeds():
            track, sector = simulate(k, speed)
            frames = len(track)
            lowest = frames if lowest is None else min(lowest, frames)
            highest = frames if highest is None else max(highest, frames)
            out.append("    {%d, %r, %d, %d}," % (k, speed, frames, sector))
    out.append("};")
    out.append("inline constexpr int GridFewestFrames = %d;" % lowest)
    out.append("inline constexpr int GridMostFrames = %d;" % highest)
    out.append("")
    out.append("// Where the prize of each sector stands: x, y (screen, y down) and rotation.")
    out.append("struct Prize { double x, y, rotation; };")
    out.append("inline constexpr Prize Prizes[] = {")
    place = RADIUS - PIN_OFFSET
    positions = [(math.cos(drawing_angle(g)) * place, math.sin(drawing_angle(g)) * place)
                 for g in PIN_DEGREES]
    for i in range(7):
        x0, y0 = positions[i]
        x1, y1 = positions[(i + 1) % 7]
        direction = math.atan2(y0 + y1, x0 + x1)
        out.append("    {%r, %r, %r},"
                   % (math.cos(direction) * REWARD_DISTANCE, math.sin(direction) * REWARD_DISTANCE,
                      direction + math.pi / 2))
    out.append("};")
    out.append("")
    out.append("}  // namespace match3::wheel_golden")
    out.append("// clang-format on")
    print("\n".join(out))


if __name__ == "__main__":
    main()
