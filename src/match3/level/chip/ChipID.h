/*
 * Gives the readers, the kinds and the data records one shared spelling of the ids, so that what
 * is stored can be matched on read. The constants are views of string literals, valid for the
 * whole process.
 */
#pragma once
// The chip ids, the older ids accepted on read, and the chip data ids.

#include <string_view>

namespace match3 {

// Chip ids and data ids are matched by different readers, ChipRegistry::Read and ReadData, so the
// same text may stand in both groups. Changing a text changes what existing level files resolve
// to.
struct ChipID {
    static constexpr std::string_view ID_NORMAL = "normal";
    static constexpr std::string_view ID_BOMB = "bomb";
    static constexpr std::string_view ID_MINE = "mine";
    static constexpr std::string_view ID_FISH = "fish";
    static constexpr std::string_view ID_TINT = "tint";
    static constexpr std::string_view ID_LINE = "line";
    static constexpr std::string_view ID_OMNI = "omni";
    static constexpr std::string_view ID_DIAMOND = "diamond";
    static constexpr std::string_view ID_BIRD = "bird";
    static constexpr std::string_view ID_WATERFISH = "waterfish";
    static constexpr std::string_view ID_WAFER = "wafer";
    static constexpr std::string_view ID_CHOCOLATE = "chocolate";
    static constexpr std::string_view ID_FOOD = "food";
    static constexpr std::string_view ID_CHARACTER = "character";
    static constexpr std::string_view ID_FROG = "frog";
    static constexpr std::string_view ID_SNAIL = "snail";
    static constexpr std::string_view ID_EGG = "egg";
    static constexpr std::string_view ID_CLAM = "clam";
    static constexpr std::string_view ID_GRASSBALL = "grassball";
    static constexpr std::string_view ID_ALTMINE = "altmine";
    static constexpr std::string_view ID_ALTLINE = "altline";
    static constexpr std::string_view ID_ALTBOMB = "altbomb";
    static constexpr std::string_view ID_ALTOMNI = "altomni";
    static constexpr std::string_view ID_COIN = "coin";
    static constexpr std::string_view ID_COOKIE = "cookie";
    static constexpr std::string_view ID_MAGICCHIP = "magicchip";
    // Older ids, read as "tint" and "omni".
    static constexpr std::string_view ID_COLORING = "coloring";
    // Read accepts it beside "omni" and returns the same kind, which is made with the id "omni".
    static constexpr std::string_view ID_MULTICOLOR = "multicolor";
    // Chip data ids; the second is the older one.
    static constexpr std::string_view ID_DATA_CONTAINER = "container";
    // The same text as ID_SNAIL: as a chip id it means the snail kind, as a data id a container,
    // whose getID gives "container".
    static constexpr std::string_view ID_DATA_CONTAINER_COMPAT = "snail";
    static constexpr std::string_view ID_REDBUTTERFLY = "redbutterfly";
    static constexpr std::string_view ID_VIOLETBUTTERFLY = "violetbutterfly";
};

}  // namespace match3
