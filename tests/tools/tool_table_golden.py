#!/usr/bin/env python3
"""The editor's tool table, written from its rules alone: every id with its tool class and
constructor arguments, its icon (an asset name, or "live" for an icon the tool draws) and its
name ("-" for none), one tab-separated row per id in id order.

Arguments are written as the rules name them: kinds as Kind(arguments), colours, sides,
directions, fossil types and rotations by their names, none for no value.

Run: python3 tests/tools/tool_table_golden.py > tests/data/editor-tools/tool-table.txt"""

EXACT = ["purple", "blue", "green", "orange", "red", "yellow"]
MODEL_COLORS = ["colorless", "super"] + EXACT

# The ordered id lists the families are generated from.
COLOR_TOOLS = ["colorless_chip"] + [c + "_chip" for c in EXACT]
COLOR_HORIZONTAL_TOOLS = ["colorless_chip_horizontal"] + [c + "_chip_horizontal" for c in EXACT]
COLOR_VERTICAL_TOOLS = ["colorless_chip_vertical"] + [c + "_chip_vertical" for c in EXACT]
COLOR_BOMB_TOOLS = ["colorless_bomb"] + [c + "_bomb" for c in EXACT]
COLOR_OMNI_TOOLS = ["colorless_omni"] + [c + "_omni" for c in EXACT]
CHIP_FOOD_TOOLS = ["chip_food_%d" % n for n in range(1, 4)]
COLOR_MINE_TOOLS = ["colorless_mine"] + [c + "_mine" for c in EXACT]
COLOR_SNAIL_TOOLS = ["colorless_snail"] + [c + "_snail" for c in EXACT]
COLOR_WATERFISH_TOOLS = ["waterfish_colorless"] + ["waterfish_" + c for c in EXACT]
FROG_TONGUES_TOOLS = (["colorless_frog_tongue"] + [c + "_frog_tongue" for c in EXACT] +
                      ["super_frog_tongue"])
STONE_TOOLS = ["stone_%d" % n for n in range(1, 6)]
HOT_LAVA_TOOLS = ["hot_lava_1", "hot_lava_2"]
FIZZ_PURPLE_TOOLS = ["fizz_purple_%d" % n for n in range(1, 5)]
FIZZ_BLUE_TOOLS = ["fizz_blue_%d" % n for n in range(1, 5)]
WAFER_TOOLS = ["wafer_%d" % n for n in range(1, 6)]
EGG_TOOLS = ["egg_%d" % n for n in range(1, 6)]
STATUE_TOOLS = ["statue_1", "statue_2", "statue_3"]
CHAINS_TOOLS = ["chains_1", "chains_2"]
FROZEN_TOOLS = ["frozen_1", "frozen_2"]
HONEY_TOOLS = ["honey_%d" % n for n in range(1, 7)]
HONEY_BEE_TOOLS = ["honey_bee_%d" % n for n in range(1, 7)]
FOSSIL_TOOLS = ["fossil_1", "fossil_2", "fossil_3"]
FOSSIL_R_TOOLS = ["fossil_r_1", "fossil_r_2", "fossil_r_3"]
RED_BUTTERFLIES_TOOLS = ["red_butterfly_%d" % n for n in range(1, 5)]
VIOLET_BUTTERFLIES_TOOLS = ["violet_butterfly_%d" % n for n in range(1, 5)]
COLOR_CATS_TOOLS = [c + "_cat" for c in EXACT]

FOSSIL_TYPES = ["2x1", "4x2", "6x3"]

table = {}


def tool(klass, *args):
    return "%s(%s)" % (klass, ", ".join(str(a) for a in args)) if args else klass


def b(value):
    return "true" if value else "false"


def put(id, klass_and_args, icon, name="-"):
    table[id] = (klass_and_args, icon, name)


def cap(text):
    return text[:1].upper() + text[1:]


def color_family(kind, symbol, ids):
    put(ids[0], tool("ToolChip", "%s(colorless)" % kind), "Editor.%s_Colorless" % symbol)
    for c in EXACT:
        for id in ids[1:]:
            if c in id:
                put(id, tool("ToolChip", "%s(%s)" % (kind, c)), "GameField.%s_%s" % (symbol, cap(c)))
                break


def snails(ids):
    put(ids[0], tool("ToolChipSnail", "colorless"), "Editor.ChipSnail_Colorless")
    for c in EXACT:
        for id in ids[1:]:
            if c in id:
                put(id, tool("ToolChipSnail", c), "GameField.ChipSnail_" + cap(c))
    put("snail_tag_indicator", tool("ToolSnailTag"), "live")


