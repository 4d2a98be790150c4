/*
 * Runs the condition and action of a level script's trigger and moves them in and out of a
 * snapshot. A condition is either a Lua function called to its end or a check of the field's
 * goals. A Lua action runs as a coroutine: start and resume both pass their result to after, which
 * tells finished from waiting. Read rebuilds a part by the "id" that its store wrote. Lua parts
 * are taken from a shared free list and given back in dispose, so a part must not be used after
 * that.
 */
#include "match3/engine/script/ScriptTrigger.h"

#include <utility>

#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/WaveActions.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

TriggerLuaCondition* TriggerLuaCondition::Make(std::shared_ptr<kestrel::LuaReference> function) {
    TriggerLuaCondition* condition = kestrel::FreeList<TriggerLuaCondition>::Shared().Take();
    condition->function_ = std::move(function);
    return condition;
}

bool TriggerLuaCondition::check(EngineScript& script, kestrel::LuaState& lua,
                                const TriggerParams& params) {
    // The function goes on the stack first and the parameters above it in order, as a Lua call
    // expects; the count given to the call must match what was pushed.
    function_->push(lua);
    for (const TriggerParam& param : params)
        script.pushParam(lua, param);
    lua.call(static_cast<int>(params.size()), 1);
    const bool result = lua.toBoolean(-1);
    // The result is read before it is popped; the pop leaves the main state's stack as it was
    // before the check.
    lua.pop(1);
    return result;
}

void TriggerLuaCondition::dispose() {
    if (function_)
        function_->dispose();
    // Drops the shared pointer before the object goes back to the list, so a pooled condition
    // doesn't keep the Lua reference alive.
    function_.reset();
    kestrel::FreeList<TriggerLuaCondition>::Shared().Give(this);
}

void TriggerLuaCondition::store(EngineScript& script, kestrel::IStore& store) const {
    store.storeStringID("id", "lua");
    store.storeInt("ref", script.saveLuaReference(function_));
}

void TriggerConditionNoGoals::store(EngineScript&, kestrel::IStore& store) const {
    store.storeStringID("id", "nogoals");
}

TriggerCondition* TriggerCondition::Read(EngineScript& script, kestrel::IRead& read) {
    const std::string id = read.readString("id", std::nullopt).value_or("");
    if (id == "nogoals")
        return &TriggerConditionNoGoals::Instance();
    if (id == "lua") {
        if (std::shared_ptr<kestrel::LuaReference> function =
                script.loadLuaReference(read.readInt("ref", 0)))
            return TriggerLuaCondition::Make(std::move(function));
    }
    // Reached for an unknown or missing id, and also for "lua" when its "ref" loads no function.
    throw EngineExternalError("invalid_condition", "can't parse trigger condition");
}

// One object serves every trigger with this condition. It keeps no state and its dispose does
// nothing, so several triggers can hold it and each dispose it.
TriggerConditionNoGoals& TriggerConditionNoGoals::Instance() {
    static TriggerConditionNoGoals instance;
    return instance;
}

bool TriggerConditionNoGoals::check(EngineScript& script, kestrel::LuaState&,
                                    const TriggerParams&) {
    return !script.engine().field().hasGoals();
}

TriggerLuaAction* TriggerLuaAction::Make(std::shared_ptr<kestrel::LuaReference> function) {
    TriggerLuaAction* action = kestrel::FreeList<TriggerLuaAction>::Shared().Take();
    action->function_ = std::move(function);
    // A pooled action may have been used before, so the count of yielded values starts again from
    // zero.
    action->yielded_ = 0;
    return action;
}

bool TriggerLuaAction::start(EngineScript& script, kestrel::LuaState& lua,
                             const TriggerParams& params) {
    function_->push(lua);
    for (const TriggerParam& param : params)
        script.pushParam(lua, param);
    return after(lua, lua.resume(static_cast<int>(params.size())));
}

bool TriggerLuaAction::resume(EngineScript&, kestrel::LuaState& lua) {
    return after(lua, lua.resume(yielded_));
}

// The result is either ResumeCompleted or the number of values yielded. If the script yields two
// values, yielded_ becomes 2 and the next resume passes 2 as its argument count, which hands the
// same two values back.
bool TriggerLuaAction::after(kestrel::LuaState&, int32_t result) {
    if (result == kestrel::LuaState::ResumeCompleted) {
        yielded_ = 0;
        return true;
    }
    yielded_ = result;
    return false;
}

void TriggerLuaAction::dispose() {
    if (function_)
        function_->dispose();
    function_.reset();
    yielded_ = 0;
    kestrel::FreeList<TriggerLuaAction>::Shared().Give(this);
}

void TriggerLuaAction::store(EngineScript& script, kestrel::IStore& store) const {
    store.storeStringID("id", "lua");
    store.storeInt("ref", script.saveLuaReference(function_));
}

TriggerAction* TriggerAction::Read(EngineScript& script, kestrel::IRead& read) {
    const std::string id = read.readString("id", std::nullopt).value_or("");
    if (id == "stdwave")
        return StdWaveAction::Read(script, read);
    if (id == "startupwave")
        return StartupWaveAction::Read(script, read);
    if (id == "lua") {
        if (std::shared_ptr<kestrel::LuaReference> function =
                script.loadLuaReference(read.readInt("ref", 0)))
            return TriggerLuaAction::Make(std::move(function));
    }
    // As with conditions, a "lua" action whose reference can't be loaded ends here too, so the
    // caller never gets an action without its function.
    throw EngineExternalError("invalid_action", "can't parse trigger action");
}

ScriptTrigger* ScriptTrigger::Make(const TriggerEvent& event, TriggerEventInfo* eventInfo,
                                   TriggerCondition* condition, TriggerAction* action) {
    ScriptTrigger* trigger = Allocate();
    trigger->initialize(event, eventInfo, condition, action);
    return trigger;
}

ScriptTrigger* ScriptTrigger::Allocate() {
    return new ScriptTrigger();
}

void ScriptTrigger::initialize(const TriggerEvent& event, TriggerEventInfo* eventInfo,
                               TriggerCondition* condition, TriggerAction* action) {
    // The event is kept by address, so it must outlive the trigger. A non-null event_ is also what
    // makes initialized() true.
    event_ = &event;
    eventInfo_ = eventInfo;
    condition_ = condition;
    action_ = action;
    alive = true;
    repeating = false;
    priority = 0;
}

void ScriptTrigger::dispose() {
    if (disposed_)
        throw EngineInternalError("double free");
    // Set before the parts are disposed, so a second call made while they are being disposed
    // raises as well.
    disposed_ = true;
    // Each pointer is cleared before its part is disposed, so the trigger's getters return none
    // rather than a part already given back.
    if (TriggerEventInfo* info = std::exchange(eventInfo_, nullptr))
        info->dispose();
    if (TriggerCondition* condition = std::exchange(condition_, nullptr))
        condition->dispose();
    if (TriggerAction* action = std::exchange(action_, nullptr))
        action->dispose();
}

}  // namespace match3
