#!/usr/bin/env python3
"""What the moving mechanisms add to the board's content store (called by field_store.py): the
dig marker's pieces, the magnets and the track pieces drawn as shapes over the names the store
holds, since numbered tiles drawn over one another would hide each other and show nothing of
which way a magnet faces or a track runs. In the coordinates of the piece's drawn part (u, v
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
  so that the arrows show through and a mirrored case shows its notch at the top right;
- "CoverMagnet_" + side ("right", "left", "up", "down"): a red horseshoe (radii 0.35 to 0.75)
  whose two arms end in silver poles on that side;
- "Track_Tile_" + mask (the masks of two sides, bits right 0, bottom 1, left 2, top 3): a
  brown track with grey rails along its edges from the cell's centre to each of the two
  sides, its band half a cell wide;
- "Track_Tile_Open" (drawn in the cell beyond an open end, turned so that u points away from
  the track): the track's stub from that cell's near edge (u below -0.5), ending in a grey bar;
- "BeltArrow": a light yellow arrow pointing right (towards positive u), a shaft and a head,
  so that its turn shows wherever it stands in (the belts' arrows, the trap pointer of the
  mechanisms' images).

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


def magnet(side):
    """The horseshoe facing `side`, drawn as the one facing right in the turned coordinates
    (a along the facing, b across it)."""
    turn = {"right": lambda u, v: (u, v), "left": lambda u, v: (-u, v),
            "down": lambda u, v: (v, u), "up": lambda u, v: (-v, u)}[side]

    def pixel(px, py):
        a, b = turn(*centred(px, py))
        if a <= 0:
            shown = 0.35 <= (a * a + b * b) ** 0.5 <= 0.75
        else:
            shown = a <= 0.75 and 0.35 <= abs(b) <= 0.75
        if not shown:
            return CLEAR
        return (210, 210, 220, 255) if a >= 0.4 else (210, 40, 40, 255)
    return pixel


RAIL, SLEEPER = (180, 180, 190, 255), (140, 95, 50, 255)


def track_band(u, v, bit):
    """The colour of the band from the centre to the side of `bit` at (u, v), or None."""
    along, across = {0: (u, v), 1: (v, u), 2: (-u, v), 3: (-v, u)}[bit]
    if along < -0.5 or abs(across) >= 0.5:
        return None
    return RAIL if abs(across) > (0.25 if bit % 2 == 0 else 0.375) else SLEEPER


def track(mask):
    def pixel(px, py):
        u, v = centred(px, py)
        if abs(u) < 0.5 and abs(v) < 0.5:
            return SLEEPER
        for bit in range(4):
            if mask & (1 << bit):
                colour = track_band(u, v, bit)
                if colour:
                    return colour
        return CLEAR
    return pixel


def track_open(px, py):
    u, v = centred(px, py)
    if u >= -0.5 or abs(v) >= 0.5:
        return CLEAR
    if u > -0.625:
        return RAIL
    return RAIL if abs(v) > 0.25 else SLEEPER


def belt_arrow(px, py):
    u, v = centred(px, py)
    if -0.8 <= u < 0.1:
        shown = abs(v) < 0.25
    else:
        shown = u <= 0.85 and abs(v) <= 0.8 * (0.85 - u) / 0.75
    return (250, 235, 140, 255) if shown else CLEAR


def contribute(extras):
    extras.shape("DigMarker_shadow", shadow)
    extras.shape("DigMarker_rope", rope)
    extras.shape("DigMarker_background", background)
    extras.shape("DigMarker_arrow", arrow)
    extras.shape("DigMarker_case", case)
    for side in ["right", "left", "up", "down"]:
        extras.shape("CoverMagnet_" + side, magnet(side))
    for a in range(4):
        for c in range(a + 1, 4):
            extras.shape("Track_Tile_%d" % ((1 << c) + (1 << a)), track((1 << c) + (1 << a)))
    extras.shape("Track_Tile_Open", track_open)
    extras.shape("BeltArrow", belt_arrow)
