#pragma once
// The play options of one side of a match, set on a field before a game. The scripts build
// them with "CreateMyConfig" of "core.game.model" (the key "allow_non_blocking_moves").

namespace match3 {

struct Match3PlayConfig {
    // Moves may be submitted while the engine still processes the previous one.
    bool allowNonBlockingMoves = false;

    // The defaults, used where the scripts give no configuration.
    static const Match3PlayConfig Default;
};

inline const Match3PlayConfig Match3PlayConfig::Default{};

}  // namespace match3
