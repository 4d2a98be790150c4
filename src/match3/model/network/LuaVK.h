#pragma once
// The Lua module "core.vk": availability, login and linking through the account flows, the
// own and display profiles, permissions, invites and the VK page's services (purchases
// allowed, wall posts, social progress, push settings, promotion gifts). It needs the game
// model's module loaded first, whose base type its profile type derives from. The page's
// services raise a Lua error off the VK page; the waiting functions must be called from a
// coroutine.

#include "lua/LuaInterfaces.h"

namespace match3 {

class GameModel;

class LuaVK : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.vk";
    static constexpr const char* LogTag = "vk";
    explicit LuaVK(GameModel* model) : model_(model) {}
    int load(kestrel::LuaState& lua) override;

private:
    GameModel* model_;
};

}  // namespace match3
