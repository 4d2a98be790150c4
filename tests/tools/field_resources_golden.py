#!/usr/bin/env python3
"""The full symbol names a match screen's resource load asks the display collection for, in
order, written from the naming rules of the field resources alone.

A short name n is looked up along the theme chain of the current theme: for each theme from
the current one through its parents, "GameField_" + suffix + "." + n for a theme with a
resource suffix and "GameField." + n for the default theme; the first name the collection
holds wins and the walk stops there. Effects use the short name "Effects." + n and are cached
by name, so a second request asks nothing. Where only a sprite is taken, a first hit that is
not a sprite still ends the walk and counts as missing.

The load asks, in this order: the magnet group (registered first, initialised right after
the builder); the dig marker; the dog's five pictures; the regular and the "Special" chip sets; the
17 tilesets; the 12 cover sets; then the catalogue of single visuals, table by table and row
by row (a row of several families looks each family up whole before the next; colour
families run over purple, blue, green, orange, red, yellow; the frog tongues then take
super; the jewels run colour by colour).

FIXTURE is the symbol set (full name: "sprite", "compound" or "particle") and THEME the theme
current during the load. The header holds both, the trace, where the catalogue's part of the
trace starts (a catalogue loaded alone on a fresh builder asks exactly that part) and the
warnings that catalogue alone logs: "Missing symbol: " + the short name at every failed
request (effects once per name).

Run: python3 tests/tools/field_resources_golden.py > tests/match3/game/field/resources/FieldResourcesGolden.h"""

THEME = "diamonds"
CHAINS = {
    "default": [None],
    "light": ["light", None],
    "dark": ["dark", None],
    "diamonds": ["diamonds", "dark", None],
}

PLAIN, DARK, DIAMONDS, LIGHT = "GameField.", "GameField_dark.", "GameField_diamonds.", "GameField_light."

FIXTURE = {
    PLAIN + "MissingObject": "sprite",
    # Magnets, dig marker, chip sets.
    PLAIN + "CoverMagnet_left": "sprite",
    DARK + "CoverMagnet_right": "sprite",
    PLAIN + "Effects.MagnetIdleGlow": "particle",
    PLAIN + "Track_Tile_5": "sprite",
    DIAMONDS + "DigMarker_background": "sprite",
    DIAMONDS + "ChipRegular_Purple": "sprite",
    PLAIN + "ChipRegular_Blue": "sprite",
    PLAIN + "ChipTint_Red_Open": "sprite",
    PLAIN + "ChipSpecialSuper": "sprite",
    PLAIN + "ChipOmni": "sprite",
    # Ice: two elevations (the third lacks its mask-1 tile), a non-sprite variant that ends
    # its mask, debris on elevation 0 only, two levels, flowers, an embedded picture.
    PLAIN + "Ice_Tile_1": "sprite",
    PLAIN + "Ice_Tile_6": "sprite",
    DARK + "Ice_Tile_6_2": "sprite",
    PLAIN + "Ice_Tile_6_3": "sprite",
    PLAIN + "Ice_Tile_15": "sprite",
    DARK + "Ice_Tile_Elevation1_1": "sprite",
    PLAIN + "Ice_Tile_Elevation1_2": "compound",
    PLAIN + "Ice_Tile_Elevation1_3": "sprite",
    PLAIN + "Ice_Tile_Elevation2_3": "sprite",
    PLAIN + "Ice_Debris_0": "sprite",
    PLAIN + "Ice_Debris_1": "sprite",
    PLAIN + "Ice_Debris_Level_2_1": "sprite",
    PLAIN + "Ice_Level_1_0": "sprite",
    PLAIN + "Ice_Level_1_1": "sprite",
    PLAIN + "Ice_Level_2_0": "sprite",
    PLAIN + "Ice_Flower_1_1": "sprite",
    PLAIN + "Ice_Flower_2_1": "compound",
    PLAIN + "Ice_Embed": "compound",
    # Road's first base tile is no sprite: no elevations.
    DIAMONDS + "Road_Tile_1": "compound",
    # Cover families: B_1 then B_2_1, B_2_2; and a level 1 of variants shadowing B_1.
    PLAIN + "CoverHoney_1": "sprite",
    PLAIN + "CoverHoney_2_1": "sprite",
    DARK + "CoverHoney_2_2": "compound",
    PLAIN + "CoverStone_1_1": "sprite",
    PLAIN + "CoverStone_1_2": "sprite",
    PLAIN + "CoverStone_1": "sprite",
    PLAIN + "CoverStone_3": "sprite",
    # The catalogue.
    DIAMONDS + "ChipBubble2": "sprite",
    LIGHT + "ChipBear": "sprite",
    PLAIN + "ChipWafer_1_1": "sprite",
    DARK + "ChipSnail_Green": "sprite",
    PLAIN + "ChipFrog_Tongue_Super": "sprite",
    PLAIN + "Effects.HoneyBee_active": "particle",
    DARK + "Effects.BombExplosion": "particle",
    PLAIN + "Effects.AltBomb_idle": "compound",
    PLAIN + "CoverStatue_0_1": "sprite",
    PLAIN + "Belt_Tile_9": "sprite",
    PLAIN + "Fossil_4x2": "sprite",
    PLAIN + "CoverJewel_purple_3": "sprite",
    PLAIN + "CoverDrill_yellow": "sprite",
    PLAIN + "DrillBit_1": "sprite",
    DIAMONDS + "DrillBit_2": "compound",
    PLAIN + "DrillBit_4": "sprite",
    PLAIN + "Lightning_0_0": "sprite",
    DARK + "Lightning_0_1": "sprite",
    PLAIN + "Lightning_0_2": "compound",
    PLAIN + "Lightning_0_3": "sprite",
    DARK + "AltLightning_1_0": "sprite",
    DARK + "CellLight": "compound",
    PLAIN + "CellLight": "sprite",
    PLAIN + "Border_Tile_0": "sprite",
    PLAIN + "Border_Tile_15": "sprite",
    PLAIN + "PipeVerticalTop": "compound",
}

