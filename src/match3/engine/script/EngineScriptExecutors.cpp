/*
 * Lends out the Lua coroutines that trigger actions run on: a finished one is emptied and kept for
 * the next taker, any other is disposed and leaves the count. executors_ counts free and lent ones
 * together.
 */
#include "match3/engine/script/EngineScript.h"

#include "lua/LuaState.h"
#include "match3/engine/script/ScriptModuleTask.h"

// The pool of executor coroutines the trigger actions run on, and the values a run hands them.

namespace match3 {

std::shared_ptr<kestrel::LuaState> EngineScript::takeLuaExecutor() {
    if (!freeExecutors_.empty()) {
        std::shared_ptr<kestrel::LuaState> executor = std::move(freeExecutors_.back());
        freeExecutors_.pop_back();
        return executor;
    }
    // With MaxThreads at 32, a count of 32 still passes and makes the 33rd; at 33 the caller gets
    // null.
    if (executors_ > MaxThreads)
        return nullptr;
    kestrel::LuaState& main = getMainLua();
    std::shared_ptr<kestrel::LuaState> executor = main.newThread("script");
    // newThread leaves the thread on the main stack; without the pop each new executor would cost
    // a slot there.
    main.pop(1);
    ++executors_;
    return executor;
}

void EngineScript::releaseLuaExecutor(std::shared_ptr<kestrel::LuaState> executor) {
    // Status 0 is Lua's OK, so a coroutine that yielded or failed is not reused.
    if (executor->isValid() && executor->getStatus() == 0) {
        executor->setTop(0);
        freeExecutors_.push_back(std::move(executor));
        return;
    }
    executor->disposeThread();
    --executors_;
}

void EngineScript::pushParam(kestrel::LuaState& lua, const TriggerParam& param) {
    if (std::holds_alternative<std::monostate>(param)) {
        lua.pushNil();
    } else if (const double* number = std::get_if<double>(&param)) {
        lua.pushNumber(*number);
    } else if (const std::string* text = std::get_if<std::string>(&param)) {
        lua.pushString(*text);
    } else {
        PushTask(lua, std::get<GoalTask*>(param));
    }
}

}  // namespace match3
