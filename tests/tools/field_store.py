#!/usr/bin/env python3
"""Writes the content store of the match board (tests/data/field-store), laid out like the
application's store of app_store.py (whose writers it uses): the index "index/list" of "hash
path" lines and every file under "index/" + the first two digits of its SHA-1 + "/" + the
other 38, with the build's settings record "settings.json" beside the index (a copy of
tests/data/env/settings.json: test values, no real key).

It holds:
- the start script, which loads the script pack, the board bundle and its tag "GameField";
- the script pack "scripts/game.luap" with the application controller "game.controller.app",
  the board effects "fx.effects" (a few functions and theme tables; each answers the text
  "<table>.<name>" of where it was defined) and the board tunables
  "game.config.gamerender" with every key the board reads, at the values of a played board;
- the board bundle "bundle/field.res" with the atlas "field" ("bundle/field.atlas" and
  "bundle/field.png"): a sprite under "GameField." + name for every name a screen's resource
  load asks for with a warning (the field resource naming rules of
  field_resources_golden.py, run against a store that answers every such request) and for the
  probed families chosen below (one elevation of base tiles per tileset, two cover levels,
  debris of the road and hot lava, drill bits, lightning frames, coin frames, the board
  sprites); every effect ("GameField.Effects." + name) is a particle effect of one system;
  the fallback "GameField.MissingObject"; the coin group's symbols; the three text formats;
  the three liquid textures (images "bundle/liquid_*.png"); and the group "GameField" of the
  atlas and the textures. Every picture is a plain tile showing its number in the bundle's
  symbol order, so a golden image shows which piece is drawn where; only the fish bubble's
  pieces have shapes (chip_pictures), so that the chip inside shows.

What the views of each area add is listed in its own module tests/tools/field_store_<area>.py,
whose contribute(extras) function the store calls (one contribute line below per area) with
the store's Extras: extras.pictures(names) gives every new short name a picture drawn from the
name (drawn_picture: a colour from the name's hash, an asymmetric mark so that turns and
mirrors show, the numbers in the name as rows of dots) in the same atlas, or a small particle
effect for an "Effects." name; extras.recorded(name, seconds, sends) adds a recording effect
that sends tags to its first argument's object at set times; extras.lua(source) adds lines to
the effects module; extras.module(name, source) adds a module to the script pack; extras.text_format(name, size,
colour) adds a text format after the store's own;
extras.shape(name, pixel) draws a name the store holds with the area's own pixel function
(for pieces drawn over one another, which numbered tiles would hide); extras.span(name, cells)
draws a sprite over a square of cells (a block cover's picture) instead of one cell;
extras.atlas(atlas, [(name, pixel), ...]) puts new sprites in an atlas of their own (a name the screen's load asks
for goes there when its group is left out of the trace below, as the dog group is). Names the store already
holds keep their numbered tiles otherwise, so the images of earlier tests stay as they are.

Beside the store it writes tests/data/field-frames.txt: the draw lists (layer, matrix, alpha of
each view) at 0, 0.25 and 0.5 s of a field whose objects run the moving effects of
"fx.effects" (see field_frame).

Run: python3 tests/tools/field_store.py [output folder]   (default: tests/data/field-store)"""

import hashlib
import importlib
import math
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from app_store import (Bundle, atlas_table, particle_record, png, script_pack, ustr,  # noqa: E402
                       write_store)
import field_resources_golden as rules  # noqa: E402
import tunables_fixture  # noqa: E402


