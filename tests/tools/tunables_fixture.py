#!/usr/bin/env python3
"""Writes the board tunables fixtures into tests/data/tunables/ and what the record must hold.

gamerender.lua is a complete "game.config.gamerender" module: every declared key with its own
value, blast entries and colour lists. minimal.lua has every key, only the "Line", "Omni" and
"Tint" blasts and no colours; field.lua is minimal.lua with the field scene's values (the
module of the field harness over a test's own content; the stores a board plays from add the
played motion of played_module() to them); gamerender.json is gamerender.lua as
JSON, a seed of the fuzz target. expected.txt (and minimal-expected.txt) lists, computed here from the rules of the record
and independent of the code, every stored value: "key <name> <value>", then per pattern
"blast <field> <row> <column> <delay> <time> <distance> <jump> <x> <y> <scale>" in order, then
"color <table> <seven entries>". Values print with repr(), so they are exact doubles.
Run: python3 tests/tools/tunables_fixture.py tests/data/tunables/"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blast_golden  # noqa: E402

CELL = blast_golden.CELL

INTEGERS = ["GoalHintEveryNthTurn", "MoveHintsMainLoop", "MoveHintsSecondaryPath",
            "GravityHintJoinInterval"]
LENGTHS = ["BorderSize", "CameraAccel", "CameraMaxSpeed", "BounceMin", "BounceAccel",
           "ChipSizeForStretch", "MaxOffset", "CoveredMaxOffset", "PlatedMaxOffset",
           "SpeechOffset", "MissileOrbitRadius", "MissileBezierRadius"]
FACTORS = ["StretchFactor"]
NUMBERS = ["BounceFactor", "StretchExp", "SquashTime", "PortalTeleportOffset", "MaxHeight",
           "CoveredMaxHeight", "BoosterHammerDelay", "BoosterCrossDelay", "BoosterHandDelay",
           "ReshuffleTime", "ReshuffleDelay", "WaveIndexInterval", "WaveSpawnTime",
           "PadlockSpawnDelay", "ObjectNudgeDelay", "HoneyBeeActiveChance",
           "HoneyBeeActiveDelay", "HotlavaParticleChance", "HotlavaParticleDelay",
           "BirdLurkingChance", "BirdLurkingDelay", "CoverButterflyShakeTime",
           "CoverButterflyShakeTimeOffset", "FirstGoalHintDelay", "GoalHintMinShowTime",
           "GoalHintChangeTime", "GravityHintTravelTime", "GravityHintChangeTime",
           "BaseHintDelay", "ShortHintDelay", "LongHintDelay", "FirstHintShowTime",
           "OtherHintShowTime", "HintChangeTime", "SpeechAppearTime", "SpeechDisappearTime",
           "SpeechPadding", "MissileStartDelay", "MissileReadyTime",
           "MissileOrbitTrajectoryOffset", "MissileOrbitTrajectoryAccel",
           "MissileFlyStartDelay", "MissileFlySpeedHalf", "MissileBezierMinRadius",
           "MissileBezierMaxRadius", "MissileHitOffset", "MissileHitEffectOffset",
           "MissileEndFxOffset", "MissilePreHitParticleOffset", "SpeechTapHintTime",
           "DefaultRows", "DefaultColumns", "ReplayHandDelay", "CameraDistanceToField",
           "SecondaryFieldOverlayAlpha", "MissileHitParticleOffset"]

# Values the older field tests read keep their numbers.
FIXED = {"MaxOffset": 0.25, "MaxHeight": 0.5, "BorderSize": 0.5, "CameraAccel": 10,
         "CameraMaxSpeed": 20, "BirdLurkingChance": 0.25, "BirdLurkingDelay": 3,
         "ObjectNudgeDelay": 81}


def configured():
    """Every declared key with its configured value, in one order."""
    values = {}
    for i, key in enumerate(INTEGERS):
        values[key] = i + 2
    for i, key in enumerate(LENGTHS + FACTORS + NUMBERS):
        values[key] = round(0.5 + 0.25 * i, 2)
    values.update(FIXED)
    return values


def stored(key, value):
    if key in LENGTHS:
        return value * CELL
    if key in FACTORS:
        return value / CELL
    return float(value)


# Blast entries: (id, sharpness, delay, pattern lines, waves); a wave is (key, time, delay,
# distance, jump, direction or None).
FULL_BLASTS = [
    ("Bomb", None, None, ["A.", "AB"], [("A", 0.5, 0.1, 1, 0, None)]),
    ("Bomb", 0.4, 0.05, [".B", "BB"], [("B", 0.6, 0.0, 0.5, 0.2, None)]),
    ("Line", 0.3, None, ["A B"], [("A", 0.4, 0, 0.25, 0, None), ("B", 0.7, 0.2, 1, 0, "1,0")]),
    ("Omni", None, None, ["\tAB", "", "  C"], [("A", None, None, None, None, None),
                                           ("B", 1, 0, 0.5, 0.1, "2, 1"),
                                           ("C", 0.8, 0.3, 1, 0, "0,0"), ("Z", 1, 0, 1, 0, None)]),
    ("Tint", 0.5, 0.25, ["AA"], [("A", 0.9, 0.1, 0.75, 0.3, "-1,2")]),
]
MINIMAL_BLASTS = [b for b in FULL_BLASTS if b[0] in ("Line", "Omni", "Tint")]
COLORS = [("normal", [0xFF0000, 0x00FF00, 0x0000FF, 1, 2, 3, 4]),
          ("bright", [4294967295, 0x123456, 0xABCDEF]),
          ("alt", [-1, 7.9]),
          ("tintin", [0x111111] * 7), ("tintout", [0x222222] * 7),
          ("alt", [5])]
FIELDS = {"Bomb": "BlastBomb", "Line": "BlastLineHor", "Omni": "BlastOmni", "Tint": "BlastTint"}
TABLES = {"normal": "ColorsNormal", "bright": "ColorsBright", "alt": "ColorsAlt",
          "tintin": "ColorsTintIn", "tintout": "ColorsTintOut"}


def module_data(blasts, colors, values=None):
    """The module as plain data; `values` overrides configured() key by key."""
    data = configured()
    data.update(values or {})
    data["CellSize"] = 3
    data["blasts"] = []
    for bid, sharp, delay, lines, waves in blasts:
        entry = {"id": bid, "pattern": "\n".join(lines)}
        if sharp is not None:
            entry["sharpness"] = sharp
        if delay is not None:
            entry["delay"] = delay
        entry["waves"] = []
        for key, time, wdelay, dist, jump, direction in waves:
            wave = {"key": key}
            for name, v in (("time", time), ("delay", wdelay), ("distance", dist),
                            ("jump", jump), ("direction", direction)):
                if v is not None:
                    wave[name] = v
            entry["waves"].append(wave)
        data["blasts"].append(entry)
    if colors:
        data["colors"] = [{"key": key, "values": vals} for key, vals in colors]
    return data


def lua_value(v):
    if isinstance(v, str):
        return json.dumps(v)
    if isinstance(v, float):
        return repr(v)
    if isinstance(v, int):
        return str(v)
    if isinstance(v, list):
        return "{%s}" % ", ".join(lua_value(e) for e in v)
    return "{%s}" % ", ".join("%s = %s" % (k, lua_value(e)) for k, e in v.items())


def lua_module(blasts, colors, values=None):
    """The module's Lua text: one line per entry."""
    out = ["-- The board tunables.", "return {"]
    for key, v in module_data(blasts, colors, values).items():
        if isinstance(v, list):
            out.append("    %s = {" % key)
            out += ["        %s," % lua_value(e) for e in v]
            out.append("    },")
        else:
            out.append("    %s = %s," % (key, lua_value(v)))
    out.append("}")
    return "\n".join(out) + "\n"


