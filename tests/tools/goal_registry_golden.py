#!/usr/bin/env python3
"""Golden rows of the task type registry, written from the goal rules alone: every task type
id in registration order with the family that serves it, its count mask and the goal event
kinds it observes (in the order it appends them), and the two aliases. Families whose rules
live with the flow and support goals carry mask -1 and no events here.

Run: python3 tests/tools/goal_registry_golden.py > tests/match3/engine/goal/TaskTypeGolden.h"""

CHIP, SUBCHIP, COVER, COMBO, FOSSIL, TILE, PLATE, CELL = 1, 2, 4, 8, 16, 32, 64, 128

LAYER, WHOLE = "cover_layer_destroyed", "cover_destroyed"
TLAYER, TWHOLE = "tile_layer_destroyed", "tile_destroyed"


def chip(event, counts=True):
    return ("TaskTypeChip", CHIP if counts else 0, [event])


def bound(event):
    return ("TaskTypeBound", COVER, [event])


def cover(event):
    return ("TaskTypeCover", COVER, [event])


def tile(event):
    return ("TaskTypeTile", TILE, [event])


COLOR = ("TaskTypeColor", CHIP, ["chip_destroy"])
COMBO_T = ("TaskTypeCombo", 0, ["combo"])
FISHY = ("TaskTypeFishy", CHIP, ["chip_destroy"])
PLATE_T = ("TaskTypePlate", PLATE, ["plate_destroy"])
FOSSIL_T = ("TaskTypeFossil", FOSSIL, ["fossil_instance_collected"])

KINDS = ["mine", "line", "bomb", "omni", "tint"]

