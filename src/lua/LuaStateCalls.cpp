// Loading chunks (text, or precompiled chunks that this process made), calls under the
// traceback handler with their errors raised from the interpreter's status, and the call
// wrapper through which Lua calls application functions.
#include "lua/LuaState.h"

#include <typeinfo>

#include "error/KestrelError.h"
#include "log/Logger.h"
#include "lua/LuaChunk.h"
#include "lua/LuaContext.h"
#include "lua/LuaNative.h"

namespace kestrel {

using luanative::CheckStack;
using luanative::ErrorValueText;

namespace {

std::string ExceptionText(const std::exception& e) {
    if (auto* k = dynamic_cast<const KestrelError*>(&e))
        return k->toString();
    if (auto* l = dynamic_cast<const LuaError*>(&e))
        return l->what();
    if (auto* k = dynamic_cast<const Error*>(&e))
        return k->toString();
    return e.what();
}

}  // namespace

// ---- loading and calling ----

void LuaState::raiseStatus(int status) {
    if (status == LUA_OK || status == LUA_YIELD)
        return;
    std::string text = ErrorValueText(L_, -1);
    lua_pop(L_, 1);
    int code = luanative::ErrorCode(status);
    std::string stack;
    for (const std::string& line : dumpStackAsArray())
        stack += (stack.empty() ? "" : "\n") + line;
    Log.warning("lua", "exact error $(code) in $(state): $(err)\nStack: $(stack)",
                Record{{"code", code}, {"state", name_}, {"err", text}, {"stack", stack}});
    throw LuaError(code, text);
}

void LuaState::loadNamedBuffer(const std::string& name, const uint8_t* bytes, size_t length) {
    const char* mode = "t";
    if (length > 0 && bytes[0] == LUA_SIGNATURE[0]) {
        if (!LuaChunk::IsOwnDump(bytes, length))
            throw LuaError(
                LuaError::Syntax,
                name + ": precompiled chunks are only loaded when this process made them");
        mode = "b";
    }
    CheckStack(L_, 2);
    int status =
        luaL_loadbufferx(L_, reinterpret_cast<const char*>(bytes), length, name.c_str(), mode);
    raiseStatus(status);
}

void LuaState::loadNamedString(const std::string& name, const std::string& source) {
    loadNamedBuffer(name, reinterpret_cast<const uint8_t*>(source.data()), source.size());
}

void LuaState::loadString(const std::string& source) {
    loadNamedString(source, source);
}

int LuaState::NativeTraceback(lua_State* L) {
    const char* msg = lua_tostring(L, 1);
    if (!msg && !lua_isnoneornil(L, 1)) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
            return 1;
        msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    luaL_traceback(L, L, msg, 1);
    return 1;
}

int LuaState::call(int nargs, int nresults) {
    int top0 = getTop();
    int fnIdx = top0 - nargs;
    CheckStack(L_, 2);
    lua_pushcfunction(L_, &LuaState::NativeTraceback);
    lua_insert(L_, fnIdx);
    int status;
    {
        LuaEntryWatch::Scope entry(context_->entryWatch());
        status = lua_pcall(L_, nargs, nresults, fnIdx);
    }
    lua_remove(L_, fnIdx);
    raiseStatus(status);
    return getTop() - (top0 - nargs - 1);
}

int LuaState::pcall(int nargs, int nresults, const std::string& context) {
    try {
        return call(nargs, nresults);
    } catch (const LuaError& e) {
        Log.error("lua", "Lua error in $(context):\n$(e)",
                  Record{{"context", context}, {"e", Value::error(e)}});
        return -1;
    }
}

int LuaState::require(const std::string& module, int nresults) {
    getGlobal("require");
    pushString(module);
    return call(1, nresults);
}

// ---- the call wrapper ----

int LuaState::CallWrapper(lua_State* L) {
    LuaContext* context = LuaContext::FromNative(L);
    // Held for the call, which may release the function's own handle.
    const std::shared_ptr<Object> held =
        context->getHandleObject(luanative::BlockHandle(L, lua_upvalueindex(1)));
    const Object* object = held.get();
    if (!object || typeid(*object) != typeid(LuaFunction))
        return luaL_error(L, "application function is no longer registered");
    const auto& fn = static_cast<const LuaFunction&>(*object);
    // Most calls come from the main thread, which needs no thread table lookup.
    LuaState* state = L == context->L_ ? context : context->getState(L);
    std::unique_ptr<LuaState> foreign;
    if (!state) {
        foreign.reset(new LuaState(context, L, "coroutine"));
        foreign->foreign_ = true;
        state = foreign.get();
    }
    std::string failure;
    try {
        int n = fn(*state);
        if (n >= 0)
            return n;
        lua_call(L, -n - 1, LUA_MULTRET);
        return lua_gettop(L);
    } catch (const std::exception& e) {
        failure = ExceptionText(e);
    }
    foreign.reset();
    lua_pushlstring(L, failure.data(), failure.size());
    return lua_error(L);
}
}  // namespace kestrel
