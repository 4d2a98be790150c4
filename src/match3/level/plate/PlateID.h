#pragma once
// The ids of the plate kinds.

#include <string_view>

namespace match3 {

struct PlateID {
    static constexpr std::string_view Blocker = "blocker";
    static constexpr std::string_view TripleBlocker = "triple_blocker";
    static constexpr std::string_view Solid = "solid";
};

}  // namespace match3
