#pragma once
// The Lua types of "core.fx" and the entry points that pass animation objects to and from
// scripts: easings, the spline solver and counted animation objects (LuaFXHandle).
//
// An object is pushed with the type of its class or of the nearest base class that has one:
// every easing but a random trajectory is an Easing, every node an FX or a type based on it.

#include <functional>
#include <memory>
#include <string>

#include "data/Value.h"
#include "fx/easing/Easing.h"
#include "fx/easing/Spline.h"
#include "lua/LuaState.h"
#include "shell/fx/LuaFXHandle.h"

namespace kestrel {

class FX;
class Interp;
class NumberProperty;
class PropTransform2D;

namespace luafx {

// The registered type names, the qualified names of the classes.
inline constexpr const char* FXType = "kestrel::FX";
inline constexpr const char* InterpType = "kestrel::Interp";
inline constexpr const char* EasingType = "kestrel::Easing";
inline constexpr const char* NumberPropertyType = "kestrel::NumberProperty";
inline constexpr const char* FXTimescaleType = "kestrel::FXTimescale";
inline constexpr const char* FXBarrierType = "kestrel::FXBarrier";
inline constexpr const char* FXSkipType = "kestrel::FXSkip";
inline constexpr const char* SplineSolverType = "kestrel::SplineSolver";
inline constexpr const char* PropTransform2DType = "kestrel::PropTransform2D";
inline constexpr const char* ObjectAnimatorType = "kestrel::ObjectAnimator";
inline constexpr const char* AnimationContainerType = "kestrel::AnimationContainer";
inline constexpr const char* FXLuaWrapperType = "kestrel::FXLuaWrapper";
inline constexpr const char* RandTrajectoryType = "kestrel::RandTrajectory";

}  // namespace luafx

// An easing as a script holds it.
class LuaEasing final : public Object {
public:
    LuaEasing(EasingPtr easing, const char* typeName)
        : easing_(std::move(easing)), typeName_(typeName) {}
    const EasingPtr& get() const { return easing_; }
    std::string className() const override { return typeName_; }

private:
    EasingPtr easing_;
    const char* typeName_;
};

// The module's shared spline solver as a script holds it.
class LuaSplineSolver final : public Object {
public:
    explicit LuaSplineSolver(std::shared_ptr<SplineSolver> solver) : solver_(std::move(solver)) {}
    SplineSolver& get() const { return *solver_; }
    std::string className() const override { return luafx::SplineSolverType; }

private:
    std::shared_ptr<SplineSolver> solver_;
};

// Whether the owner of a borrowed property or transform (a container, a counter) still lives.
using LuaFXAlive = std::function<bool()>;

// An animatable number that lives inside another object, as a script holds it.
class LuaNumberProperty final : public Object {
public:
    LuaNumberProperty(NumberProperty* property, LuaFXAlive alive)
        : property_(property), alive_(std::move(alive)) {}
    // Raises "NumberProperty is disposed" once its owner is gone.
    NumberProperty& get(LuaState& lua) const;
    const LuaFXAlive& alive() const { return alive_; }
    std::string className() const override { return luafx::NumberPropertyType; }

private:
    NumberProperty* property_;
    LuaFXAlive alive_;
};

// An animatable transform that lives inside another object, as a script holds it.
class LuaPropTransform final : public Object {
public:
    LuaPropTransform(PropTransform2D* transform, LuaFXAlive alive, const char* typeName)
        : transform_(transform), alive_(std::move(alive)), typeName_(typeName) {}
    // Raises "<type> is disposed" once its owner is gone.
    PropTransform2D& get(LuaState& lua) const;
    const LuaFXAlive& alive() const { return alive_; }
    std::string className() const override { return typeName_; }

private:
    PropTransform2D* transform_;
    LuaFXAlive alive_;
    const char* typeName_;
};

class LuaFXTypes {
public:
    // Pushes the easing as a RandTrajectory or an Easing; nil for null.
    static void PushEasing(LuaState& lua, EasingPtr easing);
    // The easing of an easing handle at idx; null for any other value.
    static EasingPtr ToEasing(LuaState& lua, int idx);
    // Argument idx as an easing: an easing handle, else the binding's wrong-type error.
    static EasingPtr EasingArg(LuaState& lua, int idx);
    // Argument idx as an operand of the easing arithmetic: a number becomes a constant.
    static EasingPtr OperandArg(LuaState& lua, int idx);

    // Pushes a node with the type of its kind: FXTimescale, FXBarrier, FXSkip or FX.
    static void PushNode(LuaState& lua, FX* node);
    // The node of a node handle at idx; null for any other value; raises when it is disposed.
    static FX* ToNode(LuaState& lua, int idx);
    // Argument idx as a node, else the binding's wrong-type error.
    static FX* NodeArg(LuaState& lua, int idx);
    // Argument idx as an interpolator, else the binding's wrong-type error.
    static Interp* InterpArg(LuaState& lua, int idx);

    static void PushProperty(LuaState& lua, NumberProperty* property, LuaFXAlive alive);
    // The property of a property handle at idx; null for any other value.
    static NumberProperty* ToProperty(LuaState& lua, int idx);

    // Pushes a new handle on the counted object under the type name.
    static void PushCounted(LuaState& lua, FXCounted* object, const char* typeName);
    // The handle at idx; null for any other value.
    static LuaFXHandle* ToHandle(LuaState& lua, int idx);

    // The binding's wrong-type error for argument idx.
    [[noreturn]] static void WrongType(LuaState& lua, int idx, const char* typeName);
};

}  // namespace kestrel
