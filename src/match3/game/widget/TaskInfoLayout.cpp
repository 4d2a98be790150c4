/*
 * Asks a Lua function where an icon stands: the function and its two arguments go on the Lua
 * stack, and the three results are read back from its top. The stack height is noted first and
 * restored whether the call succeeds, fails or throws.
 */
#include "match3/game/widget/TaskInfoLayout.h"

#include "lua/LuaReference.h"
#include "lua/LuaState.h"

namespace match3 {

NullTaskInfoLayout NullTaskInfoLayout::Instance;

LuaTaskInfoLayout::LuaTaskInfoLayout(std::shared_ptr<kestrel::LuaReference> function)
    : function_(std::move(function)) {}

LuaTaskInfoLayout::~LuaTaskInfoLayout() {
    dispose();
}

double LuaTaskInfoLayout::getPosition(int32_t order, int32_t total, kestrel::Point2D& out) {
    // Set before the early return, so that an absent or invalid function and a failed call all
    // leave (0, 0).
    out.setXY(0, 0);
    if (!function_ || !function_->isValid())
        return 1;
    kestrel::LuaState& lua = function_->getLua();
    const int top = lua.getTop();
    double scale = 1;
    try {
        function_->push(lua);
        lua.pushNumber(order);
        lua.pushNumber(total);
        if (lua.pcall(2, 3, Context) >= 0) {
            // The results lie in return order with x deepest: 40, 60, 0.5 gives the position (40,
            // 60) and scale 0.5.
            out.setXY(lua.toNumber(-3), lua.toNumber(-2));
            scale = lua.toNumber(-1);
        }
    } catch (...) {
        lua.setTop(top);
        throw;
    }
    lua.setTop(top);
    return scale;
}

void LuaTaskInfoLayout::dispose() {
    if (function_)
        function_->dispose();
    function_ = nullptr;
}

}  // namespace match3