def expected(blasts, colors):
    lines = []
    for key, value in configured().items():
        lines.append("key %s %r" % (key, stored(key, value)))
    patterns = {}
    for bid, sharp, delay, pattern, waves in blasts:
        patterns[FIELDS[bid]] = blast_golden.cells(sharp, delay, pattern, waves)
    patterns["BlastLineVer"] = blast_golden.rotate(patterns["BlastLineHor"])
    for name in ("Omni", "Tint"):
        patterns["Blast%sDoubleHor" % name] = blast_golden.duplicate(patterns["Blast" + name])
        doubled = patterns["Blast%sDoubleHor" % name]
        patterns["Blast%sDoubleVer" % name] = blast_golden.rotate(doubled)
    for name in sorted(patterns):
        for c in patterns[name]:
            lines.append("blast %s %d %d %s" % (name, c[0], c[1],
                                                 " ".join(repr(float(v)) for v in c[2:])))
    tables = {t: [0] * 7 for t in TABLES.values()}
    for key, vals in colors:
        for i, v in enumerate(vals):
            tables[TABLES[key]][i] = int(math.trunc(v)) % (1 << 32)
    for name in sorted(tables):
        lines.append("color %s %s" % (name, " ".join(str(v) for v in tables[name])))
    return "\n".join(lines) + "\n"