class Extras:
    """What the areas add to the store, in the order they add it; a name added twice counts
    once."""

    def __init__(self):
        self.names, self.effects, self.sources, self.modules = [], [], [], []
        self.textures = []
        self.formats = []
        self.shapes = {}
        self.atlases = {}
        self.spans = {}

    def shape(self, name, pixel):
        """A held sprite drawn by pixel(px, py) over its piece (PIECE_W x PIECE_H) instead of
        its numbered tile, within the tile's frame; the piece is cut two pixels inside the tile,
        so only pixels 2 to PIECE_W - 3 and 2 to PIECE_H - 3 are drawn."""
        self.shapes.setdefault(name, pixel)

    def span(self, name, cells):
        """A sprite drawn over a square of `cells` cells around its place instead of one cell
        (the picture of a cover that spans a block); its piece in the atlas is the same."""
        self.spans.setdefault(name, cells)

    def pictures(self, names):
        """Short names of sprites (or particle effects, for "Effects." names)."""
        for name in names:
            if name not in self.names:
                self.names.append(name)

    def atlas(self, atlas, pixels):
        """Sprites of the "GameField" group in an atlas of their own, "bundle/<atlas>.atlas"
        and ".png", one piece (PIECE_W x PIECE_H) per (short name, pixel function) in a row:
        pictures added this way leave the board atlas, and the images drawn from it, as they
        were."""
        self.atlases.setdefault(atlas, list(pixels))

    def recorded(self, name, seconds=0.1, sends=()):
        """A recording effect "default.<name>" of `seconds` that tells the object of its first
        argument each (time, tag, action) of `sends` at that time (its view transform's method
        message)."""
        if all(entry[0] != name for entry in self.effects):
            self.effects.append((name, seconds, tuple(sends)))

    def lua(self, source):
        """Lines of the effects module, run after the recording effects (`effects` and `fx` in
        scope)."""
        self.sources.append(source)

    def texture(self, name, file_name, width, height, pixels):
        """A texture symbol of the "GameField" group over the image "bundle/<file_name>"."""
        if all(entry[0] != name for entry in self.textures):
            self.textures.append((name, file_name, width, height, pixels))

    def text_format(self, name, size, color):
        """A text format of the bundle (the store's font), after the store's own."""
        if all(entry[0] != name for entry in self.formats):
            self.formats.append((name, size, color))

    def module(self, name, source):
        """A module of the script pack, by its dotted name."""
        if all(entry[0] != name for entry in self.modules):
            self.modules.append((name, source))


EXTRAS = Extras()


def contribute(area):
    importlib.import_module(area).contribute(EXTRAS)


# The areas' additions, one line each.
contribute("field_store_views")
contribute("field_store_chips")
contribute("field_store_bonusfx")
contribute("field_store_padlocks")
contribute("field_store_wave")
contribute("field_store_layered")
contribute("field_store_nests")
contribute("field_store_dogs")
contribute("field_store_mechanisms")
contribute("field_store_shoutouts")
contribute("field_store_collectors")
contribute("field_store_covers")

STARTUP = """\
print("startup: loading the script pack")
local ok, err = require("core.resmgr").LoadScripts("game.luap")
if not ok then
    error("script pack failed: " .. tostring(err))
end
local bundle = require("core.bundle")
bundle.LoadSync("/bundle/field.res")
bundle.LoadTagSync("GameField")
print("startup: the board is loaded")
-- The end of preloading, where the game's modules are there (the board harness runs this
-- script without them).
local has_utils, utils = pcall(require, "core.game.utils")
if has_utils then
    utils.PreloadingReady()
end
"""

CONTROLLER = """\
-- The application controller of the board store: nothing to do each tick.
local app = {}

function app.tick(dt)
    return false
end

return app
"""

EFFECTS = """\
-- The board effects: each answers where it was defined, so a test sees which theme won.
local function named(where)
    return function() return where end
end

-- The moving effects, polynomial in time so that a script can say where everything is at any
-- time: Bounce lifts the container on a parabola, 40 px up at 0.25 s and down at 0.5 s; Fade
-- takes the view's alpha from 1 to 0 in 0.5 s; Attach turns the container by 90 degrees and
-- scales it to 1.5 in 0.5 s (what rides on it follows); Detach slides the container 60 px to
-- the right in 0.5 s.
local fx = require("core.fx")
local straight = fx.easing_bezier({0, 0, 1 / 3, 1 / 3, 2 / 3, 2 / 3, 1, 1})
local function linear(from, to)
    return fx.easing_add(from, fx.easing_mul(to - from, straight))
end
local function over(seconds, ...)
    local node = fx.CreateTimescaleFX(seconds)
    for _, interp in ipairs({...}) do
        node:addInterp(interp)
    end
    return node
end
local ADD, MULTIPLY = 0, 2

local effects = {
    Bounce = function(container, view)
        local arc = fx.easing_mul(straight, fx.easing_sub(1, straight))
        return over(0.5, fx.interp_prop(container:y(), ADD, fx.easing_mul(-160, arc)))
    end,
    Fade = function(view)
        return over(0.5, fx.interp_prop(view:alpha(), MULTIPLY, linear(1, 0)))
    end,
    Attach = function(container, view)
        return over(0.5, fx.interp_prop(container:angle(), ADD, linear(0, 90)),
                    fx.interp_prop(container:scaleX(), MULTIPLY, linear(1, 1.5)),
                    fx.interp_prop(container:scaleY(), MULTIPLY, linear(1, 1.5)))
    end,
    Detach = function(container, view)
        return over(0.5, fx.interp_prop(container:x(), ADD, linear(0, 60)))
    end,
    ChipDestroy = named("default.ChipDestroy"),
    ChipAppear = named("default.ChipAppear"),
    CoverHit = named("default.CoverHit"),
    BirdDestroy = named("default.BirdDestroy"),
    CoverNestBirdHit = named("default.CoverNestBirdHit"),
    dark = {
        ChipDestroy = named("dark.ChipDestroy"),
        Glow = named("dark.Glow"),
    },
    diamonds = {
        ChipAppear = named("diamonds.ChipAppear"),
    },
    light = {
        Shine = named("light.Shine"),
    },
}
""" + "{recording}" + """
return effects
"""



