#pragma once
// The Lua module "core.log": info, error, trace, warning and debug, each (sender, template,
// data) logging one line at its level through Log with the data converted from Lua (a table
// becomes a record or a list; nil means no data). Any other third argument raises
// "3-rd argument must be table or nil". There is no function for the critical level.

#include "lua/LuaInterfaces.h"

namespace kestrel {

class LuaLog : public ILuaCModule {
public:
    static constexpr const char* Name = "core.log";
    int load(LuaState& lua) override;
};

}  // namespace kestrel
