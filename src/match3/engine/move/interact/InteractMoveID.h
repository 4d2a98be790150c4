#pragma once

namespace match3 {

// Type ids of the player's direct moves.
struct InteractMoveID {
    static constexpr const char* Swap = "swap";
    static constexpr const char* Use = "use";
};

}  // namespace match3
