#pragma once
// Calls a Lua function once, with interrupted = false when it is advanced or finished and true
// when it is interrupted. The function may return an animation node, which is started and
// takes the callback's place: advanced by the rest of the step, finished or interrupted
// alike. Errors of the call, and results that are neither nil nor a node, are logged under
// "fx" and count as no node.
//
// How a Lua value is read as a node belongs to the Lua module, which sets ReadNode; without
// it every result but nil is refused.

#include <functional>
#include <memory>

#include "fx/combinators/FX.h"

namespace kestrel {

class LuaContext;
class LuaReference;
class LuaState;

class FXRunLua final : public FX {
public:
    // The node at the stack index, or null when the value is not one.
    using NodeReader = std::function<FX*(LuaState& lua, int idx)>;
    static NodeReader ReadNode;

    // A reference to the function at stack index idx.
    static FXRunLua* Make(LuaState& lua, int idx);

    FX* advance(FXRunContext& ctx, double dt) override;
    void finish(FXRunContext& ctx) override;
    void interrupt(FXRunContext& ctx) override;
    // A node with its own reference to the same function; the copy of a node that has called
    // its function ends at once.
    FX* clone() override;

protected:
    void dispose() override { ref_.reset(); }

private:
    FXRunLua(std::shared_ptr<LuaReference> ref, LuaContext* main)
        : ref_(std::move(ref)), main_(main) {}

    // Calls the function (once: the reference is dropped whatever the outcome) on the run
    // context's Lua state; the node it returned, started, or null.
    FX* call(FXRunContext& ctx, bool interrupted);

    std::shared_ptr<LuaReference> ref_;
    LuaContext* main_;
};

}  // namespace kestrel
