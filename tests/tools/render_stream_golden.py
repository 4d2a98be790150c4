#!/usr/bin/env python3
"""The bytes the render device records for one small frame, encoded from the command table
(a 32-bit op code, then 32-bit integers and 64-bit floats, little-endian, at the given
operand offsets), and the FNV-1a hashes of the vertices and indices the frame streams.

The frame, on a fresh device right after its first acquisition: a clear (0.25, 0.5, 0.75, 1,
depth 1, stencil 0, every buffer); the orthographic projection of a 16x16 target into vertex
registers 0 to 3 (row by row); one quad batch of the 4-word layout (position at word 0 and
texture coordinates at word 2, both two floats) from (0, 0) to (8, 8). The batch's draw
writes every state first (the defaults, samplers repeat/linear/no mips, stream 0 and 1 bound
to vertex buffer id 1), then the draw of index buffer id 1, then the end marker.

Run: python3 tests/tools/render_stream_golden.py > tests/data/render/frame-stream.txt"""

import struct


def i32(*values):
    return b"".join(struct.pack("<i", v) for v in values)


def f64(*values):
    return b"".join(struct.pack("<d", v) for v in values)


def fnv(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return "%08x" % h


def ortho_rows(left, right, top, bottom, near, far):
    return [[2 / (right - left), 0.0, 0.0, (right + left) / (left - right)],
            [0.0, 2 / (top - bottom), 0.0, (top + bottom) / (bottom - top)],
            [0.0, 0.0, 2 / (far - near), (far + near) / (near - far)],
            [0.0, 0.0, 0.0, 1.0]]


def main():
    stream = i32(1, 7) + f64(0.25, 0.5, 0.75, 1.0, 1.0) + i32(0) + bytes(4)
    for r, row in enumerate(ortho_rows(0, 16, 0, 16, -1, 1)):
        stream += i32(6, r) + f64(*row)
    stream += i32(3, 0)                        # program 0
    stream += i32(8, 1 << 16 | 1)              # blend one, one
    stream += i32(9, 1 << 16 | 5)              # depth write, less
    stream += i32(10, 0 << 16 | 255 << 8 | 255)
    stream += i32(11, 1 << 12 | 1 << 8 | 1 << 4 | 1)
    for s in range(8):
        stream += i32(16, s, 4 | 2 << 8 | 1 << 16, 0)
    for s in range(8):
        stream += i32(4, s, 0, 0)
    words = {0: 1 | 2 << 16 | 0 << 19, 1: 1 | 2 << 16 | 2 << 19}
    for s in range(8):
        stream += i32(5, s, words.get(s, 0), 0)
    stream += i32(2, 1, 0, 6)
    stream += i32(0, 0)
    vertices = b"".join(struct.pack("<f", v) for v in
                        (0, 0, 0, 0, 8, 0, 1, 0, 8, 8, 1, 1, 0, 8, 0, 1))
    indices = b"".join(struct.pack("<H", v) for v in (0, 1, 2, 0, 2, 3))
    print("# Written by tests/tools/render_stream_golden.py: command bytes, then stream hashes")
    for at in range(0, len(stream), 32):
        print(stream[at:at + 32].hex())
    print("vertices %d %s" % (len(vertices), fnv(vertices)))
    print("indices %d %s" % (len(indices) // 2, fnv(indices)))


if __name__ == "__main__":
    main()
