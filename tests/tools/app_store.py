#!/usr/bin/env python3
"""Writes the small content store the application starts on (tests/data/app-store): the
index "index/list" of "hash path" lines and every file under "index/" + the first two digits
of its SHA-1 + "/" + the other 38. It holds the start script, one script pack
("scripts/game.luap": zlib over "LUAP", a "GRPH" preload list and the "DATA" records) with the
scripts' application controller "game.controller.app" and the screen "game.screen", a text
table ("data/texts.csv") and a resource bundle ("bundle/demo.res", raw DEFLATE over "RES1")
with its atlas ("bundle/demo.atlas" and the image "bundle/demo.png"). The start script loads
the pack and the texts, selects the locale the host prefers through "core.game.utils" (English
when the texts lack it), loads the bundle, waits on the bundle's tag "Demo" and builds the screen: a
symbol, a loader symbol, a nine-slice panel, a "#key" text, a round rectangle and a particle
effect; a touch on the round rectangle turns it from blue to orange and shows the tap count.
Below the demo the module "game.adaptive" builds an adaptive screen from the screen block
(header texts in a flex row, a scrolling list of 30 buttons, a slider, a tap counter bound
by an observer, a fade-in entrance).
Like every store it holds the loading screens' pictures of loading_art.py. The start script
reports the end of preloading ("core.game.utils".PreloadingReady) once the screen is built.
Beside the index the folder bundles the build's settings record "settings.json": a copy of
tests/data/env/settings.json (test values, no real key).

Run: python3 tests/tools/app_store.py [output folder]   (default: tests/data/app-store)"""

import hashlib
import json
import os
import shutil
import struct
import sys
import zlib

STARTUP = """\
print("startup: loading the script pack")
local ok, err = require("core.resmgr").LoadScripts("game.luap")
if not ok then
    error("script pack failed: " .. tostring(err))
end
print("startup: the script pack is loaded")
local resmgr = require("core.resmgr")
local bundle = require("core.bundle")
resmgr.LoadTexts("/data/texts.csv")
-- The locale the host prefers, or English where the texts have none of its language.
local utils = require("core.game.utils")
if not pcall(utils.SetLocale, utils.GetPreferedLocale()) then
    utils.SetLocale("en-US")
end
bundle.LoadSync("/bundle/demo.res")
bundle.LoadTagSync("Demo")
require("game.screen").Build()
require("game.adaptive").Build()
utils.PreloadingReady()
"""

SCREEN = """\
-- The demo screen over the bundle "Demo": every kind of display object the content makes.
local display = require("core.display")
local bundle = require("core.bundle")
local screen = {}

local BLUE, ORANGE = 0x2E6FD8, 0xF08A24

function screen.Build()
    local scene = display.GetScene()

    local backdrop = display.CreateRoundRect(0x1B2A3A, 0)
    backdrop:setSize(4096, 4096)
    scene:appendChild(backdrop)

    -- The panel's 24-pixel piece stretched to 280 x 200; its frame stays 6 pixels wide.
    local panel = bundle.CreateSymbol("Demo.Panel")
    panel:setScale(280 / 24, 200 / 24)
    panel:setPosition(160, 120)
    scene:appendChild(panel)

    local gem = bundle.CreateSymbol("Demo.Gem")
    gem:setPosition(40, 40)
    scene:appendChild(gem)

    local loaded = bundle.CreateLoaderSymbol("Demo.Gem")
    loaded:setPosition(280, 40)
    scene:appendChild(loaded)

    local button = display.CreateRoundRect(BLUE, 12)
    button:setSize(120, 44)
    button:setPosition(100, 150)
    scene:appendChild(button)

    local style = display.CreateTextStyle({
        format = display.CreateTextFormat({font = "DejaVu Sans", size = 18, color = 0x5A3C1E}),
        halign = "center",
    })
    local label = display.CreateText(style, 240, 30)
    label:setText("#title")
    label:setPosition(40, 90)
    scene:appendChild(label)

    local sparks = bundle.CreateSymbol("Demo.Sparks")
    sparks:setPosition(160, 200)
    scene:appendChild(sparks)

    local taps = 0
    button:addListener("touch_begin", function()
        taps = taps + 1
        button:setFillColor(ORANGE)
        label:setText("#tapped", {count = taps})
    end)
end

return screen
"""

