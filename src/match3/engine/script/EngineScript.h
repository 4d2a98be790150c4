#pragma once
// The level script runtime of one engine: the level's own script context, its triggers
// (turn start, start-up, rest, score, special action) run as coroutines, and whether any of
// them is still running. Without a script context, no trigger ever runs.

#include <cstdint>
#include <string_view>

#include "data/Value.h"

namespace match3 {

class GoalTask;
class Match3Engine;

class EngineScript {
public:
    static constexpr int32_t ProcessCompleted = 0;
    static constexpr int32_t ProcessYielded = 1;

    explicit EngineScript(Match3Engine& engine) : engine_(engine) {}
    EngineScript(const EngineScript&) = delete;
    EngineScript& operator=(const EngineScript&) = delete;

    void initialize() {}
    void reset() {}
    void dispose() {}
    void onTurnStart() {}
    void onTriggerStartup() {}
    void onTriggerRest() {}
    void onSpecialAction(std::string_view, const kestrel::ValueArray&) {}
    void onScore(int32_t) {}
    // A goal task scored, or left the task list: the level's "taskScore" and "taskEnded"
    // triggers, which start only with a script context.
    void onTaskScore(GoalTask*) {}
    void onTaskEnded(GoalTask*) {}
    bool willRespondToSpecialAction(std::string_view) const { return false; }
    bool isProcessing() const { return false; }
    // Resumes the running triggers.
    int32_t process() { return ProcessCompleted; }
    Match3Engine& engine() const { return engine_; }

private:
    Match3Engine& engine_;
};

}  // namespace match3
