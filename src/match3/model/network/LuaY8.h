#pragma once
// The Lua module "core.y8": the Y8 portal's connection for the scripts: login and linking
// through the account flows, the cached profile, and the account of a Y8 profile (from the
// portal or the web login popup). Off the Y8 portal FetchRecord and Login raise a Lua error;
// the waiting functions must be called from a coroutine.

#include "lua/LuaInterfaces.h"

namespace match3 {

class GameModel;

class LuaY8 : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.y8";
    explicit LuaY8(GameModel* model) : model_(model) {}
    int load(kestrel::LuaState& lua) override;

private:
    GameModel* model_;
};

}  // namespace match3
