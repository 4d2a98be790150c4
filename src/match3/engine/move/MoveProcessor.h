#pragma once
// Takes the player's moves into the engine: acceptance checks, submission and moves queued
// for a later tick. Until swap evaluation exists, no submitted move is valid.

#include <cstdint>
#include <functional>

#include "match3/engine/move/EngineMove.h"

namespace match3 {

class Match3Engine;

class MoveProcessor {
public:
    // Receives whether the submission succeeded.
    using Callback = std::function<void(bool valid)>;

    explicit MoveProcessor(Match3Engine& engine) : engine_(engine) {}
    MoveProcessor(const MoveProcessor&) = delete;
    MoveProcessor& operator=(const MoveProcessor&) = delete;

    bool willAcceptMove(const EngineMove& move) const;
    // Reports onMoveSubmitted, then evaluates and performs the move; whether it was valid.
    bool submitMove(EngineMove& move);
    // Queues a MoveEvent with a copy of the move at the absolute tick.
    void queueMove(int32_t timestamp, const EngineMove& move, Callback callback = {});
    // A queued move's tick came: submits it; without a callback a failure is reported with
    // onError "move_event_failed".
    void processMoveFromEvent(EngineMove& move, const Callback& callback);

    Match3Engine& engine() const { return engine_; }

private:
    Match3Engine& engine_;
};

}  // namespace match3
