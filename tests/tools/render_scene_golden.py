#!/usr/bin/env python3
"""The computed golden images of the GPU tests, worked out from the scene descriptions in
tests/data/render/scenes.txt rather than drawn.

The model is the 2D renderer's: a pushed colour multiplies the one below it and packs as
trunc(channel x alpha x 255) with alpha x blend x 255 as its alpha byte; the fragment is that
tint times the texel (nearest filtering, the texel under the pixel centre), blended as
ONE, ONE_MINUS_SRC_ALPHA into an 8-bit frame, which holds whole bytes after every quad. A
pixel is drawn when its centre lies inside the quad and inside every pushed clip rectangle.
The frame starts opaque black. Each scene is written as an 8-bit straight-alpha RGBA PNG,
computed/NAME.png, with one zlib stream; tests/tools/check_golden.py compares decoded pixels,
so another zlib build that packs the same rows differently still matches.

Run: python3 tests/tools/render_scene_golden.py tests/data/render/computed/"""

import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCENES = os.path.join(ROOT, "tests", "data", "render", "scenes.txt")
SIZE = 64


def trunc_byte(v):
    return int(math.trunc(v)) & 0xFF


def to_byte(v):
    return int(math.floor(min(1.0, max(0.0, v)) * 255 + 0.5))


class Scene:
    def __init__(self, name):
        self.name = name
        self.frame = [[(0, 0, 0, 255)] * SIZE for _ in range(SIZE)]
        self.colors = [(1.0, 1.0, 1.0, 1.0, 1.0)]
        self.clips = []
        self.texture = None  # None: the white texture
        self.nearest = False

    def tint(self):
        r, g, b, a, blend = self.colors[-1]
        return (trunc_byte(r * a * 255), trunc_byte(g * a * 255), trunc_byte(b * a * 255),
                trunc_byte(a * blend * 255))

    def texel(self, u, v):
        if self.texture is None:
            return (255, 255, 255, 255)
        w, h, texels = self.texture
        x = min(w - 1, max(0, math.floor(u * w)))
        y = min(h - 1, max(0, math.floor(v * h)))
        return texels[y * w + x]

    def inside_clips(self, cx, cy):
        return all(l <= cx < r and t <= cy < b for l, t, r, b in self.clips)

    def quad(self, x1, y1, x2, y2, u1, v1, u2, v2):
        if self.texture is not None and not self.nearest:
            raise ValueError("%s: a textured quad needs nearest filtering here" % self.name)
        tint = self.tint()
        for y in range(max(0, y1), min(SIZE, y2)):
            for x in range(max(0, x1), min(SIZE, x2)):
                cx, cy = x + 0.5, y + 0.5
                if not self.inside_clips(cx, cy):
                    continue
                u = u1 + (u2 - u1) * (cx - x1) / (x2 - x1)
                v = v1 + (v2 - v1) * (cy - y1) / (y2 - y1)
                src = [t / 255 * s / 255 for t, s in zip(tint, self.texel(u, v))]
                dst = self.frame[y][x]
                self.frame[y][x] = tuple(to_byte(s + d / 255 * (1 - src[3]))
                                         for s, d in zip(src, dst))


def whole(word):
    value = float(word)
    if value != int(value):
        raise ValueError("%s is not on a pixel edge" % word)
    return int(value)


def read_scenes(path):
    scenes, scene = [], None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            op, args = words[0], words[1:]
            try:
                if op == "scene":
                    scene = Scene(args[0])
                    scenes.append(scene)
                elif op == "color":
                    below = scene.colors[-1]
                    pushed = [min(1.0, max(0.0, float(a))) for a in args]
                    scene.colors.append(tuple(b * p for b, p in zip(below, pushed)))
                elif op == "pop_color":
                    scene.colors.pop()
                elif op == "clip":
                    scene.clips.append(tuple(whole(a) for a in args))
                elif op == "pop_clip":
                    scene.clips.pop()
                elif op == "texture":
                    w, h = int(args[0]), int(args[1])
                    texels = [tuple(bytes.fromhex(t)) for t in args[2:]]
                    if len(texels) != w * h:
                        raise ValueError("%d texels for %d x %d" % (len(texels), w, h))
                    scene.texture = (w, h, texels)
                elif op == "untextured":
                    scene.texture = None
                elif op == "nearest":
                    scene.nearest = True
                elif op == "quad":
                    x1, y1, x2, y2 = (whole(a) for a in args[:4])
                    uv = [float(a) for a in args[4:]] or [0.0, 0.0, 1.0, 1.0]
                    scene.quad(x1, y1, x2, y2, *uv)
                else:
                    raise ValueError("unknown operation " + op)
            except (ValueError, IndexError, AttributeError) as e:
                raise SystemExit("%s:%d: %s" % (path, number, e))
    return scenes


def straight(pixel):
    *rgb, a = pixel
    if a == 0:
        return (0, 0, 0, 0)
    return tuple(min(255, (c * 255 + a // 2) // a) for c in rgb) + (a,)


def png(frame):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    rows = b"".join(b"\0" + bytes(c for p in row for c in straight(p)) for row in frame)
    header = struct.pack(">IIBBBBB", len(frame[0]), len(frame), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: render_scene_golden.py FOLDER")
    os.makedirs(sys.argv[1], exist_ok=True)
    for scene in read_scenes(SCENES):
        with open(os.path.join(sys.argv[1], scene.name + ".png"), "wb") as f:
            f.write(png(scene.frame))
        print(scene.name + ".png")


if __name__ == "__main__":
    main()
