#include "shell/fx/LuaFX.h"

#include "lua/LuaContext.h"
#include "shell/display/LuaDisplayModule.h"
#include "shell/display/LuaDisplayTypes.h"
#include "shell/fx/LuaFXMethods.h"

namespace kestrel {

namespace {

// The display types must be registered before the container's type can build on them.
void RequireDisplayTypes(LuaState& lua) {
    LuaContext& context = lua.getContext();
    if (!context.findTypeRecordByName(luadisplay::DisplayObjectType)) {
        lua.require(LuaDisplayModule::Name, 0);
        if (!context.findTypeRecordByName(luadisplay::DisplayObjectType))
            lua.error(std::string(LuaFX::Name) + " needs the display types of " +
                      LuaDisplayModule::Name + ", which it did not register");
    }
}

}  // namespace

int LuaFX::load(LuaState& lua) {
    RequireDisplayTypes(lua);
    LuaContext& c = lua.getContext();
    using namespace luafx;
    c.registerTypeMetatable(EasingType, Record());
    c.registerTypeMetatable(SplineSolverType, SplineSolverMethods());
    c.registerTypeMetatable(RandTrajectoryType, RandTrajectoryMethods(), EasingType);

    auto solver = std::make_shared<SharedSolver>();
    Record table = EasingFunctions(solver);
    lua.pushTable(table);
    return 1;
}

}  // namespace kestrel