ADAPTIVE = """\
-- The adaptive screen below the demo, built from the screen block: a header row of two texts,
-- a scrolling list of 30 buttons and a slider. A tap on a button counts; an observer of the
-- count writes it into the header. Where the window leaves no room below the demo (the
-- 320 x 240 demo test), the screen's clip widget has no area and draws nothing. The
-- observer writes both header texts, so they follow a locale chosen after the build.
local display = require("core.display")
local fx = require("core.fx")
local rx = require("core.adaptive.rx")
local layout = require("core.adaptive.layout")
local ui = require("core.adaptive.ui")
local adaptive = {}

local PALETTE = {0xE04040, 0x40C040, 0x4060E0, 0xE0C020, 0xC040C0}
local BUTTONS = 30
local GREY, GREEN = 0x556677, 0x3FA34D

-- A widget that stretches a round rectangle over its block; the rectangle comes back too.
local function fill(block, color, radius)
    local shape = display.CreateRoundRect(color, radius or 0)
    return ui.CreateSymbolFillWidget(block, shape), shape
end

local function style(align)
    return display.CreateTextStyle({
        format = display.CreateTextFormat({font = "DejaVu Sans", size = 24, color = 0xFFFFFF}),
        halign = align,
        valign = "center",
    })
end

-- What the script keeps: the observer and the slider live while their handles do; the
-- widgets are named for the tests that check where they are.
adaptive.kept = {}
adaptive.widgets = {buttons = {}}

function adaptive.Build()
    local scene = display.GetScene()
    local _, below = layout.GetScreenBlock():slice("top", 260)
    local root = ui.CreateClipWidget(below)
    -- The entrance fades the whole screen in over half a second.
    local entrance = fx.CreateAnimationContainer(root)
    entrance:alpha():reset(0)
    scene:appendChild(entrance)

    local space = root:getRootBlock()
    root:appendChild((fill(space, 0x223344)))
    local header, footer, middle = space:pad(20):slice("top", 60, "bottom", 80)

    -- The header: a flexible row of the title and the count.
    root:appendChild((fill(header, 0x2E4A66, 8)))
    local row = header:pad(16, 0):flex("left-to-right")
    local title = ui.CreateTextWidget(row:pack({weight = 1}), style("left"), "hello",
                                      {name = "<b>"})
    root:appendChild(title)
    local taps = rx.CreateVariable(0)
    local counter = ui.CreateTextWidget(row:pack({size = 320}), style("right"))
    root:appendChild(counter)
    adaptive.widgets.title, adaptive.widgets.counter = title, counter
    adaptive.kept.observer = rx.CreateObserver(function()
        counter:setText("taps", {count = taps:render()})
        title:setText("hello", {name = "<b>"})
    end)

    -- The list: 30 buttons, 100 units apart, in a vertical scrolling widget behind a clip.
    root:appendChild((fill(middle, 0x101820)))
    local window = ui.CreateClipWidget(middle)
    root:appendChild(window)
    local list = ui.CreateScrollingWidget(window:getRootBlock(), "vertical",
                                          middle:slice("top", 100 * BUTTONS))
    window:appendChild(list)
    adaptive.widgets.window = window
    local items = list:getRootBlock()
    for i = 0, BUTTONS - 1 do
        local cut = items:slice("top", 100 * i + 90):slice("bottom", 80)
        local button, shape = fill(cut:pad(20, 0), PALETTE[i % 5 + 1], 12)
        list:getContent():appendChild(button)
        adaptive.widgets.buttons[i + 1] = button
        -- A pointer over the button lightens it, a press darkens it.
        ui.CreateButtonController(button, {
            normal = function() shape:setFillAlpha(1) end,
            hover = function() shape:setFillAlpha(0.8) end,
            active = function() shape:setFillAlpha(0.5) end,
            fire = function() taps:setValue(taps:getValue() + 1) end,
        })
    end

    -- The slider: a pin that travels 140 units along its track, green when on.
    local track, trackShape = fill(footer:align(200, 60), GREY, 30)
    root:appendChild(track)
    adaptive.widgets.track = track
    local pin = display.CreateRoundRect(0xFFFFFF, 25)
    pin:setSize(50, 50)
    pin:setPosition(5, 5)
    track:appendChild(pin)
    adaptive.kept.slider = ui.CreateSlideController(track, pin, 5, 145, {
        controller_state = function(state) pin:setFillAlpha(state == "active" and 0.7 or 1) end,
        slider_state = function() end,
        set_value = function(state) trackShape:setFillColor(state == "on" and GREEN or GREY) end,
    }, false)

    local solver = fx.GetSplineSolver()
    solver:clear()
    solver:addPoint(0, 0, 1)
    solver:addPoint(1, 1, 1)
    local fade = fx.CreateTimescaleFX(0.5)
    fade:addInterp(fx.interp_prop(entrance:alpha(), 1, fx.easing_const(1), solver:solve()))
    root:runFX(fade)
end

return adaptive
"""

