/*
 * Turns the binding's error code into a short text; a code outside the five named ones keeps its
 * number, so 7 gives "lua_7".
 */
#include "lua/LuaError.h"

namespace kestrel {

std::string LuaError::getWhat() const {
    switch (code_) {
        case Memory:
            return "lua_mem";
        case Syntax:
            return "lua_syntax";
        case Runtime:
            return "lua_run";
        case ErrError:
            return "lua_err";
        case GC:
            return "lua_gc";
        default:
            return "lua_" + std::to_string(code_);
    }
}

}  // namespace kestrel