def recording_effects():
    """The presenter's effects as a recording module: each effect notes "<theme>.<id>(<args>)"
    (numbers as %g, texts and flags as they are, anything else as its type) in the global list
    FieldEffectCalls and answers a short animation of 0.1 s."""
    ids = ["Match", "TurnBegin", "Swap", "SwapFail", "Reshuffle"]
    themed = {"dark": ["Match"]}
    lines = ["",
             "-- Recording effects: each notes where it was defined and its arguments in the",
             "-- global list FieldEffectCalls and answers a short animation.",
             "FieldEffectCalls = FieldEffectCalls or {}",
             "local function recorded(where, seconds)",
             "    return function(...)",
             "        local parts = {}",
             "        for i = 1, select(\"#\", ...) do",
             "            local v = select(i, ...)",
             "            if type(v) == \"number\" then",
             "                parts[#parts + 1] = string.format(\"%g\", v)",
             "            elseif type(v) == \"string\" or type(v) == \"boolean\" then",
             "                parts[#parts + 1] = tostring(v)",
             "            else",
             "                parts[#parts + 1] = type(v)",
             "            end",
             "        end",
             "        FieldEffectCalls[#FieldEffectCalls + 1] = where .. \"(\" .. table.concat(parts, \",\") .. \")\"",
             "        return fx.CreateTimescaleFX(seconds or 0.1)",
             "    end",
             "end"]
    for name in ids:
        lines.append('effects.%s = recorded("default.%s")' % (name, name))
    for theme, names in sorted(themed.items()):
        for name in names:
            lines.append('effects.%s.%s = recorded("%s.%s")' % (theme, name, theme, name))
    return "\n".join(lines) + "\n" + sending_effects(EXTRAS.effects) + "".join(EXTRAS.sources)


def lua_number(value):
    return repr(float(value))


def sending_effects(entries):
    """The areas' recording effects: each notes its call as the others do, then waits and tells
    its first argument's object the tags at their times."""
    if not entries:
        return ""
    lines = ["",
             "-- Recording effects that send tags back: {time, tag, action} in time order.",
             "local function sending(where, seconds, sends)",
             "    local note = recorded(where)",
             "    return function(first, ...)",
             "        note(first, ...)",
             "        local node, at = fx.wait(0), 0",
             "        for _, send in ipairs(sends) do",
             "            node = node .. fx.wait(send[1] - at) .. first:message(send[2], send[3])",
             "            at = send[1]",
             "        end",
             "        return node .. fx.wait(seconds - at)",
             "    end",
             "end"]
    for name, seconds, sends in entries:
        if not sends:
            lines.append('effects.%s = recorded("default.%s", %s)' % (name, name, lua_number(seconds)))
            continue
        listed = ", ".join('{%s, "%s", "%s"}' % (lua_number(t), tag, action) for t, tag, action in sends)
        lines.append('effects.%s = sending("default.%s", %s, {%s})'
                     % (name, name, lua_number(seconds), listed))
    return "\n".join(lines) + "\n"


EFFECTS = EFFECTS.replace("{recording}", recording_effects())

# The motion and timing of a played board, so that chips fall and land as they do in play.
TUNABLES = tunables_fixture.played_module()

