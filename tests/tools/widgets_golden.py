#!/usr/bin/env python3
"""The golden frames of the widget drawing tests, worked out from the widget rules rather than
drawn, by the model of tests/tools/render_scene_golden.py (64 x 64 frames over opaque black; a
pixel is covered when its centre lies inside the quad and inside every clip; the script refuses
a scene whose edges come near a pixel centre, where rasterizers may round either way).

- clip: a clip widget on the block (8, 8)-(40, 40) at scale 1 holds a red 48 x 48 box placed at
  (-8, -8), so only its rectangle shows; a clip widget of width 0 on (44, 8)-(44, 40) holds a
  green box and draws nothing.
- symbol: a fit widget on the block (0, 0)-(64, 32) at scale 0.32 (200 x 100 design units)
  fits a blue 100 x 100 box whose bounds are -50..50 at alignment 0.5, 0.5: scale 1 at
  (100, 50), the box from 16 to 48 pixels across the top half; an align widget on the block
  (0, 32)-(64, 64) at scale 1 puts the origin of a green 8 x 8 box at alignment 0.75, 0.5.
- debug-frame: with "debug-draw" on, an invisible overlay on (8, 8)-(56, 56) at scale 1 and one
  on (16, 16)-(48, 48) at scale 2 each draw their frame in magenta at alpha 0.6, one pixel thick
  (1 / prescale design units): top, bottom, left, then right edge, the corners drawn twice.
- blank: the same widgets while the flag is off (a release build reads it as off): nothing.

Run: python3 tests/tools/widgets_golden.py tests/data/render/widgets/"""

import os
import sys

import render_scene_golden
from fx_scene_golden import covered


def box(scene, x1, y1, x2, y2, rgba):
    """An untextured quad in the colour, pixel coordinates in floats."""
    below = scene.colors[-1]
    scene.colors.append(tuple(b * p for b, p in zip(below, rgba + (1.0,))))
    px1, px2 = covered(x1, x2, scene.name)
    py1, py2 = covered(y1, y2, scene.name)
    scene.quad(px1, py1, px2, py2, 0.0, 0.0, 1.0, 1.0)
    scene.colors.pop()


def clip():
    scene = render_scene_golden.Scene("clip")
    scene.clips.append((8, 8, 40, 40))
    box(scene, 0, 0, 48, 48, (1.0, 0.0, 0.0, 1.0))
    scene.clips.pop()
    return scene


def symbol():
    scene = render_scene_golden.Scene("symbol")
    k = 0.32
    width, height, bound = 200, 100, 50
    s = min(width / (2 * bound), height / (2 * bound))
    x = (width - s * 2 * bound) * 0.5 + bound * s
    y = (height - s * 2 * bound) * 0.5 + bound * s
    box(scene, (x - bound * s) * k, (y - bound * s) * k, (x + bound * s) * k,
        (y + bound * s) * k, (0.0, 0.0, 1.0, 1.0))
    ox, oy = 64 * 0.75, 32 + 32 * 0.5
    box(scene, ox, oy, ox + 8, oy + 8, (0.0, 1.0, 0.0, 1.0))
    return scene


def frame(scene, left, top, scale, width, height):
    t = 1 / scale
    magenta = (1.0, 0.0, 1.0, 0.6)
    for x1, y1, x2, y2 in ((0, 0, width, t), (0, height - t, width, height), (0, 0, t, height),
                           (width - t, 0, width, height)):
        box(scene, left + x1 * scale, top + y1 * scale, left + x2 * scale, top + y2 * scale,
            magenta)


def debug_frame():
    scene = render_scene_golden.Scene("debug-frame")
    frame(scene, 8, 8, 1, 48, 48)
    frame(scene, 16, 16, 2, 16, 16)
    return scene


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for scene in (clip(), symbol(), debug_frame(), render_scene_golden.Scene("blank")):
        with open(os.path.join(folder, scene.name + ".png"), "wb") as f:
            f.write(render_scene_golden.png(scene.frame))


if __name__ == "__main__":
    main()
