#!/usr/bin/env python3
"""Golden avatar data for tests/match3/model/user/avatar/: the upload's data (from zlib and
base64) and the slicing's circular masks and fits.

An upload sends a picture's pixels as rows top first, each pixel four bytes red, green, blue,
alpha, colour not multiplied by alpha, compressed as one zlib stream and written in Base64.
The pictures the game holds are premultiplied blue, green, red, alpha; the straight colour of
a premultiplied value c at alpha a is round(c * 255 / a) (0 for a transparent pixel).

Prints, for each fixture: its name, its premultiplied BGRA bytes and the raw RGBA bytes that
the upload's data decodes to, in hexadecimal, then a Base64 text of those bytes (at zlib's
level 6, which the game uses; any level decodes to the same bytes).

Slicing, at side = 2 x the size's pixels: a picture is halved (fractions cut) while its smaller
side is at least 2 x side, then drawn scaled by s = min(side / width, side / height), moved by
((side - width s) / 2, (side - height s) / 2). The circular mask of side s gives the pixel at
column x, row y, with u = s - 2x, v = s - 2y, d = u^2 + v^2, inner = (s - 2)^2, outer =
(s - 1)^2: 255 when d <= inner, int((outer - d) / (outer - inner) * 255) when d <= outer, else 0.
Prints, for each mask side, the SHA-1 of its s x s bytes (rows top first), the counts of
opaque, soft and clear pixels and the soft values of row 1; and for each fit case the
halvings, the halved size, the scale and the offsets.
"""
import base64
import hashlib
import zlib

# Premultiplied BGRA pixels, rows top first.
FIXTURES = [
    ("2x1 opaque red then half green", 2, 1, [(0, 0, 255, 255), (0, 64, 0, 128)]),
    ("2x2 with transparent and faint", 2, 2,
     [(0, 0, 0, 0), (10, 20, 30, 255), (1, 2, 3, 3), (100, 50, 25, 200)]),
]


def straight(c, a):
    return 0 if a == 0 else min(255, (c * 255 + a // 2) // a)


for name, width, height, pixels in FIXTURES:
    assert len(pixels) == width * height
    bgra = bytes(v for p in pixels for v in p)
    rgba = bytes(v for b, g, r, a in pixels for v in (straight(r, a), straight(g, a), straight(b, a), a))
    print(name)
    print("  premultiplied bgra", bgra.hex())
    print("  upload rgba       ", rgba.hex())
    print("  data              ", base64.b64encode(zlib.compress(rgba, 6)).decode())


def mask(side):
    inner, outer = (side - 2) ** 2, (side - 1) ** 2
    values = []
    for y in range(side):
        for x in range(side):
            d = (side - 2 * x) ** 2 + (side - 2 * y) ** 2
            if d <= inner:
                values.append(255)
            elif d <= outer:
                values.append(int((outer - d) / (outer - inner) * 255))
            else:
                values.append(0)
    return values


def fit(width, height, side):
    halvings = 0
    while min(width, height) >= 2 * side:
        width, height, halvings = width // 2, height // 2, halvings + 1
    s = min(side / width, side / height)
    return halvings, width, height, s, (side - width * s) * 0.5, (side - height * s) * 0.5


for side in (64, 256):
    values = mask(side)
    opaque = sum(1 for v in values if v == 255)
    clear = sum(1 for v in values if v == 0)
    row = [(x, v) for x, v in enumerate(values[side:2 * side]) if 0 < v < 255]
    print("mask", side)
    print("  sha1", hashlib.sha1(bytes(values)).hexdigest())
    print("  opaque", opaque, "soft", len(values) - opaque - clear, "clear", clear)
    print("  soft in row 1 (column, value)", row)

for width, height, side in ((1000, 800, 256), (40, 40, 256), (1024, 1024, 256), (511, 2000, 256),
                            (300, 100, 64)):
    halvings, w, h, s, x, y = fit(width, height, side)
    print(f"fit {width} x {height} at {side}: halvings {halvings}, {w} x {h}, scale {s!r}, "
          f"x {x!r}, y {y!r}")
