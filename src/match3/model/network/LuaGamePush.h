#pragma once
// The Lua module "core.gamepush": the GamePush platform for the scripts: login, linking and
// the account merge through the account flows, the current profile, the account of a
// GamePush profile and the partner platform (a GamePushPlatform with getID). In the
// applications, where there is no page bridge, every page call raises a Lua error; the
// waiting functions must be called from a coroutine.

#include "lua/LuaInterfaces.h"

namespace match3 {

class GameModel;

class LuaGamePush : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.gamepush";
    static constexpr const char* PlatformType = "GamePushPlatform";
    explicit LuaGamePush(GameModel* model) : model_(model) {}
    int load(kestrel::LuaState& lua) override;

private:
    GameModel* model_;
};

}  // namespace match3
