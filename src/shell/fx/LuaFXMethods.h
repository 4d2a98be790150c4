#pragma once
// The function tables and method tables of "core.fx", one builder per family. Internal to the
// module.

#include <memory>

#include "data/Value.h"
#include "lua/LuaInterfaces.h"
#include "shell/fx/LuaFXTypes.h"

namespace kestrel::luafx {

inline LuaFunctionPtr Fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

// The solver of one load, made on first use and then handed to every caller.
struct SharedSolver {
    std::shared_ptr<LuaSplineSolver> solver;
};

// The easing builders, GetSplineSolver and rand_trajectory.
Record EasingFunctions(const std::shared_ptr<SharedSolver>& shared);
Record SplineSolverMethods();
Record RandTrajectoryMethods();

// The node builders: loop, one, wait, yield, show, barrier, nothing, lua, par, seq,
// CreateTimescaleFX and CreateSkippable.
Record NodeFunctions();
// "__concat" (sequence) and "__add" (parallel) of every node type.
Record NodeMetamethods();
Record TimescaleMethods();
Record BarrierMethods();
Record SkipMethods();
Record WrapperMethods();
// interp_prop, easing_sample, CreateAnimationContainer and CreateTextFieldCounter.
Record PropertyFunctions();
Record NumberPropertyMethods();
Record PropTransformMethods();
Record ContainerMethods();

// Sets the hooks through which the nodes read a node a Lua callback returned and push the
// handle of a running animation.
void InstallNodeHooks();

}  // namespace kestrel::luafx
