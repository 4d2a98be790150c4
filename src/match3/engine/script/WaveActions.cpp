#include "match3/engine/script/WaveActions.h"

#include <utility>

#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/script/EngineScript.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

void spawn(EngineScript& script, Wave* wave) {
    script.engine().field().waveGenerator.spawnWave(wave);
}

}  // namespace

StdWaveAction* StdWaveAction::Make(std::shared_ptr<kestrel::LuaReference> function) {
    StdWaveAction* action = kestrel::FreeList<StdWaveAction>::Shared().Take();
    action->function_ = std::move(function);
    action->index_ = 0;
    return action;
}

bool StdWaveAction::start(EngineScript& script, kestrel::LuaState& lua, const TriggerParams&) {
    script.repeatCurrentTrigger();
    const size_t at = static_cast<size_t>(index_);
    if (at < regular_.size()) {
        spawn(script, regular_[at]);
        return false;
    }
    if (!loop_.empty()) {
        spawn(script, loop_[at - regular_.size()]);
        return false;
    }
    script.removeCurrentTrigger();
    if (!function_)
        return true;
    function_->push(lua);
    return runFunction(lua, lua.resume(0));
}

bool StdWaveAction::resume(EngineScript&, kestrel::LuaState& lua) {
    const size_t total = regular_.size() + loop_.size();
    if (static_cast<size_t>(index_) < total) {
        ++index_;
        if (static_cast<size_t>(index_) == total && !loop_.empty())
            index_ = static_cast<int32_t>(regular_.size());
        return true;
    }
    return runFunction(lua, lua.resume(0));
}

bool StdWaveAction::runFunction(kestrel::LuaState& lua, int32_t result) {
    if (result == kestrel::LuaState::ResumeCompleted)
        return true;
    lua.pop(result);
    return false;
}

void StdWaveAction::dispose() {
    if (function_)
        function_->dispose();
    function_.reset();
    regular_.clear();
    loop_.clear();
    index_ = 0;
    kestrel::FreeList<StdWaveAction>::Shared().Give(this);
}

StartupWaveAction* StartupWaveAction::Make() {
    StartupWaveAction* action = kestrel::FreeList<StartupWaveAction>::Shared().Take();
    action->index_ = 0;
    return action;
}

void StartupWaveAction::setFollowup(StdWaveAction* followup) {
    if (StdWaveAction* old = std::exchange(followup_, followup))
        old->dispose();
}

bool StartupWaveAction::start(EngineScript&, kestrel::LuaState&, const TriggerParams&) {
    return false;
}

bool StartupWaveAction::resume(EngineScript& script, kestrel::LuaState&) {
    if (static_cast<size_t>(index_) < waves_.size()) {
        spawn(script, waves_[static_cast<size_t>(index_)]);
        ++index_;
        return false;
    }
    if (StdWaveAction* followup = std::exchange(followup_, nullptr)) {
        script.createTrigger(TriggerEvent::Rest, nullptr, &TriggerConditionNoGoals::Instance(),
                             followup);
    }
    return true;
}

void StartupWaveAction::dispose() {
    setFollowup(nullptr);
    waves_.clear();
    index_ = 0;
    kestrel::FreeList<StartupWaveAction>::Shared().Give(this);
}

}  // namespace match3
