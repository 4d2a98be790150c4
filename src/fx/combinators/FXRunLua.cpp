/*
 * Runs a Lua callback at most once and passes the advance, finish or interrupt that triggered it
 * on to the node it returns. The shared work is in call, which takes the reference, runs the
 * function, reads the result through ReadNode and starts the node; its callers differ only in the
 * flag they pass and what they do with that node.
 */
#include "fx/combinators/FXRunLua.h"

#include "error/Error.h"
#include "fx/combinators/FXRunContext.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaReference.h"

namespace kestrel {

FXRunLua::NodeReader FXRunLua::ReadNode;

FXRunLua* FXRunLua::Make(LuaState& lua, int idx) {
    return new FXRunLua(lua.toReference(idx), &lua.getMainThread());
}

FX* FXRunLua::call(FXRunContext& ctx, bool interrupted) {
    const std::shared_ptr<LuaReference> ref = std::move(ref_);
    if (!ref || !ref->isValid())
        return nullptr;
    // Without a Lua state in the run context, the callback runs on the one the reference gives.
    LuaState& lua = ctx.getLua() ? *ctx.getLua() : ref->getLua();
    const int top = lua.getTop();
    FX* node = nullptr;
    try {
        ref->push(lua);
        lua.pushBoolean(interrupted);
        lua.call(1, 1);
        if (!lua.isNil(-1)) {
            node = ReadNode ? ReadNode(lua, -1) : nullptr;
            if (!node)
                throw Error("expected an animation or nil but got " + lua.getExtendedTypeName(-1));
        }
    } catch (const std::exception& e) {
        Log.error("fx", "Error in fx lua callback: $(error)", Record{{"error", e.what()}});
        node = nullptr;
    }
    lua.setTop(top);
    // Started outside the try block, so an exception from start reaches the caller instead of
    // being logged.
    if (node)
        node->start(ctx);
    return node;
}

FX* FXRunLua::advance(FXRunContext& ctx, double) {
    FX* node = call(ctx, false);
    // The node's time comes from ctx.timeLeft, which must be set before this advance; the dt
    // parameter is ignored.
    return node ? node->advance(ctx, ctx.timeLeft) : nullptr;
}

void FXRunLua::finish(FXRunContext& ctx) {
    if (FX* node = call(ctx, false))
        node->finish(ctx);
}

void FXRunLua::interrupt(FXRunContext& ctx) {
    if (FX* node = call(ctx, true))
        node->interrupt(ctx);
}

FX* FXRunLua::clone() {
    if (!ref_ || !ref_->isValid())
        return new FXRunLua(nullptr, main_);
    const int top = main_->getTop();
    // The function is pushed so that Make can take a new reference from index -1; setTop then
    // removes it again.
    ref_->push(*main_);
    auto* copy = Make(*main_, -1);
    main_->setTop(top);
    return copy;
}

}  // namespace kestrel
