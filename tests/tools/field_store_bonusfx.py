#!/usr/bin/env python3
"""What the bonus effects add to the board's content store (called by field_store.py): the
configuration modules of the omni, alternate omni, tint and the three nuke kinds, the omni
masks, the nuke palette and ring textures they name, and the particle effects they look up.

The values are plain and round so that a test can work a figure out by hand: lengths are in
cells (114 pixels each), times in seconds.

Not run on its own: python3 tests/tools/field_store.py writes the store."""

COLOUR_NAMES = ["colorless", "super", "purple", "blue", "green", "orange", "red", "yellow"]

OMNI_KEYS = ["Time", "Width", "TextureLength", "MaskAutoscroll", "StayScroll", "ExtensionExp",
             "ExtensionMul", "Appear", "Disappear", "DisappearScroll", "Segments",
             "LoopEffectDelay", "AppearAlpha", "DisappearAlpha", "TargetEffectAppear",
             "TargetEffectDisappear"]


def table(pairs, comment):
    lines = ["-- " + comment, "return {"]
    lines += ["    %s = %s," % (key, value) for key, value in pairs]
    lines.append("}")
    return "\n".join(lines) + "\n"


def omni_module(time, segments):
    values = {"Time": time, "Width": 0.25, "TextureLength": 1, "MaskAutoscroll": 0.5,
              "StayScroll": 0.25, "ExtensionExp": 2, "ExtensionMul": 0.1, "Appear": 0.25,
              "Disappear": 0.25, "DisappearScroll": 0.5, "Segments": segments,
              "LoopEffectDelay": 0.2, "AppearAlpha": 0.1, "DisappearAlpha": 0.1,
              "TargetEffectAppear": 0.5, "TargetEffectDisappear": 0.75}
    return table([(key, values[key]) for key in OMNI_KEYS],
                 "An omni link configuration of the board store.")


TINT = table([("FlyTime", 0.4), ("HitTime", 0.5), ("GradientTime", 0.3),
              ("LoopEffectDelay", 0.2), ("CurveConst", -0.5), ("CurveMul", 57),
              ("CurveExp", 1)], "The tint link configuration of the board store.")

RING = ('{Texture = "GameField.NukeRing", RingWidth = %s, TextureWidth = 1, TextureLength = 2, '
        'SplitPoints = %d, GrowLinear = 4, GrowQuad = 2, DissapearDelay = 0.3, '
        'DissapearTime = 0.2, Delay = %s}')


def nuke_module(kind, windup, explosion, end, rings):
    lines = ["-- The %s configuration of the board store." % kind, "return {"]
    for key, value in [("Autoscroll1", 0.5), ("Autoscroll2", 2), ("AutoscrollChangeStart", 0.3),
                       ("AutoscrollChangeEnd", 0.8), ("Exp", 2), ("Mul", 0.25),
                       ("ScrollMin", 0), ("ScrollMax", 1), ("SegmentLength", 2280),
                       ("PaletteTexture", '"GameField.NukePalette"'),
                       ("WindupParticle", '"%s"' % windup),
                       ("ExplosionParticle", '"%s"' % explosion),
                       ("EndParticle", '"%s"' % end), ("UseColor", 3)]:
        lines.append("    %s = %s," % (key, value))
    lines.append("    rings = {")
    lines += ["        %s," % (RING % ring) for ring in rings]
    lines.append("    },")
    lines.append("}")
    return "\n".join(lines) + "\n"


# Each nuke kind with its particles (an empty name means none) and rings (width in cells,
# split points, delay).
NUKES = [("nuke", "NukeWindup", "NukeExplosion", "NukeEnd",
          [(0.5, 4, 0), (0.25, 3, 0.1)]),
         ("meganuke", "MeganukeWindup", "MeganukeExplosion", "",
          [(0.5, 4, 0), (0.5, 1, 0.05), (0.25, 3, 0.1)]),
         ("supernuke", "", "SupernukeExplosion", "SupernukeEnd", [(0.5, 4, 0)])]


def effect_names():
    names = ["OmniLoop", "OmniEnd", "Omni_touch", "AltOmni_target", "Explosion_Chip_super"]
    names += ["TintDrop_" + colour for colour in COLOUR_NAMES]
    names += ["TintHit_" + colour for colour in COLOUR_NAMES]
    for kind, windup, explosion, end, rings in NUKES:
        names += [name for name in (windup, explosion, end) if name]
    return ["Effects." + name for name in names]


def stripes(period):
    """A mask of soft stripes across its width, so that the scroll along a beam shows."""
    return lambda x, y: (255, 255, 255, 64 + 191 * ((x // period) % 2))


def palette(x, y):
    """Eight columns of hues, each darkening down its rows."""
    hue = [(255, 60, 60), (255, 160, 40), (250, 230, 60), (80, 220, 80), (60, 200, 230),
           (70, 110, 255), (190, 80, 255), (255, 255, 255)][x]
    return tuple(int(c * (16 - y) / 16) for c in hue) + (255,)


# (symbol, file name, width, height, pixel function)
TEXTURES = [("GameField.OmniMask1", "omni_mask1.png", 32, 8, stripes(4)),
            ("GameField.OmniMask2", "omni_mask2.png", 32, 8, stripes(8)),
            ("GameField.AltOmniMask1", "altomni_mask1.png", 32, 8, stripes(2)),
            ("GameField.AltOmniMask2", "altomni_mask2.png", 32, 8, stripes(16)),
            ("GameField.NukePalette", "nuke_palette.png", 8, 16, palette),
            ("GameField.NukeRing", "nuke_ring.png", 32, 8,
             lambda x, y: (255, 255, 255, 255 - 28 * y))]


def contribute(extras):
    extras.pictures(effect_names())
    for symbol, file_name, width, height, pixels in TEXTURES:
        extras.texture(symbol, file_name, width, height, pixels)
    for prefix in ("", "alt"):
        extras.module("game.config.%somni_visual" % prefix, omni_module(1, 8))
        extras.module("game.config.%somni_visual2" % prefix, omni_module(0.8, 12))
    extras.module("game.config.tint_visual", TINT)
    for kind, windup, explosion, end, rings in NUKES:
        extras.module("game.config.%s_visual" % kind,
                      nuke_module(kind, windup, explosion, end, rings))
