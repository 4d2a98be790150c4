#pragma once
// Finalisers under the count hook. Lua runs a `__gc` metamethod with the hooks off, in a
// collection or when the state closes, so a looping finaliser could never be stopped. The
// global setmetatable installed here keeps Lua from marking a script's table for
// finalisation; a host sentinel, which lives and dies with the table, is marked instead, and
// its finaliser calls the table's `__gc` on a fresh coroutine, where the hook counts. An error
// of the finaliser (the budget's too) is raised as Lua raises a finaliser's error; a yield
// ends it.

struct lua_State;

namespace kestrel {

// Replaces the base library's setmetatable (which must be loaded).
void BoundFinalisers(lua_State* L);

}  // namespace kestrel
