#pragma once
// The native side of "core.fx": it registers the Lua types of the animation model (nodes,
// interpolators, easings, properties, transforms, animation containers, the wrapper of a
// running animation, random trajectories) and pushes the table of the functions that build
// them. The display types of "core.display" come first, since the animation container's
// type builds on the display object's: load requires that module when it is not loaded.
//
// Each load (one per Lua context) makes its own shared spline solver on the first call of
// GetSplineSolver, so a rebuilt context starts with a new one.

#include "lua/LuaInterfaces.h"

namespace kestrel {

class LuaFX : public ILuaCModule {
public:
    static constexpr const char* Name = "core.fx";

    int load(LuaState& lua) override;
};

}  // namespace kestrel
