#pragma once
// The game model's Lua module "core.game.model". Its load registers the Lua types the
// services hand to the scripts: the social profile base with every network's profile over
// it, the account (getUID), the display profile and the connect responses of every network
// that links (getStatus, getToken, and getFBApp, getVKApp or getProjectID where the network
// names an application). Its functions for logins, saves, patches and merges come with a
// later step: each is refused by name until then.

#include <memory>

#include "data/Value.h"
#include "lua/LuaInterfaces.h"

namespace kestrel {
class LuaContext;
class LuaState;
}  // namespace kestrel

namespace match3 {

class UserState;

class LuaGameModelModule : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.game.model";
    static constexpr const char* LogSender = "player-save";
    static constexpr const char* UserStateType = "match3::UserState";

    int load(kestrel::LuaState& lua) override;
    // Registers the types once per context.
    static void RegisterTypes(kestrel::LuaContext& context);
    // An account as a UserState userdata; nil for none.
    static void PushUserState(kestrel::LuaState& lua, const std::shared_ptr<UserState>& user);
    // The same account as the object a promise value carries to the scripts; null for none.
    static std::shared_ptr<kestrel::Object> UserStateObject(const std::shared_ptr<UserState>& user);

    // The plain value of the Lua value at the index, which stays on the stack: nil gives null;
    // booleans, numbers and strings stay; a table becomes an object of its number keys (as
    // decimal text) and string keys, those beginning with "_" dropped, its values converted
    // the same way. What cannot be kept is logged as an error and left out: a key of another
    // type ("invalid key found inside player data: " and the type name), a number key whose
    // text a string key of the same table also has, and a value of another type, a table
    // inside itself or a table nested deeper than the bound ("invalid type found inside
    // player data: " and the type name), each of these three giving null.
    static kestrel::Value ExtractData(kestrel::LuaState& lua, int index);
};

}  // namespace match3
