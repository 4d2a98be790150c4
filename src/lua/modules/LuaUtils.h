#pragma once
// The Lua module "core.utils": random identifiers, short text hashes, length and substring
// in UTF-16 code units, calendar fields of a timestamp, condition variables, seeded random
// generators equal to the engine's, and a forced collection. Also the host's reader of Lua
// configuration modules.

#include <memory>
#include <string>

#include "lua/LuaInterfaces.h"
#include "random/JavaLCG.h"

namespace kestrel {

// A seeded generator as a Lua userdata.
class LuaRandom : public Object {
public:
    JavaLCG rng;
    std::string className() const override { return "kestrel::JavaLCG"; }
};

class LuaUtils : public ILuaCModule {
public:
    static constexpr const char* Name = "core.utils";
    int load(LuaState& lua) override;

    // Requires the module with one result and converts it; a result count other than 1
    // fails with "invalid number of results, bad config file '<name>'".
    static Value GetConfig(LuaState& lua, const std::string& name);
};

}  // namespace kestrel
