#include "shell/fx/LuaFXTypes.h"

#include "fx/easing/RandTrajectory.h"

namespace kestrel {

void LuaFXTypes::PushEasing(LuaState& lua, EasingPtr easing) {
    if (!easing) {
        lua.pushNil();
        return;
    }
    const char* type = dynamic_cast<const RandTrajectory*>(easing.get()) ? luafx::RandTrajectoryType
                                                                           : luafx::EasingType;
    lua.pushObjectAs(std::make_shared<LuaEasing>(std::move(easing), type), type);
}

EasingPtr LuaFXTypes::ToEasing(LuaState& lua, int idx) {
    auto handle = std::dynamic_pointer_cast<LuaEasing>(lua.toUserdataObject(idx));
    return handle ? handle->get() : nullptr;
}

EasingPtr LuaFXTypes::EasingArg(LuaState& lua, int idx) {
    EasingPtr easing = ToEasing(lua, idx);
    if (!easing)
        WrongType(lua, idx, luafx::EasingType);
    return easing;
}

EasingPtr LuaFXTypes::OperandArg(LuaState& lua, int idx) {
    if (lua.isNumber(idx))
        return EasingConstant::Make(lua.toNumber(idx));
    return EasingArg(lua, idx);
}

void LuaFXTypes::PushCounted(LuaState& lua, FXCounted* object, const char* typeName) {
    if (!object) {
        lua.pushNil();
        return;
    }
    lua.pushObjectAs(std::make_shared<LuaFXHandle>(object, typeName), typeName);
}

LuaFXHandle* LuaFXTypes::ToHandle(LuaState& lua, int idx) {
    return dynamic_cast<LuaFXHandle*>(lua.toUserdataObject(idx).get());
}

void LuaFXTypes::WrongType(LuaState& lua, int idx, const char* typeName) {
    lua.error(std::string("expected value of type ") + typeName + " but got " +
              lua.getExtendedTypeName(idx));
}

}  // namespace kestrel
