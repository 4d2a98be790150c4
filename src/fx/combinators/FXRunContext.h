#pragma once
// What the nodes of one list of running animations share while they advance: the part of the
// current step that a node which ended did not use, and the Lua state their Lua callbacks run
// on.

namespace kestrel {

class LuaState;

class FXRunContext {
public:
    LuaState* getLua() const { return lua_; }
    void setLua(LuaState* lua) { lua_ = lua; }

    // Seconds; set to the step's dt before a tree advances.
    double timeLeft = 0;

private:
    LuaState* lua_ = nullptr;
};

}  // namespace kestrel
