// The state's handle on its thread and the stack primitives of the C API.
#include "lua/LuaState.h"

#include <cmath>

#include "data/NumberText.h"
#include "lua/LuaContext.h"
#include "lua/LuaNative.h"

namespace kestrel {

using luanative::HandleBlock;

namespace luanative {

// Pushing through the C API does not grow the stack, so room is reserved first. lua_checkstack
// reports failure by its result, which becomes a C++ exception here.
void CheckStack(lua_State* L, int n) {
    if (!lua_checkstack(L, n))
        throw Error("Lua stack overflow");
}

// Integers are printed as such and do not pass through double, which would round those beyond
// 2^53.
std::string NumberTextOf(lua_State* L, int idx) {
    if (lua_isinteger(L, idx))
        return std::to_string(lua_tointeger(L, idx));
    return NumberText::format(lua_tonumber(L, idx));
}

// lua_tolstring turns a number into a string in its stack slot, so the value at idx may have
// changed type afterwards. The explicit length keeps zero bytes inside the text.
std::string ErrorValueText(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TSTRING || lua_type(L, idx) == LUA_TNUMBER) {
        size_t len = 0;
        const char* s = lua_tolstring(L, idx, &len);
        return std::string(s, len);
    }
    return std::string("(error object is a ") + luaL_typename(L, idx) + " value)";
}

// Tells the binding's own userdata from all other values and gives 0 for the rest. The block size
// alone proves nothing, since another library's userdata may be as large, so the metatable's
// address must also be one the context knows. Only then is the handle read.
int OwnHandle(lua_State* L, int idx, const LuaContext& context) {
    // Only a full userdata has both a block and a size: a light one has size 0.
    const auto* block = static_cast<const HandleBlock*>(lua_touserdata(L, idx));
    if (!block || lua_rawlen(L, idx) != sizeof(HandleBlock))
        return 0;
    if (!lua_getmetatable(L, idx))
        return 0;
    // The address serves for comparison only and stays valid after the pop, because the userdata
    // still refers to its metatable.
    const void* metatable = lua_topointer(L, -1);
    lua_pop(L, 1);
    const LuaContext::MetatableKind kind = context.metatableKind(metatable);
    if (kind == LuaContext::MetatableKind::Not)
        return 0;
    if (kind == LuaContext::MetatableKind::List) {
        // A handle of a list whose anchor released it: a userdata that a script's finaliser
        // revived after the release.
        lua_getuservalue(L, idx);
        const auto* anchor = static_cast<const ListAnchor*>(lua_touserdata(L, -1));
        // The order of the tests matters: a missing anchor and a block too small to be one are
        // ruled out before released is read. The pop has to wait until then, as the anchor is
        // inspected on the stack.
        const bool released =
            !anchor || lua_rawlen(L, -1) < sizeof(ListAnchor) || anchor->released != 0;
        lua_pop(L, 1);
        if (released)
            return 0;
    }
    return static_cast<int>(block->handle);
}

}  // namespace luanative

using luanative::CheckStack;

LuaState::LuaState(LuaContext* context, lua_State* L, std::string name)
    : context_(context), L_(L), name_(std::move(name)) {}

LuaState::~LuaState() = default;

// The context is itself a LuaState; the cast to the base makes both sides of the comparison the
// same pointer type.
bool LuaState::isMain() const {
    return static_cast<const LuaState*>(context_) == this;
}

int LuaState::getTop() const {
    return lua_gettop(L_);
}
void LuaState::setTop(int idx) {
    lua_settop(L_, idx);
}
void LuaState::pop(int n) {
    lua_pop(L_, n);
}
void LuaState::insert(int idx) {
    lua_insert(L_, idx);
}
void LuaState::remove(int idx) {
    lua_remove(L_, idx);
}
void LuaState::pushValue(int idx) {
    lua_pushvalue(L_, idx);
}
int LuaState::getAbsIndex(int idx) const {
    return lua_absindex(L_, idx);
}
// lua_xmove does not check for room, so the receiver's stack is grown first. The values leave this
// stack, and both threads must belong to the same Lua state.
void LuaState::xmove(LuaState& to, int n) {
    CheckStack(to.L_, n);
    lua_xmove(L_, to.L_, n);
}
void LuaState::pushNil() {
    lua_pushnil(L_);
}
// 7.0 crosses as the integer 7, 0.5 as a float. The range test comes before the cast, which is
// undefined for a double that does not fit; NaN fails it too. Negative zero stays a float, since
// an integer cannot carry its sign.
void LuaState::pushNumber(double n) {
    // Integral numbers cross as Lua integers, so that their text has no fraction part.
    // Within the bounds the conversion is exact, so it tests integrality without a floor call.
    if (n >= -9007199254740992.0 && n <= 9007199254740992.0 &&
        static_cast<double>(static_cast<lua_Integer>(n)) == n && !(n == 0 && std::signbit(n)))
        lua_pushinteger(L_, static_cast<lua_Integer>(n));
    else
        lua_pushnumber(L_, n);
}
void LuaState::pushBoolean(bool b) {
    lua_pushboolean(L_, b ? 1 : 0);
}
void LuaState::pushString(const std::optional<std::string>& s) {
    if (s)
        lua_pushlstring(L_, s->data(), s->size());
    else
        lua_pushnil(L_);
}
// Reads up to the first zero byte, unlike the overload above, which passes the length and keeps
// such bytes.
void LuaState::pushString(const char* s) {
    if (s)
        lua_pushstring(L_, s);
    else
        lua_pushnil(L_);
}
void LuaState::createTable(int narr, int nrec) {
    lua_createtable(L_, narr, nrec);
}
// Expects the key and above it the value, and pops both. A __newindex metamethod may run here and
// raise.
void LuaState::setTable(int idx) {
    lua_settable(L_, idx);
}
void LuaState::getTable(int idx) {
    lua_gettable(L_, idx);
}
void LuaState::getField(int idx, const std::string& name) {
    lua_getfield(L_, idx, name.c_str());
}
void LuaState::setField(int idx, const std::string& name) {
    lua_setfield(L_, idx, name.c_str());
}
// Pops the previous key and pushes the next key and value, or nothing at the end. The key must not
// be converted to text in place between two calls, or the traversal loses its position.
bool LuaState::next(int idx) {
    return lua_next(L_, idx) != 0;
}
void LuaState::setMetatable(int idx) {
    idx = lua_absindex(L_, idx);
    if (lua_type(L_, -1) == LUA_TTABLE) {
        CheckStack(L_, 2);
        lua_pushstring(L_, "__metatable");
        // The raw read ignores any metamethods of the metatable itself. A label that is already
        // there is kept, and the pop brings the table back on top for the calls that follow.
        const bool open = lua_rawget(L_, -2) == LUA_TNIL;
        lua_pop(L_, 1);
        if (open)
            protectMetatable(LockedMetatable);
    }
    lua_setmetatable(L_, idx);
}