def frog_tongues(ids):
    put(ids[0], tool("ToolChipFrog", -1, -1, "colorless"), "Editor.ChipFrog_Tongue_Colorless")
    for c in EXACT:
        for id in ids[1:]:
            if id.startswith("super"):
                put(id, tool("ToolChipFrog", -1, -1, "super"), "GameField.ChipFrog_Tongue_Super")
                break
            if c in id:
                put(id, tool("ToolChipFrog", -1, -1, c), "GameField.ChipFrog_Tongue_" + cap(c))


def eggs(ids, prefix, suffix):
    for l, id in enumerate(ids):
        put(id, tool("ToolChipEgg", l), "%s%d%s" % (prefix, l + 1, suffix))
    put("egg_tag_indicator", tool("ToolEggTag"), "live")


def levelled(ids, count, prefix, suffix, make):
    for l in range(count):
        for id in ids:
            if str(l + 1) in id:
                put(id, make(l), "%s%d%s" % (prefix, l + 1, suffix))
                break


def levelled_chips(ids, count, prefix, suffix, kind):
    levelled(ids, count, prefix, suffix, lambda l: tool("ToolChip", "%s(%d)" % (kind, l)))


def levelled_covers(ids, count, prefix, suffix, kind, clear):
    levelled(ids, count, prefix, suffix,
             lambda l: tool("ToolCover", "%s(%d)" % (kind, l), b(clear)))


def honey():
    for l in range(6):
        for id in HONEY_TOOLS:
            if str(l + 1) in id:
                put(id, tool("ToolHoney", l, "false"), "Editor.CoverHoney_%d" % (l + 1))
    put("honey_eraser", tool("ToolMutator", "EraserHoney", "chip"), "Editor.HoneyErase")
    put("honey_bee_editor", tool("ToolHoneybee"), "Editor.HoneybeeEdit")
    levelled_covers(HONEY_BEE_TOOLS, 6, "Editor.CoverHoneyBee_", "_1", "HoneyBee", False)


def ice_and_fossils():
    put("ice_1", tool("ToolTile", "Ice(0)"), "GameField_light.TileIce_1")
    put("ice_2", tool("ToolTile", "Ice(1)"), "Editor.TileIce_2")
    for ids, rotation, suffix in ((FOSSIL_TOOLS, "Base", ""), (FOSSIL_R_TOOLS, "RotateLeft", "_r")):
        for k, kind in enumerate(FOSSIL_TYPES):
            for id in ids:
                if str(k + 1) in id:
                    put(id, tool("ToolFossil", kind, rotation), "Editor.IconFossil_" + kind + suffix)
    fossil_erazer()


def fossil_erazer():
    put("fossil_erazer", tool("ToolFossil", "none", "Base"), "Editor.IconFossil_remove")


def butterflies():
    for kind, ids in (("RedButterfly", RED_BUTTERFLIES_TOOLS),
                      ("VioletButterfly", VIOLET_BUTTERFLIES_TOOLS)):
        levelled_covers(ids, 3, "GameField.Cover%s_" % kind, "_1", kind, True)
        put(ids[3], tool("ToolCover", "%s(3)" % kind, "true"), "Editor.Cover" + kind)


def cats():
    put("basket", tool("ToolCoverCatsBusket", "none"), "Editor.CatBasket_tool")
    put("colorless_cat", tool("ToolCoverCatsBusket", "colorless"), "Editor.Gray_cat")
    for c in EXACT:
        for id in COLOR_CATS_TOOLS:
            if c in id:
                put(id, tool("ToolCoverCatsBusket", c), "Editor.%s_cat" % cap(c))


