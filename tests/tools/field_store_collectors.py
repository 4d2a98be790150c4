#!/usr/bin/env python3
"""What the collector covers add to the board's content store (called by field_store.py): plain
pictures of their own for the jewel boxes, the boomberry, the blooplet box, the ducks' bath, the
ice cream and the bookshelf, so that a board shows which piece is which instead of numbered
tiles and the missing object. The names the store holds already (jewel boxes, boomberry,
blooplet box) are drawn as shapes over their tiles; the ones it does not hold (ducks, ice cream,
bookshelf, which their covers look up on first use) lie in an atlas of their own,
"field_collectors", so that the board atlas under the earlier golden images stays as it was.
The effects of a hit on a big jewel box and a bookshelf move at a steady speed (HIT_EFFECTS),
so that the frames after a hit show the shake and the pieces leaving.

Pictures, in the coordinates of the piece's drawn part (u, v from -1 to 1 across and down over
pixels 2 to 17 and 2 to 9 of the 20 x 12 piece). A picture fills a cell on the board, but for
the pictures of a whole block, which span its 3 x 3 (big jewel box) or 2 x 2 cells around the
block's centre:
- jewel boxes: the box, brown wood framed darker with a dark red velvet inside; the band of
  a colour, a stripe of it along the box's front (v 0.5 to 0.75); the small box's lid, a light
  plank with darker edges over its middle; a jewel, a diamond of its colour (|u| + |v| <= 0.5,
  0.35 in the small box, whose slots lie closer) with a light upper-left face; a jewel's
  shadow, a faint dark ellipse;
- boomberry: the plate, a green disc with a darker rim (2 x 2); an active berry, a pink-red
  disc (radius 0.32, the berries lie close) with a white shine; an inactive one, a dull
  grey-purple disc;
- blooplet box (2 x 2): the box, slate blue with four dark holes, one in each cell; the
  blooplet of a cell, a pink blob in its hole; the back mask, a slate lip over the top holes'
  lower edge (v -0.25 to 0.25), the front mask the same over the bottom holes' (v above 0.75);
- ducks (the bath 2 x 2): the bath's base, a white tub with light blue water; its front, the
  tub's white lower wall (v above 0.5), drawn over the ducks; its shadow, a faint wider
  ellipse; a duck's body, a yellow body and head with an orange beak to the right; its wing, a
  darker yellow ellipse; its eye, a black dot; its shadow and the extra shadows of the five-
  and eight-duck baths, faint dark ellipses; its reflections, faint yellow ellipses;
- ice cream (base, front, shadow and top 2 x 2): the base, a waffle cup (wide at the top,
  narrow at the bottom, a cream rim) with a chequer of two browns; its front, the cup's lower
  part (v above 0.2); its shadow, a faint ellipse under the cup; the closed top, a pink dome
  with a red cherry; a ball of a colour, a disc of it with a white shine; a ball's shadow, a
  faint ellipse; every piece of ice, a small pale cyan block;
- bookshelf (back, shelf and door 2 x 2): the back, a brown cabinet with a dark inside; the
  shelf, a plank across it (v -0.25 to 0); the door, two wooden panels with a dark gap and
  yellow knobs; a book, a tall spine of its own colour (ten colours) with a light label; a big
  book, a square cover of the same colour with white pages on its right; a big book's shadow,
  a faint ellipse.

Not run on its own: python3 tests/tools/field_store.py writes the store."""

import field_resources_golden as rules

DRAWN_W, DRAWN_H = 16, 8
CLEAR = (0, 0, 0, 0)

COLOUR_RGB = {"purple": (150, 60, 200), "blue": (40, 110, 230), "green": (40, 170, 60),
              "orange": (240, 140, 30), "red": (220, 40, 40), "yellow": (240, 210, 40)}
BOOK_RGB = [(200, 50, 50), (50, 90, 200), (40, 150, 70), (220, 160, 30), (130, 60, 170),
            (30, 160, 170), (220, 100, 150), (120, 80, 40), (90, 90, 100), (230, 110, 40)]
SHADOW = (0, 0, 0, 90)


def centred(px, py):
    return (px - 1.5) / DRAWN_W * 2 - 1, (py - 1.5) / DRAWN_H * 2 - 1