COLOURS = ["purple", "blue", "green", "orange", "red", "yellow"]
CAPITALS = [c.capitalize() for c in COLOURS]
MISSING = "fallback"


class Builder:
    """The resource builder's lookups against a symbol set, noting every full name asked."""

    def __init__(self, symbols, theme):
        self.symbols, self.chain = symbols, CHAINS[theme]
        self.trace, self.effects, self.warnings = [], {}, []

    def find(self, name):
        for suffix in self.chain:
            full = ("GameField_%s." % suffix if suffix else "GameField.") + name
            self.trace.append(full)
            if full in self.symbols:
                return self.symbols[full]
        return None

    def get(self, name):
        found = self.find(name)
        if not found:
            self.warnings.append("Missing symbol: " + name)
        return found or MISSING

    def sprite(self, name):
        return self.find(name) == "sprite"

    def effect(self, name):
        if name not in self.effects:
            self.effects[name] = self.get("Effects." + name)
        return self.effects[name]


def magnets(b):
    for side in ["left", "right", "up", "down"]:
        b.get("CoverMagnet_" + side)
    for name in ["MagnetIdleGlow", "Track_effect_line", "Track_effect_corner"]:
        b.effect(name)
    b.get("Track_Tile_Open")
    for a in range(4):
        for c in range(a + 1, 4):
            b.get("Track_Tile_%d" % ((1 << c) + (1 << a)))


def dig_marker(b):
    for name in ["background", "case", "arrow", "rope", "shadow"]:
        b.get("DigMarker_" + name)
    b.effect("DigMarkerSparks")
    b.effect("DigMarkerHighlight")


# The dog group's pictures, in the order the group asks for them.
DOG_PICTURES = ["CoverDog", "CoverSausage_body", "CoverSausage_left", "CoverSausage_right",
                "CoverSausage_connection"]


def dog(b):
    for name in DOG_PICTURES:
        b.get(name)


def chip_set(b, tag):
    for colour in CAPITALS:
        for kind in ["Regular", "Mine", "Bomb", "Tint"]:
            b.get("Chip%s%s_%s" % (tag, kind, colour))
        b.get("ChipTint_%s_Open" % colour)
        for kind in ["LineH", "LineV"]:
            b.get("Chip%s%s_%s" % (tag, kind, colour))
    b.get("Chip%sSuper" % tag)
    b.get("Chip%sOmni" % tag)


def counted(probe, first=0):
    """Probes first, first + 1, ... up to the first miss; the number of hits."""
    n = first
    while probe(n):
        n += 1
    return n - first


def tileset(b, name):
    elevations = 0
    while True:
        part = "_Elevation%d" % elevations if elevations else ""
        if not b.sprite(name + "_Tile" + part + "_1"):
            break
        for mask in range(1, 16):
            base = "%s_Tile%s_%d" % (name, part, mask)
            counted(lambda v: b.sprite(base + ("_%d" % (v + 1) if v else "")))
        elevations += 1
    for e in range(elevations):
        base = name + ("_Debris_Level_%d_" % (e + 1) if e else "_Debris_")
        counted(lambda k: b.sprite(base + str(k)))
    counted(lambda k: counted(lambda j: b.sprite("%s_Level_%d_%d" % (name, k + 1, j))) > 0)
    for e in range(elevations):
        counted(lambda j: b.sprite("%s_Flower_%d_%d" % (name, e + 1, j)), 1)
    b.find(name + "_Embed")


