#pragma once
// The Lua module "core.weblogin": the page's login popup for the scripts. ShowPopup suspends
// the calling coroutine until the page answers and resumes it with true and the decoded
// answer (a WebLoginResponse userdata: getStatus, getError, getProfile) or false and the
// message. Outside a web page ShowPopup raises a Lua error. Its load requires
// "core.game.model", which registers the profiles' base type.

#include "lua/LuaInterfaces.h"

namespace match3 {

class LuaWebLogin : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.weblogin";
    static constexpr const char* TypeName = "WebLoginResponse";
    int load(kestrel::LuaState& lua) override;
};

}  // namespace match3
