#!/usr/bin/env python3
"""What the moving mechanisms add to the board's content store (called by field_store.py): the
dig marker's pieces drawn as shapes over the names the store holds, since numbered tiles drawn
over one another would hide each other. In the coordinates of the piece's drawn part (u, v
from -1 to 1 across and down over pixels 2 to 17 and 2 to 9 of the 20 x 12 tile):
- "DigMarker_shadow": a faint dark line along the middle (|v| <= 0.2); the marker stretches
  its shadow by twice the rope's length, so it shows as a line across the board 20 px off the
  rope, turned with the rope;
- "DigMarker_rope": a light brown band (|v| <= 0.45) with a dark notch on its left end, so
  that the segments' spacing and the rope's turn show;
- "DigMarker_background": a dark grey disc (radius 0.9), the case's inside;
- "DigMarker_arrow": a white triangle pointing up (towards negative y) in the middle
  (|u| <= 0.5 at its base), so that the two arrows' scale, offset and direction show;
- "DigMarker_case": an orange ring (0.7 to 0.95) with a notch at its top left, clear inside,
  so that the arrows show through and a mirrored case shows its notch at the top right.

Not run on its own: python3 tests/tools/field_store.py writes the store."""

DRAWN_W, DRAWN_H = 16, 8
CLEAR = (0, 0, 0, 0)


def centred(px, py):
    return (px - 1.5) / DRAWN_W * 2 - 1, (py - 1.5) / DRAWN_H * 2 - 1


def shadow(px, py):
    _, v = centred(px, py)
    return (20, 20, 20, 110) if abs(v) <= 0.2 else CLEAR


def rope(px, py):
    u, v = centred(px, py)
    if abs(v) > 0.45:
        return CLEAR
    return (70, 40, 15, 255) if u < -0.7 else (200, 160, 100, 255)


def background(px, py):
    u, v = centred(px, py)
    return (60, 60, 70, 255) if u * u + v * v <= 0.81 else CLEAR


def arrow(px, py):
    u, v = centred(px, py)
    # Apex at v = -0.8, base at v = 0.6.
    if v < -0.8 or v > 0.6:
        return CLEAR
    half = 0.5 * (v + 0.8) / 1.4
    return (255, 255, 255, 255) if abs(u) <= half else CLEAR


def case(px, py):
    u, v = centred(px, py)
    r2 = u * u + v * v
    if not 0.49 <= r2 <= 0.9025:
        return CLEAR
    if u < -0.3 and v < -0.3:
        return (255, 255, 255, 255)
    return (230, 130, 30, 255)


def contribute(extras):
    extras.shape("DigMarker_shadow", shadow)
    extras.shape("DigMarker_rope", rope)
    extras.shape("DigMarker_background", background)
    extras.shape("DigMarker_arrow", arrow)
    extras.shape("DigMarker_case", case)