def cover_set(b, base):
    def level(l):
        variants = counted(lambda f: b.find("%s_%d_%d" % (base, l, f)) is not None, 1)
        return variants > 0 or b.find("%s_%d" % (base, l)) is not None

    counted(level, 1)


TILESETS = ["Lava", "Hotlava", "Energy", "Road", "Ice", "IceHighlight", "Golden", "Grass",
            "PlateBlocker", "TripleBlocker", "SolidPlate", "Energycube", "Cloud", "Garden",
            "Leaf", "ButterflyRed", "ButterflyViolet"]
COVERS = ["CoverHoney", "CoverStone", "CoverStatue", "CoverFizzPurple", "CoverFizzBlue",
          "CoverGum", "CoverRedButterfly", "CoverVioletButterfly", "CoverBound", "Frozen",
          "CoverVolcanoChocolate", "CoverVolcanoHotLava"]


def catalogue(b):
    get, effect = b.get, b.effect
    numbered = lambda pattern, count: [get(pattern % n) for n in range(1, count + 1)]
    # Chips.
    for name in ["ChipBubble1_1", "ChipBubble2", "ChipBubble3", "ChipClam_Open",
                 "ChipClam_Closed"]:
        get(name)
    numbered("ChipWafer_%d_1", 5)
    numbered("ChipEgg_%d_1", 5)
    numbered("ChipFood_%d_1", 3)
    numbered("ChipCookie_%d", 3)
    for family in ["ChipSnail_", "ChipWaterFish_"]:
        for colour in CAPITALS:
            get(family + colour)
    numbered("ChipBird_%d", 2)
    for name in ["BirdToSleep", "BirdWakingUp", "BirdLurking"]:
        effect(name)
    numbered("ChipFrog_%d", 5)
    for colour in CAPITALS + ["Super"]:
        get("ChipFrog_Tongue_" + colour)
    get("ChipBear")
    get("ChipDiamond")
    for family in ["ChipGrassBall_%d", "ChipGrassBallDouble_%d", "ChipGrassBallPink_%d"]:
        numbered(family, 2)
    for name in ["AltBomb_idle", "AltOmni_idle", "AltMine_idle", "AltLineV_idle",
                 "AltLineH_idle", "AltMine_start", "AltMine_fly"]:
        effect(name)
    get("Energycube")
    effect("EnergycubeBounce")
    # Tiles, single-cell covers and field pieces.
    for name in ["CoverHoney_Any", "CoverRedButterfly_Overlay", "CoverVioletButterfly_Overlay"]:
        get(name)
    effect("HoneyBee_active")
    get("HoneyBee_2")
    effect("HoneyBee_active")
    b.find("CoverStatue_0_1")
    for name in ["TileGum_1_1", "GumConnector_horizontal", "GumConnector_vertical",
                 "RedButterflyConnection", "VioletButterflyConnection"]:
        get(name)
    for mask in [3, 5, 6, 9, 10, 12]:
        get("Belt_Tile_%d" % mask)
    get("BeltArrow")
    effect("Hot_lava_idle")
    for name in ["CoverGarden_Flower", "CoverGarden_Empty", "CoverEnergyCubeReciever_1_1",
                 "CoverJamReciever_1_1", "CloudSingleTile"]:
        get(name)
    effect("Piggy_arrow")
    for fossil in ["2x1", "4x2", "6x3"]:
        get("Fossil_" + fossil)
    for name in ["ValveTop", "ValveBottom", "TripleBorder_layer_2", "TripleBorder_layer_3"]:
        get(name)
    # Multi-cell covers and other field views.
    for part in ["head", "body", "tail", "eyes", "stripe_head", "stripe_body", "stripe_middle",
                 "stripe_tail", "stripe_final"]:
        get("CoverSnake_" + part)
    for name in ["CoverNest", "Basket", "Basket_Fence", "Basket_Front", "Basket_Shadow"]:
        get(name)
    for family in ["_Cat_Fly", "_Cat"]:
        for colour in CAPITALS:
            get(colour + family)
    get("CoverJewel_Box")
    for colour in COLOURS:
        numbered("CoverJewel_" + colour + "_%d", 9)
    for colour in COLOURS:
        get("CoverJewel_band_" + colour)
    numbered("CoverJewel_shadow_%d", 9)
    get("CoverJewelSmall_Box")
    get("CoverJewelSmall_BoxTop")
    for colour in COLOURS:
        numbered("CoverJewelSmall_" + colour + "_%d", 7)
    for colour in COLOURS:
        get("CoverJewelSmall_band_" + colour)
    numbered("CoverJewelSmall_shadow_%d", 7)
    for name in ["BoomberryPlate", "BoomberryActive", "BoomberryInactive", "CoverBlooplet_box",
                 "CoverBlooplet_mask_front", "CoverBlooplet_mask_back"]:
        get(name)
    numbered("CoverBlooplet_bloop_%d", 4)
    for family in ["CoverBlooplet_appear_", "CoverBlooplet_disappear_"]:
        for n in range(1, 5):
            effect(family + str(n))
    for colour in COLOURS:
        get("CoverDrill_" + colour)
    counted(lambda n: b.find("DrillBit_%d" % n) is not None, 1)
    for name in ["Aquarium", "Aquarium_empty", "Aquarium_circle", "CoverBank", "CoverChest",
                 "LiquidBubble"]:
        get(name)
    effect("Bubbles_drop")
    effect("Bubble_water_hit2")
    # Effects of the presenter, the missiles, the hints and the interaction modes.
    for name in ["BombExplosion", "BombBigExplosion", "SuperChipExplosion", "LineExplosion",
                 "LineBigExplosion", "LineArrowEffect", "LineArrowEffect_snake",
                 "LineBigArrowEffect", "AltLineArrow", "AltLargeLineArrow", "MineExplosion",
                 "MineMineExplosion", "MissileLaunch", "SnakeHit", "SnakeExplode",
                 "AcornParticle", "AcornZerolvlParticle", "SwapSplash", "SwapBadSplash",
                 "BonusCell", "HintArrow", "VolcanoLavaParticle", "RoadRepairProjectile",
                 "SourcePortalTop", "SourcePortalBottom", "TargetPortalTop",
                 "TargetPortalBottom", "Belt_portal_top", "Belt_portal_bottom",
                 "BoosterHammerApply", "BoosterCrossApply", "BoosterHandApply", "CoinTrail"]:
        effect(name)
    get("ArrowFallaway")
    for name in ["MissileHit", "MissilePreHit", "Missile", "HintBorder", "HintCell",
                 "Tutorial_Hand0", "Tutorial_Hand3", "Tutorial_Hand6", "Tutorial_Hand9",
                 "GravityHint", "HighlightCell"]:
        effect(name)
    for frames in ["Lightning_0", "Lightning_1", "AltLightning_0", "AltLightning_1"]:
        counted(lambda k: b.sprite("%s_%d" % (frames, k)))
    # Board sprites.
    for name in ["CellLight", "CellDark", "CellCornerLight", "CellCornerDark"]:
        b.find(name)
    for mask in range(16):
        b.find("Border_Tile_%d" % mask)
    for name in ["PipeHorizontalBase", "PipeHorizontalLeft", "PipeHorizontalRight",
                 "PipeVerticalBase", "PipeVerticalTop", "PipeVerticalBottom"]:
        get(name)


