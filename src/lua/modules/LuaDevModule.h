#pragma once
// The Lua module "core.dev": set, get and clear of the developer flags (app/DeveloperData).
// Scripts can never set "reload-script", and a release build refuses every flag it does not
// have, naming it.

#include "config/DeveloperData.h"
#include "lua/LuaInterfaces.h"

namespace kestrel {

class LuaDevModule : public ILuaCModule {
public:
    static constexpr const char* Name = "core.dev";
    explicit LuaDevModule(DeveloperData& data = DeveloperData::Instance()) : data_(data) {}
    int load(LuaState& lua) override;

private:
    DeveloperData& data_;
};

// The Lua module "core.localstorage": the user's preferences (config/UserPrefs).
class UserPrefs;
class LuaLocalStorage : public ILuaCModule {
public:
    static constexpr const char* Name = "core.localstorage";
    explicit LuaLocalStorage(UserPrefs& prefs);
    int load(LuaState& lua) override;

private:
    UserPrefs& prefs_;
};

}  // namespace kestrel
