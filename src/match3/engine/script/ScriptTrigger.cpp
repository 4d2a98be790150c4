#include "match3/engine/script/ScriptTrigger.h"

#include <utility>

#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/script/EngineScript.h"
#include "utils/FreeList.h"

namespace match3 {

TriggerLuaCondition* TriggerLuaCondition::Make(std::shared_ptr<kestrel::LuaReference> function) {
    TriggerLuaCondition* condition = kestrel::FreeList<TriggerLuaCondition>::Shared().Take();
    condition->function_ = std::move(function);
    return condition;
}

bool TriggerLuaCondition::check(EngineScript& script, kestrel::LuaState& lua,
                                const TriggerParams& params) {
    function_->push(lua);
    for (const TriggerParam& param : params)
        script.pushParam(lua, param);
    lua.call(static_cast<int>(params.size()), 1);
    const bool result = lua.toBoolean(-1);
    lua.pop(1);
    return result;
}

void TriggerLuaCondition::dispose() {
    if (function_)
        function_->dispose();
    function_.reset();
    kestrel::FreeList<TriggerLuaCondition>::Shared().Give(this);
}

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

ScriptTrigger* ScriptTrigger::Make(const TriggerEvent& event, TriggerEventInfo* eventInfo,
                                   TriggerCondition* condition, TriggerAction* action) {
    ScriptTrigger* trigger = new ScriptTrigger();
    trigger->event_ = &event;
    trigger->eventInfo_ = eventInfo;
    trigger->condition_ = condition;
    trigger->action_ = action;
    return trigger;
}

void ScriptTrigger::dispose() {
    if (disposed_)
        throw EngineInternalError("double free");
    disposed_ = true;
    if (TriggerEventInfo* info = std::exchange(eventInfo_, nullptr))
        info->dispose();
    if (TriggerCondition* condition = std::exchange(condition_, nullptr))
        condition->dispose();
    if (TriggerAction* action = std::exchange(action_, nullptr))
        action->dispose();
}

}  // namespace match3