TEXT_FORMATS = [("Text.Match3.SpeechBubble", 22, 0x3A2A1A),
                ("Text.GameField.AquariumLevel", 28, 0xFFFFFF),
                ("Text.GameField.DrillCount", 26, 0xFFF2C0)] + EXTRAS.formats
LIQUID_TEXTURES = [("GameField.LiquidGradient1", "liquid_gradient1.png"),
                   ("GameField.LiquidGradient2", "liquid_gradient2.png"),
                   ("GameField.LiquidRefraction", "liquid_refraction.png")]
FONT = "DejaVu Sans"


def probed_names():
    """The probed families the store holds, by short name."""
    names = []
    for tileset in rules.TILESETS:
        names += ["%s_Tile_%d" % (tileset, mask) for mask in range(1, 16)]
    for tileset in ["Road", "Hotlava"]:
        names += ["%s_Debris_%d" % (tileset, k) for k in range(2)]
    for base in rules.COVERS:
        names += ["%s_%d" % (base, level) for level in (1, 2)]
    names.append("CoverStatue_0_1")
    names += ["DrillBit_%d" % n for n in range(1, 4)]
    for frames in ["Lightning_0", "Lightning_1", "AltLightning_0", "AltLightning_1"]:
        names += ["%s_%d" % (frames, k) for k in range(4)]
    names += ["CellLight", "CellDark", "CellCornerLight", "CellCornerDark"]
    names += ["Border_Tile_%d" % mask for mask in range(16)]
    names += ["ChipCoin_anim_%d" % n for n in range(1, 5)]
    return names


class Collector:
    """A store that answers every warning lookup and the chosen probes; keeps the short names
    asked in order."""

    def __init__(self, probed):
        self.probed, self.names = set(probed), {}

    def kind(self, name):
        return "particle" if name.startswith("Effects.") else "sprite"

    def find(self, name):
        if name not in self.probed:
            return None
        self.names.setdefault(name, self.kind(name))
        return self.names[name]

    def get(self, name):
        self.names.setdefault(name, self.kind(name))
        return self.names[name]

    def sprite(self, name):
        return self.find(name) == "sprite"

    def effect(self, name):
        return self.get("Effects." + name)


def coin(b):
    b.get("ChipCoin")
    b.get("ChipCoin_shadow")
    rules.counted(lambda n: b.find("ChipCoin_anim_%d" % n) is not None, 1)


def screen_symbols():
    """A collector holding the symbols a screen's load asks for, the fallback first."""
    b = Collector(probed_names())
    b.get("MissingObject")
    rules.records(b, dog_group=False)
    rules.catalogue(b)
    coin(b)
    return b


def board_symbols():
    """(short name, kind) of every board symbol, in lookup order, the fallback first, then the
    areas' new names in the order they were added."""
    b = screen_symbols()
    for name in EXTRAS.names:
        b.get(name)
    return list(b.names.items())