def fixed_loops():
    for i in range(4):
        put("garden_flower_%d" % (i + 1), tool("ToolCover", "Garden(%d, true)" % i, "true"),
            "Editor.CoverGardenFlower_%d" % (i + 1))
        put("garden_empty_%d" % (i + 1), tool("ToolCover", "Garden(%d, false)" % i, "true"),
            "Editor.CoverGardenEmpty_%d" % (i + 1))
    for t in range(6):
        put("paint_liquid_%d" % (t + 1), tool("ToolLiquid", t), "live")
    for c in MODEL_COLORS[1:]:
        put("drill_" + c, tool("ToolDrillColor", c), "live")
    for side in ("right", "bottom", "left", "top"):
        put("drill_" + side, tool("ToolDrillSide", side), "live")
    for c in EXACT:
        put("jewel_" + c, tool("ToolCoverJewel", c), "Editor.CoverJewel_" + c)
    for c in EXACT:
        put("jewelsmall_" + c, tool("ToolCoverJewelSmall", c), "Editor.CoverJewelSmall_" + c)
    for k, (kind, symbol) in enumerate((("normal", ""), ("double", "Double"), ("pink", "Pink"))):
        for l in range(2):
            put("grassball_%s_%d" % (kind, l + 1), tool("ToolChip", "GrassBall(%d, %d)" % (k, l)),
                "GameField.ChipGrassBall%s_%d" % (symbol, l + 1))
    for kind in ("AltMine", "AltLineH", "AltLineV", "AltBomb", "AltOmni"):
        put(kind.lower(), tool("ToolChip", kind), "GameField.Chip" + kind)
    put("icecream", tool("ToolCoverIceCream"), "Editor.IceCream_tool")
    put("icecream_colorless", tool("ToolCoverIceCreamPiece", "colorless"),
        "Editor.IceCream_ball_colorless")
    for c in EXACT:
        put("icecream_" + c, tool("ToolCoverIceCreamPiece", c), "GameField.IceCream_ball_" + c)
    for l in range(3):
        put("cookie_%d" % (l + 1), tool("ToolChip", "Cookie(%d)" % l),
            "GameField.ChipCookie_%d" % (l + 1))
    put("magicbox", tool("ToolMagicBoxCover"), "live")
    put("magicbox_empty", tool("ToolCover", "MagicBox", "true"), "Editor.CoverMagicBox")
    for l in (2, 1, 0):
        for c in EXACT:
            put("coloredstone_%s_%d" % (c, l + 1), tool("ToolCover", "ColoredStone(%s, %d)" % (c, l),
                                                        "true"), "GameField.ColoredStone_%s_%d" % (c, l + 1))
    for l in (4, 3, 2, 1, 0):
        put("bush_%d" % (l + 1), tool("ToolGenericCover", "CoverTypeBush", "Bush(%d)" % l, "true"),
            "GameField.CoverBush_%d" % (l + 1))


def chip_tools():
    put("chip_erazer", tool("ToolChip", "none"), "Editor.ChipDelete")
    put("super_chip", tool("ToolChip", "Normal(super)"), "GameField.ChipSuper")
    color_family("Normal", "ChipRegular", COLOR_TOOLS)
    color_family("LineHorizontal", "ChipLineH", COLOR_HORIZONTAL_TOOLS)
    color_family("LineVertical", "ChipLineV", COLOR_VERTICAL_TOOLS)
    color_family("Bomb", "ChipBomb", COLOR_BOMB_TOOLS)
    put("chip_omni", tool("ToolChip", "Omni"), "GameField.ChipOmni")
    color_family("Tint", "ChipTint", COLOR_OMNI_TOOLS)
    color_family("Mine", "ChipMine", COLOR_MINE_TOOLS)
    color_family("WaterFish", "ChipWaterFish", COLOR_WATERFISH_TOOLS)
    snails(COLOR_SNAIL_TOOLS)
    eggs(EGG_TOOLS, "GameField.ChipEgg_", "_1")
    put("chip_clam_open", tool("ToolChip", "Clam(true)"), "GameField.ChipClam_Open")
    put("chip_clam_closed", tool("ToolChip", "Clam(false)"), "GameField.ChipClam_Closed")
    put("chip_diamond", tool("ToolChip", "Diamond"), "GameField.ChipDiamond")
    put("fishyficate", tool("ToolFishyficate"), "Editor.ChipSpecialRegular_Colorless")
    put("tool_mutator", tool("ToolMutator", "MakeFishy", "chip"), "Editor.AddonTrophyAttach")
    put("reciever_erase", tool("ToolMutator", "EraserReciever", "cover"), "Editor.ReceiverEraser")
    put("volcano_erase", tool("ToolMutator", "EraserVolcano", "chip"), "Editor.VolcanoErase")
    for k in range(5):
        put("frog_%d" % k, tool("ToolChipFrog", 0, k, "none"), "GameField.ChipFrog_%d" % (k + 1))
    frog_tongues(FROG_TONGUES_TOOLS)
    put("chip_bear", tool("ToolChip", "Bear"), "GameField.ChipBear")
    levelled_chips(CHIP_FOOD_TOOLS, 3, "GameField.ChipFood_", "_1", "Food")
    levelled_chips(WAFER_TOOLS, 5, "GameField.ChipWafer_", "_1", "Wafer")
    put("energy_cube", tool("ToolEnergycube"), "GameField.Energycube")
    put("bird", tool("ToolChip", "Bird(0)"), "GameField.ChipBird_1")
    put("sleepy_bird", tool("ToolChip", "Bird(1)"), "GameField.ChipBird_2")
    put("coin", tool("ToolChip", "Coin"), "GameField.ChipCoin")
    put("magicchip", tool("ToolChip", "MagicChip"), "Editor.ChipMagicChip")


