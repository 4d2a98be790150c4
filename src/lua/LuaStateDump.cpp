// One-line texts of Lua values, written-out tables, stack dumps and the states' diagnostics.
#include "lua/LuaState.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "data/JsonText.h"
#include "lua/LuaContext.h"
#include "lua/LuaNative.h"
#include "lua/LuaTraceRoots.h"

namespace kestrel {

using luanative::NumberTextOf;

namespace {

constexpr int kMaxDumpDepth = 100;

// The names under which the loaded modules (the base library's as plain globals) hold
// native functions: "print", "string.len", by the function's identity. Of several names of one
// function, the shortest, then the first in byte order, so the text does not depend on the
// order of traversal.
std::unordered_map<const void*, std::string> NativeFunctionNames(lua_State* L) {
    std::unordered_map<const void*, std::string> names;
    if (!lua_checkstack(L, 6))
        return names;
    if (lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE) != LUA_TTABLE) {
        lua_pop(L, 1);
        return names;
    }
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TTABLE) {
            std::string module = lua_tostring(L, -2);
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                if (lua_type(L, -2) == LUA_TSTRING && lua_iscfunction(L, -1)) {
                    std::string field = lua_tostring(L, -2);
                    std::string name = module == "_G" ? field : module + "." + field;
                    std::string& best = names[lua_topointer(L, -1)];
                    if (best.empty() || name.size() < best.size() ||
                        (name.size() == best.size() && name < best))
                        best = std::move(name);
                }
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return names;
}

}  // namespace

// ---- texts of values ----

struct LuaState::DumpState {
    std::unordered_map<const void*, int> numbers;
    std::unordered_set<const void*> open;
    int counter = 1;
    // Gathered at the first native function met, once per dump.
    std::optional<std::unordered_map<const void*, std::string>> nativeNames;
};

std::string LuaState::functionText(int idx, bool withIdentity) {
    std::string identity = withIdentity ? std::to_string(toPointer(idx)) : "";
    lua_Debug ar{};
    lua_pushvalue(L_, idx);
    if (!lua_getinfo(L_, ">S", &ar))
        return "(function)" + identity;
    std::string source = ar.short_src;
    if (source.empty())
        return std::string("(") + (ar.what ? ar.what : "") + ")" + identity;
    if (ar.linedefined > 0)
        return "(" + source + ":" + std::to_string(ar.linedefined) + ")" + identity;
    return "(" + source + ")" + identity;
}

std::string LuaState::threadText(int idx) {
    LuaState* state = context_->getState(lua_tothread(L_, idx));
    return state ? "(thread " + state->getName() + ")" : "(thread)";
}

std::string LuaState::toShortName(int idx) {
    idx = getAbsIndex(idx);
    switch (lua_type(L_, idx)) {
        case LUA_TNONE:
            return "none";
        case LUA_TNIL:
            return "nil";
        case LUA_TBOOLEAN:
            return lua_toboolean(L_, idx) ? "true" : "false";
        case LUA_TNUMBER:
            return NumberTextOf(L_, idx);
        case LUA_TSTRING: {
            std::string out;
            size_t len = 0;
            const char* s = lua_tolstring(L_, idx, &len);
            JsonText::appendQuoted(out, std::string_view(s, len));
            return out;
        }
        case LUA_TFUNCTION:
            return functionText(idx, true);
        case LUA_TLIGHTUSERDATA:
            return "(lightuserdata)0";
        case LUA_TUSERDATA:
            return "(userdata of " + getExtendedTypeName(idx) + ")" +
                   std::to_string(toUserData(idx));
        case LUA_TTABLE:
            return "(table)" + std::to_string(toPointer(idx));
        case LUA_TTHREAD:
            return "(thread)" + std::to_string(toPointer(idx));
        default:
            return "?";
    }
}

std::string LuaState::dumps(int idx) {
    DumpState state;
    return dumpsAt(getAbsIndex(idx), state, 0);
}

std::string LuaState::dumpsAt(int idx, DumpState& state, int depth) {
    // Written without native addresses, so that logs do not depend on the memory layout:
    // functions by their source or loaded name, threads by their state's name.
    if (lua_type(L_, idx) == LUA_TUSERDATA)
        return "(userdata of " + getExtendedTypeName(idx) + ")";
    if (lua_iscfunction(L_, idx)) {
        // A native function has no source to name it by: the name it is loaded under is
        // stable, its address is not.
        if (!state.nativeNames)
            state.nativeNames = NativeFunctionNames(L_);
        auto named = state.nativeNames->find(lua_topointer(L_, idx));
        return named == state.nativeNames->end() ? "([C])" : "([C] " + named->second + ")";
    }
    if (lua_type(L_, idx) == LUA_TFUNCTION)
        return functionText(idx, false);
    if (lua_type(L_, idx) == LUA_TTHREAD)
        return threadText(idx);
    if (lua_type(L_, idx) != LUA_TTABLE)
        return toShortName(idx);
    const void* table = lua_topointer(L_, idx);
    if (state.open.count(table)) {
        auto [it, inserted] = state.numbers.try_emplace(table, state.counter);
        if (inserted)
            ++state.counter;
        return "@" + std::to_string(it->second);
    }
    if (depth >= kMaxDumpDepth || !lua_checkstack(L_, 3))
        return "{...}";
    state.open.insert(table);
    std::string text = "{";
    bool first = true;
    lua_pushnil(L_);
    while (lua_next(L_, idx)) {
        int top = lua_gettop(L_);
        if (!first)
            text += ", ";
        first = false;
        text += dumpsAt(top - 1, state, depth + 1);
        text += "=";
        text += dumpsAt(top, state, depth + 1);
        lua_pop(L_, 1);
    }
    text += "}";
    auto numbered = state.numbers.find(table);
    if (numbered != state.numbers.end())
        return "@" + std::to_string(numbered->second) + " " + text;
    state.open.erase(table);
    return text;
}

std::vector<std::string> LuaState::dumpStackAsArray() {
    int top = lua_gettop(L_);
    if (top == 0)
        return {"<stack is empty>"};
    std::vector<std::string> lines{"stack:"};
    DumpState state;
    for (int i = 1; i <= top; ++i)
        lines.push_back("\t" + std::to_string(i) + ". " + dumpsAt(i, state, 0));
    return lines;
}

std::string LuaState::tracebacks() {
    luaL_traceback(L_, L_, nullptr, 1);
    std::string text = lua_tostring(L_, -1);
    lua_pop(L_, 1);
    return text;
}

std::string LuaState::dump_roots() {
    return LuaTraceRoots(*this).run();
}

std::string LuaState::dumpState() {
    std::string text = isMain() ? "(main" : "(coroutine " + name_;
    if (resumer_)
        text += ":" + resumer_->describe();
    // The state's number (0 for the main state, then coroutines in creation order) in
    // place of its address.
    text += "@" + std::to_string(serial_) + ")";
    if (!L_)
        return text + " disposed";
    int status = lua_status(L_);
    text += status == LUA_OK ? " ok" : status == LUA_YIELD ? " paused" : " dead";
    lua_State* main = context_->native();
    luaL_traceback(main, L_, nullptr, 0);
    text += "\n\t";
    text += lua_tostring(main, -1);
    lua_pop(main, 1);
    return text;
}

}  // namespace kestrel
