/*
 * Forwards a scroller's events to functions in a Lua table. The three events share call, which
 * pushes the function and the offset and runs them in protected mode. Once onScrollerDisposed has
 * given up the reference, events do nothing and proposed offsets pass unchanged.
 */
#include "adaptive/ui/LuaScrollCallback.h"

#include <utility>

#include "adaptive/ui/LuaCallbackLookup.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"

namespace kestrel {

LuaScrollCallback::LuaScrollCallback(std::shared_ptr<LuaReference> table)
    : ref_(std::move(table)) {}

LuaScrollCallback::~LuaScrollCallback() {
    // Does nothing if the scroller has already announced its end, as ref_ is then empty.
    onScrollerDisposed();
}

int LuaScrollCallback::call(const char* name, const char* context, double offset, int results) {
    if (!ref_ || !ref_->isValid())
        return -1;
    LuaState& lua = ref_->getLua();
    LuaCallbackLookup::Push(lua, *ref_, name);
    lua.pushNumber(offset);
    return lua.pcall(1, results, context);
}

double LuaScrollCallback::onPreScroll(double offset) {
    // Noted before anything is pushed, so that setTop below can drop the result.
    const int top = ref_ && ref_->isValid() ? ref_->getLua().getTop() : 0;
    if (call("prescroll", "pre scroll callback", offset, 1) < 0)
        return offset;
    LuaState& lua = ref_->getLua();
    const double result = lua.isNumber(-1) ? lua.toNumber(-1) : offset;
    lua.setTop(top);
    return result;
}

void LuaScrollCallback::onCapture(double offset) {
    call("capture", "capture callback", offset, 0);
}

void LuaScrollCallback::onRelease(double offset) {
    call("release", "release callback", offset, 0);
}

void LuaScrollCallback::onScrollerDisposed() {
    // Emptied before the release, so the reference is disposed of once.
    if (std::shared_ptr<LuaReference> ref = std::exchange(ref_, nullptr))
        ref->dispose();
}

}  // namespace kestrel
