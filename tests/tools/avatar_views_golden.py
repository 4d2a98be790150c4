#!/usr/bin/env python3
"""Golden values of the avatar views: the placeholder's bars and the avatar selector's
carousel, computed from their rules alone.

Placeholder of size S at time T, bar i from 0 to 11: brightness s = max(0, sin(2 pi (T + i/12)));
colour red 178/255, green 227/255, blue 234/255 at alpha 0.3 + 0.4 s, packed premultiplied as
bytes trunc(red alpha 255), trunc(green alpha 255), trunc(blue alpha 255), trunc(alpha 255)
(red in the low byte, alpha in the top); the bar is the rectangle (-0.2 S, -0.08 S) to
(0.2 S, 0.08 S) moved by (0.6 S, 0) and rotated by 2 pi i / 12 about the centre, its corners
in the order (x1, y1), (x2, y1), (x1, y2), (x2, y2). Prints "bars S T i colour x y x y x y x y".

Selector with side neighbours on each side: count = (side + 1) 2 + 1 discs, half = count // 2;
round(x) = floor(x + 0.5); frac = scroll - round(scroll). Disc k: t = (k - frac - half) / half,
a = |t|, alpha = max(0, 1 - a), scale = 1 - (sin(a pi / 2) 0.6)^0.95, x = w/2 + sin(t pi / 2) w/2,
y = h/2 + r - r scale. Prints "disc scroll k alpha scale x y" for a box w x h and radius r.

Glide toward a target at steps of dt: d = target - scroll, step = d (1 - 0.01^dt) + sign(d) 0.3 dt;
the scroll reaches the target when |step| > |d|, else moves by step. Prints "glide n scroll" for
each frame n from 1 until the target is reached.

Run: python3 tests/tools/avatar_views_golden.py > tests/data/avatar-views.txt"""
import math

MIN_SCALE = 0.4
TRAVEL_MUL = 0.99
TRAVEL_ADD = 0.3


def num(x):
    return repr(float(x))


def bars(size, time):
    out = []
    for i in range(12):
        s = max(0.0, math.sin(2 * math.pi * (time + i / 12.0)))
        alpha = 0.3 + 0.4 * s
        colour = (int(178 / 255.0 * alpha * 255) | int(227 / 255.0 * alpha * 255) << 8
                  | int(234 / 255.0 * alpha * 255) << 16 | int(alpha * 1.0 * 255) << 24)
        theta = 2 * math.pi * i / 12.0
        c, n = math.cos(theta), math.sin(theta)
        corners = []
        for x, y in ((-0.2, -0.08), (0.2, -0.08), (-0.2, 0.08), (0.2, 0.08)):
            px, py = x * size + 0.6 * size, y * size
            corners += [c * px - n * py, n * px + c * py]
        out.append("bars %s %s %d %d %s" % (num(size), num(time), i, colour,
                                             " ".join(num(v) for v in corners)))
    return out


def discs(side, scroll, w, h, r):
    count = (side + 1) * 2 + 1
    half = count // 2
    frac = scroll - math.floor(scroll + 0.5)
    out = []
    for k in range(count):
        t = (k - frac - half) / half
        a = abs(t)
        scale = 1 - (math.sin(a * math.pi / 2) * (1 - MIN_SCALE)) ** 0.95
        x = w / 2 + math.sin(t * math.pi / 2) * w / 2
        y = h / 2 + r - r * scale
        out.append("disc %s %d %s %s %s %s" % (num(scroll), k, num(max(0.0, 1 - a)), num(scale),
                                                num(x), num(y)))
    return out


def glide(scroll, target, dt):
    out, n = [], 0
    while scroll != target:
        n += 1
        d = target - scroll
        sign = 1 if d > 0 else -1
        step = d * (1 - (1 - TRAVEL_MUL) ** dt) + sign * TRAVEL_ADD * dt
        scroll = target if abs(step) > abs(d) else scroll + step
        out.append("glide %d %s" % (n, num(scroll)))
    return out


def main():
    lines = bars(50, 0) + bars(50, 0.25)
    # Side 2 in a 600 x 300 box with discs of radius 100: at rest, then mid-glide.
    lines += discs(2, 0, 600, 300, 100) + discs(2, 0.3, 600, 300, 100)
    # A tap on disc 4 from rest glides to 1 at 60 frames a second.
    lines += glide(0, 1, 1 / 60)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
