#pragma once
// The interpreter's headers and the block of the binding's userdata; only the binding's own
// sources include this.

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrel {
class LuaContext;
}

namespace kestrel::luanative {

// The block of every userdata the binding makes: the handle of an object in the context's
// handle table.
struct HandleBlock {
    int64_t handle;
};

// The block of a list's anchor (LuaContext::listAnchorMetatableRef): whether its finaliser
// has run, and the handles of the list's userdata that it releases, count of them after it.
struct ListAnchor {
    int32_t released;
    int32_t count;
    int* handles() { return reinterpret_cast<int*>(this + 1); }
    static size_t SizeFor(size_t count) { return sizeof(ListAnchor) + count * sizeof(int); }
};

inline int BlockHandle(lua_State* L, int idx) {
    return static_cast<int>(static_cast<HandleBlock*>(lua_touserdata(L, idx))->handle);
}

// Room for n more slots on the stack, or an error.
void CheckStack(lua_State* L, int n);
// The number at idx as text: an integer without a fraction part, else the shortest form.
std::string NumberTextOf(lua_State* L, int idx);
// The error value at idx as a message; a value that is neither a string nor a number names
// its type.
std::string ErrorValueText(lua_State* L, int idx);

// The handle in the block of a userdata that the binding made (one of the context's
// metatables and the block's size); 0 for any other value and for a released userdata.
int OwnHandle(lua_State* L, int idx, const LuaContext& context);

// Interpreter status to the binding's error code.
inline int ErrorCode(int status) {
    switch (status) {
        case LUA_ERRMEM:
            return 1;
        case LUA_ERRSYNTAX:
            return 2;
        case LUA_ERRRUN:
            return 3;
        case LUA_ERRERR:
            return 4;
        case LUA_ERRGCMM:
            return 5;
        default:
            return status;
    }
}

}  // namespace kestrel::luanative
