#pragma once
// The function tables and method tables of "core.fx", one builder per family. Internal to the
// module.

#include <memory>

#include "data/Value.h"
#include "shell/fx/LuaFXTypes.h"

namespace kestrel::luafx {

// The solver of one load, made on first use and then handed to every caller.
struct SharedSolver {
    std::shared_ptr<LuaSplineSolver> solver;
};

// The easing builders, GetSplineSolver and rand_trajectory.
Record EasingFunctions(const std::shared_ptr<SharedSolver>& shared);
Record SplineSolverMethods();
Record RandTrajectoryMethods();

}  // namespace kestrel::luafx
