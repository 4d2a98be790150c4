/*
 * Spawns waves step by step from trigger actions that are started once per run and then resumed
 * until they return true. The standard action spawns in start and moves its index in resume, so
 * the next run of its trigger takes the next wave; the start-up action spawns in resume and stays
 * within one run. The index carries the progress through a save. Waves are saved as positions in
 * the level's wave list, so a snapshot must be read against a level with the same waves in the
 * same order.
 */
#include "match3/engine/script/WaveActions.h"

#include <algorithm>
#include <string>
#include <utility>

#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/wave/WaveGenerator.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/level/Level.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

void spawn(EngineScript& script, Wave* wave) {
    script.engine().field().waveGenerator().spawnWave(wave);
}

void storeWaves(EngineScript& script, kestrel::IStore& store, std::string_view tag,
                const std::vector<Wave*>& waves) {
    // An empty list leaves no tag in the save, and readWaves returns an empty list for a missing
    // tag, so the two agree.
    if (waves.empty())
        return;
    const std::vector<Wave*>& all = script.engine().level()->getWaves();
    store.storeListBegin(tag);
    for (Wave* wave : waves) {
        store.storeListElementBegin();
        // The wave is found by address and saved as its position: the level's third wave becomes
        // 2.
        store.storeInt("wave",
                       static_cast<int32_t>(std::find(all.begin(), all.end(), wave) - all.begin()));
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

// The waves of the list, each one of the level's.
std::vector<Wave*> readWaves(EngineScript& script, kestrel::IRead& read, std::string_view tag) {
    std::vector<Wave*> waves;
    if (!read.beginReadList(tag))
        return waves;
    const Level* level = script.engine().level();
    const size_t count = level ? level->getWaves().size() : 0;
    while (read.beginReadListElement()) {
        const int32_t index = read.readInt("wave", 0);
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        // Without a level the count is 0 and the first listed wave is refused.
        if (index < 0 || static_cast<size_t>(index) >= count)
            throw EngineExternalError("invalid_wave_action", "wave action names wave " +
                                                                 std::to_string(index) +
                                                                 ", which the level does not have");
        waves.push_back(level->getWaves()[static_cast<size_t>(index)]);
        read.endReadListElement();
    }
    read.endReadList();
    return waves;
}

// Gives the action back to its pool when reading it fails.
template <class Action>
struct ActionGuard {
    Action* action;
    // release leaves null here, so a successful read disposes nothing.
    ~ActionGuard() {
        if (action)
            action->dispose();
    }
    Action* release() { return std::exchange(action, nullptr); }
};

}  // namespace

StdWaveAction* StdWaveAction::Make(std::shared_ptr<kestrel::LuaReference> function) {
    StdWaveAction* action = kestrel::FreeList<StdWaveAction>::Shared().Take();
    // The wave lists are not touched here, because dispose empties them before an object goes back
    // to the pool.
    action->function_ = std::move(function);
    action->index_ = 0;
    return action;
}

bool StdWaveAction::start(EngineScript& script, kestrel::LuaState& lua, const TriggerParams&) {
    // The trigger is asked to run again before a wave is spawned; once the waves are used up, it
    // is removed below instead.
    script.repeatCurrentTrigger();
    const size_t at = static_cast<size_t>(index_);
    if (at < regular_.size()) {
        spawn(script, regular_[at]);
        return false;
    }
    if (!loop_.empty()) {
        // With 2 regular and 3 loop waves, index 4 spawns loop_[2], the last loop wave.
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
    // An index below the total means that start spawned a wave. Otherwise start ran the function,
    // which yielded and is now continued.
    const size_t total = regular_.size() + loop_.size();
    if (static_cast<size_t>(index_) < total) {
        ++index_;
        // With 2 regular and 3 loop waves the index runs 0, 1, 2, 3, 4 and then goes from 5 back
        // to 2, so the regular waves are not repeated. Without loop waves it stays at the total,
        // which sends the next start to the function.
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

void StdWaveAction::store(EngineScript& script, kestrel::IStore& store) const {
    store.storeStringID("id", "stdwave");
    store.storeInt("index", index_);
    if (function_)
        store.storeInt("action", script.saveLuaReference(function_));
    storeWaves(script, store, "regular", regular_);
    storeWaves(script, store, "loop", loop_);
}

StdWaveAction* StdWaveAction::Read(EngineScript& script, kestrel::IRead& read) {
    ActionGuard<StdWaveAction> guard{Make(nullptr)};
    StdWaveAction* action = guard.action;
    const int32_t index = read.readInt("index", 0);
    action->function_ = script.loadLuaReference(read.readInt("action", 0));
    action->regular_ = readWaves(script, read, "regular");
    action->loop_ = readWaves(script, read, "loop");
    // With loop waves the index stays inside them; without, it may stand past the regular
    // waves, where the function runs.
    const size_t total = action->regular_.size() + action->loop_.size();
    // With 2 regular and 3 loop waves, 0 to 4 pass and 5 is refused, since start would read past
    // the loop waves. With 2 regular waves alone, 2 passes.
    if (index < 0 || static_cast<size_t>(index) > total ||
        (static_cast<size_t>(index) == total && !action->loop_.empty()))
        throw EngineExternalError("invalid_wave_action",
                                  "standard wave action index " + std::to_string(index) +
                                      " lies outside its " + std::to_string(total) + " waves");
    action->index_ = index;
    return guard.release();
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
    // With 3 waves, three calls spawn one wave each and return false; the fourth installs the
    // follow-up and ends the run.
    if (static_cast<size_t>(index_) < waves_.size()) {
        spawn(script, waves_[static_cast<size_t>(index_)]);
        ++index_;
        return false;
    }
    // Clearing the pointer hands the follow-up to the new trigger: dispose no longer touches it
    // and store no longer writes it.
    if (StdWaveAction* followup = std::exchange(followup_, nullptr)) {
        script.createTrigger(TriggerEvent::Rest, nullptr, &TriggerConditionNoGoals::Instance(),
                             followup);
    }
    return true;
}

void StartupWaveAction::store(EngineScript& script, kestrel::IStore& store) const {
    store.storeStringID("id", "startupwave");
    store.storeInt("index", index_);
    storeWaves(script, store, "waves", waves_);
    if (followup_) {
        store.storeObjectBegin("followup");
        followup_->store(script, store);
        store.storeObjectEnd();
    }
}

StartupWaveAction* StartupWaveAction::Read(EngineScript& script, kestrel::IRead& read) {
    ActionGuard<StartupWaveAction> guard{Make()};
    StartupWaveAction* action = guard.action;
    const int32_t index = read.readInt("index", 0);
    action->waves_ = readWaves(script, read, "waves");
    // An index equal to the count is valid: the waves are out and the follow-up is still to be
    // installed.
    if (index < 0 || static_cast<size_t>(index) > action->waves_.size())
        throw EngineExternalError("invalid_wave_action",
                                  "start-up wave action index " + std::to_string(index) +
                                      " lies outside its " + std::to_string(action->waves_.size()) +
                                      " waves");
    action->index_ = index;
    if (read.beginReadObject("followup")) {
        // From here this action owns the follow-up, so if a later step fails the guard disposes
        // both.
        action->setFollowup(StdWaveAction::Read(script, read));
        read.endReadObject();
    }
    return guard.release();
}

void StartupWaveAction::dispose() {
    setFollowup(nullptr);
    waves_.clear();
    index_ = 0;
    kestrel::FreeList<StartupWaveAction>::Shared().Give(this);
}

}  // namespace match3
