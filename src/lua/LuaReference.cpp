#include "lua/LuaReference.h"

#include "error/KestrelError.h"
#include "lua/LuaContext.h"
#include "lua/LuaNative.h"

namespace kestrel {

LuaReference::LuaReference(LuaState& bound, int ref)
    : bound_(&bound), contextAlive_(bound.getContext().aliveToken()), ref_(ref) {}

LuaReference::~LuaReference() {
    dispose();
}

bool LuaReference::isValid() const {
    return !contextAlive_.expired() && bound_->isValid();
}

void LuaReference::push(LuaState& lua) const {
    if (ref_ == 0)
        throw KestrelError("luaref-disposed", "Lua reference was disposed");
    lua.getRegistry(ref_);
}

void LuaReference::dispose() {
    if (ref_ == 0 || !isValid())
        return;
    bound_->getContext().removeRegistry(ref_);
    ref_ = 0;
}

Value LuaReference::invoke(const std::vector<Value>& args) {
    if (!isValid())
        return Value(nullptr);
    LuaState& lua = *bound_;
    int base = lua.getTop();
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
    return std::make_shared<LuaReference>(context, ref);
}

}  // namespace kestrel
