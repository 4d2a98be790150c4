#pragma once
// The play options the match screen sets on a field before a game.

namespace match3 {

struct Match3PlayConfig {
    // Moves may be submitted while the engine still processes the previous one.
    bool allowNonBlockingMoves = false;
};

}  // namespace match3
