#pragma once
// The table from a chip's saved snapshot id to the kind the snapshot reader recreates.

#include <string_view>

namespace kestrel {
class IRead;
}

namespace match3 {

class Chip;
class Match3Engine;

// The engine's registry; the level model has its own of the same name for level chips.
namespace engine {

class ChipRegistry {
public:
    static constexpr std::string_view ID_NORMAL = "normal";
    static constexpr std::string_view ID_MINE = "mine";
    static constexpr std::string_view ID_LINE = "line";
    static constexpr std::string_view ID_BOMB = "bomb";
    static constexpr std::string_view ID_OMNI = "omni";
    static constexpr std::string_view ID_TINT = "tint";
    static constexpr std::string_view ID_ALTMINE = "altmine";
    static constexpr std::string_view ID_ALTLINE = "altline";
    static constexpr std::string_view ID_ALTBOMB = "altbomb";
    static constexpr std::string_view ID_ALTOMNI = "altomni";
    static constexpr std::string_view ID_MAGICCHIP = "magicchip";
    static constexpr std::string_view ID_DIAMOND = "diamond";
    static constexpr std::string_view ID_FROG = "frog";
    static constexpr std::string_view ID_WATERFISH = "waterfish";
    static constexpr std::string_view ID_SNAIL = "snail";
    static constexpr std::string_view ID_CHARACTER = "character";
    static constexpr std::string_view ID_WAFER = "multistone";
    static constexpr std::string_view ID_FOOD = "food";
    static constexpr std::string_view ID_BIRD = "bird";
    static constexpr std::string_view ID_EGG = "egg";
    static constexpr std::string_view ID_CLAM = "clam";
    static constexpr std::string_view ID_GRASSBALL = "grassball";
    static constexpr std::string_view ID_COIN = "coin";
    static constexpr std::string_view ID_COOKIE = "cookie";

    // The chip of that id on the engine's field, after it read its keys from the current
    // record; none for an id not in the table (nothing is read then).
    static Chip* Make(Match3Engine& engine, std::string_view id, kestrel::IRead& read);
};

}  // namespace engine
}  // namespace match3