def cover_tools():
    put("cover_erazer", tool("ToolCover", "none", "true"), "Editor.CoverDelete")
    levelled_covers(STONE_TOOLS, 5, "GameField.CoverStone_", "_1", "Stone", True)
    put("chocolate", tool("ToolCover", "Chocolate(0)", "true"), "Editor.CoverChocolate")
    levelled_covers(HOT_LAVA_TOOLS, 2, "Editor.CoverHotLava_", "", "HotLava", True)
    put("volcano_chocolate", tool("ToolCover", "Volcano(0)", "true"),
        "GameField.CoverVolcanoChocolate_1_1")
    put("volcano_hot_lava", tool("ToolCover", "HotVolcano(0)", "true"),
        "GameField.CoverVolcanoHotLava_1_1")
    levelled_covers(FIZZ_PURPLE_TOOLS, 4, "GameField.CoverFizzPurple_", "_1", "FizzPurple", True)
    levelled_covers(FIZZ_BLUE_TOOLS, 4, "GameField.CoverFizzBlue_", "_1", "FizzBlue", True)
    levelled_covers(STATUE_TOOLS, 3, "GameField.CoverStatue_", "_1", "Statue", True)
    levelled_covers(CHAINS_TOOLS, 2, "Editor.CoverBound_", "_1", "Bound", False)
    levelled_covers(FROZEN_TOOLS, 2, "GameField.Frozen_", "_1", "Frozen", False)
    honey()
    butterflies()
    put("tile_gum", tool("ToolGum", 1), "GameField.TileGum_1_1")
    put("cover_gum", tool("ToolGum", 2), "GameField.CoverGum_1_1")
    put("jam_reciever", tool("ToolReciever", 2, "true"), "GameField.CoverJamReciever_1_1")
    put("energy_cube_reciever", tool("ToolReciever", 1, "true"),
        "GameField.CoverEnergyCubeReciever_1_1")
    put("aquarium_infinite", tool("ToolCover", "Aquarium", "true"), "GameField.Aquarium")
    put("leaf_1", tool("ToolCover", "Leaf(0)", "false"), "Editor.CoverLeaf_1_tool")
    put("leaf_2", tool("ToolCover", "Leaf(1)", "false"), "Editor.CoverLeaf_2_tool")
    put("chest", tool("ToolCover", "Chest", "true"), "GameField.CoverChest")


def drill_tools():
    put("drill_count", tool("ToolDrillCount"), "live")
    put("drill_priority", tool("ToolDrillPriority"), "Editor.DrillPriority")


def piece_and_line_tools():
    put("duck", tool("ToolCoverDucks"), "Editor.CoverDuck_tool")
    put("boomberry", tool("ToolCoverBoomberry"), "Editor.Boomberry_tool")
    put("blooplet", tool("ToolCoverBlooplet"), "Editor.ToolBlooplet")
    put("bookshelf", tool("ToolCoverBookshelf"), "Editor.CoverBookshelf")
    put("cage", tool("ToolCoverCage"), "Editor.CoverCage")
    put("snake_head", tool("ToolCoverSnake"), "Editor.Snake_head")
    put("snake_stripe", tool("ToolCoverSnakeStripes"), "Editor.Snake_stripe")
    put("sausage_dog", tool("ToolCoverDog"), "Editor.CoverDog")
    put("track", tool("ToolTrack"), "Editor.TrackHor")
    put("magnet", tool("ToolCoverMagnet"), "Editor.Magnet")
    put("nest_horizontal", tool("ToolCoverNest", "Horizontal"), "Editor.NestHorizontal")
    put("nest_vertical", tool("ToolCoverNest", "Vertical"), "Editor.NestVertical")


def levelled_cover_tools():
    put("aquarium_finite", tool("ToolAquariumCover"), "live")
    put("bank", tool("ToolBankCover"), "live")


