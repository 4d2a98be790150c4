#pragma once
// The Lua module "core.ok": whether OK is there and linked, the own and display profiles,
// login and linking through the account flows, invitations, wall posts and push settings.
// Wall posts and push settings exist only on the OK portal's page and raise a Lua error
// elsewhere; the waiting functions must be called from a coroutine.

#include "lua/LuaInterfaces.h"

namespace match3 {

class GameModel;

class LuaOK : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.ok";
    static constexpr const char* LogTag = "ok";
    explicit LuaOK(GameModel* model) : model_(model) {}
    int load(kestrel::LuaState& lua) override;

private:
    GameModel* model_;
};

}  // namespace match3
