#!/usr/bin/env python3
"""The symbol names of the goal task icons, written from the rules of the icon mapping alone:
the 120 keys in table order with their symbol under a theme without overrides and under the
diamonds theme, for a colour set whose slots show their own colours.

Run: python3 tests/tools/task_icons.py > tests/match3/game/TaskIconGolden.h"""

KEYS = """purple blue green orange red yellow super bound chocolate frozen hotlava honey honeybee
stone gold_tile grass ice fish food jam energycube diamond mine line bomb omni tint bonus
make_mine make_line make_bomb make_omni make_tint make_bonus fossil fossil_full wafer road_walk
fizzpurple fizzpurplelayer fizzblue fizzbluelayer plate_blocker triple_blocker mine_mine
mine_line mine_bomb mine_omni mine_tint line_mine line_line line_bomb line_omni line_tint
bomb_mine bomb_line bomb_bomb bomb_omni bomb_tint omni_mine omni_line omni_bomb omni_omni
omni_tint tint_mine tint_line tint_bomb tint_omni tint_tint frog_any duck snake frog snail gum
butterfly cats statue bird aquarium jam_reciever energy_cube_reciever bubble egg pearl
waterfish flower sausage leaf bank boomberry drill jewel blooplet blooplet_box grassball
grassball_double grassball_pink magnet book cage icecream coin dog cookie bound_x hotlava_x
stone_x honey_x frozen_x gold_tile_x ice_x triple_blocker_x gum_x leaf_x magnet_x wafer_x
magicchip coloredstone bush""".split()

PLAIN = """bound chocolate frozen hotlava honey stone grass ice food jam energycube diamond mine
line bomb omni tint wafer snake snail gum butterfly statue bird aquarium bubble egg pearl flower
sausage leaf bank boomberry drill jewel blooplet magnet book cage coin dog cookie
bush""".split()

BONUSES = ["mine", "line", "bomb", "omni", "tint"]  # ranked low to high

FIXED = {
    "magicchip": "TaskChipPurple",
    "bonus": "TaskBonusAny",
    "make_bonus": "TaskBonusAny",
    "honeybee": "TaskHoneyBee",
    "gold_tile": "TaskGoldenTile",
    "triple_blocker": "TaskTripleBorder",
    "plate_blocker": "TaskPlateBlocker",
    "fish": "TaskFishyAny",
    "fossil": "Mode_fossils",
    "fossil_full": "Mode_fossils",
    "road_walk": "Mode_road",
    "frog_any": "Mode_frog",
    "frog": "Mode_frog",
    "duck": "Mode_ducks",
    "fizzpurple": "TaskFizzPurple",
    "fizzpurplelayer": "TaskFizzPurpleLayer",
    "fizzblue": "TaskFizzBlue",
    "fizzbluelayer": "TaskFizzBlueLayer",
    "cats": "TaskCatBusket",
    "jam_reciever": "TaskJamReciever",
    "energy_cube_reciever": "TaskEnergyCubeReciever",
    "waterfish": "TaskWaterFish",
    "blooplet_box": "TaskBlooplet",
    "grassball": "TaskGrassBall",
    "grassball_double": "TaskGrassBallDouble",
    "grassball_pink": "TaskGrassBallPink",
    "icecream": "TaskIceCream",
    "coloredstone": "TaskColoredStone",
}

X_IDS = """bound_x hotlava_x stone_x honey_x frozen_x gold_tile_x ice_x triple_blocker_x gum_x
leaf_x magnet_x wafer_x""".split()

DIAMOND_KEYS = ["diamond", "purple", "blue", "green", "orange", "red", "yellow", "super",
                "magicchip"]


def cap(text):
    return text[:1].upper() + text[1:]


def base(key):
    if key in PLAIN:
        return "Task" + cap(key)
    if key in ("purple", "blue", "green", "orange", "red", "yellow", "super"):
        return "TaskChip" + cap(key)
    if key in FIXED:
        return FIXED[key]
    if key.startswith("make_") and key[5:] in BONUSES:
        return base(key[5:])
    if key in X_IDS:
        return base(key[:-2])
    a, b = key.split("_")
    hi, lo = sorted([a, b], key=BONUSES.index, reverse=True)
    return "Task" + cap(hi) + cap(lo)


def symbol(key, diamonds):
    namespace = "GameUI_diamonds" if diamonds and key in DIAMOND_KEYS else "GameUI"
    b = base(key)
    return namespace + "." + b + "." + b


def main():
    assert len(KEYS) == 120 and len(set(KEYS)) == 120
    assert len(PLAIN) == 43
    print("// Written by tests/tools/task_icons.py; do not edit.")
    print("// clang-format off")
    print("#pragma once")
    print()
    print("#include <array>")
    print("#include <string_view>")
    print()
    print("namespace task_icon_golden {")
    print()
    print("struct Row {")
    print("    std::string_view key;")
    print("    std::string_view plain;")
    print("    std::string_view diamonds;")
    print("};")
    print()
    print("inline constexpr std::array<Row, %d> kRows{{" % len(KEYS))
    for key in KEYS:
        print('    {"%s", "%s", "%s"},' % (key, symbol(key, False), symbol(key, True)))
    print("}};")
    print()
    print("}  // namespace task_icon_golden")


if __name__ == "__main__":
    main()
