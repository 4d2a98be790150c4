/*
 * Links a wrap's completion to a Lua callback through pooled wrappers. Make hooks a wrapper to the
 * wrap, onCompleted clears fx_ and calls the callback, and dispose clears referenced_. Both end in
 * poolCheck, which takes the wrapper back only when the two are cleared, in whichever order that
 * happens. The pool owns only idle wrappers; one in use is a bare pointer.
 */
#include "fx/list/FXLuaWrapper.h"

#include "error/Error.h"
#include "fx/combinators/FXWrap.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"

namespace kestrel {

FXLuaWrapper::HandlePusher FXLuaWrapper::PushHandle;

std::vector<std::unique_ptr<FXLuaWrapper>>& FXLuaWrapper::Pool() {
    static std::vector<std::unique_ptr<FXLuaWrapper>> pool;
    return pool;
}

FXLuaWrapper::~FXLuaWrapper() = default;

FXLuaWrapper* FXLuaWrapper::Make(FXWrap* fx) {
    if (!fx)
        throw Error("can't make an effect handle: no running effect given");
    auto& pool = Pool();
    FXLuaWrapper* wrapper;
    if (pool.empty()) {
        wrapper = new FXLuaWrapper();
    } else {
        wrapper = pool.back().release();
        pool.pop_back();
    }
    wrapper->fx_ = fx;
    wrapper->referenced_ = true;
    fx->setCompletionCallback([wrapper](FXWrap* wrap) { wrapper->onCompleted(wrap); });
    return wrapper;
}

void FXLuaWrapper::finish() {
    if (fx_)
        fx_->finishInList();
}

void FXLuaWrapper::interrupt() {
    if (fx_)
        fx_->interruptInList();
}

void FXLuaWrapper::setCallback(std::shared_ptr<LuaReference> ref) {
    callCallback();
    callback_ = std::move(ref);
    if (!fx_)
        callCallback();
}

void FXLuaWrapper::dispose() {
    if (!referenced_)
        throw Error("double free");
    referenced_ = false;
    poolCheck();
}

void FXLuaWrapper::onCompleted(FXWrap* wrap) {
    if (wrap != fx_)
        return;
    // Forgotten first: the callback sees a completed animation, which finish and interrupt
    // leave alone.
    fx_ = nullptr;
    callCallback();
    poolCheck();
}

void FXLuaWrapper::callCallback() {
    // Moved out before the call, so a callback runs at most once and may set a new one from inside
    // without it being overwritten.
    const std::shared_ptr<LuaReference> ref = std::move(callback_);
    if (!ref || !ref->isValid())
        return;
    LuaState& lua = ref->getLua();
    const int top = lua.getTop();
    ref->push(lua);
    if (PushHandle) {
        // The pushed handle counts even if Lua had disposed of the earlier one, so the wrapper
        // stays out of the pool until dispose is called again.
        referenced_ = true;
        PushHandle(lua, *this);
    } else {
        lua.pushNil();
    }
    lua.pcall(1, 0, "fx callback");
    lua.setTop(top);
}

void FXLuaWrapper::poolCheck() {
    if (fx_ || referenced_)
        return;
    auto& pool = Pool();
    pool.emplace_back(this);
    // The 1024th wrapper cuts the pool to 512 from the back, which destroys this one too, so
    // callers touch no member after poolCheck.
    if (pool.size() >= PoolLimit)
        pool.resize(PoolKept);
}

}  // namespace kestrel
