#!/usr/bin/env python3
"""Writes the board tunables fixtures into tests/data/tunables/ and what the record must hold.

gamerender.lua is a complete "game.config.gamerender" module: every declared key with its own
value, blast entries and colour lists. minimal.lua has every key, only the "Line", "Omni" and
"Tint" blasts and no colours. expected.txt lists, computed here from the rules of the record
and independent of the code, every stored value: "key <name> <value>", then per pattern
"blast <field> <row> <column> <delay> <time> <distance> <jump> <x> <y> <scale>" in order, then
"color <table> <seven entries>". Values print with repr(), so they are exact doubles.
Run: python3 tests/tools/tunables_fixture.py tests/data/tunables/"""

import math
import os
import sys

CELL = 114.0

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


def lua_number(v):
    return repr(v) if isinstance(v, float) else str(v)


def lua_module(blasts, colors, values=None):
    """The module text; `values` overrides configured() key by key."""
    keys = configured()
    keys.update(values or {})
    out = ["-- The board tunables.", "return {"]
    out += ["    %s = %s," % (k, lua_number(v)) for k, v in keys.items()]
    out.append("    CellSize = 3,")
    out.append("    blasts = {")
    for bid, sharp, delay, lines, waves in blasts:
        parts = ['id = "%s"' % bid, 'pattern = "%s"' % "\\n".join(lines).replace("\t", "\\t")]
        if sharp is not None:
            parts.append("sharpness = %s" % lua_number(sharp))
        if delay is not None:
            parts.append("delay = %s" % lua_number(delay))
        ws = []
        for key, time, wdelay, dist, jump, direction in waves:
            w = ['key = "%s"' % key]
            for name, v in (("time", time), ("delay", wdelay), ("distance", dist),
                            ("jump", jump)):
                if v is not None:
                    w.append("%s = %s" % (name, lua_number(v)))
            if direction is not None:
                w.append('direction = "%s"' % direction)
            ws.append("{%s}" % ", ".join(w))
        parts.append("waves = {%s}" % ", ".join(ws))
        out.append("        {%s}," % ", ".join(parts))
    out.append("    },")
    if colors:
        out.append("    colors = {")
        for key, vals in colors:
            out.append('        {key = "%s", values = {%s}},' % (key, ", ".join(map(lua_number, vals))))
        out.append("    },")
    out.append("}")
    return "\n".join(out) + "\n"


def pattern_cells(sharp, delay, lines, waves):
    grid = {}
    rows = [l.replace(" ", "").replace("\t", "") for l in lines]
    rows = [r for r in rows if r]
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            grid.setdefault(ch, []).append((r, c))
    cells = []
    for key, time, wdelay, dist, jump, direction in waves:
        time = 1 if time is None else time
        d = (0 if wdelay is None else wdelay) + (0 if delay is None else delay)
        dist = 0 if dist is None else dist
        jump = 0 if jump is None else jump
        for r, c in grid.get(key, []):
            dx, dy = (c, r) if direction is None else map(float, direction.split(","))
            made = [(r, c, dx, dy)]
            if r != 0:
                made.append((-r, c, dx, -dy))
                if c != 0:
                    made.append((-r, -c, -dx, -dy))
            if c != 0:
                made.append((r, -c, -dx, dy))
            for rr, cc, x, y in made:
                n = math.sqrt(x * x + y * y)
                s = dist * CELL / n if n > 0 else 0.0
                cells.append([rr, cc, d, time, dist, jump, x * s, y * s, jump])
    # Fewer than 30 cells: the sort keeps insertion order among equal lengths.
    assert len(cells) < 30
    cells.sort(key=lambda cell: -(cell[0] ** 2 + cell[1] ** 2))
    return cells


def rotate(cells):
    return [[c[1], c[0]] + c[2:6] + [c[7], c[6], c[8]] for c in cells]


def duplicate(cells):
    out = []
    for c in cells:
        if c[1] < 0:
            continue
        out.append(list(c))
        m = list(c)
        m[1] = -c[1] - 1
        m[6] = -c[6]
        out.append(m)
    return out


def expected(blasts, colors):
    lines = []
    for key, value in configured().items():
        lines.append("key %s %r" % (key, stored(key, value)))
    patterns = {}
    for bid, sharp, delay, pattern, waves in blasts:
        patterns[FIELDS[bid]] = pattern_cells(sharp, delay, pattern, waves)
    patterns["BlastLineVer"] = rotate(patterns["BlastLineHor"])
    for name in ("Omni", "Tint"):
        patterns["Blast%sDoubleHor" % name] = duplicate(patterns["Blast" + name])
        patterns["Blast%sDoubleVer" % name] = rotate(patterns["Blast%sDoubleHor" % name])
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


# The field scene's own motion values (the board store and the field harness).
FIELD_VALUES = {"MaxOffset": 0.12, "MaxHeight": 0.3, "BorderSize": 0.5, "CameraAccel": 20,
                "CameraMaxSpeed": 12, "BirdLurkingChance": 0.2, "BirdLurkingDelay": 4,
                "ObjectNudgeDelay": 81}


def field_module():
    return lua_module(MINIMAL_BLASTS, None, FIELD_VALUES)


def files():
    return {"field.lua": field_module(),
            "gamerender.lua": lua_module(FULL_BLASTS, COLORS),
            "minimal.lua": lua_module(MINIMAL_BLASTS, None),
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
