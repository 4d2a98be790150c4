#pragma once
// The Lua module "core.my": the MY portal's connection for the scripts (wall posts, invites,
// push settings, the own profile and the account of a MY profile). Off the MY portal every
// function but IsAvailable and ResolveUser raises a Lua error; the waiting functions must be
// called from a coroutine.

#include "lua/LuaInterfaces.h"

namespace match3 {

class GameModel;

class LuaMY : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.my";
    static constexpr const char* LogTag = "my";
    explicit LuaMY(GameModel* model) : model_(model) {}
    int load(kestrel::LuaState& lua) override;

private:
    GameModel* model_;
};

}  // namespace match3
