#pragma once
// Lua test helpers: a context with every library, running a chunk and reading its result.

#include <memory>
#include <string>

#include "async/Async.h"
#include "async/GreenThreadScheduler.h"
#include "lua/LuaContext.h"
#include "platform/headless/HeadlessHost.h"
#include "promise/Promise.h"

namespace kestrel::luatest {

// Runs the source on the main state and returns its first result converted.
inline Value Eval(LuaState& lua, const std::string& source) {
    int top = lua.getTop();
    lua.loadNamedString("=test", source);
    lua.call(0, 1);
    Value v = lua.toValue(-1);
    lua.setTop(top);
    return v;
}

// The message of the Lua error the source raises, or "no error".
inline std::string ErrorOf(LuaState& lua, const std::string& source) {
    int top = lua.getTop();
    try {
        lua.loadNamedString("=test", source);
        lua.call(0, 0);
    } catch (const LuaError& e) {
        lua.setTop(top);
        return e.what();
    }
    lua.setTop(top);
    return "no error";
}

// Runs frames of green threads and drains of the asynchronous queue with promise
// processing, as the application's frames do.
inline void Drain() {
    for (int i = 0; i < 20; ++i) {
        GreenThreadScheduler::Instance().processFrame();
        Promise::ProcessAll();
        Async::Instance().process();
    }
}

}  // namespace kestrel::luatest