def opaque(rgb):
    return tuple(rgb) + (255,)


def lighter(rgb, share=0.5):
    return tuple(int(c + (255 - c) * share) for c in rgb)


def inside(u, v, cx, cy, rx, ry):
    return ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1


def ellipse(rx, ry, colour, cx=0, cy=0):
    def pixel(px, py):
        u, v = centred(px, py)
        return colour if inside(u, v, cx, cy, rx, ry) else CLEAR
    return pixel


# Jewel boxes.

def box(px, py):
    u, v = centred(px, py)
    if abs(u) > 0.86 or abs(v) > 0.86:
        return (90, 50, 20, 255)
    if abs(u) < 0.7 and abs(v) < 0.6:
        return (110, 25, 45, 255)
    return (150, 95, 50, 255)


def band(rgb):
    def pixel(px, py):
        u, v = centred(px, py)
        return opaque(rgb) if abs(u) < 0.86 and 0.5 < v < 0.75 else CLEAR
    return pixel


def lid(px, py):
    u, v = centred(px, py)
    if abs(u) >= 0.6 or not -0.75 < v < 0.25:
        return CLEAR
    return (120, 70, 30, 255) if abs(u) > 0.5 or v < -0.6 or v > 0.1 else (200, 140, 80, 255)


def jewel(rgb, size):
    def pixel(px, py):
        u, v = centred(px, py)
        if abs(u) + abs(v) > size:
            return CLEAR
        return opaque(lighter(rgb)) if u < 0 and v < 0 else opaque(rgb)
    return pixel


def jewel_boxes(extras):
    # (name, cells spanned, slots, jewel size, shadow width)
    kinds = [("CoverJewel", 3, 9, 0.5, 0.4), ("CoverJewelSmall", 2, 7, 0.35, 0.3)]
    for kind, cells, count, size, shadow in kinds:
        extras.shape(kind + "_Box", box)
        extras.span(kind + "_Box", cells)
        for colour in rules.COLOURS:
            for slot in range(1, count + 1):
                extras.shape("%s_%s_%d" % (kind, colour, slot), jewel(COLOUR_RGB[colour], size))
            extras.shape("%s_band_%s" % (kind, colour), band(COLOUR_RGB[colour]))
            extras.span("%s_band_%s" % (kind, colour), cells)
        for slot in range(1, count + 1):
            extras.shape("%s_shadow_%d" % (kind, slot), ellipse(shadow, 0.2, SHADOW))
    extras.shape("CoverJewelSmall_BoxTop", lid)
    extras.span("CoverJewelSmall_BoxTop", 2)


# Boomberry and blooplet box.

def plate(px, py):
    u, v = centred(px, py)
    r2 = u * u + v * v
    if r2 > 0.9:
        return CLEAR
    return (40, 100, 35, 255) if r2 > 0.55 else (70, 150, 60, 255)


def berry(rgb, shine):
    def pixel(px, py):
        u, v = centred(px, py)
        if not inside(u, v, 0, 0, 0.32, 0.32):
            return CLEAR
        return (255, 255, 255, 255) if shine and -0.25 < u < -0.1 and v < 0 else opaque(rgb)
    return pixel


