#pragma once
// The Lua module "core.google": Google sign-in for the scripts: whether it is offered, login
// with a Google identity (a profile or the sign-in popup) and linking Google to the current
// account, through the account flows. The waiting functions must be called from a coroutine.

#include "lua/LuaInterfaces.h"

namespace match3 {

class GameModel;

class LuaGoogle : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.google";
    explicit LuaGoogle(GameModel* model) : model_(model) {}
    int load(kestrel::LuaState& lua) override;

private:
    GameModel* model_;
};

}  // namespace match3
