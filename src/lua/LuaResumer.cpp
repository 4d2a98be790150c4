/*
 * Wakes a waiting coroutine when a promise settles or a condition variable is signalled. Both go
 * through the state stored by attach and schedule its resume; with no state attached they do
 * nothing.
 */
#include "lua/LuaResumer.h"

#include "log/DebugFormat.h"
#include "lua/LuaState.h"

namespace kestrel {

void LuaResumer::attach(LuaState& lua) {
    if (lua_)
        throw Error("resumer already attached");
    lua_ = &lua;
}

std::shared_ptr<PromiseLuaResumer> PromiseLuaResumer::Make(const PromisePtr& promise) {
    auto resumer = std::make_shared<PromiseLuaResumer>();
    std::weak_ptr<PromiseLuaResumer> weak = resumer;
    auto settle = [weak](bool ok, const Value& value) {
        std::shared_ptr<PromiseLuaResumer> self = weak.lock();
        if (!self || !self->lua())
            return;
        LuaState& lua = *self->lua();
        int base = lua.getTop();
        try {
            lua.pushBoolean(ok);
            // Only a rejection with an error is turned into text; any other reason reaches Lua as
            // a value.
            if (ok || !value.isError())
                lua.push(value);
            else
                lua.pushString(DebugFormat::Format(value));
        } catch (const std::exception& e) {
            // Pushing the value can throw after the boolean is already on the stack. Going back to
            // base drops it, so exactly the two values that scheduleResume is told of remain.
            lua.setTop(base);
            lua.pushBoolean(false);
            lua.pushString(std::string(e.what()));
        }
        lua.scheduleResume(2);
    };
    promise->then(
        [settle, resumer](const Value& v) {
            settle(true, v);
            return Value();
        },
        [settle, resumer](const Value& reason) {
            settle(false, reason);
            return Value();
        });
    return resumer;
}

void LuaCondVar::signal() {
    if (LuaState* lua = this->lua())
        lua->scheduleResume(0);
}

}  // namespace kestrel
