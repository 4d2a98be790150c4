#pragma once
// The Lua module "core.yandex": the Yandex Games portal for the scripts: login, linking and
// the account merge through the account flows, the current profile, the account of a
// Yandex profile and the portal's own page calls (new player, goals, install prompt, preroll
// and sticky banners, achievements). In the applications, where there is no page bridge,
// every page call raises a Lua error; the waiting functions must be called from a coroutine.

#include "lua/LuaInterfaces.h"

namespace match3 {

class GameModel;

class LuaYandex : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.yandex";
    explicit LuaYandex(GameModel* model) : model_(model) {}
    int load(kestrel::LuaState& lua) override;

private:
    GameModel* model_;
};

}  // namespace match3