ROWS = [
    ("make_bonus", ("TaskTypeAnyBonus", CHIP, ["make_bonus"])),
    ("bonus", ("TaskTypeAnyBonus", CHIP, ["chip_destroy"])),
    ("chocolate", bound(LAYER)),
    ("hotlava", bound(LAYER)),
    ("stone", bound(LAYER)),
    ("fizzpurple", bound(WHOLE)),
    ("fizzpurplelayer", bound(LAYER)),
    ("fizzblue", bound(WHOLE)),
    ("fizzbluelayer", bound(LAYER)),
    ("bound", bound(LAYER)),
    ("honey", bound(LAYER)),
    ("frozen", bound(LAYER)),
    ("aquarium", bound(LAYER)),
    ("statue", bound(WHOLE)),
    ("bubble", FISHY),
    ("butterfly", cover(WHOLE)),
    ("cats", cover(LAYER)),
    ("wafer", chip("chip_layer_destroy")),
    ("food", chip("chip_layer_destroy")),
    ("diamond", chip("chip_destroy")),
    ("mine", chip("chip_destroy")),
    ("line", chip("chip_destroy")),
    ("bomb", chip("chip_destroy")),
    ("omni", chip("chip_destroy")),
    ("tint", chip("chip_destroy")),
    ("frog_any", chip("chip_destroy")),
    ("bird", ("TaskTypeBird", CHIP | COVER, [WHOLE, "chip_destroy"])),
    ("snail", chip("chip_destroy")),
    ("red", COLOR),
    ("green", COLOR),
    ("yellow", COLOR),
    ("purple", COLOR),
    ("orange", COLOR),
    ("blue", COLOR),
    ("super", COLOR),
] + [(a + "_" + b, COMBO_T) for a in KINDS for b in KINDS] + [
    ("duck", cover(LAYER)),
    ("energy_cube_reciever", ("TaskTypeReceiver", COVER, [WHOLE])),
    ("fish", FISHY),
    ("fossil_full", FOSSIL_T),
    ("fossil", FOSSIL_T),
    ("gum", ("TaskTypeGum", COVER | TILE, [LAYER, TLAYER])),
    ("honeybee", ("TaskTypeHoneyBee", COVER, [WHOLE])),
    ("energycube", ("TaskTypeEnergycubeFlow", CELL, ["energycube_flows"])),
    ("jam", ("TaskTypeJamFlow", CELL, ["jam_flows"])),
    ("jam_reciever", ("TaskTypeReceiver", COVER, [WHOLE])),
    ("make_mine", chip("make_bonus", False)),
    ("make_line", chip("make_bonus", False)),
    ("make_bomb", chip("make_bonus", False)),
    ("make_omni", chip("make_bonus", False)),
    ("make_tint", chip("make_bonus", False)),
    ("plate_blocker", PLATE_T),
    ("triple_blocker", PLATE_T),
    ("road_walk", ("TaskTypeWalk", CHIP, ["character_walks"])),
    ("snake", cover("snake_activated")),
    ("gold_tile", tile(TLAYER)),
    ("grass", tile(TLAYER)),
    ("ice", tile(TLAYER)),
    ("egg", chip("chip_destroy")),
    ("pearl", chip("chip_destroy")),
    ("waterfish", chip("chip_destroy")),
    ("flower", cover(LAYER)),
    ("sausage", ("TaskTypeSausage", COVER, ["dog_eats_sausage"])),
    ("leaf", bound(LAYER)),
    ("bank", cover(WHOLE)),
    ("boomberry", cover("boomberry_activated")),
    ("drill", cover("drill_activated")),
    ("jewel", cover(LAYER)),
    ("blooplet", cover(LAYER)),
    ("blooplet_box", ("TaskTypeBloopletBox", COVER, [WHOLE])),
    ("grassball", ("TaskTypeGrassBall", CHIP, ["chip_destroy"])),
    ("grassball_double", ("TaskTypeGrassBall", CHIP, ["chip_destroy"])),
    ("grassball_pink", ("TaskTypeGrassBall", CHIP, ["chip_destroy"])),
    ("magnet", ("TaskTypeMagnet", COVER, ["magnet_moves"])),
    ("book", ("TaskTypeBook", COVER, [LAYER])),
    ("cage", ("TaskTypeCage", COVER, [WHOLE])),
    ("icecream", ("TaskTypeIceCream", COVER, ["icecream_ball_collected"])),
    ("coin", chip("chip_destroy")),
    ("cookie", chip("chip_destroy")),
    ("bound_x", bound(WHOLE)),
    ("hotlava_x", bound(WHOLE)),
    ("stone_x", bound(WHOLE)),
    ("honey_x", bound(WHOLE)),
    ("frozen_x", bound(WHOLE)),
    ("gold_tile_x", tile(TWHOLE)),
    ("ice_x", tile(TWHOLE)),
    ("triple_blocker_x", PLATE_T),
    ("gum_x", tile(TWHOLE)),
    ("leaf_x", bound(WHOLE)),
    ("magnet_x", cover(WHOLE)),
    ("wafer_x", chip("chip_destroy")),
    ("magicchip", ("TaskTypeMagicChip", CHIP | COVER, ["chip_destroy"])),
    ("coloredstone", cover(WHOLE)),
    ("bush", ("TaskTypeBush", COVER, [WHOLE])),
    ("dog", ("TaskTypeSausageDog", COVER, [WHOLE])),
]

ALIASES = [("frog", "frog_any"), ("clam", "pearl")]

assert len(ROWS) == 119, len(ROWS)
assert len({r[0] for r in ROWS}) == 119

print("// Generated by tests/tools/goal_registry_golden.py; do not edit.")
print("#pragma once")
print()
print("#include <array>")
print("#include <cstdint>")
print("#include <string_view>")
print()
print("namespace match3::testing {")
print()
print("struct TaskTypeGoldenRow {")
print("    std::string_view id;")
print("    std::string_view family;")
print("    int32_t mask;")
print("    std::string_view events;")
print("};")
print()
print("inline constexpr std::array<TaskTypeGoldenRow, %d> TaskTypeGolden{{" % len(ROWS))
for id_, (family, mask, events) in ROWS:
    print('    {"%s", "%s", %d, "%s"},' % (id_, family, mask, ",".join(events)))
print("}};")
print()
print("inline constexpr std::array<std::array<std::string_view, 2>, %d> TaskTypeAliasGolden{{"
      % len(ALIASES))
for alias, target in ALIASES:
    print('    {"%s", "%s"},' % (alias, target))
print("}};")
print()
print("}  // namespace match3::testing")
