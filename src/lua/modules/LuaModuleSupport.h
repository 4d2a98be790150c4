#pragma once
// Argument readers shared by the Lua modules of the host.

#include <cmath>
#include <cstdint>
#include <string>

#include "lua/LuaState.h"

namespace kestrel::luamodule {

// A number truncated toward zero and wrapped to 32 bits (not-a-number and infinities give 0).
inline int32_t ToInt32(double value) {
    if (!std::isfinite(value))
        return 0;
    double t = std::fmod(std::trunc(value), 4294967296.0);
    if (t < 0)
        t += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(t));
}

// A text argument: nil or absent reads as "", a number as its Lua text; anything else
// raises a Lua error naming the argument.
inline std::string TextArg(LuaState& lua, int idx) {
    if (lua.isNil(idx))
        return "";
    lua.pushValue(idx);
    std::optional<std::string> text = lua.toString(-1);
    lua.pop();
    if (!text)
        lua.error("expected text at argument " + std::to_string(idx) + ", got " +
                  lua.getTypeName(idx));
    return *text;
}

}  // namespace kestrel::luamodule
