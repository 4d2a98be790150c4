#!/usr/bin/env python3
"""Golden avatar upload data for tests/match3/model/user/avatar/, from zlib and base64.

An upload sends a picture's pixels as rows top first, each pixel four bytes red, green, blue,
alpha, colour not multiplied by alpha, compressed as one zlib stream and written in Base64.
The pictures the game holds are premultiplied blue, green, red, alpha; the straight colour of
a premultiplied value c at alpha a is round(c * 255 / a) (0 for a transparent pixel).

Prints, for each fixture: its name, its premultiplied BGRA bytes and the raw RGBA bytes that
the upload's data decodes to, in hexadecimal, then a Base64 text of those bytes (at zlib's
level 6, which the game uses; any level decodes to the same bytes).
"""
import base64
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