TEXTS = """\
id,en-US
title,Gemvale
tapped,Tapped #count
hello,<b>Hello</b> #name
taps,Taps: #count
"""

# The atlas "demo": 64 x 32 pixels holding the pieces (name, x0, y0, x1, y1).
ATLAS_PIECES = [("gem", 0, 0, 32, 32), ("panel", 32, 0, 56, 24), ("spark", 57, 25, 63, 31)]


def atlas_pixel(x, y):
    """The straight-alpha RGBA pixel of the atlas image."""
    if x < 32:
        # A green gem: a diamond with a lighter core on a clear ground.
        d = abs(x - 15.5) + abs(y - 15.5)
        if d < 8:
            return (150, 240, 150, 255)
        if d < 15:
            return (30, 160, 60, 255)
        return (0, 0, 0, 0)
    if x < 56 and y < 24:
        # The panel: a 6-pixel dark frame around a cream middle.
        px, py = x - 32, y
        if px < 6 or px >= 18 or py < 6 or py >= 18:
            return (90, 60, 30, 255)
        return (240, 225, 190, 255)
    if 57 <= x < 63 and 25 <= y < 31:
        # The spark: a white disc.
        if (x - 59.5) ** 2 + (y - 27.5) ** 2 <= 9:
            return (255, 255, 255, 255)
        return (0, 0, 0, 0)
    return (0, 0, 0, 0)


def png(width, height, pixel):
    """An 8-bit RGBA PNG of pixel(x, y)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def atlas_table(width, height, pieces):
    """The atlas table: size, pieces with whole-piece slice fractions, then the trailer "ATLS",
    version 65536 and the table's offset."""
    out = struct.pack("<iii", width, height, len(pieces))
    for name, x0, y0, x1, y1 in pieces:
        out += ustr(name) + struct.pack("<iiii", x0, y0, x1, y1) + struct.pack("<dddd", 0, 0, 1, 1)
    return out + b"ATLS" + struct.pack("<ii", 65536, 0)


def ustr(text):
    data = text.encode("utf-8")
    return struct.pack("<H", len(data)) + data


def spline(segments, seed=0, similarity=True):
    """A spline over x 0 and 1 of one segment, given as its two curves' four coefficients."""
    values = [0.0, 1.0] + list(segments[0]) + list(segments[1])
    return struct.pack("<iiBi", 2, seed, 1 if similarity else 0, len(values)) + \
        struct.pack("<%dd" % len(values), *values)


def particle_record(once=False):
    """A point emitter of 6-pixel sparks rising and spreading, fading over a second: for ever,
    or with `once` each of its sparks born once, so that the effect ends."""
    constant = lambda c: ((c, 0, 0, 0), (c, 0, 0, 0))
    splines = [
        spline(((0, 80, 0, 0), (0, -80, 0, 0)), seed=17, similarity=False),  # x
        spline(((0, -120, 0, 0), (0, -60, 0, 0)), seed=29, similarity=False),  # y
        spline(constant(0)),  # angle
        spline(constant(6)),  # width
        spline(constant(6)),  # height
        spline(constant(1)),  # red
        spline(constant(0.85)),  # green
        spline(constant(0.3)),  # blue
        spline(((1, -1, 0, 0), (1, -1, 0, 0))),  # alpha
    ]
    out = struct.pack("<iffB", 8192, 0.5, 0.5, 0)
    out += struct.pack("<fffff", 1, 0, 0.05, 0, 0)
    out += struct.pack("<BBBBiBi", 1 if once else 0, 0, 0, 0, 40, 0, 0)
    out += ustr("sparks") + b"".join(splines)
    out += ustr("point") + struct.pack("<fffB", 0, 0, 0, 0)
    return out


