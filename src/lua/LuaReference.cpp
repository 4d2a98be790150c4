/*
 * Keeps a Lua value in a registry slot so that the application can push or call it later. The
 * context and a bound coroutine are reached by plain pointers, and weak pointers beside them tell
 * whether those may still be followed.
 */
#include "lua/LuaReference.h"

#include "error/KestrelError.h"
#include "lua/LuaContext.h"
#include "lua/LuaNative.h"

namespace kestrel {

LuaReference::LuaReference(LuaState& bound, int ref)
    : bound_(&bound),
      context_(&bound.getContext()),
      contextAlive_(bound.getContext().aliveToken()),
      ref_(ref) {
    // The main state needs no weak pointer of its own, as contextAlive_ covers it.
    if (!bound.isMain())
        bind(bound);
}

void LuaReference::bind(LuaState& lua) {
    bound_ = &lua;
    coroutineBound_ = !lua.isMain();
    boundCoroutine_ = coroutineBound_ ? lua.weakSelf() : std::weak_ptr<LuaState>();
}

LuaReference::~LuaReference() {
    dispose();
}

bool LuaReference::isValid() const {
    if (contextAlive_.expired())
        return false;
    if (coroutineBound_) {
        // Locked before use, because bound_ may dangle once the coroutine is gone.
        std::shared_ptr<LuaState> state = boundCoroutine_.lock();
        return state && state->isValid();
    }
    return bound_->isValid();
}

void LuaReference::push(LuaState& lua) const {
    if (ref_ == 0)
        throw KestrelError("luaref-disposed", "Lua reference was disposed");
    lua.getRegistry(ref_);
}

void LuaReference::dispose() {
    // A ref_ of 0 marks a disposed reference, so the destructor after an explicit dispose removes
    // nothing.
    if (ref_ == 0 || contextAlive_.expired())
        return;
    context_->removeRegistry(ref_);
    ref_ = 0;
}

Value LuaReference::invoke(const std::vector<Value>& args) {
    if (!isValid())
        return Value(nullptr);
    LuaState& lua = *bound_;
    int base = lua.getTop();
    // A disposed reference in a live context throws here instead of giving null.
    push(lua);
    for (const Value& a : args)
        lua.push(a);
    if (lua.pcall(static_cast<int>(args.size()), 1, "invoke lua reference") < 0) {
        lua.setTop(base);
        return Value(nullptr);
    }
    Value result;
    try {
        result = lua.toValue(-1);
    } catch (...) {
        lua.setTop(base);
        throw;
    }
    lua.setTop(base);
    return result;
}

std::shared_ptr<LuaReference> LuaState::toReference(int idx) {
    pushValue(idx);
    LuaContext& context = getContext();
    xmove(context, 1);
    int ref = context.putRegistry();
    // Bound to the context and not to this state, so the reference stays usable after a coroutine
    // that made it.
    return std::make_shared<LuaReference>(context, ref);
}

}  // namespace kestrel