def records(b, dog_group=True):
    """What the screen's initialisation asks before the catalogue, in order (the board store
    leaves the dog group out here and holds its pictures after its earlier names)."""
    magnets(b)
    dig_marker(b)
    if dog_group:
        dog(b)
    chip_set(b, "")
    chip_set(b, "Special")
    for name in TILESETS:
        tileset(b, name)
    for base in COVERS:
        cover_set(b, base)


def main():
    whole = Builder(FIXTURE, THEME)
    records(whole)
    start = len(whole.trace)
    catalogue(whole)
    alone = Builder(FIXTURE, THEME)
    catalogue(alone)
    assert alone.trace == whole.trace[start:], "the groups share an effect name with the catalogue"
    kinds = {"sprite": "Sprite", "compound": "Compound", "particle": "Particle"}
    print("// Written by tests/tools/field_resources_golden.py; do not edit.")
    print("// clang-format off")
    print("#pragma once")
    print()
    print("#include <array>")
    print("#include <cstddef>")
    print("#include <string_view>")
    print()
    print("namespace field_resources_golden {")
    print()
    print("enum class Kind { Sprite, Compound, Particle };")
    print()
    print("struct Symbol {")
    print("    std::string_view name;")
    print("    Kind kind;")
    print("};")
    print()
    print('inline constexpr std::string_view kTheme = "%s";' % THEME)
    print()
    print("inline constexpr std::array<Symbol, %d> kFixture{{" % len(FIXTURE))
    for name, kind in FIXTURE.items():
        print('    {"%s", Kind::%s},' % (name, kinds[kind]))
    print("}};")
    print()
    print("// Where the catalogue's lookups begin.")
    print("inline constexpr size_t kCatalogueStart = %d;" % start)
    print()
    print("inline constexpr std::array<std::string_view, %d> kTrace{" % len(whole.trace))
    for name in whole.trace:
        print('    "%s",' % name)
    print("};")
    print()
    print("// What the catalogue alone logs.")
    print("inline constexpr std::array<std::string_view, %d> kCatalogueWarnings{" % len(alone.warnings))
    for text in alone.warnings:
        print('    "%s",' % text)
    print("};")
    print()
    print("}  // namespace field_resources_golden")


if __name__ == "__main__":
    main()
