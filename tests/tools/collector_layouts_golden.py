#!/usr/bin/env python3
"""Golden placements of the collector covers, from their rules alone.

Jewel boxes: the jewel made i-th of a box with n slots sits in slot M[n - 1 - i] - 1, M being
(3, 5, 6, 7, 8, 9, 1, 4, 2) for the big box (9 slots) and (2, 3, 1, 4, 5, 6, 7) for the small
box (7 slots); jewels leave last made first. The slot places (jewel, shadow, turn in degrees)
are the boxes' fixed tables, relative to the box's container; the small box's top slots 0 to 2
already carry the lid's lift of 6 px.

Ducks: a seat is made from its body position (x, y) in bath coordinates (y upward) as the
origin (x - 8, 35.5 - y); its fly direction is 1 when the origin lies more than 20 px right
of the container, 2 when more than 20 px left, else 3; an extra shadow given at (sx, sy) in
bath coordinates is kept relative to the origin as (sx - ox, -sy - oy). A block of m ducks at
most takes Layout8 above 5, Layout5 above 4, Layout4 above 3, Layout3 above 1, else Layout1.

Boomberries: berry i sits at ((X - 315) / 228 * cell, (Y - 1028) / 228 * cell) from the block's
centre, (X, Y) being point i + 1 of the layout frame; the j-th berry a random order handles is
(a + j * b) mod 8, b odd.

Blooplets: blooplet i (from 0) belongs to the cell at row i // 2 and column i % 2 of the 2x2
block; its pickup starts at that cell's centre, cell centres lying at (column, row) * cell.

Ice creams: the ball of the piece at (row, column) of the block fills place row * 2 + column;
the places lie at (-44, -56), (45, -56), (-44, 24) and (45, 24) from the block's centre (y
down). A ball leaving column 0 makes its ice particles at (-80, 0), column 1 at (0, 0); the
front particles only for row 1.

Bookshelves: the contents are made in the order (6, 7, 10, 9, 8, 0, 5, 1, 2, 4, 3), 0 the
shelf and v the book v - 1, each entry with its own offset (x, y), y upward; a child stands at
(x + gx, -(y + gy)) with the global offset (gx, gy) = (0, -10), the back at the offset
(-1, -11). A taken book's big book stands at (bx + gx, -by - gy) from the container, (bx, by)
its big-book offset, the shadow 10 px left of it and 20 px lower. With n books the indexes
10 - n to 9 are on the shelf.

Run: python3 tests/tools/collector_layouts_golden.py > tests/match3/game/field/tile/jewel/CollectorLayoutsGolden.h"""

BIG_MAPPING = (3, 5, 6, 7, 8, 9, 1, 4, 2)
SMALL_MAPPING = (2, 3, 1, 4, 5, 6, 7)

# slot: (jewel x, jewel y, shadow x, shadow y, angle)
BIG_PLACES = [
    (76, 1, 72, 30, 0), (-45, -22, -46, -18, 0), (38, -55, 34, -33, 0),
    (2, 76, -5, 85, 0), (-86, 73, -96, 80, 0), (90, 84, 81, 89, 0),
    (-22, -107, -27, -105, 0), (-98, -97, -97, -87, 0), (102, -89, 99, -74, 0),
]
SMALL_PLACES = [
    (-0.25, -19, -6.25, -6, 0), (27.25, -43.5, 23.25, -37.75, 0),
    (-27.25, 5.25, -29.75, 9.75, 0), (-34, 23, -38, 46, 0), (47, 31, 41, 41, 0),
    (43, -53, 31, -45, -10), (-46, -49, -46, -40, 0),
]

NONE, FIVE, EIGHT = 0, 1, 2
NORMAL, FRONT = 0, 1

