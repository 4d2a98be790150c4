/*
 * Maps layer words to numbers through one constant table, scanned from the top until a word
 * matches.
 */
#include "match3/game/field/action/NamedSortLayers.h"

#include <utility>

namespace match3 {

namespace {

// Words must stay unique, since a later duplicate would never be reached; the order of rows is
// otherwise free.
constexpr std::pair<std::string_view, int32_t> Layers[] = {
    {"+parent", -1},
    {"-parent", -2},
    {"tile", 150},
    {"chip", 400},
    {"overgum", 420},
    {"undersausage", 243},
    {"overfood", 417},
    {"chip_moving", 410},
    {"chip_elevated", 480},
    {"flying_icecream", 505},
    {"butterfly", 460},
    {"birds", 404},
    {"chest", 224},
    {"bank", 225},
    {"bird_flying", 551},
    {"cats", 700},
    {"boomberries", 423},
    {"boomberryflying", 548},
    {"boomberryeffect", 422},
    {"boomberryplate", 248},
    {"bigeffect", 510},
    {"same", NamedSortLayers::SameAsOwner},
    {"overmissile", 651},
};

}  // namespace

std::optional<int32_t> NamedSortLayers::Find(std::string_view name) {
    // Two dozen short names: a straight scan costs less than hashing the word.
    for (const auto& [word, layer] : Layers)
        if (word == name)
            return layer;
    // "chip" gives 400, but "Chip" or an empty word ends here.
    return std::nullopt;
}

}  // namespace match3
