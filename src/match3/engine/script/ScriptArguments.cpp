/*
 * Turns Lua arguments into engine numbers: an argument is read as a double, then truncated and
 * clamped to 32 bits.
 */
#include "match3/engine/script/ScriptArguments.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace match3 {

double ScriptNumber(kestrel::LuaState& lua, int index) {
    return lua.isNumber(index) ? lua.toNumber(index) : 0.0;
}

int32_t ScriptTruncate(double number) {
    const double value = std::trunc(number);
    // NaN would pass through the clamp unchanged, and casting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, double{std::numeric_limits<int32_t>::min()},
                                           double{std::numeric_limits<int32_t>::max()}));
}

int32_t ScriptInt(kestrel::LuaState& lua, int index) {
    return ScriptTruncate(ScriptNumber(lua, index));
}

}  // namespace match3