class Bundle:
    """The resource bundle writer: items in the order added after the symbol table, refs
    resolved to item offsets when written."""

    def __init__(self):
        self.symbols = []
        self.items = []

    def add(self, tag, parts):
        # parts: bytes, or ("ref", item index) for a 4-byte offset.
        self.items.append((tag, parts))
        return len(self.items) - 1

    def symbol(self, name, item):
        self.symbols.append((name, item))

    def atlas(self, reference):
        return self.add(b"ATLS", [ustr(reference)])

    def group(self, members):
        return self.add(b"GRUP", [struct.pack("<i", len(members))] + [("ref", m) for m in members])

    def sprite(self, rect, bounds, atlas, piece):
        return self.add(b"SPRT", [rect_bytes(rect), rect_bytes(bounds), ("ref", atlas), ustr(piece)])

    def slice9(self, rect, bounds, inner, atlas, piece):
        return self.add(b"S9SP", [rect_bytes(rect), rect_bytes(bounds), rect_bytes(inner),
                                  ("ref", atlas), ustr(piece)])

    def particle_system(self, record, atlas, piece):
        return self.add(b"PSYS", [record, ("ref", atlas), ustr(piece)])

    def particle_effect(self, systems):
        return self.add(b"PTEF", [struct.pack("<i", len(systems))] + [("ref", s) for s in systems])

    @staticmethod
    def size(parts):
        return 4 + sum(4 if isinstance(p, tuple) else len(p) for p in parts)

    def content(self):
        at = 16 + sum(6 + len(name.encode("utf-8")) for name, _ in self.symbols)
        offsets = []
        for _, parts in self.items:
            offsets.append(at)
            at += self.size(parts)
        out = b"RES1" + struct.pack("<iii", 65536, 0, len(self.symbols))
        for name, item in self.symbols:
            out += ustr(name) + struct.pack("<i", offsets[item])
        for tag, parts in self.items:
            out += tag + b"".join(struct.pack("<i", offsets[p[1]]) if isinstance(p, tuple) else p
                                  for p in parts)
        return out

    def file(self):
        packer = zlib.compressobj(9, zlib.DEFLATED, -15)
        return packer.compress(self.content()) + packer.flush()


def rect_bytes(rect):
    return struct.pack("<dddd", *rect)


def demo_bundle():
    b = Bundle()
    atlas = b.atlas("demo")
    b.symbol("Demo", b.group([atlas]))
    b.symbol("Demo.Gem", b.sprite((-16, -16, 16, 16), (-16, -16, 16, 16), atlas, "gem"))
    b.symbol("Demo.Panel", b.slice9((-12, -12, 12, 12), (-12, -12, 12, 12), (-6, -6, 6, 6),
                                    atlas, "panel"))
    b.symbol("Demo.Sparks", b.particle_effect([b.particle_system(particle_record(), atlas,
                                                                 "spark")]))
    return b.file()

CONTROLLER = """\
-- The application controller: counts its ticks and reports the first few.
local app = {}
local ticks = 0

function app.tick(dt)
    ticks = ticks + 1
    if ticks <= 4 then
        print(string.format("tick %d dt=%.3f", ticks, dt))
    end
    return false
end

print("controller: ready")
return app
"""


def script_pack(preload, scripts):
    """The pack file: zlib over the LUAP header, the preload list and the script records."""
    listing = json.dumps(preload, separators=(",", ":")).encode("utf-8")
    body = b"LUAP" + b"GRPH" + struct.pack("<i", len(listing)) + listing + b"DATA"
    for path, chunk in scripts:
        name = path.encode("utf-8")
        data = chunk.encode("utf-8")
        body += struct.pack("<H", len(name)) + name + struct.pack("<i", len(data)) + data
    return zlib.compress(body, 9)


def files():
    return {
        "scripts/startup.lua": STARTUP.encode("utf-8"),
        "scripts/game.luap": script_pack(["game.controller.app"],
                                         [("game/controller/app.lua", CONTROLLER),
                                          ("game/screen.lua", SCREEN),
                                          ("game/adaptive.lua", ADAPTIVE)]),
        "data/texts.csv": TEXTS.encode("utf-8"),
        "bundle/demo.res": demo_bundle(),
        "bundle/demo.atlas": atlas_table(64, 32, ATLAS_PIECES),
        "bundle/demo.png": png(64, 32, atlas_pixel),
    }


def write_store(out, store_files):
    """Writes a content store folder: the settings, each file under its SHA-1 in index/ and
    the index list, replacing an older index. Every store holds the loading screens' pictures
    (loading_art.py)."""
    import loading_art
    store_files = {**loading_art.files(), **store_files}
    root = os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    shutil.copyfile(os.path.join(root, "..", "data", "env", "settings.json"),
                    os.path.join(out, "settings.json"))
    if os.path.isdir(os.path.join(out, "index")):
        shutil.rmtree(os.path.join(out, "index"))
    lines = []
    for path, data in sorted(store_files.items()):
        digest = hashlib.sha1(data).hexdigest()
        folder = os.path.join(out, "index", digest[:2])
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, digest[2:]), "wb") as f:
            f.write(data)
        lines.append("%s %s\n" % (digest, path))
    with open(os.path.join(out, "index", "list"), "w", encoding="utf-8", newline="") as f:
        f.write("".join(lines))


def main():
    root = os.path.dirname(os.path.abspath(__file__))
    write_store(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "data", "app-store"),
                files())


if __name__ == "__main__":
    main()
