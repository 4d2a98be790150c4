#pragma once
// Idle nudges: while the board is on screen, now and then an object on a random cell of the
// window at the active frame's corner gets a small nudge, each one pausing the next by what it
// answers, else by the tunable delay spread over one round of the window.

#include <cstdint>
#include <functional>

namespace match3 {

class EngineCell;
class GameConstants;
class GameFieldEngine;

class FieldNudges {
public:
    // Cells of the window at the active frame's corner that nudges pick from, and the most
    // nudges one frame makes.
    static constexpr int32_t NudgeWindow = 9;
    static constexpr int32_t MaxNudgesPerFrame = NudgeWindow * NudgeWindow;

    // The field's engine and tunables (ObjectNudgeDelay).
    FieldNudges(const GameFieldEngine& engine, const GameConstants& constants)
        : engine_(engine), constants_(constants) {}

    // The frame's nudges, after the state machine's step.
    void nudge(double dt);

    // Nudges the object shown on an engine cell and answers its extra pause in seconds (NaN
    // for none). Set by the mapping of engine pieces to objects; without it nothing is nudged.
    std::function<double(EngineCell& cell)> objectNudger;

private:
    double nudgeOne();

    const GameFieldEngine& engine_;
    const GameConstants& constants_;
    double nextNudgeDelay_ = 0;
};

}  // namespace match3
