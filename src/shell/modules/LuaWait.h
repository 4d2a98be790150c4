#pragma once
// The waiting functions of the shell's modules. The work a wait is for starts only once the
// calling coroutine is sure to suspend: a call from a state that cannot wait (the main state,
// a thread of the coroutine library, a call from application code) is a Lua error and has no
// effect at all, so no request or load is left behind without its waiter.

#include <functional>
#include <string>

#include "lua/LuaState.h"
#include "promise/Promise.h"

namespace kestrel::luamodule {

// Suspends the calling coroutine until the promise that start() gives settles, then resumes
// it with true and the value or false and the reason. A main state raises "<function> waits
// for its result: call it from a coroutine".
int WaitFor(LuaState& lua, const std::string& function, std::function<PromisePtr()> start);

}  // namespace kestrel::luamodule
