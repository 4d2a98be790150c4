#!/usr/bin/env python3
"""What the chip views add to the board's content store (called by field_store.py): the
pictures and idle effects the chip views draw by name, the recording effects they run (each
notes its call in FieldEffectCalls and runs for a set time, the alternate bonuses' explosions a
little longer so that frames in between show them), the pickups' effect callback and the two
pickup configuration modules "game.config.pickups" and "game.config.pickups_tutorial".

Not run on its own: python3 tests/tools/field_store.py writes the store."""

COLOURS = ["Purple", "Blue", "Green", "Orange", "Red", "Yellow"]


def chip_pictures():
    """Every symbol a chip view draws, by short name."""
    names = []
    for tag in ("", "Special"):
        for kind in ("Regular", "Bomb", "LineH", "LineV", "Mine", "Tint"):
            names += ["Chip%s%s_%s" % (tag, kind, colour) for colour in COLOURS]
        names += ["Chip%sSuper" % tag, "Chip%sOmni" % tag]
    names += ["ChipTint_%s_Open" % colour for colour in COLOURS]
    names += ["ChipCoin_shadow", "ChipCoin"] + ["ChipCoin_anim_%d" % n for n in range(1, 5)]
    names += ["ChipClam_Open", "ChipClam_Closed"]
    names += ["ChipFrog_%d" % n for n in range(1, 6)]
    names += ["ChipFrog_Tongue_%s" % colour for colour in COLOURS + ["Super"]]
    names += ["ChipSnail_%s" % colour for colour in COLOURS]
    names += ["ChipWaterFish_%s" % colour for colour in COLOURS]
    names += ["ChipFood_%d_1" % n for n in range(1, 4)]
    names += ["ChipBear", "ChipBird_1", "ChipBird_2", "ChipDiamond"]
    for kind in ("", "Double", "Pink"):
        names += ["ChipGrassBall%s_%d" % (kind, n) for n in (1, 2)]
    names += ["ChipWafer_%d_1" % n for n in range(1, 6)]
    names += ["Effects.%s_idle" % kind for kind in ("AltMine", "AltLineH", "AltLineV", "AltBomb",
                                                     "AltOmni")]
    return names


# The effects the chip objects run, with how long each lasts; the alternate bonuses' explosion
# effects last half a second, the rest the store's usual tenth.
EXPLOSIONS = ["AltMineExplodeCell", "AltMineExplode", "AltLineExplodeCell", "AltLineExplode",
              "AltLineLineExplodeCell", "AltLineLineExplode", "AltLineBombExplodeCell",
              "AltLineBombExplode", "AltBombExplodeCell", "AltBombExplode",
              "AltBombBombExplodeCell", "AltBombBombExplode", "AltOmniExplode",
              "AltOmniOmniExplode"]
CHIP_EFFECTS = ["MineBecomesRegular", "FoodLevelDestroyEaten", "FoodLevelDestroy",
                "FrogLevelDestroy", "WaferLevelDestroy", "ClamOpen", "ClamClose"]

# The pickup effect callback: notes its call and answers no choices, so every default of the
# configuration applies.
PICKUP_CALLBACK = """
-- The pickups' template callback: notes its call and answers an empty table.
effects.PickupOld = function(pickup, particle, data, time, seed, flag, delay)
    FieldEffectCalls[#FieldEffectCalls + 1] = string.format("default.PickupOld(%s,%g)",
        tostring(data.id), time)
    return {}
end
"""

# Every tunable of a pickup configuration, in the order of its record.
TUNABLES = [("ScoreMinOverflow", "0.5"), ("ScoreMinCut", "10"), ("ScorePow", "0.5"),
            ("ScoreSpeedConst", "1"), ("ScoreSpeedMult", "0.01"), ("AlphaPow", "2"),
            ("GlowStartTime", "0.2"), ("GlowTime", "0.4"), ("GlowMax", "0.6"),
            ("ShineStartTime", "0.3"), ("ShineTime", "0.5"), ("PickupFX", '"PickupFly"'),
            ("ParticleFX", '"PickupTrail"'), ("PickupName", '"PickupStar"'),
            ("ParticleName", '"PickupSparks"'), ("FlySpeed", "1200"), ("FlyExtraTime", "0.25"),
            ("FlyPowIn", "2"), ("FlyPowOut", "3"), ("FlyOffset", "0.2"), ("FlyDelay", "0"),
            ("PreferLarger", "0")]


def pickup_module(templates, fly_speed=None):
    """A configuration module: every tunable (the flight speed replaced when given) and the
    templates, each (id, extra Lua fields)."""
    lines = ["-- A pickup configuration of the board store: every tunable and its templates.",
             "return {"]
    for key, value in TUNABLES:
        if key == "FlySpeed" and fly_speed is not None:
            value = fly_speed
        lines.append("    %s = %s," % (key, value))
    lines.append("    pickups = {")
    for template_id, fields in templates:
        lines.append('        {id = "%s"%s},' % (template_id, (", " + fields) if fields else ""))
    lines.append("    },")
    lines.append("}")
    return "\n".join(lines) + "\n"


REGULAR = pickup_module([("Generic", ""), ("Chip", 'callback = "PickupOld", trail = "Chip"'),
                         ("Coin", 'callback = "PickupOld"')])
TUTORIAL = pickup_module([("Generic", 'callback = "PickupOld"'), ("Chip", "")], fly_speed="600")


def contribute(extras):
    extras.pictures(chip_pictures())
    for name in EXPLOSIONS:
        extras.recorded(name, 0.5)
    for name in CHIP_EFFECTS:
        extras.recorded(name)
    extras.lua(PICKUP_CALLBACK)
    extras.module("game.config.pickups", REGULAR)
    extras.module("game.config.pickups_tutorial", TUTORIAL)