def drawn_picture(name):
    """The pixel function of a picture drawn from its name: a tile of the colour the name's
    SHA-1 picks, framed darker, with a white triangle in the top-left corner and a white bar
    along the top from it (no turn or mirror of the tile keeps both where they are), and the
    numbers of the name as rows of white dots from the bottom up, the last number lowest (so
    "ChipWafer_3_1" shows three dots above one)."""
    digest = hashlib.sha1(name.encode("utf-8")).digest()
    base = hsv(digest[0] * 360 // 256)
    numbers = [int(n) for n in re.findall(r"\d+", name)][-3:]

    def pixel(px, py):
        if px == 0 or py == 0 or px == PIECE_W - 1 or py == PIECE_H - 1:
            return tuple(c // 2 for c in base) + (255,)
        if px + py <= 5 or (py <= 2 and px < PIECE_W * 2 // 3):
            return (255, 255, 255, 255)
        for row, count in enumerate(reversed(numbers)):
            y = PIECE_H - 3 - 2 * row
            if py == y and px >= 3 and (px - 3) % 2 == 0 and (px - 3) // 2 < min(count, 7):
                return (255, 255, 255, 255)
        return base + (255,)
    return pixel


def extra_pictures(symbols, known):
    """The drawn pictures of the areas' new sprites, by symbol index."""
    return {i: drawn_picture(name) for i, (name, kind) in enumerate(symbols)
            if kind == "sprite" and name not in known}


# A 3 x 5 digit font, rows top down.
DIGITS = ["111101101101111", "010110010010111", "111001111100111", "111001111001111",
          "101101111001001", "111100111001111", "111100111101111", "111001001001001",
          "111101111101111", "111101111001111"]
PIECE_W, PIECE_H, COLUMNS = 20, 12, 32


BUBBLE_PIECES = ("ChipBubble1_1", "ChipBubble2", "ChipBubble3")


def chip_pictures(symbols):
    """The pieces of the fish bubble, which a chip is drawn inside, by symbol index: the bubble
    "ChipBubble1_1" is a light ring around the piece's edge with nothing inside, so that the
    chip shows through it, and the shines "ChipBubble2" and "ChipBubble3" are white discs of
    0.4 and 0.25 of the piece's half size. Each is a pixel function of the piece's own
    coordinates; the atlas cuts these pieces one pixel inside their tiles (board_bundle), and
    the ring lies within that cut."""
    def disc(radius, colour):
        def pixel(px, py):
            u, v = (px + 0.5) / PIECE_W * 2 - 1, (py + 0.5) / PIECE_H * 2 - 1
            return colour if u * u + v * v <= radius * radius else (0, 0, 0, 0)
        return pixel

    def ring(px, py):
        u, v = (px + 0.5) / PIECE_W * 2 - 1, (py + 0.5) / PIECE_H * 2 - 1
        return (170, 220, 255, 255) if 0.65 <= math.hypot(u, v) <= 0.9 else (0, 0, 0, 0)

    shapes = {"ChipBubble1_1": ring, "ChipBubble2": disc(0.4, (255, 255, 255, 255)),
              "ChipBubble3": disc(0.25, (255, 255, 255, 255))}
    return {i: shapes[name] for i, (name, kind) in enumerate(symbols) if name in shapes}


def picture_pixel(count, special=None):
    """The atlas image's pixel function: piece i is a tile of its own hue with the number
    i + 1 in white, framed one pixel darker, unless `special` (index to the piece's own pixel
    function) draws it; the last piece is the particle spark."""
    special = special or {}

    def pixel(x, y):
        i = (y // PIECE_H) * COLUMNS + x // PIECE_W
        if i >= count:
            return (0, 0, 0, 0)
        px, py = x % PIECE_W, y % PIECE_H
        if i in special:
            return special[i](px, py)
        if i == count - 1:
            return (255, 255, 255, 255) if (px - 9.5) ** 2 + (py - 5.5) ** 2 <= 16 else (0, 0, 0, 0)
        hue = (i * 47) % 360
        base = hsv(hue)
        if px == 0 or py == 0 or px == PIECE_W - 1 or py == PIECE_H - 1:
            return tuple(c // 2 for c in base) + (255,)
        text = str(i + 1)
        left = (PIECE_W - (4 * len(text) - 1)) // 2
        gx, gy = px - left, py - 3
        if 0 <= gy < 5 and 0 <= gx < 4 * len(text) and gx % 4 < 3:
            if DIGITS[int(text[gx // 4])][gy * 3 + gx % 4] == "1":
                return (255, 255, 255, 255)
        return base + (255,)
    return pixel


def hsv(hue):
    """A mid-dark colour of the hue in degrees."""
    sector, f = divmod(hue / 60.0, 1)
    hi, lo = 200, 60
    mid_up, mid_down = int(lo + (hi - lo) * f), int(hi - (hi - lo) * f)
    return [(hi, mid_up, lo), (mid_down, hi, lo), (lo, hi, mid_up), (lo, mid_down, hi),
            (mid_up, lo, hi), (hi, lo, mid_down)][int(sector) % 6]


class FieldBundle(Bundle):
    """app_store's bundle writer with text formats and textures."""

    def text_format(self, font, size, color):
        return self.add(b"TFMT", [ustr(font), struct.pack("<fI", size, color)])

    def texture(self, reference):
        return self.add(b"GTEX", [ustr(reference), b"\x00", ustr("rgba")])


def shaped_pictures(symbols):
    """Every piece with a pixel function of its own: the bubble's, and the areas' new ones."""
    shapes = extra_pictures(symbols, set(screen_symbols().names))
    shapes.update(chip_pictures(symbols))
    shapes.update({i: framed(i, EXTRAS.shapes[name]) for i, (name, kind) in enumerate(symbols)
                   if name in EXTRAS.shapes})
    return shapes


def framed(i, shape):
    """An area's shape inside the frame of piece i's numbered tile: the piece is cut inside
    it, and the tiles around it still filter against the frame they always had."""
    frame = tuple(c // 2 for c in hsv((i * 47) % 360)) + (255,)

    def pixel(px, py):
        if px == 0 or py == 0 or px == PIECE_W - 1 or py == PIECE_H - 1:
            return frame
        return shape(px, py)
    return pixel


def own_atlas_pixel(entries):
    """An own atlas's image: each entry's pixel function over its piece, clear outside the
    part it draws (pixels 2 to PIECE_W - 3 and 2 to PIECE_H - 3)."""
    def pixel(x, y):
        px, py = x % PIECE_W, y
        if not (2 <= px <= PIECE_W - 3 and 2 <= py <= PIECE_H - 3):
            return (0, 0, 0, 0)
        return entries[x // PIECE_W][1](px, py)
    return pixel


def sprite_rect(name):
    """A sprite's rectangle around its place: a cell (114 pixels), or the square of cells an
    area gave it."""
    half = 57 * EXTRAS.spans.get(name, 1)
    return (-half, -half, half, half)


def board_bundle(symbols):
    """The bundle file and the atlas table and image."""
    b = FieldBundle()
    atlas = b.atlas("field")
    pieces, sprites = [], []
    for i, (name, kind) in enumerate(symbols):
        if kind == "sprite":
            x, y = (i % COLUMNS) * PIECE_W, (i // COLUMNS) * PIECE_H
            # A shaped piece is cut one pixel inside its tile, so that the filtered edge of
            # its mostly clear picture does not pick up the frames of the tiles around it.
            # An area's shape keeps its tile's frame for the tiles around it and is cut inside
            # the ring next to the frame, so that its own edge filters against clear pixels.
            inset = 2 if name in EXTRAS.shapes else 1 if name in BUBBLE_PIECES else 0
            pieces.append((name, x + inset, y + inset, x + PIECE_W - inset, y + PIECE_H - inset))
    # The spark follows the last sprite, so effects added at the end take no tile.
    spark_at = 1 + max(i for i, (name, kind) in enumerate(symbols) if kind == "sprite")
    x, y = (spark_at % COLUMNS) * PIECE_W, (spark_at // COLUMNS) * PIECE_H
    pieces.append(("spark", x, y, x + PIECE_W, y + PIECE_H))
    system = b.particle_system(particle_record(), atlas, "spark")
    for name, kind in symbols:
        if kind == "sprite":
            item = b.sprite(sprite_rect(name), sprite_rect(name), atlas, name)
        else:
            item = b.particle_effect([system])
        b.symbol("GameField." + name, item)
    own, files = [], {}
    for reference, entries in EXTRAS.atlases.items():
        own.append(b.atlas(reference))
        own_pieces = []
        for k, (name, _) in enumerate(entries):
            own_pieces.append((name, k * PIECE_W + 2, 2, (k + 1) * PIECE_W - 2, PIECE_H - 2))
            b.symbol("GameField." + name,
                     b.sprite(sprite_rect(name), sprite_rect(name), own[-1], name))
        width = len(entries) * PIECE_W
        files["bundle/%s.atlas" % reference] = atlas_table(width, PIECE_H, own_pieces)
        files["bundle/%s.png" % reference] = png(width, PIECE_H, own_atlas_pixel(entries))
    for name, size, color in TEXT_FORMATS:
        b.symbol(name, b.text_format(FONT, size, color))
    textures = []
    for name, reference in LIQUID_TEXTURES + [entry[:2] for entry in EXTRAS.textures]:
        textures.append(b.texture(reference))
        b.symbol(name, textures[-1])
    b.symbol("GameField", b.group([atlas] + own + textures))
    rows = (spark_at // COLUMNS) + 1
    width, height = COLUMNS * PIECE_W, rows * PIECE_H
    return {
        **files,
        "bundle/field.res": b.file(),
        "bundle/field.atlas": atlas_table(width, height, pieces),
        "bundle/field.png": png(width, height,
                                picture_pixel(spark_at + 1, shaped_pictures(symbols))),
    }


def liquid_images():
    gradient = lambda top, bottom: lambda x, y: tuple(
        int(t + (b - t) * x / 31) for t, b in zip(top, bottom)) + (255,)
    refraction = lambda x, y: (128 + 8 * ((x * 5 + y * 3) % 16 - 8), 128 + 8 * ((x * 3 + y * 7) % 16 - 8), 128, 255)
    return {
        "bundle/liquid_gradient1.png": png(32, 4, gradient((20, 90, 200), (120, 210, 255))),
        "bundle/liquid_gradient2.png": png(32, 4, gradient((200, 60, 20), (255, 200, 80))),
        "bundle/liquid_refraction.png": png(16, 16, refraction),
    }


def files():
    out = {
        "scripts/startup.lua": STARTUP.encode("utf-8"),
        "scripts/game.luap": script_pack(["game.controller.app"],
                                         [("game/controller/app.lua", CONTROLLER),
                                          ("fx/effects.lua", EFFECTS),
                                          ("game/config/gamerender.lua", TUNABLES)] +
                                         [(name.replace(".", "/") + ".lua", source)
                                          for name, source in EXTRAS.modules]),
    }
    out.update(board_bundle(board_symbols()))
    out.update(liquid_images())
    for name, file_name, width, height, pixels in EXTRAS.textures:
        out["bundle/" + file_name] = png(width, height, pixels)
    return out


# The end-to-end field of the harness test: four objects on the chip layer, in add order.
# "a" (cell 0, 0) runs Bounce, "b" (cell 0, 1) runs Fade, "c" (cell 1, 0) runs Attach, and "d"
# rides on c's container at (57, 0) of its space until 0.25 s, when it is cut loose and runs
# Detach. Frames are read at 0, 0.25 (before the cut) and 0.5 s.
CHIP_LAYER = 400
FRAME_TIMES = (0, 0.25, 0.5)


def matrix(x, y, degrees, scale_x, scale_y):
    """a, b, c, d, tx, ty of a translation after a turn after a scale."""
    angle = math.radians(degrees)
    cos, sin = math.cos(angle), math.sin(angle)
    return (scale_x * cos, -scale_y * sin, scale_x * sin, scale_y * cos, x, y)


def multiply(m, n):
    """m after n: the matrix of applying n first, then m."""
    a, b, c, d, tx, ty = m
    na, nb, nc, nd, ntx, nty = n
    return (a * na + b * nc, a * nb + b * nd, c * na + d * nc, c * nb + d * nd,
            a * ntx + b * nty + tx, c * ntx + d * nty + ty)


def field_frame(time):
    """The draw list at the time: (layer, matrix, alpha) per object."""
    u = min(time / 0.5, 1)
    bounce = matrix(0, -160 * u * (1 - u), 0, 1, 1)
    fade = matrix(114, 0, 0, 1, 1)
    carrier = lambda t: matrix(0, 114, 90 * min(t / 0.5, 1), 1 + 0.5 * min(t / 0.5, 1),
                               1 + 0.5 * min(t / 0.5, 1))
    rider = multiply(carrier(min(time, 0.25)), matrix(57, 0, 0, 1, 1))
    if time > 0.25:
        slid = 60 * min((time - 0.25) / 0.5, 1)
        rider = rider[:4] + (rider[4] + slid, rider[5])
    return [(CHIP_LAYER, bounce, 1), (CHIP_LAYER, fade, 1 - u), (CHIP_LAYER, carrier(time), 1),
            (CHIP_LAYER, rider, 1)]


def golden_frames():
    """One line per drawn view: time, index, layer, a, b, c, d, tx, ty, alpha."""
    lines = ["# time index layer a b c d tx ty alpha (written by tests/tools/field_store.py)"]
    for time in FRAME_TIMES:
        for index, (layer, m, alpha) in enumerate(field_frame(time)):
            lines.append(" ".join([repr(time), str(index), str(layer)] +
                                  ["%.9f" % (v + 0.0) for v in m + (alpha,)]))
    return ("\n".join(lines) + "\n").encode("ascii")


def main():
    root = os.path.dirname(os.path.abspath(__file__))
    write_store(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "data", "field-store"),
                files())
    with open(os.path.join(root, "..", "data", "field-frames.txt"), "wb") as out:
        out.write(golden_frames())


if __name__ == "__main__":
    main()
