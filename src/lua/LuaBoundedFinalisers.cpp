/*
 * Replaces the global setmetatable so that a table with a `__gc` field gets a sentinel, and the
 * sentinel's own finaliser runs the script's function. The sentinel holds its table in slot 1, and
 * a registry table maps the table back to the sentinel. When the table becomes unreachable so does
 * the sentinel, and Lua then calls runFinaliser with it. BoundFinalisers has to run before scripts
 * can fetch the old setmetatable.
 */
#include "lua/LuaBoundedFinalisers.h"

#include <lauxlib.h>
#include <lua.h>

namespace kestrel {

namespace {

// The registry's weak-keyed table from a finalisable table to its sentinel.
const char* const Sentinels = "kestrel.finaliserSentinels";
// The registry's metatable of the sentinels.
const char* const SentinelType = "kestrel.finaliserSentinel";

int runFinaliser(lua_State* L) {
    lua_rawgeti(L, 1, 1);
    const int object = lua_gettop(L);
    // The metatable and its `__gc` are read now, not when the sentinel was made, so a metatable
    // removed or changed since then is respected.
    if (!lua_getmetatable(L, object))
        return 0;
    lua_pushliteral(L, "__gc");
    lua_rawget(L, -2);
    if (!lua_isfunction(L, -1))
        return 0;
    lua_State* co = lua_newthread(L);
    lua_pushvalue(L, -2);
    lua_pushvalue(L, object);
    lua_xmove(L, co, 2);
    const int status = lua_resume(co, L, 1);
    if (status == LUA_OK || status == LUA_YIELD)
        return 0;
    // The error value lies on the coroutine's stack and must be moved over before it can be raised
    // from L.
    lua_xmove(co, L, 1);
    return lua_error(L);
}

void addSentinel(lua_State* L, int object) {
    lua_getfield(L, LUA_REGISTRYINDEX, Sentinels);
    lua_pushvalue(L, object);
    // A table that already has a sentinel keeps it, so setting a metatable twice does not run the
    // finaliser twice.
    if (lua_rawget(L, -2) != LUA_TNIL) {
        lua_pop(L, 2);
        return;
    }
    lua_pop(L, 1);
    lua_pushvalue(L, object);
    lua_createtable(L, 1, 0);
    lua_pushvalue(L, object);
    // The sentinel refers to its table, yet the pair can be collected: in a table with weak keys,
    // a value reachable only through its own key does not keep that key alive.
    lua_rawseti(L, -2, 1);
    luaL_setmetatable(L, SentinelType);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// Lua 5.3's setmetatable, with the checks and messages of the base library.
int setMetatable(lua_State* L) {
    const int t = lua_type(L, 2);
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_argcheck(L, t == LUA_TNIL || t == LUA_TTABLE, 2, "nil or table expected");
    if (luaL_getmetafield(L, 1, "__metatable") != LUA_TNIL)
        return luaL_error(L, "cannot change a protected metatable");
    lua_settop(L, 2);
    if (t == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        // Any value but nil counts, even a non-function: a script may put the function in later,
        // and runFinaliser checks the type when it runs.
        if (lua_rawget(L, 2) != LUA_TNIL) {
            // Hidden while the metatable is set, so that Lua does not mark the table.
            lua_pushliteral(L, "__gc");
            lua_pushnil(L);
            lua_rawset(L, 2);
            lua_pushvalue(L, 2);
            lua_setmetatable(L, 1);
            // Puts back the original value, kept at index 3, so the script finds its metatable
            // unchanged.
            lua_pushliteral(L, "__gc");
            lua_pushvalue(L, 3);
            lua_rawset(L, 2);
            addSentinel(L, 1);
            lua_settop(L, 1);
            return 1;
        }
        lua_pop(L, 1);
    }
    lua_setmetatable(L, 1);
    return 1;
}

}  // namespace

void BoundFinalisers(lua_State* L) {
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, Sentinels);
    luaL_newmetatable(L, SentinelType);
    // `__gc` must be in place before the first sentinel gets this metatable, because Lua marks an
    // object for finalisation only if the field exists at that moment.
    lua_pushcfunction(L, runFinaliser);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
    lua_pushcfunction(L, setMetatable);
    lua_setglobal(L, "setmetatable");
}

}  // namespace kestrel
