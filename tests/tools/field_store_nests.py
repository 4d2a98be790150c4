#!/usr/bin/env python3
"""What the cats baskets add to the board's content store (called by field_store.py): the
basket's pieces and cats drawn as shapes, since numbered tiles would each hide the pieces
below them. In the coordinates of the piece's drawn part (u, v from -1 to 1 across and down
over pixels 2 to 17 and 2 to 9 of the 20 x 12 tile; the store keeps the tile's frame for the
tiles around it and cuts the piece two pixels inside the tile):
- "Basket_Shadow": a dark half-clear ellipse along the bottom, wider than the basket, so
  that it shows at the basket's lower corners;
- "Basket": a brown body from v = -0.5 down, clear at the sides (|u| > 0.7);
- "Basket_Fence": a light bar at v from -0.4 to -0.2 (|u| <= 0.85), between the back row
  of cats (37 px up) and the front row (3 px down);
- "Basket_Front": a dark brown bar along the bottom (v >= 0.5, |u| <= 0.75), below the
  front row;
- each "<Colour>_Cat": a block (|u| <= 0.35, |v| <= 0.4) of the colour's own hue with a
  white ear at its top left, so that a mirrored cat shows its ear at the top right; a cat
  covers part of the cats beside and behind it, so the order they are drawn in shows.

Not run on its own: python3 tests/tools/field_store.py writes the store."""

DRAWN_W, DRAWN_H = 16, 8
CLEAR = (0, 0, 0, 0)

CAT_COLOURS = {"Purple": (150, 60, 200), "Blue": (40, 90, 220), "Green": (40, 180, 60),
               "Orange": (240, 140, 30), "Red": (210, 40, 40), "Yellow": (230, 210, 40)}


def centred(px, py):
    return (px - 1.5) / DRAWN_W * 2 - 1, (py - 1.5) / DRAWN_H * 2 - 1


def shadow(px, py):
    u, v = centred(px, py)
    return (10, 10, 10, 220) if u * u + ((v - 0.75) / 0.35) ** 2 <= 1 else CLEAR


def body(px, py):
    u, v = centred(px, py)
    return (150, 95, 45, 255) if abs(u) <= 0.7 and v >= -0.5 else CLEAR


def fence(px, py):
    u, v = centred(px, py)
    return (240, 230, 190, 255) if abs(u) <= 0.85 and -0.4 <= v <= -0.2 else CLEAR


def front(px, py):
    u, v = centred(px, py)
    return (90, 50, 20, 255) if abs(u) <= 0.75 and v >= 0.5 else CLEAR


def cat(rgb):
    def pixel(px, py):
        u, v = centred(px, py)
        if abs(u) > 0.35 or abs(v) > 0.4:
            return CLEAR
        if u < -0.1 and v < -0.2:
            return (255, 255, 255, 255)
        return rgb + (255,)
    return pixel


def contribute(extras):
    extras.shape("Basket_Shadow", shadow)
    extras.shape("Basket", body)
    extras.shape("Basket_Fence", fence)
    extras.shape("Basket_Front", front)
    for colour, rgb in CAT_COLOURS.items():
        extras.shape(colour + "_Cat", cat(rgb))