# The blooplets' cells: centres of the four quadrants, 0 left-top to 3 right-bottom.
def quadrant(i):
    return (0.5 if i % 2 else -0.5), (0.5 if i // 2 else -0.5)


def blooplet_box(px, py):
    u, v = centred(px, py)
    for i in range(4):
        cx, cy = quadrant(i)
        if inside(u, v, cx, cy + 0.05, 0.35, 0.35):
            return (25, 30, 50, 255)
    return (40, 60, 100, 255) if abs(u) > 0.85 or abs(v) > 0.85 else (60, 90, 140, 255)


def bloop(i):
    cx, cy = quadrant(i)

    def pixel(px, py):
        u, v = centred(px, py)
        if not inside(u, v, cx, cy, 0.3, 0.4):
            return CLEAR
        return (255, 200, 230, 255) if v < cy - 0.2 else (240, 110, 170, 255)
    return pixel


def mask(low, high):
    def pixel(px, py):
        u, v = centred(px, py)
        return (80, 115, 170, 255) if abs(u) < 0.9 and low < v < high else CLEAR
    return pixel


def berries_and_blooplets(extras):
    extras.shape("BoomberryPlate", plate)
    extras.span("BoomberryPlate", 2)
    extras.shape("BoomberryActive", berry((230, 30, 90), True))
    extras.shape("BoomberryInactive", berry((110, 90, 120), False))
    extras.shape("CoverBlooplet_box", blooplet_box)
    extras.shape("CoverBlooplet_mask_back", mask(-0.25, 0.25))
    extras.shape("CoverBlooplet_mask_front", mask(0.75, 1))
    for name in ["CoverBlooplet_box", "CoverBlooplet_mask_back", "CoverBlooplet_mask_front"]:
        extras.span(name, 2)
    for i in range(4):
        extras.shape("CoverBlooplet_bloop_%d" % (i + 1), bloop(i))
        extras.span("CoverBlooplet_bloop_%d" % (i + 1), 2)


# Ducks in a bath.

def tub(px, py):
    u, v = centred(px, py)
    if not inside(u, v, 0, 0, 0.95, 0.95):
        return CLEAR
    return (120, 190, 235, 255) if inside(u, v, 0, -0.05, 0.75, 0.7) else (235, 235, 245, 255)


def tub_front(px, py):
    u, v = centred(px, py)
    if v <= 0.5 or not inside(u, v, 0, 0, 0.95, 0.95):
        return CLEAR
    return (235, 235, 245, 255) if v < 0.75 else (200, 205, 220, 255)


def duck_body(px, py):
    u, v = centred(px, py)
    if 0.35 < u < 0.65 and -0.5 < v < -0.25:
        return (240, 120, 20, 255)
    if inside(u, v, 0, 0.2, 0.6, 0.35) or inside(u, v, 0.1, -0.4, 0.3, 0.3):
        return (250, 215, 40, 255)
    return CLEAR


def eye(px, py):
    u, v = centred(px, py)
    return (20, 20, 20, 255) if abs(u) < 0.1 and abs(v) < 0.2 else CLEAR


def duck_pictures():
    pictures = [("CoverDuck_bath_base", tub, 2), ("CoverDuck_bath_front", tub_front, 2),
                ("CoverDuck_bath_shadow", ellipse(1, 0.95, (0, 0, 0, 70), 0.05, 0.15), 2),
                ("CoverDuck_duck_body", duck_body, 1),
                ("CoverDuck_duck_wing", ellipse(0.35, 0.2, (225, 170, 20, 255)), 1),
                ("CoverDuck_duck_shadow", ellipse(0.6, 0.2, SHADOW), 1),
                ("CoverDuck_duck_reflect", ellipse(0.5, 0.25, (250, 215, 40, 90)), 1),
                ("CoverDuck_reflect_front", ellipse(0.5, 0.25, (250, 215, 40, 120)), 1),
                ("CoverDuck_duck_eye", eye, 1)]
    for count in (5, 8):
        pictures += [("CoverDuck_comp_%d_shadow_%d" % (count, n),
                      ellipse(0.5, 0.2, (0, 0, 0, 60)), 1) for n in range(1, count + 1)]
    return pictures


# Ice cream.

def cup_half_width(v):
    return 0.9 - 0.45 * (v + 0.2) / 1.1


def cup(top):
    def pixel(px, py):
        u, v = centred(px, py)
        if v < -0.25 or v > 0.9 or abs(u) > cup_half_width(v):
            return CLEAR
        if v < top:
            return CLEAR
        if v < 0:
            return (240, 220, 190, 255)
        return (215, 160, 90, 255) if (px + py) % 2 else (185, 125, 60, 255)
    return pixel


def ice_top(px, py):
    u, v = centred(px, py)
    if abs(u) < 0.15 and -0.75 < v < -0.5:
        return (200, 20, 40, 255)
    return (245, 190, 210, 255) if inside(u, v, 0, 0.1, 0.85, 0.6) else CLEAR


def scoop(rgb):
    def pixel(px, py):
        u, v = centred(px, py)
        if not inside(u, v, 0, 0, 0.45, 0.45):
            return CLEAR
        return (255, 255, 255, 255) if -0.25 < u < 0 and v < 0 else opaque(rgb)
    return pixel


def ice(px, py):
    u, v = centred(px, py)
    if abs(u) >= 0.2 or abs(v) >= 0.3:
        return CLEAR
    return (255, 255, 255, 235) if u < 0 and v < 0 else (200, 240, 255, 220)


def ice_cream_pictures():
    pictures = [("IceCream_base", cup(-1), 2), ("IceCream_front", cup(0.2), 2),
                ("IceCream_base_shadow", ellipse(0.9, 0.4, (0, 0, 0, 70), 0, 0.6), 2),
                ("IceCream_top", ice_top, 2),
                ("IceCream_ball_shadow", ellipse(0.45, 0.25, SHADOW), 1)]
    for family, count in (("iceback", 4), ("icemiddle", 6), ("icefront", 5)):
        pictures += [("IceCream_%s_%d" % (family, n), ice, 1) for n in range(1, count + 1)]
    pictures += [("IceCream_ball_" + colour, scoop(COLOUR_RGB[colour]), 1)
                 for colour in rules.COLOURS]
    return pictures


# Bookshelf.

def cabinet(px, py):
    u, v = centred(px, py)
    return (110, 65, 30, 255) if abs(u) > 0.85 or abs(v) > 0.85 else (60, 35, 20, 255)


def shelf(px, py):
    u, v = centred(px, py)
    return (160, 100, 45, 255) if abs(u) < 0.85 and -0.25 < v < 0 else CLEAR


def door(px, py):
    u, v = centred(px, py)
    if abs(u) > 0.9 or abs(v) > 0.9:
        return CLEAR
    if abs(u) < 0.1:
        return (50, 30, 15, 255)
    if 0.1 < abs(u) < 0.25 and 0 < v < 0.25:
        return (240, 200, 40, 255)
    return (150, 90, 40, 255)


def book(rgb):
    def pixel(px, py):
        u, v = centred(px, py)
        if abs(u) >= 0.22 or abs(v) >= 0.45:
            return CLEAR
        return opaque(lighter(rgb, 0.6)) if -0.25 < v < 0 else opaque(rgb)
    return pixel


def big_book(rgb):
    def pixel(px, py):
        u, v = centred(px, py)
        if abs(u) >= 0.45 or abs(v) >= 0.4:
            return CLEAR
        return (250, 250, 240, 255) if u > 0.3 else opaque(rgb)
    return pixel


def bookshelf_pictures():
    pictures = [("CoverBookshelf_back", cabinet, 2), ("CoverBookshelf_shelf", shelf, 2),
                ("CoverBookshelf_door", door, 2),
                ("Bookshelf_bigbook_shadow", ellipse(0.5, 0.3, SHADOW), 1)]
    pictures += [("CoverBookshelf_book_%d" % (n + 1), book(rgb), 1)
                 for n, rgb in enumerate(BOOK_RGB)]
    pictures += [("Bookshelf_bigbook_%d" % (n + 1), big_book(rgb), 1)
                 for n, rgb in enumerate(BOOK_RGB)]
    return pictures


# What a hit on a big jewel box and a bookshelf runs, moving at a steady speed for 0.36 s so
# that frames a tenth of a second apart differ: the box shakes as a slide of 36 px to the
# right, its last jewel leaves 150 px to the right while its shadow fades, the book flies
# 150 px up.
HIT_EFFECTS = """
-- The collectors' hits: steady motions of 0.36 s.
local function slide(prop, to)
    return over(0.36, fx.interp_prop(prop, ADD, linear(0, to)))
end
effects.CoverJewel_shake_box = function(view) return slide(view:x(), 36) end
effects.CoverJewel_jewel_destroy = function(view, colour) return slide(view:x(), 150) end
effects.CoverJewel_jewel_shadow_destroy = function(view, colour)
    return over(0.36, fx.interp_prop(view:alpha(), MULTIPLY, linear(1, 0)))
end
effects.Bookshelf_book_destroy = function(container, view, n) return slide(container:y(), -150) end
"""


def contribute(extras):
    extras.lua(HIT_EFFECTS)
    jewel_boxes(extras)
    berries_and_blooplets(extras)
    own = duck_pictures() + ice_cream_pictures() + bookshelf_pictures()
    extras.atlas("field_collectors", [(name, pixel) for name, pixel, _ in own])
    for name, _, cells in own:
        if cells > 1:
            extras.span(name, cells)
