/*
 * Converts between animation objects and the userdata scripts hold. Nodes and interpolators travel
 * as LuaFXHandle, which refuses a disposed object; properties and transforms are borrowed pointers
 * paired with an alive check that get() runs before giving them out; easings are held through
 * their own pointer. The To functions return null for a value of another kind, and the Arg
 * functions build on them and turn that null into a wrong-type error.
 */
#include "shell/fx/LuaFXTypes.h"

#include <type_traits>
#include <typeinfo>

#include "fx/combinators/FXBarrier.h"
#include "fx/combinators/FXOne.h"
#include "fx/combinators/FXSkip.h"
#include "fx/combinators/FXTimescale.h"
#include "fx/combinators/FXZero.h"
#include "fx/easing/RandTrajectory.h"
#include "fx/props/Interp.h"
#include "fx/props/PropTransform2D.h"

namespace kestrel {

namespace {

// The three kinds are final classes, so their exact types name them; comparing type ids costs
// a fraction of three dynamic casts on every node a script builds.
const char* NodeType(FX* node) {
    static_assert(std::is_final_v<FXTimescale> && std::is_final_v<FXBarrier> &&
                  std::is_final_v<FXSkip>);
    // The node must not be null: typeid on a dereferenced null pointer throws, so PushNode deals
    // with null first.
    const std::type_info& type = typeid(*node);
    if (type == typeid(FXTimescale))
        return luafx::FXTimescaleType;
    if (type == typeid(FXBarrier))
        return luafx::FXBarrierType;
    if (type == typeid(FXSkip))
        return luafx::FXSkipType;
    return luafx::FXType;
}

}  // namespace

NumberProperty& LuaNumberProperty::get(LuaState& lua) const {
    if (!alive_())
        lua.error("NumberProperty is disposed");
    return *property_;
}

PropTransform2D& LuaPropTransform::get(LuaState& lua) const {
    if (!alive_()) {
        const std::string name = typeName_;
        // "kestrel::ObjectAnimator" gives "ObjectAnimator". For a name without a colon rfind
        // returns npos, which wraps to 0 when 1 is added, so the whole name is kept.
        lua.error(name.substr(name.rfind(':') + 1) + " is disposed");
    }
    return *transform_;
}

void LuaFXTypes::PushNode(LuaState& lua, FX* node) {
    if (!node) {
        lua.pushNil();
        return;
    }
    // The shared nodes live for the whole program.
    const bool permanent = node == &FXZero::Instance || node == &FXOne::Instance;
    const char* type = NodeType(node);
    lua.pushObjectAs(LuaFXHandle::Of(node, type, permanent), type);
}

FX* LuaFXTypes::ToNode(LuaState& lua, int idx) {
    LuaFXHandle* handle = ToHandle(lua, idx);
    // A handle on another counted object, such as an interpolator, gives null, but a disposed one
    // raises before its kind is looked at.
    return handle ? handle->as<FX>(lua) : nullptr;
}

FX* LuaFXTypes::NodeArg(LuaState& lua, int idx) {
    FX* node = ToNode(lua, idx);
    if (!node)
        WrongType(lua, idx, luafx::FXType);
    return node;
}

Interp* LuaFXTypes::InterpArg(LuaState& lua, int idx) {
    LuaFXHandle* handle = ToHandle(lua, idx);
    Interp* interp = handle ? handle->as<Interp>(lua) : nullptr;
    if (!interp)
        WrongType(lua, idx, luafx::InterpType);
    return interp;
}

void LuaFXTypes::PushProperty(LuaState& lua, NumberProperty* property, LuaFXAlive alive) {
    lua.pushObjectAs(std::make_shared<LuaNumberProperty>(property, std::move(alive)),
                     luafx::NumberPropertyType);
}

NumberProperty* LuaFXTypes::ToProperty(LuaState& lua, int idx) {
    auto handle = std::dynamic_pointer_cast<LuaNumberProperty>(lua.toUserdataObject(idx));
    // The pointer leads into the property's owner, not into the handle, so it stays good after the
    // local handle pointer is released, for as long as the owner lives.
    return handle ? &handle->get(lua) : nullptr;
}

void LuaFXTypes::PushEasing(LuaState& lua, EasingPtr easing) {
    if (!easing) {
        lua.pushNil();
        return;
    }
    // The type has to be chosen before the easing is moved into its handle below.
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
    // Numbers are taken out first because EasingArg would refuse them; 0.5 becomes a constant
    // easing of 0.5.
    if (lua.isNumber(idx))
        return EasingConstant::Make(lua.toNumber(idx));
    return EasingArg(lua, idx);
}

void LuaFXTypes::PushCounted(LuaState& lua, FXCounted* object, const char* typeName) {
    if (!object) {
        lua.pushNil();
        return;
    }
    // The handle is not permanent, so it is counted and goes stale on disposal. Pushing the same
    // object again in one generation reuses the handle if Lua still holds it.
    lua.pushObjectAs(LuaFXHandle::Of(object, typeName), typeName);
}

LuaFXHandle* LuaFXTypes::ToHandle(LuaState& lua, int idx) {
    // The shared pointer is a temporary, so the raw result is kept alive by the userdata alone:
    // the value must stay on the stack while the handle is used.
    return dynamic_cast<LuaFXHandle*>(lua.toUserdataObject(idx).get());
}

void LuaFXTypes::WrongType(LuaState& lua, int idx, const char* typeName) {
    lua.error(std::string("expected value of type ") + typeName + " but got " +
              lua.getExtendedTypeName(idx));
}

}  // namespace kestrel
