#!/usr/bin/env python3
"""The pictures of the loading screens, which every content store holds (app_store.write_store
adds them): the resource bundle "bundle/loading.res" (raw DEFLATE over "RES1") with its atlas
"loading" ("bundle/loading.atlas" and the image "bundle/loading.png", 128 x 64 pixels).

Its symbols, each a compound whose origin is where the shell places it:
- "Loading", the preloader's picture, 1620 x 960 around its origin: a dark blue ground, a green
  gem above the middle, the progress bar "progress_bar" (a frame holding the fill "bar_fill",
  600 x 28, which grows to the right from the frame's left inner edge) and the three dots
  "dot_1", "dot_2", "dot_3" below it, 60 apart;
- "Interload", the overlay shown while the GPU context is restored: a grey disc of radius 48
  and the four blue dots "dot_0" to "dot_3" (the white dot tinted) at its origin (the shell
  moves them round it);
- "MarketingKit", the marketing-kit button, 320 x 64 standing on its origin (the bottom edge's
  middle): an orange plate with a lighter band.

Run: python3 tests/tools/loading_art.py   (prints the files and their sizes)"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from app_store import Bundle, atlas_table, png, ustr  # noqa: E402

WIDTH, HEIGHT = 128, 64
# The overlay's dots are the white dot tinted blue (alpha, red, green, blue).
BLUE = 0xFF2E6FD8
# name, x0, y0, x1, y1 in the atlas image.
PIECES = [
    ("ground", 0, 0, 8, 8),
    ("bar_frame", 8, 0, 16, 8),
    ("bar_fill", 16, 0, 24, 8),
    ("plate", 24, 0, 32, 16),
    ("gem", 32, 0, 64, 32),
    ("dot", 64, 0, 88, 24),
    ("disc", 88, 0, 120, 32),
]


def disc(x, y, cx, cy, r, colour):
    """The colour inside the circle, clear outside, with one pixel of soft edge."""
    d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
    if d <= r - 0.5:
        return colour + (255,)
    if d >= r + 0.5:
        return (0, 0, 0, 0)
    return colour + (int(round(255 * (r + 0.5 - d))),)


def pixel(x, y):
    """The straight-alpha RGBA pixel of the atlas image."""
    if y < 8 and x < 8:
        return (16, 36, 66, 255)
    if y < 8 and x < 16:
        return (230, 230, 240, 255)
    if y < 8 and x < 24:
        return (250, 176, 40, 255)
    if x >= 24 and x < 32 and y < 16:
        return (240, 120, 30, 255) if y < 10 else (255, 190, 110, 255)
    if 32 <= x < 64 and y < 32:
        d = abs(x - 47.5) + abs(y - 15.5)
        if d < 8:
            return (150, 240, 150, 255)
        if d < 15:
            return (30, 160, 60, 255)
        return (0, 0, 0, 0)
    if 64 <= x < 88 and y < 24:
        return disc(x, y, 76, 12, 10, (255, 255, 255))
    if 88 <= x < 120 and y < 32:
        return disc(x, y, 104, 16, 15, (90, 100, 120))
    return (0, 0, 0, 0)


def compound(b, children):
    """children: (item, name or None, tx, ty[, tint 0xAARRGGBB]), each unscaled, white unless
    tinted."""
    parts = [struct.pack("<i", len(children))]
    for child in children:
        item, name, tx, ty = child[:4]
        tint = child[4] if len(child) > 4 else 0xFFFFFFFF
        parts.append(("ref", item))
        parts.append(struct.pack("<ddddddI", 1, 0, tx, 0, 1, ty, tint))
        parts.append(b"\x01" + ustr(name) if name else b"\x00")
    return b.add(b"CMPD", parts)


def sprite(b, atlas, piece, left, top, right, bottom):
    rect = (left, top, right, bottom)
    return b.sprite(rect, rect, atlas, piece)


def bundle():
    b = Bundle()
    atlas = b.atlas("loading")
    ground = sprite(b, atlas, "ground", -810, -480, 810, 480)
    gem = sprite(b, atlas, "gem", -96, -96, 96, 96)
    frame = sprite(b, atlas, "bar_frame", -306, -20, 306, 20)
    fill = sprite(b, atlas, "bar_fill", 0, -14, 600, 14)
    bar = compound(b, [(frame, None, 0, 0), (fill, "bar_fill", -300, 0)])
    dot = sprite(b, atlas, "dot", -12, -12, 12, 12)
    loading = compound(b, [(ground, None, 0, 0), (gem, None, 0, -140), (bar, "progress_bar", 0, 120),
                           (dot, "dot_1", -60, 220), (dot, "dot_2", 0, 220), (dot, "dot_3", 60, 220)])
    centre = sprite(b, atlas, "disc", -48, -48, 48, 48)
    small = sprite(b, atlas, "dot", -12, -12, 12, 12)
    interload = compound(b, [(centre, None, 0, 0)] +
                         [(small, "dot_%d" % i, 0, 0, BLUE) for i in range(4)])
    plate = sprite(b, atlas, "plate", -160, -64, 160, 0)
    kit = compound(b, [(plate, None, 0, 0)])
    b.symbol("Loading", loading)
    b.symbol("Interload", interload)
    b.symbol("MarketingKit", kit)
    return b.file()


def files():
    return {
        "bundle/loading.res": bundle(),
        "bundle/loading.atlas": atlas_table(WIDTH, HEIGHT, PIECES),
        "bundle/loading.png": png(WIDTH, HEIGHT, pixel),
    }


if __name__ == "__main__":
    for path, data in sorted(files().items()):
        print(path, len(data))