# Body positions in bath coordinates, then (reflection, shadow set, index, sx, sy).
LAYOUTS = {
    1: [((8, 35.5), (NORMAL, NONE, 0, 0, 0))],
    3: [((8, 70), (NORMAL, NONE, 0, 0, 0)), ((-39, 7.5), (NORMAL, NONE, 0, 0, 0)),
        ((42, 7.5), (NORMAL, NONE, 0, 0, 0))],
    4: [((-39, 67), (NORMAL, NONE, 0, 0, 0)), ((42, 67), (NORMAL, NONE, 0, 0, 0)),
        ((-39, 7.5), (NORMAL, NONE, 0, 0, 0)), ((42, 7.5), (NORMAL, NONE, 0, 0, 0))],
    5: [((-39, 79), (NORMAL, NONE, 0, 0, 0)), ((42, 79), (NORMAL, NONE, 0, 0, 0)),
        ((5, 34), (NORMAL, FIVE, 3, 1, 49)), ((-39, -11.5), (NORMAL, FIVE, 2, -20, -11)),
        ((42, -11.5), (NORMAL, FIVE, 1, 9, -3))],
    8: [((-39, 80.5), (NORMAL, NONE, 0, 0, 0)), ((43, 80.5), (NORMAL, NONE, 0, 0, 0)),
        ((7, 54.5), (NORMAL, EIGHT, 6, 5, 56)), ((-39, 26.5), (NORMAL, EIGHT, 5, -22, 26)),
        ((43, 26.5), (NORMAL, EIGHT, 4, 20, 30)), ((7, 1), (NORMAL, EIGHT, 3, 10, 4)),
        ((-39, -27.5), (FRONT, EIGHT, 2, -27, -25.5)), ((43, -27.5), (FRONT, EIGHT, 1, 24, -23))],
}


BERRY_POINTS = [(315, 1028), (204, 908), (429, 908), (315, 941), (204, 1008), (429, 1005),
                (315, 1048), (204, 1109), (423, 1109)]


ICE_BALL_PLACES = [(-44, -56), (45, -56), (-44, 24), (45, 24)]
ICE_PARTICLES = [(-80, 0), (0, 0)]

BOOK_ORDER = (6, 7, 10, 9, 8, 0, 5, 1, 2, 4, 3)
BOOK_OFFSETS = [(-76, -38), (-40, -33), (65, -33), (34, -33), (4, -36), (-1, 19), (-76, 67),
                (70, 68), (34, 68), (-37, 67), (-2, 69)]
BACK_OFFSET = (-1, -11)
GLOBAL_OFFSET = (0, -10)
BIG_BOOK_OFFSETS = [(100, 40), (80, 40), (20, 40), (-35, 40), (-95, 40), (-95, -70), (-25, -70),
                    (25, -50), (70, -50), (100, -50)]


def shelf_place(offset):
    return offset[0] + GLOBAL_OFFSET[0], -(offset[1] + GLOBAL_OFFSET[1])


def big_book(i):
    bx, by = BIG_BOOK_OFFSETS[i]
    return bx + GLOBAL_OFFSET[0], -by - GLOBAL_OFFSET[1]


def berry(i, cell):
    x, y = BERRY_POINTS[i + 1]
    return (x - 315) / 228 * cell, (y - 1028) / 228 * cell


def slot_order(mapping):
    n = len(mapping)
    return [mapping[n - 1 - i] - 1 for i in range(n)]


def seat(body, extra):
    x, y = body
    ox, oy = x - 8, 35.5 - y
    fly = 1 if ox > 20 else (2 if ox < -20 else 3)
    reflection, source, index, sx, sy = extra
    shadow = (sx - ox, -sy - oy) if source != NONE else (0, 0)
    return ox, oy, fly, reflection, source, index, shadow


def layout_for(max_ducks):
    if max_ducks > 5:
        return 8
    if max_ducks > 4:
        return 5
    if max_ducks > 3:
        return 4
    if max_ducks > 1:
        return 3
    return 1


def num(v):
    text = repr(float(v))
    return text[:-2] if text.endswith(".0") else text


