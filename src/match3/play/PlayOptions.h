#pragma once
// How a headless play is set up: the seed, the preset, the goal that wins it and the safety
// caps that end a game which would never end by itself.

#include <cstdint>
#include <string>

namespace match3 {

class Match3EnginePreset;

class PlayOptions {
public:
    // Engine time one simulate call may advance, as the engine's headless owners use it.
    static constexpr int32_t TicksPerCall = 100000;

    int32_t seed = 1;
    // None: the registry's default preset.
    const Match3EnginePreset* preset = nullptr;
    // Completing all of the level's goal tasks wins (the environment's allowFinish).
    bool allowFinish = true;
    // A score that wins when reached; 0 or below: none.
    int32_t scoreGoal = -1;
    // The end-of-level bonus splash runs when the game is decided.
    bool allowValeSplash = true;
    // Engine ticks one turn may take (the clock restarts every turn): a board that cascades
    // for ever, as one whose generators have no weight, is stopped here.
    int32_t maxTicksPerTurn = 6000000;
    // Turns one game may take, reshuffles and all.
    int32_t maxTurns = 10000;

    // "allowFinish", "score goal N" or both, joined by " or "; "none" when neither is set.
    std::string describeGoal() const;
};

}  // namespace match3
