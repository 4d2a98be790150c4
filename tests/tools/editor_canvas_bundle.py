#!/usr/bin/env python3
"""The editor canvas's fixture bundle "bundle/editor.res" with the atlas "editor"
("bundle/editor.atlas" and "bundle/editor.png"), for the editor's store to call: files()
gives {path: bytes} of its files and symbols() the names it holds, in bundle order, but for
the palette's (palette_pictures()).

It holds a sprite for every "Editor." picture the canvas resources ask for (the cell stamps,
the fall-through arrow, the gravity arrow, the blocked and the nine distinct diagonal symbols,
the zone border, the two road pieces), the template "Editor.ModifiedView" (a compound with the
children "cell", "chip", "cover" and "tile", each a sprite of its own, in the cell's four
corners) and "Editor.ZoneLabel" (a compound with the text child "label"), and the seven
"Text.Editor." formats in DejaVu Sans. The resources' pictures are plain tiles showing their
number in the symbol order, so a golden image shows which picture is drawn where.

Beside them it holds every symbol the chip, subchip, tile and mutator views ask for
(canvas_golden.py's piece_symbols()) that the board's store (field_store.py) lacks: the
"Editor." pictures of colourless chips, ice, jam, belts and mutators, and the few "GameField."
names the board never loads; and, after the structure views' stamps (so that the pictures
before them keep their place in the atlas), every symbol the cover views ask for
(canvas_golden.py's cover_symbols()) that neither the board's store nor the pieces hold. These are drawn from their names as the board store draws its
areas' pictures (field_store.drawn_picture: a colour from the name's hash, a mark in the
top-left corner so that turns and mirrors show, the numbers of the name as rows of dots).

Sizes: pictures drawn inside a chip or tile view (at the board-to-canvas scale) are authored
for the board's 114-pixel cell, the rest for the canvas's 50-pixel cell; the road arm covers
the left half of its cell, the gravity arrow is a small mark across its border, the frog
tongue hangs below its chip. The cover pictures are in the cover view's frame of 114 pixels
per cell: the plates of the two-by-two pieces fill their four cells and the jewel box its
nine, the nest its two; the parts drawn on a plate are small marks placed so that each shows
(a duck, a bloop or a snake stripe by its number or kind, the masks, box tops and cone fronts
as bands along the plate's edge).

The game's fossil and plate pictures the canvas shows and the board's store does not load
("GameField_light.Fossil_" and the plates) are drawn the same way into a second atlas,
"editor-structure", so that adding them moves nothing in the first.

The tool palette's icons the store holds nowhere else (the tool table's asset-named icons,
tool_table_golden.py, and the pictures the live icons compose: the white liquid drop, the super
drill) are drawn the same way into a third atlas, "editor-palette", for the same reason.

A module, not a program: the store script imports it.
Run: python3 tests/tools/editor_canvas_bundle.py   (prints the symbol names and file sizes)"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from app_store import Bundle, atlas_table, png, ustr  # noqa: E402
import canvas_golden  # noqa: E402
import field_store  # noqa: E402
import tool_table_golden  # noqa: E402

FONT = "DejaVu Sans"
PIECE_W, PIECE_H, COLUMNS = 20, 12, 8

# Pictures of the canvas resources, without the "Editor." prefix.
PICTURES = [
    "EditorCellLight", "EditorCellDark", "CellFallthrough", "GravityArrow", "GravityDiaBlocked",
    "ZoneBorder", "RoadCircle", "RoadPiece",
    "GravityDiaNone", "GravityDiaLeftTop", "GravityDiaLeftBottom", "GravityDiaLeft",
    "GravityDiaRightTop", "GravityDiaTop", "GravityDiaRightBottom", "GravityDiaBottom",
    "GravityDiaRight", "GravityDiaInvalid",
]
# The structure views' stamps, after the pieces' pictures in the atlas.
STRUCTURE_PICTURES = [
    "CellGenerator", "CellGeneratorSeeded", "TagSet", "TagUnset", "PlateSolid",
    "SourcePortalEditor", "TargetPortalEditor", "BiPortalEditor",
]
# The game's pictures the fossil and plate views show, which the board's store does not load:
# in an atlas of their own ("bundle/editor-structure"), so the first atlas keeps its size. The
# fossils are drawn over their whole size (two by one cells and so on) from their anchor cell's
# centre at the board-to-canvas scale, the plates across the border's middle.
FOSSILS = {"2x1": (2, 1), "4x2": (4, 2), "6x3": (6, 3)}
STRUCTURE_GAME_PICTURES = (["GameField_light.Fossil_" + f for f in FOSSILS]
                           + ["GameField.PlateBlocker"]
                           + ["GameField.TripleBlocker_%d" % n for n in (1, 2, 3)])
# The pictures the live icons compose that no table row names.
LIVE_ICON_PICTURES = ["Editor.LiquidIconWhite", "GameField.CoverDrill_super"]
# The marker children of the modified-cell template, each a picture of its own.
MODIFIED_CHILDREN = ["cell", "chip", "cover", "tile"]
# (name, size, colour) of the text formats.
TEXT_FORMATS = [
    ("Text.Editor.SnailInline", 14, 0xFFFFFF),
    ("Text.Editor.SnailLUT", 14, 0xFFE080),
    ("Text.Editor.LiquidLevel", 16, 0x2040A0),
    ("Text.Editor.AquariumLevel", 16, 0x206020),
    ("Text.Editor.DrillCount", 18, 0xFFFFFF),
    ("Text.Editor.DrillPriority", 14, 0xFF4040),
    ("Text.Editor.MagicBoxLabel", 14, 0x000000),
]
CELL = 50  # canvas pixels per cell
BOARD_CELL = 114  # the board's cell, for pictures drawn at the board-to-canvas scale
# Mutator pictures drawn at 0.36 inside the unscaled mutator view.
SMALL_MUTATORS = {"HoneyErase", "VolcanoErase", "ReceiverEraser"}


def piece_pictures():
    """The short names of the views' symbols the board store lacks, "Editor." ones first."""
    board = {name for name, _ in field_store.board_symbols()}
    names = canvas_golden.piece_symbols()
    editor = [n[len("Editor."):] for n in names if n.startswith("Editor.")]
    game = [n for n in names if n.startswith("GameField.") and n[len("GameField."):] not in board]
    return [n for n in editor if n not in PICTURES], game