# The field scene's own values (the field harness over a test's own content).
FIELD_VALUES = {"MaxOffset": 0.12, "MaxHeight": 0.3, "BorderSize": 0.5, "CameraAccel": 20,
                "CameraMaxSpeed": 12, "BirdLurkingChance": 0.2, "BirdLurkingDelay": 4,
                "ObjectNudgeDelay": 81}


def field_module():
    return lua_module(MINIMAL_BLASTS, None, FIELD_VALUES)


# The motion and timing of a played board, over the field values: with configured()'s stand-in
# numbers (0.5 + 0.25 per key) a falling chip stretches beyond the screen, a landing squashes
# for seconds and rebounds faster than it landed, and a chip passing a portal slides 4.5 cells
# before it leaves. Here a landing squashes for 0.06 s, rebounds at a quarter of its speed and
# stretches a little; a portal's chip leaves at the cell's edge and comes in at the paired
# cell's edge; the board's waits (reshuffle, waves, boosters, missiles) are fractions of a
# second. Lengths in cells, speeds in cells per second, times in seconds.
PLAYED = {"BounceMin": 1.5, "BounceAccel": 60, "BounceFactor": 0.25, "ChipSizeForStretch": 0.5,
          "StretchFactor": 0.02, "StretchExp": 1, "SquashTime": 0.06,
          "PortalTeleportOffset": 0.5,
          "ReshuffleTime": 0.5, "ReshuffleDelay": 0.25, "WaveIndexInterval": 0.05,
          "WaveSpawnTime": 0.3, "PadlockSpawnDelay": 0.2, "BoosterHammerDelay": 0.3,
          "BoosterCrossDelay": 0.3, "BoosterHandDelay": 0.3, "MissileStartDelay": 0.1,
          "MissileReadyTime": 0.2, "MissileFlyStartDelay": 0.1, "MissileFlySpeedHalf": 0.3}


def played_module(extra=None):
    """The tunables module of the stores a board plays from (the board store, the demo's and
    the speed figures'), with a store's own values over them."""
    values = dict(FIELD_VALUES)
    values.update(PLAYED)
    values.update(extra or {})
    return lua_module(MINIMAL_BLASTS, None, values)


def files():
    return {"field.lua": field_module(),
            "gamerender.lua": lua_module(FULL_BLASTS, COLORS),
            "minimal.lua": lua_module(MINIMAL_BLASTS, None),
            "gamerender.json": json.dumps(module_data(FULL_BLASTS, COLORS), indent=1) + "\n",
            "expected.txt": expected(FULL_BLASTS, COLORS),
            "minimal-expected.txt": expected(MINIMAL_BLASTS, [])}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "tunables")
    os.makedirs(folder, exist_ok=True)
    for name, text in files().items():
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
