#pragma once
// One run of an engine event: the triggers selected when the event was reported (every
// condition tested while the run is built), run in descending priority, each action on an
// executor coroutine lent by the engine script. An action that waits suspends the whole run,
// which the engine resumes at its next steps. Pooled: Make takes one, dispose gives it back.

#include <cstdint>
#include <memory>
#include <vector>

#include "match3/engine/script/TriggerEvent.h"

namespace kestrel {
class LuaState;
}  // namespace kestrel

namespace match3 {

class EngineScript;
class ScriptTrigger;

class TriggerProcessing {
public:
    static TriggerProcessing* Make(EngineScript& script, const TriggerEvent& event);
    // Offers a trigger while the run is built: a live one whose condition holds is kept.
    void add(ScriptTrigger* trigger, const TriggerParams& params);
    // Sorts the selection and runs it; true when every trigger finished, false when one
    // waits.
    bool startAsync(const TriggerParams& params);
    bool resumeAsync();
    // Gives a lent executor back (a waiting coroutine is discarded) and returns the run to its
    // pool.
    void dispose();
    ScriptTrigger* getRunningTrigger() const { return runningTrigger_; }
    const TriggerEvent& event() const { return *event_; }

private:
    void giveBack();

    EngineScript* script_ = nullptr;
    int32_t runIndex_ = 0;
    ScriptTrigger* runningTrigger_ = nullptr;
    std::shared_ptr<kestrel::LuaState> runningLua_;
    const TriggerEvent* event_ = nullptr;
    std::vector<ScriptTrigger*> runList_;
    TriggerParams params_;
};

}  // namespace match3