def cover_pictures():
    """The full names of the cover views' symbols that neither the board store nor the pieces
    hold, sorted."""
    board = {name for name, _ in field_store.board_symbols()}
    editor, game = piece_pictures()
    held = set(["Editor." + n for n in PICTURES + editor + STRUCTURE_PICTURES] + game)
    return [n for n in canvas_golden.cover_symbols() if n not in held
            and not (n.startswith("GameField.") and n[len("GameField."):] in board)]


# The plates of the two-by-two pieces, drawn at the centre of their four cells.
TWO_BY_TWO = ("Editor.CoverBookshelf", "GameField.CoverBush_", "GameField.CoverDucks",
              "GameField.CoverCage_base", "GameField.BoomberryPlate",
              "GameField.CoverJewelSmall_Box", "GameField.CoverBlooplet_box",
              "GameField.IceCream_base")


def palette_pictures():
    """The full names of the palette's pictures that neither the board store nor this bundle's
    other atlases hold, in the tool table's order."""
    board = {"GameField." + name for name, _ in field_store.board_symbols()}
    held = board | set(symbols())
    icons = [icon for _, icon, _ in tool_table_golden.build().values() if icon != "live"]
    out = []
    for name in icons + LIVE_ICON_PICTURES:
        if name not in held and name not in out:
            out.append(name)
    return out


def number_in(name):
    return int(name.rsplit("_", 1)[1])


