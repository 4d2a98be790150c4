#pragma once
// Finds the Lua function a user-interface object calls back: the referenced function itself,
// or the function stored under a name in the referenced table. What is not there (no table,
// no such field) is pushed as nil, so that the protected call logs it with its context.

namespace kestrel {

class LuaReference;
class LuaState;

struct LuaCallbackLookup {
    // Pushes one value on lua: the reference's value when name is null, else its field name.
    static void Push(LuaState& lua, const LuaReference& ref, const char* name);
};

}  // namespace kestrel
