#pragma once
// The application's handle on a Lua value kept in the context's registry. It is bound to the
// context's main state (or the state given to bind); once the context is disposed it is
// invalid and does nothing.

#include <memory>
#include <vector>

#include "data/Value.h"

namespace kestrel {

class LuaState;
class LuaContext;

class LuaReference {
public:
    LuaReference(LuaState& bound, int ref);
    ~LuaReference();
    LuaReference(const LuaReference&) = delete;
    LuaReference& operator=(const LuaReference&) = delete;

    LuaState& getLua() const { return *bound_; }
    // Raises KestrelError "luaref-disposed" after dispose.
    void push(LuaState& lua) const;
    void dispose();
    // The bound state is valid (the context lives); not whether the reference was disposed.
    bool isValid() const;
    // Calls the referenced function with the arguments; its first result converted, or null
    // (also when the call failed, which is logged, or the context is gone).
    Value invoke(const std::vector<Value>& args = {});
    // Binds to another state of the same context; a coroutine is watched, so a reference
    // bound to a disposed coroutine is invalid.
    void bind(LuaState& lua);

private:
    LuaState* bound_;
    LuaContext* context_;
    std::weak_ptr<bool> contextAlive_;
    std::weak_ptr<LuaState> boundCoroutine_;
    bool coroutineBound_ = false;
    int ref_;
};

}  // namespace kestrel
