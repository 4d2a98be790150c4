/*
 * Collects triggers for one run, then executes their actions one at a time on borrowed Lua states.
 * Calls go Make, add for each candidate, startAsync once, resumeAsync until it returns true, then
 * dispose. While an action waits, runningTrigger_, runningLua_ and runIndex_ mark the place to
 * continue from. A LuaError is passed to the script's luaError, and the action then counts as
 * finished, so one failing action does not hold up the rest.
 */
#include "match3/engine/script/TriggerProcessing.h"

#include <utility>

#include "lua/LuaError.h"
#include "lua/LuaState.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/PriorityOrder.h"
#include "match3/engine/script/ScriptTrigger.h"
#include "utils/FreeList.h"

namespace match3 {

TriggerProcessing* TriggerProcessing::Make(EngineScript& script, const TriggerEvent& event) {
    TriggerProcessing* run = kestrel::FreeList<TriggerProcessing>::Shared().Take();
    run->script_ = &script;
    run->event_ = &event;
    run->runIndex_ = 0;
    return run;
}

void TriggerProcessing::add(ScriptTrigger* trigger, const TriggerParams& params) {
    if (!trigger->alive)
        return;
    if (TriggerCondition* condition = trigger->condition()) {
        // Stays false when the check raises a LuaError, so a trigger whose condition fails that
        // way is left out.
        bool holds = false;
        EngineScript::LuaEntry entry(*script_);
        try {
            holds = condition->check(*script_, script_->getMainLua(), params);
        } catch (const kestrel::LuaError& e) {
            script_->checkFailure(nullptr);
            script_->luaError(e);
            script_->cleanMainLua();
        }
        script_->checkFailure(nullptr);
        if (!holds)
            return;
    }
    runList_.push_back(trigger);
}

bool TriggerProcessing::startAsync(const TriggerParams& params) {
    // The order is worked out on indices: priorities 1, 5, 3 give 1, 2, 0, and the list is rebuilt
    // from them.
    std::vector<int32_t> priorities;
    priorities.reserve(runList_.size());
    for (const ScriptTrigger* trigger : runList_)
        priorities.push_back(trigger->priority);
    std::vector<ScriptTrigger*> ordered;
    ordered.reserve(runList_.size());
    for (size_t index : PriorityOrder(priorities))
        ordered.push_back(runList_[index]);
    runList_.swap(ordered);
    runIndex_ = 0;
    // Copied because later triggers may start from resumeAsync, long after the caller's list is
    // gone.
    params_ = params;
    runningTrigger_ = nullptr;
    return resumeAsync();
}

bool TriggerProcessing::resumeAsync() {
    // Null on the call from startAsync, which goes straight to the loop.
    if (runningTrigger_) {
        bool finished = true;
        script_->chargeResume(runningTrigger_);
        EngineScript::LuaEntry entry(*script_, true);
        try {
            finished = runningTrigger_->action()->resume(*script_, *runningLua_);
        } catch (const kestrel::LuaError& e) {
            script_->checkFailure(runningTrigger_);
            script_->luaError(e);
        }
        script_->checkFailure(runningTrigger_);
        if (!finished)
            return false;
        runningTrigger_ = nullptr;
        ++runIndex_;
        giveBack();
    }
    while (static_cast<size_t>(runIndex_) < runList_.size()) {
        ScriptTrigger* trigger = runList_[static_cast<size_t>(runIndex_)];
        // Tested again, since an earlier action of this run may have killed a trigger after its
        // selection.
        if (trigger->alive) {
            // A one-shot trigger dies before its action starts, so the same event reported from
            // within that action does not select it again.
            if (!trigger->repeating)
                trigger->alive = false;
            runningTrigger_ = trigger;
            TriggerAction* action = trigger->action();
            if (!action) {
                runningTrigger_ = nullptr;
            } else if (std::shared_ptr<kestrel::LuaState> lua = script_->takeLuaExecutor()) {
                runningLua_ = std::move(lua);
                bool finished = true;
                EngineScript::LuaEntry entry(*script_);
                try {
                    finished = action->start(*script_, *runningLua_, params_);
                } catch (const kestrel::LuaError& e) {
                    script_->checkFailure(trigger);
                    script_->luaError(e);
                }
                script_->checkFailure(trigger);
                // Leaves the trigger, its executor and the unadvanced runIndex_ in place for
                // resumeAsync.
                if (!finished)
                    return false;
                runningTrigger_ = nullptr;
                giveBack();
            } else {
                script_->luaError(
                    kestrel::LuaError(kestrel::LuaError::Runtime,
                                      "maximum number of threads exceeded (too deep recursion?)"));
                runningTrigger_ = nullptr;
            }
        }
        ++runIndex_;
    }
    return true;
}

void TriggerProcessing::giveBack() {
    // Moving empties runningLua_, so a repeated call returns nothing twice.
    if (std::shared_ptr<kestrel::LuaState> lua = std::move(runningLua_))
        script_->releaseLuaExecutor(std::move(lua));
}

void TriggerProcessing::dispose() {
    runList_.clear();
    params_.clear();
    // Needs script_, so it must come before the pointer is cleared.
    giveBack();
    runningTrigger_ = nullptr;
    script_ = nullptr;
    event_ = nullptr;
    kestrel::FreeList<TriggerProcessing>::Shared().Give(this);
}

}  // namespace match3
