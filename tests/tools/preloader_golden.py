#!/usr/bin/env python3
"""The loading screens' expected values, worked out from their rules on their own, for the
tables of tests/shell/loading/LoadingScreensTest.cpp:
- the preloader's dot counter after frames at the given milliseconds (a step when at least 350 ms
  have passed since the last one; the counter runs 0 to 4; dot k shows when it is at least k);
- the progress bar's fill for content bytes: atan(((bytes) / 18147508)^2 * 10) * 2 / pi;
- the loading picture's scale and centre and the marketing kit's place for stage sizes;
- the overlay's dots (cos, sin of angle + i * pi / 2, times 80) after frames of the given lengths
  (each step at most 0.1 s).

Run: python3 tests/tools/preloader_golden.py"""

import math


def dots(frames_ms):
    counter, last, out = 0, 0, []
    for now in frames_ms:
        if now - last >= 350:
            last = now
            counter = (counter + 1) % 5
        out.append((now, counter, [counter >= k for k in (1, 2, 3)]))
    return out


def fill(content):
    x = (content / 18147508.0) ** 2 * 10
    return math.atan(x) * 2 / math.pi


def placement(w, h):
    scale = max(w / 1620.0, h / 960.0)
    return scale, w / 2.0, h / 2.0, w / 2.0, float(h)


def overlay(steps_ms):
    angle, out = 0.0, []
    for dt in steps_ms:
        angle += min(dt / 1000.0, 0.1)
        out.append((angle, [(math.cos(angle + i * math.pi / 2) * 80,
                             math.sin(angle + i * math.pi / 2) * 80) for i in range(4)]))
    return out


def main():
    print("dots:")
    for now, counter, shown in dots([16, 349, 350, 699, 700, 1050, 1400, 1749, 1750, 2200]):
        print("  {%d, %d, {%s}}," % (now, counter, ", ".join("true" if s else "false" for s in shown)))
    print("fill:")
    for content in (0, 4000000, 9073754, 18147508, 36295016):
        print("  {%d, %.17g}," % (content, fill(content)))
    print("placement:")
    for w, h in ((1620, 960), (3240, 960), (800, 600), (1280, 720), (400, 1000)):
        print("  {%d, %d, %.17g, %g, %g, %g, %g}," % ((w, h) + placement(w, h)))
    print("overlay:")
    for angle, positions in overlay([0, 40, 500, 100]):
        print("  {%.17g, {%s}}," % (angle, ", ".join("{%.17g, %.17g}" % p for p in positions)))


if __name__ == "__main__":
    main()