// With key and label pushed the table sits at -3; the raw set pops both and leaves it on top.
void LuaState::protectMetatable(const std::string& label) {
    CheckStack(L_, 2);
    lua_pushstring(L_, "__metatable");
    lua_pushlstring(L_, label.data(), label.size());
    lua_rawset(L_, -3);
}
// A relative idx counts the value as well: a table directly below it is -2.
void LuaState::rawSetIndex(int idx, int64_t n) {
    lua_rawseti(L_, idx, static_cast<lua_Integer>(n));
}
void LuaState::setGlobal(const std::string& name) {
    lua_setglobal(L_, name.c_str());
}
void LuaState::getGlobal(const std::string& name) {
    lua_getglobal(L_, name.c_str());
}
// Pops the value on top and returns its reference, which keeps the value from being collected
// until removeRegistry gives it back.
int LuaState::putRegistry() {
    return luaL_ref(L_, LUA_REGISTRYINDEX);
}
void LuaState::getRegistry(int ref) {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, ref);
}
void LuaState::removeRegistry(int ref) {
    luaL_unref(L_, LUA_REGISTRYINDEX, ref);
}
int LuaState::getType(int idx) const {
    return lua_type(L_, idx);
}
std::string LuaState::getTypeName(int idx) const {
    return lua_typename(L_, lua_type(L_, idx));
}
int LuaState::getStatus() const {
    return lua_status(L_);
}
// Also true for numbers, as Lua converts them; isNumber is likewise true for a text such as "10".
// The checks for boolean, function and table go by the exact type.
bool LuaState::isString(int idx) const {
    return lua_isstring(L_, idx) != 0;
}
bool LuaState::isNumber(int idx) const {
    return lua_isnumber(L_, idx) != 0;
}
bool LuaState::isCFunction(int idx) const {
    return lua_iscfunction(L_, idx) != 0;
}
bool LuaState::isBoolean(int idx) const {
    return lua_type(L_, idx) == LUA_TBOOLEAN;
}
bool LuaState::isFunction(int idx) const {
    return lua_type(L_, idx) == LUA_TFUNCTION;
}
bool LuaState::isTable(int idx) const {
    return lua_type(L_, idx) == LUA_TTABLE;
}
// An index with no value has type -1, below LUA_TNIL, so a missing argument counts as nil.
bool LuaState::isNil(int idx) const {
    return lua_type(L_, idx) <= LUA_TNIL;
}
// Gives 0 for a value that does not convert, so a caller that must tell the two apart asks
// isNumber first.
double LuaState::toNumber(int idx) const {
    return lua_tonumberx(L_, idx, nullptr);
}
// Lua's own truth: only nil and false are false, while the number 0 is true.
bool LuaState::toBoolean(int idx) const {
    return lua_toboolean(L_, idx) != 0;
}
uintptr_t LuaState::toPointer(int idx) const {
    return reinterpret_cast<uintptr_t>(lua_topointer(L_, idx));
}

int LuaState::toUserData(int idx) const {
    return luanative::OwnHandle(L_, idx, *context_);
}

// When the upvalue exists its value stays on the stack for the caller to pop; otherwise nothing is
// pushed.
std::string LuaState::getUpValue(int idx, int n) {
    const char* name = lua_getupvalue(L_, idx, n);
    return name ? name : "";
}

// Pops the new value from the stack only when the upvalue exists; on false it is still there.
bool LuaState::setUpValue(int funcIdx, int n) {
    return lua_setupvalue(L_, funcIdx, n) != nullptr;
}

// Runs a full collection cycle, during which finalisers may be called.
void LuaState::gc() {
    lua_gc(L_, LUA_GCCOLLECT, 0);
}
void LuaState::checkStack(int n) {
    CheckStack(L_, n);
}

// lua_error raises the value on top of the stack and does not come back; the abort after it
// upholds the [[noreturn]] promise.
void LuaState::error(const std::string& message) {
    lua_pushlstring(L_, message.data(), message.size());
    lua_error(L_);
    std::abort();
}

void LuaState::errorInvalidSelf(const std::string& typeName) {
    error("expected self to be " + typeName + " (method call with '.' instead of ':'?)");
}

}  // namespace kestrel
