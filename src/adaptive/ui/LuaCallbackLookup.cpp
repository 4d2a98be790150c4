/*
 * Leaves one value on the stack, whichever path it takes.
 */
#include "adaptive/ui/LuaCallbackLookup.h"

#include "lua/LuaReference.h"
#include "lua/LuaState.h"

namespace kestrel {

void LuaCallbackLookup::Push(LuaState& lua, const LuaReference& ref, const char* name) {
    ref.push(lua);
    if (!name)
        return;
    if (lua.isTable(-1))
        lua.getField(-1, name);
    else
        lua.pushNil();
    // Takes out the reference's own value, which lies under the result.
    lua.remove(-2);
}

}  // namespace kestrel
