#pragma once
// The subchip ids.

#include <string_view>

namespace match3 {

struct SubchipID {
    static constexpr std::string_view ID_ENERGYCUBE = "energycube";
};

}  // namespace match3
