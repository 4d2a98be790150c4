#pragma once
// The trigger actions that bring a level's waves onto the board, one wave per engine step.
//
// StdWaveAction spawns its regular waves, one per run of its trigger (a "rest" trigger that
// waits for a frame without goals), then cycles through its loop waves for ever or, without
// loop waves, runs its optional Lua function once and ends its trigger.
// StartupWaveAction spawns all its waves within one run of its trigger, one per engine step,
// then installs its follow-up standard action under a new "rest" trigger.

#include <cstdint>
#include <memory>
#include <vector>

#include "match3/engine/script/ScriptTrigger.h"

namespace match3 {

class Wave;

class StdWaveAction final : public TriggerAction {
public:
    // The function (none allowed) runs after the regular waves when there are no loop waves.
    static StdWaveAction* Make(std::shared_ptr<kestrel::LuaReference> function);
    void addWave(Wave* wave) { regular_.push_back(wave); }
    void addLoopWave(Wave* wave) { loop_.push_back(wave); }
    bool start(EngineScript& script, kestrel::LuaState& lua, const TriggerParams& params) override;
    bool resume(EngineScript& script, kestrel::LuaState& lua) override;
    void dispose() override;
    // "id" "stdwave", "index", "action" (with a function), "regular" and "loop".
    void store(EngineScript& script, kestrel::IStore& store) const override;
    // Raises EngineExternalError "invalid_wave_action" for a wave the level does not have or
    // an index past the waves.
    static StdWaveAction* Read(EngineScript& script, kestrel::IRead& read);
    int32_t index() const { return index_; }

private:
    // Runs the function's coroutine on; what it yields is dropped.
    static bool runFunction(kestrel::LuaState& lua, int32_t result);

    std::shared_ptr<kestrel::LuaReference> function_;
    int32_t index_ = 0;
    std::vector<Wave*> regular_;
    std::vector<Wave*> loop_;
};

class StartupWaveAction final : public TriggerAction {
public:
    static StartupWaveAction* Make();
    void addWave(Wave* wave) { waves_.push_back(wave); }
    // Owned until it is installed; disposed with this action otherwise.
    void setFollowup(StdWaveAction* followup);
    bool start(EngineScript& script, kestrel::LuaState& lua, const TriggerParams& params) override;
    bool resume(EngineScript& script, kestrel::LuaState& lua) override;
    void dispose() override;
    // "id" "startupwave", "index", "waves" and, while it is not installed, the follow-up as
    // the object "followup": a snapshot taken before the run must still install it.
    void store(EngineScript& script, kestrel::IStore& store) const override;
    static StartupWaveAction* Read(EngineScript& script, kestrel::IRead& read);

private:
    int32_t index_ = 0;
    StdWaveAction* followup_ = nullptr;
    std::vector<Wave*> waves_;
};

}  // namespace match3
