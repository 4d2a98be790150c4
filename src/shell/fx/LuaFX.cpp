#include "shell/fx/LuaFX.h"

#include "fx/props/AnimationContainer.h"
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
    using luadisplay::DisplayObjectType;
    c.registerTypeMetatable(FXType, Record(), "", nullptr, NodeMetamethods());
    c.registerTypeMetatable(InterpType, Record());
    c.registerTypeMetatable(EasingType, Record());
    c.registerTypeMetatable(NumberPropertyType, NumberPropertyMethods());
    c.registerTypeMetatable(FXTimescaleType, TimescaleMethods(), FXType);
    c.registerTypeMetatable(FXBarrierType, BarrierMethods(), FXType);
    c.registerTypeMetatable(FXSkipType, SkipMethods(), FXType);
    c.registerTypeMetatable(SplineSolverType, SplineSolverMethods());
    c.registerTypeMetatable(PropTransform2DType, PropTransformMethods());
    // The animator belongs to its container: collecting its handle does nothing.
    c.registerTypeMetatable(ObjectAnimatorType, Record(), PropTransform2DType,
                            LuaFunction::Make([](LuaState&) { return 0; }));
    LuaDisplayTypes::RegisterClass<AnimationContainer>(AnimationContainerType, DisplayObjectType);
    c.registerTypeMetatable(AnimationContainerType, ContainerMethods(), DisplayObjectType);
    c.registerTypeMetatable(FXLuaWrapperType, WrapperMethods());
    c.registerTypeMetatable(RandTrajectoryType, RandTrajectoryMethods(), EasingType);
    InstallNodeHooks();

    Record table = EasingFunctions(std::make_shared<SharedSolver>());
    for (const Record& part : {NodeFunctions(), PropertyFunctions()})
        for (const auto& [name, fn] : part)
            table.set(name, fn);
    lua.pushTable(table);
    return 1;
}

}  // namespace kestrel
