/*
 * Reads the clock from a Lua count hook and logs one warning when a script entry overruns its
 * limit. The hook finds the context from whichever state is running and hands over to check, which
 * returns before touching the clock unless an entry is open, unwarned and not stopped.
 */
#include "lua/LuaEntryWatch.h"

#include <string>

#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaNative.h"

namespace kestrel {

LuaEntryWatch::LuaEntryWatch(lua_State* main) {
    lua_sethook(main, &LuaEntryWatch::Hook, LUA_MASKCOUNT, HookStep);
}

void LuaEntryWatch::Hook(lua_State* L, lua_Debug*) {
    LuaContext* context = LuaContext::FromNative(L);
    if (context)
        context->entryWatch().check(L);
}

void LuaEntryWatch::check(lua_State* L) {
    if (depth_ == 0 || warned_ || stopped_)
        return;
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    if (elapsed < limit_)
        return;
    // Set first, so later hook calls of this entry return at once; the next outermost Scope clears
    // it.
    warned_ = true;
    // The entry's function is the bottom of this thread's stack.
    std::string entry = "?";
    lua_Debug ar{};
    int deepest = -1;
    // Level 0 is the running function, so the last level found is the entry's.
    for (int level = 0; lua_getstack(L, level, &ar); ++level)
        deepest = level;
    if (deepest >= 0 && lua_getstack(L, deepest, &ar) && lua_getinfo(L, "S", &ar))
        entry = std::string(ar.short_src) + ":" + std::to_string(ar.linedefined);
    luaL_traceback(L, L, nullptr, 0);
    const std::string stack = lua_tostring(L, -1);
    lua_pop(L, 1);
    LuaContext* context = LuaContext::FromNative(L);
    Log.warning("lua",
                "A script entry of $(state) has run for more than $(seconds) s: the function "
                "at $(entry)\n$(stack)",
                Record{{"state", context ? context->getName() : std::string("?")},
                       {"seconds", limit_.count()},
                       {"entry", entry},
                       {"stack", stack}});
}

}  // namespace kestrel
