#!/usr/bin/env python3
"""What the dog and its sausage chains add to the board's content store (called by
field_store.py). The five pictures lie in an atlas of their own, "field_dogs", so that the board
atlas under the earlier golden images stays as it was.

Pictures, drawn as shapes in the coordinates of the piece's drawn part (u, v from -1 to 1
across and down over pixels 2 to 17 and 2 to 9 of the 20 x 12 piece; each picture fills a cell
on the board, so u and v both span the cell):
- "CoverDog": a brown head (u² + v² <= 0.8) with dark ears at its upper corners and a black
  nose below its centre;
- "CoverSausage_body": a red bar (|u| <= 0.75, |v| <= 0.5) with a light stripe along its top
  (v from -0.5 to -0.25), so a quarter turn shows;
- "CoverSausage_left" and "CoverSausage_right": dark red half-discs beyond the body's ends
  (u < -0.75 and u > 0.75), the caps;
- "CoverSausage_connection": a yellow string (|u| <= 0.3, |v| <= 0.25), drawn on the cell
  edge under the bodies, so it shows in the gap between two bodies.
The dog's five animations are particle effects (taking no tile).

Effects of the meal, in the store's easings: "SausageShift" (container, view, x, y, 0, 0, t)
slides the container to (x, y) over t seconds; "SausageConsumed" slides it to (x, y) and
shrinks it to nothing over t seconds. The shakes of a hit ("SausageShakesHorizontal2",
"SausageShakesVertical2") are recording effects of 0.1 s.

Not run on its own: python3 tests/tools/field_store.py writes the store."""

import field_resources_golden as rules

DRAWN_W, DRAWN_H = 16, 8
CLEAR = (0, 0, 0, 0)

DOG_ANIMATIONS = ["DogIdleToMouthOpen", "DogMouthOpenToChewing", "DogChewing",
                  "DogChewingToMouthOpen", "DogChewingToIdle"]


def centred(px, py):
    return (px - 1.5) / DRAWN_W * 2 - 1, (py - 1.5) / DRAWN_H * 2 - 1


def dog(px, py):
    u, v = centred(px, py)
    if abs(u) <= 0.15 and 0.05 <= v <= 0.35:
        return (20, 20, 20, 255)
    if 0.45 <= abs(u) <= 0.95 and -0.95 <= v <= -0.3:
        return (80, 45, 20, 255)
    return (180, 120, 60, 255) if u * u + v * v <= 0.8 else CLEAR


def body(px, py):
    u, v = centred(px, py)
    if abs(u) > 0.75 or abs(v) > 0.5:
        return CLEAR
    return (250, 170, 160, 255) if v < -0.25 else (200, 50, 40, 255)


def cap(sign):
    def pixel(px, py):
        u, v = centred(px, py)
        w = (u * sign - 0.75) / 0.25
        return (120, 20, 20, 255) if w > 0 and w * w + (v / 0.5) ** 2 <= 1.2 else CLEAR
    return pixel


def connection(px, py):
    u, v = centred(px, py)
    return (240, 210, 40, 255) if abs(u) <= 0.3 and abs(v) <= 0.25 else CLEAR


MEAL_EFFECTS = """
-- The dog's meal: a link slides one cell on, or into the dog's mouth, shrinking away.
local SET = 1
local function slide(container, x, y, seconds)
    local node = fx.CreateTimescaleFX(seconds)
    node:addInterp(fx.interp_prop(container:x(), SET, linear(x, x), straight))
    node:addInterp(fx.interp_prop(container:y(), SET, linear(y, y), straight))
    return node
end
effects.SausageShift = function(container, view, x, y, x2, y2, seconds)
    return slide(container, x, y, seconds)
end
effects.SausageConsumed = function(container, view, x, y, x2, y2, seconds)
    local node = slide(container, x, y, seconds)
    node:addInterp(fx.interp_prop(container:scaleX(), MULTIPLY, linear(1, 0)))
    node:addInterp(fx.interp_prop(container:scaleY(), MULTIPLY, linear(1, 0)))
    return node
end
"""


def contribute(extras):
    shapes = {"CoverDog": dog, "CoverSausage_body": body, "CoverSausage_left": cap(-1),
              "CoverSausage_right": cap(1), "CoverSausage_connection": connection}
    extras.atlas("field_dogs", [(name, shapes[name]) for name in rules.DOG_PICTURES])
    extras.pictures(["Effects." + name for name in DOG_ANIMATIONS])
    extras.recorded("SausageShakesHorizontal2")
    extras.recorded("SausageShakesVertical2")
    extras.lua(MEAL_EFFECTS)
