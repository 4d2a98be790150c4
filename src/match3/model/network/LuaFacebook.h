#pragma once
// The Lua module "core.facebook": whether Facebook is there and linked, the own profile for a
// silent login (at most AutologinWait seconds), the account of a Facebook profile, the
// display profile and the permissions. Logins and links with Facebook are the game model's
// module's. Its waiting functions must be called from a coroutine.

#include "lua/LuaInterfaces.h"

namespace match3 {

class GameModel;

class LuaFacebook : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.facebook";
    static constexpr double AutologinWait = 5;
    // model: the game model of this build of the Lua context (null: none).
    explicit LuaFacebook(GameModel* model) : model_(model) {}
    int load(kestrel::LuaState& lua) override;

private:
    GameModel* model_;
};

}  // namespace match3
