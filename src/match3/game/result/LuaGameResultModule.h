#pragma once
// The module "core.game.gameresult": an empty table; the result records reach the scripts
// through the result function.

#include "lua/LuaInterfaces.h"

namespace match3 {

class LuaGameResultModule final : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.game.gameresult";
    int load(kestrel::LuaState& lua) override;
};

}  // namespace match3
