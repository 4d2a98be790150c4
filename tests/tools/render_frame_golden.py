#!/usr/bin/env python3
"""The image of the GPU test frame, computed from what the frame draws, not by drawing it.

The frame (tests/platform/egl/EglRenderTest.cpp) on a 16x16 back buffer: a blue clear; the
2x2 texture red, green / white, black drawn with nearest filtering over pixels 0..8 x 0..8; an
8x8 render target (cleared transparent, red over its rows 0..4, then green over its rows 0..2
under a scissor in the target's own top-down pixels) drawn back 1:1 over pixels 8..16 x 0..8
with premultiplied blending, so its transparent lower half leaves the blue; a green quad over
rows 8..16 under the back buffer scissor rows 12..14. Every edge lies on a pixel edge, so each
pixel centre is plainly inside or outside. Rows are top first, pixels as BGRA hex.

Run: python3 tests/tools/render_frame_golden.py > tests/data/render/frame.txt"""

W = H = 16
BLUE = (255, 0, 0, 255)
RED = (0, 0, 255, 255)
GREEN = (0, 255, 0, 255)
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
CLEAR = (0, 0, 0, 0)


def blend(src, dst):
    """Premultiplied source over destination: ONE, ONE_MINUS_SRC_ALPHA."""
    a = src[3] / 255
    return tuple(round(s + d * (1 - a)) for s, d in zip(src, dst))


def target_pixel(x, y):
    if y < 2:
        return GREEN
    if y < 4:
        return RED
    return CLEAR


def pixel(x, y):
    p = BLUE
    if x < 8 and y < 8:
        p = blend([[RED, GREEN], [WHITE, BLACK]][y // 4][x // 4], p)
    if x >= 8 and y < 8:
        p = blend(target_pixel(x - 8, y), p)
    if 12 <= y < 14:
        p = blend(GREEN, p)
    return p


def main():
    print("# Written by tests/tools/render_frame_golden.py: the GPU test frame, BGRA rows top first")
    print("%d %d" % (W, H))
    for y in range(H):
        print(" ".join("%02x%02x%02x%02x" % pixel(x, y) for x in range(W)))


if __name__ == "__main__":
    main()