def cover_rect(name):
    """The rectangle of a cover view's picture (full name) in the 114-pixel cell frame."""
    square = lambda h: (-h, -h, h, h)  # noqa: E731
    if name.startswith(TWO_BY_TWO) and not name.startswith("GameField.CoverJewelSmall_BoxTop"):
        return square(110)
    if name == "GameField.CoverJewel_Box":
        return square(165)
    if name == "GameField.CoverNest":
        return (-50, -110, 50, 110)
    if name.startswith("GameField.CoverDuck_"):
        n = number_in(name) - 1
        x, y = -100 + (n % 4) * 50, -40 + (n // 4) * 50
        return (x, y, x + 40, y + 40)
    if name.startswith("GameField.CoverBlooplet_bloop_"):
        x = -100 + (number_in(name) - 1) * 50
        return (x, -30, x + 40, 20)
    bands = {"GameField.CoverBlooplet_mask_back": (-110, 40, 110, 60),
             "GameField.CoverBlooplet_mask_front": (-110, 70, 110, 110),
             "GameField.IceCream_front": (-110, 60, 110, 110),
             "GameField.CoverJewelSmall_BoxTop": (-110, -110, 110, -60),
             "GameField.CoverCage_panda": square(60),
             "GameField.DrillBit_1": (-30, -57, 30, 57),
             "GameField.Basket": (-57, -40, 57, 40)}
    if name in bands:
        return bands[name]
    if name.startswith("GameField.CoverCage_"):
        return (-110, -110, 110, -80)
    if name.startswith("GameField.CoverSnake_stripe_"):
        # Drawn at half size: the tail-or-middle stripe in the upper half, the piece's own in
        # the lower.
        upper = name.endswith(("_final", "_middle"))
        return (-114, -100, 114, -40) if upper else (-114, 40, 114, 100)
    if name.startswith(("GameField.Boomberry", "GameField.CoverJewelSmall_")):
        return square(15)
    if name.startswith(("GameField.CoverJewel_", "GameField.IceCream_ball_",
                        "Editor.IceCream_ball_")):
        return square(20 if "Jewel" in name else 28)
    if name.endswith("_Cat") or name in ("Editor.Mini_Gray_cat",):
        return square(20)
    if name.startswith("GameField.ChipBird_") or name == "Editor.Shadow":
        return square(40)
    return square(57)


def sprite_rect(name):
    """The rectangle of an "Editor." picture (short name) or a "GameField." one (full name)."""
    if name.startswith("GameField_light.Fossil_"):
        w, h = FOSSILS[name.rsplit("_", 1)[1]]
        return (-BOARD_CELL / 2, -BOARD_CELL / 2, (w - 0.5) * BOARD_CELL, (h - 0.5) * BOARD_CELL)
    if name.startswith(("GameField.PlateBlocker", "GameField.TripleBlocker_")):
        return (-12, -BOARD_CELL / 2 + 4, 12, BOARD_CELL / 2 - 4)
    if name.startswith("GameField."):
        half = BOARD_CELL / 2
    elif name == "RoadPiece":
        return (-BOARD_CELL / 2, -12, 0, 12)
    elif name == "ZoneBorder":
        # A strip one cell long from the origin along x, its depth on the side of +y.
        return (0, 0, CELL, 4)
    elif name == "RoadCircle":
        return (-14, -14, 14, 14)
    elif name == "GravityArrow":
        return (-10, -6, 10, 6)
    elif name.startswith("ChipFrog_Tongue_"):
        return (-8, 10, 8, BOARD_CELL / 2)
    elif name.startswith(("Chip", "Tile")) or name in SMALL_MUTATORS:
        half = BOARD_CELL / 2
    else:
        half = CELL / 2
    return (-half, -half, half, half)


# Where each marker child of the modified-cell template sits: a small square in a corner.
MARKER_RECTS = {"chip": (-24, -24, -14, -14), "cover": (14, -24, 24, -14),
                "tile": (-24, 14, -14, 24), "cell": (14, 14, 24, 24)}


class EditorBundle(Bundle):
    """app_store's bundle writer with text formats, compounds and text fields."""

    def text_format(self, font, size, color):
        return self.add(b"TFMT", [ustr(font), struct.pack("<fI", size, color)])

    def compound(self, children):
        """children: (template item, name or None), each at the origin in white."""
        parts = [struct.pack("<i", len(children))]
        for item, name in children:
            parts.append(("ref", item))
            parts.append(struct.pack("<ddddddI", 1, 0, 0, 0, 1, 0, 0xFFFFFFFF))
            parts.append(b"\x01" + ustr(name) if name else b"\x00")
        return self.add(b"CMPD", parts)

    def text_field(self, text_format, text, width, height):
        return self.add(b"TEXT", [("ref", text_format), ustr(text),
                                  struct.pack("<ff", width, height), b"\x00\x00"])


def piece_names():
    """Every atlas piece in tile order: the pictures, the marker children, then the views'
    pictures."""
    editor, game = piece_pictures()
    return (PICTURES + ["ModifiedView." + child for child in MODIFIED_CHILDREN] + editor + game
            + STRUCTURE_PICTURES + cover_pictures())


def symbols():
    editor, game = piece_pictures()
    return (["Editor." + name for name in PICTURES] + ["Editor.ModifiedView", "Editor.ZoneLabel"]
            + [name for name, _, _ in TEXT_FORMATS] + ["Editor." + name for name in editor]
            + game + ["Editor." + name for name in STRUCTURE_PICTURES] + cover_pictures()
            + STRUCTURE_GAME_PICTURES)


# The two cell stamps are pale, the light one lighter, so that what stands on the cells shows.
PALE = {PICTURES.index("EditorCellLight"): (236, 236, 228, 255),
        PICTURES.index("EditorCellDark"): (200, 204, 196, 255)}


def digit_pixel(count, drawn):
    """Tile i: a frame in a colour of its own with i in binary as dots along the top, or the
    picture drawn from its name where drawn holds one."""
    def pixel(x, y):
        i = (y // PIECE_H) * COLUMNS + x // PIECE_W
        px, py = x % PIECE_W, y % PIECE_H
        if i >= count:
            return (0, 0, 0, 0)
        if i in drawn:
            return drawn[i](px, py)
        shade = PALE.get(i, (60 + (i * 53) % 180, 60 + (i * 97) % 180, 60 + (i * 31) % 180, 255))
        if px in (0, PIECE_W - 1) or py in (0, PIECE_H - 1):
            return tuple(c // 2 for c in shade[:3]) + (255,)
        if py == 3 and px % 2 == 0 and 2 <= px <= 16 and (i >> ((px - 2) // 2)) & 1:
            return (255, 255, 255, 255)
        return shade
    return pixel


def drawn_pictures(names):
    """The views' pictures by tile index, drawn from their names."""
    editor, game = piece_pictures()
    drawn = set(editor + game + cover_pictures())
    return {i: field_store.drawn_picture(name) for i, name in enumerate(names) if name in drawn}


def files():
    b = EditorBundle()
    atlas = b.atlas("editor")
    names = piece_names()
    editor, game = piece_pictures()
    covers = set(cover_pictures())
    sprites = {}
    for name in names:
        if name.startswith("ModifiedView."):
            rect = MARKER_RECTS[name.split(".")[1]]
        elif name in covers:
            rect = cover_rect(name)
        else:
            rect = sprite_rect(name)
        sprites[name] = b.sprite(rect, rect, atlas, name)
    for name in PICTURES + editor:
        b.symbol("Editor." + name, sprites[name])
    for name in game:
        b.symbol(name, sprites[name])
    modified = b.compound([(sprites["ModifiedView." + child], child)
                           for child in MODIFIED_CHILDREN])
    b.symbol("Editor.ModifiedView", modified)
    formats = {}
    for name, size, color in TEXT_FORMATS:
        formats[name] = b.text_format(FONT, size, color)
    label = b.text_field(formats["Text.Editor.MagicBoxLabel"], "zone", 100, 20)
    b.symbol("Editor.ZoneLabel", b.compound([(label, "label")]))
    for name, _, _ in TEXT_FORMATS:
        b.symbol(name, formats[name])
    for name in STRUCTURE_PICTURES:
        b.symbol("Editor." + name, sprites[name])
    for name in cover_pictures():
        b.symbol(name, sprites[name])
    structure = b.atlas("editor-structure")
    for name in STRUCTURE_GAME_PICTURES:
        rect = sprite_rect(name)
        b.symbol(name, b.sprite(rect, rect, structure, name))
    palette = b.atlas("editor-palette")
    palette_names = palette_pictures()
    for name in palette_names:
        rect = sprite_rect(name[len("Editor."):] if name.startswith("Editor.") else name)
        b.symbol(name, b.sprite(rect, rect, palette, name))
    b.symbol("Editor", b.group([atlas, structure, palette]))
    pieces = [(name, (i % COLUMNS) * PIECE_W, (i // COLUMNS) * PIECE_H,
               (i % COLUMNS + 1) * PIECE_W, (i // COLUMNS + 1) * PIECE_H)
              for i, name in enumerate(names)]
    rows = (len(names) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * PIECE_W, rows * PIECE_H
    more = STRUCTURE_GAME_PICTURES
    more_pieces = [(name, (i % COLUMNS) * PIECE_W, (i // COLUMNS) * PIECE_H,
                    (i % COLUMNS + 1) * PIECE_W, (i // COLUMNS + 1) * PIECE_H)
                   for i, name in enumerate(more)]
    more_rows = (len(more) + COLUMNS - 1) // COLUMNS
    more_drawn = {i: field_store.drawn_picture(name) for i, name in enumerate(more)}
    palette_pieces = [(name, (i % COLUMNS) * PIECE_W, (i // COLUMNS) * PIECE_H,
                       (i % COLUMNS + 1) * PIECE_W, (i // COLUMNS + 1) * PIECE_H)
                      for i, name in enumerate(palette_names)]
    palette_rows = (len(palette_names) + COLUMNS - 1) // COLUMNS
    palette_drawn = {i: field_store.drawn_picture(name) for i, name in enumerate(palette_names)}
    return {
        "bundle/editor.res": b.file(),
        "bundle/editor.atlas": atlas_table(width, height, pieces),
        "bundle/editor.png": png(width, height, digit_pixel(len(names), drawn_pictures(names))),
        "bundle/editor-structure.atlas": atlas_table(COLUMNS * PIECE_W, more_rows * PIECE_H,
                                                     more_pieces),
        "bundle/editor-structure.png": png(COLUMNS * PIECE_W, more_rows * PIECE_H,
                                           digit_pixel(len(more), more_drawn)),
        "bundle/editor-palette.atlas": atlas_table(COLUMNS * PIECE_W, palette_rows * PIECE_H,
                                                   palette_pieces),
        "bundle/editor-palette.png": png(COLUMNS * PIECE_W, palette_rows * PIECE_H,
                                         digit_pixel(len(palette_names), palette_drawn)),
    }


if __name__ == "__main__":
    made = files()
    for name in symbols():
        print(name)
    for path, data in sorted(made.items()):
        print(path, len(data))
