#pragma once
// The play options the match screen sets on a field before a game.
// Issue 67 builds the rest.

namespace match3 {

struct Match3PlayConfig {
    // Moves may be submitted while the engine still processes the previous one.
    bool allowNonBlockingMoves = false;
};

}  // namespace match3