def main():
    out = []
    w = out.append
    w("#pragma once")
    w("// Generated by tests/tools/collector_layouts_golden.py; do not edit.")
    w("")
    w("#include <cstdint>")
    w("")
    w("namespace match3::collector_layouts_golden {")
    w("")
    w("struct JewelSlot {")
    w("    double jewelX, jewelY, shadowX, shadowY, angle;")
    w("};")
    w("")
    for name, mapping, places in (("Big", BIG_MAPPING, BIG_PLACES),
                                  ("Small", SMALL_MAPPING, SMALL_PLACES)):
        order = slot_order(mapping)
        w(f"// The slot of the jewel made i-th.")
        w(f"inline constexpr int32_t {name}SlotOfCreation[] = {{"
          + ", ".join(str(s) for s in order) + "};")
        w(f"inline constexpr JewelSlot {name}Slots[] = {{")
        for p in places:
            w("    {" + ", ".join(num(v) for v in p) + "},")
        w("};")
        w("")
    w("struct DuckSeat {")
    w("    double x, y;")
    w("    int32_t flyDirection, reflectionMode, extraShadowSource, extraShadowIndex;")
    w("    double extraShadowX, extraShadowY;")
    w("};")
    w("")
    for k, entries in LAYOUTS.items():
        w(f"inline constexpr DuckSeat Layout{k}[] = {{")
        for body, extra in entries:
            ox, oy, fly, refl, src, idx, (sx, sy) = seat(body, extra)
            w(f"    {{{num(ox)}, {num(oy)}, {fly}, {refl}, {src}, {idx}, {num(sx)}, {num(sy)}}},")
        w("};")
    w("")
    w("// The layout (by its size) a block takes for maxDucks 0 to 8.")
    w("inline constexpr int32_t LayoutForMaxDucks[] = {"
      + ", ".join(str(layout_for(m)) for m in range(9)) + "};")
    w("")
    w("struct BerryPlace {")
    w("    double x, y;")
    w("};")
    w("")
    for cell in (114, 100):
        w(f"inline constexpr BerryPlace BerriesAt{cell}[] = {{")
        for i in range(8):
            x, y = berry(i, cell)
            w(f"    {{{num(x)}, {num(y)}}},")
        w("};")
    w("// Pickup starts of blooplets 1 to 4 of a block whose left-top cell is (0, 0), cell 114.")
    w("inline constexpr BerryPlace BloopletPickupsAt114[] = {")
    for i in range(4):
        w(f"    {{{num((i % 2) * 114)}, {num((i // 2) * 114)}}},")
    w("};")
    w("// The berries handled for a = 5, b = 3.")
    w("inline constexpr int32_t BerryOrder5And3[] = {"
      + ", ".join(str((5 + j * 3) % 8) for j in range(8)) + "};")
    w("")
    w("struct IceCreamPlace {")
    w("    int32_t row, column, place;")
    w("    double x, y, particleX, particleY;")
    w("    int32_t particleKinds;  // front, middle and back for row 1; middle and back else")
    w("};")
    w("inline constexpr IceCreamPlace IceCreamPlaces[] = {")
    for row in (0, 1):
        for col in (0, 1):
            place = row * 2 + col
            x, y = ICE_BALL_PLACES[place]
            px, py = ICE_PARTICLES[col]
            w(f"    {{{row}, {col}, {place}, {num(x)}, {num(y)}, {num(px)}, {num(py)}, "
              f"{3 if row == 1 else 2}}},")
    w("};")
    w("")
    w("struct ShelfChild {")
    w("    int32_t book;  // -1 for the shelf")
    w("    double x, y;")
    w("};")
    bx, by = shelf_place(BACK_OFFSET)
    w(f"inline constexpr double ShelfBackX = {num(bx)}, ShelfBackY = {num(by)};")
    w("// The contents in the order they are made.")
    w("inline constexpr ShelfChild ShelfContents[] = {")
    for entry, offset in zip(BOOK_ORDER, BOOK_OFFSETS):
        x, y = shelf_place(offset)
        w(f"    {{{entry - 1}, {num(x)}, {num(y)}}},")
    w("};")
    w("struct BigBookPlace {")
    w("    double bookX, bookY, shadowX, shadowY;")
    w("};")
    w("inline constexpr BigBookPlace BigBooks[] = {")
    for i in range(10):
        x, y = big_book(i)
        w(f"    {{{num(x)}, {num(y)}, {num(x - 10)}, {num(y + 20)}}},")
    w("};")
    w("// The first book shown (and taken first) with n books, n from 1 to 10.")
    w("inline constexpr int32_t FirstBookShown[] = {"
      + ", ".join(str(10 - n) for n in range(1, 11)) + "};")
    w("")
    w("}  // namespace match3::collector_layouts_golden")
    print("\n".join(out))


if __name__ == "__main__":
    main()