def tile_and_cell_tools():
    put("soft_erazer", tool("ToolEraser", 0), "Editor.Eraser")
    put("hard_erazer", tool("ToolEraser", 1), "Editor.Trash")
    put("tile_erazer", tool("ToolTile", "none"), "Editor.TileDelete")
    put("cell_erazer", tool("ToolCellType", "none", "false"), "Editor.CellDelete")
    put("cell_type_normal", tool("ToolCellType", "Normal", "false"), "Editor.CellTypeNormal")
    put("cell_type_fall_away", tool("ToolCellFallaway"), "GameField.ArrowFallaway")
    put("cell_type_fall_through", tool("ToolCellType", "Fallthrough", "true"),
        "Editor.CellTypeFallthrough")
    put("colors_edit", tool("ToolColorWeightEdit"), "Editor.ColorsEdit")
    put("colors_clear", tool("ToolColorWeightClear"), "Editor.ColorsClear")
    put("colors_copy", tool("ToolColorWeightCopier", 0), "Editor.ColorsCopy")
    put("colors_paste", tool("ToolColorWeightCopier", 1), "Editor.ColorsPaste")
    put("grass_1", tool("ToolTile", "Golden(0)"), "GameField.Grass_1_1")
    put("grass_2", tool("ToolTile", "Golden(1)"), "GameField.Grass_2_1")
    put("pink_grass", tool("ToolTile", "TileGrass"), "GameField.PinkGrass")
    put("tile_jam", tool("ToolTile", "Jam"), "Editor.TileJam")
    put("road", tool("ToolRoadDraw", "true"), "Editor.RoadTool")
    put("road_broken", tool("ToolRoadDraw", "false"), "Editor.RoadBrokenTool")
    put("belt", tool("ToolBelt"), "Editor.TileBeltStraight")
    put("hand", tool("ToolHand"), "Editor.IconHand")


def structure_tools():
    put("icon_zone", tool("ToolZone"), "Editor.IconZone", "zone")
    put("tag_add", tool("ToolTag", "true"), "Editor.ToolTagAdd", "tag_add")
    put("tag_remove", tool("ToolTag", "false"), "Editor.ToolTagRemove")
    put("padlock_draw", tool("ToolPadlockDraw"), "Editor.ToolPadlockDraw", "padlock_draw")
    put("generator_edit", tool("ToolGeneratorEdit"), "Editor.CellTypeGenerator")
    put("generator_remove", tool("ToolGeneratorRemove"), "Editor.CellTypeGeneratorRemove")
    put("generator_copy", tool("ToolGeneratorCopyPaste", 0), "Editor.GeneratorCopy")
    put("generator_paste", tool("ToolGeneratorCopyPaste", 1), "Editor.GeneratorPaste")
    put("gravity_draw", tool("ToolGravityDraw", '"draw"'), "Editor.GravityIcon")
    put("gravity_add", tool("ToolGravityDraw", '"add"'), "Editor.GravityIconAdd")
    put("gravity_remove", tool("ToolGravityRemove"), "Editor.GravityIconRemove")
    for suffix, bits, icon in (("auto", 16, "Auto"), ("none", 0, "None"), ("left_top", 1, "LeftTop"),
                               ("left_bottom", 2, "LeftBottom"), ("right_top", 4, "RightTop"),
                               ("right_bottom", 8, "RightBottom"), ("left", 3, "Left"),
                               ("top", 5, "Top"), ("right", 12, "Right"), ("bottom", 10, "Bottom")):
        put("gravity_dia_" + suffix, tool("ToolDiagGravity", bits), "Editor.GravityDia" + icon)
    put("portal_add", tool("ToolPortalAdd", '"normal"'), "Editor.PortalIconAdd")
    put("portal_remove", tool("ToolPortalRemove"), "Editor.PortalIconRemove")
    put("belt_add", tool("ToolPortalAdd", '"belt"'), "Editor.PortalIconAddBelt")
    put("belt_remove", tool("ToolPortalRemove"), "Editor.PortalIconRemove")
    put("plate_blocker", tool("ToolPlate", "Blocker"), "GameField.PlateBlocker")
    for l in range(3):
        put("triple_blocker_%d" % (l + 1), tool("ToolPlate", "TripleBlocker(%d)" % l),
            "GameField.TripleBlocker_%d" % (l + 1))
    put("plate_solid", tool("ToolPlate", "Solid"), "Editor.PlateSolid")
    put("plate_delete", tool("ToolPlate", "none"), "Editor.PlateDelete")
    fossil_erazer()


def build():
    chip_tools()
    cover_tools()
    drill_tools()
    piece_and_line_tools()
    levelled_cover_tools()
    tile_and_cell_tools()
    structure_tools()
    ice_and_fossils()
    cats()
    fixed_loops()
    return table


def main():
    rows = build()
    assert len(rows) == 323, len(rows)
    print("# Generated by tests/tools/tool_table_golden.py: id, tool, icon, name")
    for id in sorted(rows):
        print("\t".join((id,) + rows[id]))


if __name__ == "__main__":
    main()
