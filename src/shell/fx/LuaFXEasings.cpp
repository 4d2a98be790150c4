// The easing builders of "core.fx", the shared spline solver and the random trajectories.
#include <cstdio>
#include <limits>

#include "adaptive/rx/RX.h"
#include "fx/easing/Bezier.h"
#include "fx/easing/RandTrajectory.h"
#include "lua/modules/LuaModuleSupport.h"
#include "shell/adaptive/LuaAdaptiveRX.h"
#include "shell/fx/LuaFXMethods.h"

namespace kestrel::luafx {

using luamodule::ToInt32;

namespace {

constexpr int32_t MaxChoicePoints = 1024;

template <class Op>
LuaFunctionPtr Binary() {
    return Fn([](LuaState& l) {
        EasingPtr a = LuaFXTypes::OperandArg(l, 1);
        EasingPtr b = LuaFXTypes::OperandArg(l, 2);
        LuaFXTypes::PushEasing(l, Op::Make(std::move(a), std::move(b)));
        return 1;
    });
}

// A number that may be unspecified: nil reads as NaN.
double OptionalNumber(LuaState& lua, int idx) {
    return lua.isNil(idx) ? std::numeric_limits<double>::quiet_NaN() : lua.toNumber(idx);
}

// Adds one segment from the table of eight numbers at idx.
void AddSegment(LuaState& lua, BezierCurve& curve, int idx) {
    if (!lua.isTable(idx))
        lua.error("not a table");
    double v[8];
    for (int k = 0; k < 8; ++k) {
        lua.pushNumber(k + 1);
        lua.getTable(idx);
        v[k] = lua.toNumber(-1);
        lua.pop();
    }
    curve.add_segment(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

int EasingBezier(LuaState& lua) {
    const int count = lua.getTop();
    // A curve without segments could not be sampled by the animations that use it.
    if (count == 0)
        lua.error("easing_bezier: expected at least one table of eight numbers");
    std::shared_ptr<BezierCurve> curve = BezierCurve::Make();
    for (int idx = 1; idx <= count; ++idx)
        AddSegment(lua, *curve, idx);
    LuaFXTypes::PushEasing(lua, curve->get_x_sampler());
    LuaFXTypes::PushEasing(lua, curve->get_y_sampler());
    return 2;
}

int EasingRXValue(LuaState& lua) {
    RXValuePtr rx = LuaAdaptiveRX::ToRX(lua, 1);
    if (!rx)
        lua.error("expected rx value");
    LuaFXTypes::PushEasing(lua, EasingRX::Make(std::move(rx)));
    return 1;
}

int RandTrajectoryOf(LuaState& lua) {
    EasingPtr first = LuaFXTypes::EasingArg(lua, 1);
    EasingPtr second = LuaFXTypes::EasingArg(lua, 2);
    // Checked before the truncation, which wraps counts beyond 32 bits into range.
    const double given = lua.toNumber(3);
    if (given <= -1 || given >= MaxChoicePoints + 1) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", given);
        lua.error("rand_trajectory: n must be 0 to " + std::to_string(MaxChoicePoints) + ", got " +
                  text);
    }
    const int32_t n = ToInt32(given);
    std::shared_ptr<RandTrajectory> trajectory =
        RandTrajectory::Make(std::move(first), std::move(second));
    // One point alone sits at 0 (its weight is the only one drawn, wherever it sits).
    for (int32_t k = 0; k < n; ++k)
        trajectory->addChoicePoint(n == 1 ? 0.0 : static_cast<double>(k) / (n - 1));
    LuaFXTypes::PushEasing(lua, std::move(trajectory));
    return 1;
}

SplineSolver& SelfSolver(LuaState& lua) {
    auto self = std::dynamic_pointer_cast<LuaSplineSolver>(lua.toUserdataObject(1));
    if (!self)
        lua.errorInvalidSelf(SplineSolverType);
    return self->get();
}

}  // namespace

Record EasingFunctions(const std::shared_ptr<SharedSolver>& shared) {
    return Record{
        {"easing_add", Binary<EasingAdd>()},
        {"easing_sub", Binary<EasingSub>()},
        {"easing_mul", Binary<EasingMul>()},
        {"easing_const", Fn([](LuaState& l) {
             LuaFXTypes::PushEasing(l, EasingConstant::Make(l.toNumber(1)));
             return 1;
         })},
        {"easing_bezier", Fn(EasingBezier)},
        {"easing_rx", Fn(EasingRXValue)},
        {"rand_trajectory", Fn(RandTrajectoryOf)},
        {"GetSplineSolver", Fn([shared](LuaState& l) {
             if (!shared->solver)
                 shared->solver =
                     std::make_shared<LuaSplineSolver>(std::make_shared<SplineSolver>());
             l.pushObjectAs(shared->solver, SplineSolverType);
             return 1;
         })},
    };
}

Record SplineSolverMethods() {
    return Record{
        {"addPoint", Fn([](LuaState& l) {
             SelfSolver(l).addPoint(OptionalNumber(l, 2), l.toNumber(3), OptionalNumber(l, 4));
             return 0;
         })},
        {"clear", Fn([](LuaState& l) {
             SelfSolver(l).clear();
             return 0;
         })},
        {"solve", Fn([](LuaState& l) {
             LuaFXTypes::PushEasing(l, EasingSpline::Make(SelfSolver(l).solve()));
             return 1;
         })},
    };
}

Record RandTrajectoryMethods() {
    return Record{
        {"instantiate", Fn([](LuaState& l) {
             if (l.isNil(1))
                 l.errorInvalidSelf(RandTrajectoryType);
             auto trajectory =
                 std::dynamic_pointer_cast<const RandTrajectory>(LuaFXTypes::ToEasing(l, 1));
             if (!trajectory)
                 LuaFXTypes::WrongType(l, 1, RandTrajectoryType);
             LuaFXTypes::PushEasing(l, trajectory->makeInstance(ToInt32(l.toNumber(2))));
             return 1;
         })},
    };
}

}  // namespace kestrel::luafx
