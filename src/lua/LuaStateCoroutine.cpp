// Coroutines: their creation and disposal, resumes scheduled on the asynchronous queue with
// completion and error callbacks, and suspension on resumers.
#include "lua/LuaState.h"

#include "async/Async.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaNative.h"

namespace kestrel {

using luanative::CheckStack;
using luanative::ErrorValueText;

std::shared_ptr<LuaState> LuaState::newThread(const std::string& name) {
    CheckStack(L_, 2);
    lua_State* thread = lua_newthread(L_);
    std::shared_ptr<LuaState> state(new LuaState(context_, thread, name));
    state->self_ = state;
    lua_pushvalue(L_, -1);
    state->anchor_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    context_->registerState(thread, state.get());
    uint64_t seq = context_->nextSeq_++;
    state->serial_ = seq + 1;
    context_->coroutines_[seq] = state;
    context_->coroutineSeq_[state.get()] = seq;
    return state;
}

void LuaState::disposeThread(bool coroutine) {
    if (disposing_)
        return;
    disposing_ = true;
    std::shared_ptr<LuaState> keep = self_.lock();
    if (resumer_) {
        std::shared_ptr<ILuaResumer> r = std::move(resumer_);
        resumer_.reset();
        r->detach();
    }
    ErrorCallback onError = std::move(onError_);
    onError_ = nullptr;
    onCompleted_ = nullptr;
    if (onError)
        onError(*this, LuaError(LuaError::Runtime, "terminated"));
    if (!coroutine)
        return;
    scheduled_ = false;
    context_->unregisterState(L_);
    if (context_->L_)
        luaL_unref(context_->L_, LUA_REGISTRYINDEX, anchor_);
    anchor_ = 0;
    L_ = nullptr;
    auto it = context_->coroutineSeq_.find(this);
    if (it != context_->coroutineSeq_.end()) {
        context_->coroutines_.erase(it->second);
        context_->coroutineSeq_.erase(it);
    }
}

// ---- coroutines ----

int LuaState::resume(int nargs) {
    int status;
    {
        LuaEntryWatch::Scope entry(context_->entryWatch());
        status = lua_resume(L_, nullptr, nargs);
    }
    if (status == LUA_YIELD)
        return lua_gettop(L_);
    if (status == LUA_OK)
        return ResumeCompleted;
    if (status == LUA_ERRRUN || status == LUA_ERRMEM || status == LUA_ERRERR ||
        status == LUA_ERRGCMM || status == LUA_ERRSYNTAX) {
        std::string message = ErrorValueText(L_, -1);
        lua_pop(L_, 1);
        lua_State* main = context_->native();
        luaL_traceback(main, L_, nullptr, 0);
        message += "\n";
        message += lua_tostring(main, -1);
        lua_pop(main, 1);
        int code = luanative::ErrorCode(status);
        Log.warning("lua", "resume error $(code) in $(state): $(err)",
                    Record{{"code", code}, {"state", name_}, {"err", message}});
        throw LuaError(code, message);
    }
    throw LuaError(LuaError::Runtime, "Unknown resume status");
}

void LuaState::scheduleResume(int nargs) {
    if (scheduled_)
        return;
    if (isMain())
        throw Error("the main state cannot be resumed");
    if (resumer_) {
        std::shared_ptr<ILuaResumer> r = std::move(resumer_);
        resumer_.reset();
        r->detach();
    }
    scheduledArgs_ = nargs;
    scheduled_ = true;
    std::weak_ptr<LuaState> weak = self_;
    Async::Instance().register_once([weak] {
        if (std::shared_ptr<LuaState> state = weak.lock())
            state->perform();
    });
}

void LuaState::perform() {
    if (!scheduled_ || !L_)
        return;
    scheduled_ = false;
    std::shared_ptr<LuaState> keep = self_.lock();
    int result;
    try {
        result = resume(scheduledArgs_);
    } catch (const LuaError& e) {
        ErrorCallback onError = std::move(onError_);
        onError_ = nullptr;
        onCompleted_ = nullptr;
        if (onError)
            onError(*this, e);
        return;
    }
    if (result == ResumeCompleted) {
        CompletionCallback onCompleted = std::move(onCompleted_);
        onError_ = nullptr;
        onCompleted_ = nullptr;
        if (onCompleted)
            onCompleted(*this);
    }
}

void LuaState::setCompletionCallback(CompletionCallback onCompleted, ErrorCallback onError) {
    onCompleted_ = std::move(onCompleted);
    onError_ = std::move(onError);
}

int LuaState::yieldWithResumer(const std::shared_ptr<ILuaResumer>& resumer) {
    checkCanWait();
    resumer->attach(*this);
    resumer_ = resumer;
    return lua_yield(L_, 0);
}

void LuaState::checkCanWait() {
    if (foreign_)
        error(
            "cannot wait here: this coroutine was made by the coroutine library; wait inside "
            "async, xasync or a script run");
    if (isMain() || !lua_isyieldable(L_))
        error(
            "cannot wait here: the calling code cannot yield (a main state or a call from "
            "application code)");
}

int LuaState::yield(int n) {
    return lua_yield(L_, n);
}
}  // namespace kestrel
