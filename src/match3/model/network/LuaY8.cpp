/*
 * Builds the table of Lua functions for the Y8 portal, as closures that hold at most the model
 * pointer. The state questions answer at once and turn a missing manager, model or account into
 * false or nil. Login and FetchRecord first demand a usable connection. Work that waits goes to
 * the netmodule helpers as a function returning a promise; Login ends by changing the model's
 * current account, while ResolveUser only hands an account back.
 */
#include "match3/model/network/LuaY8.h"

#include "lua/LuaContext.h"
#include "match3/model/GameModel.h"
#include "match3/model/network/NetworkModule.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/social/LuaSocialProfileTypes.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserLoader.h"
#include "match3/service/user/UserProviderY8.h"
#include "match3/service/user/UserState.h"
#include "match3/service/y8/Y8Connection.h"
#include "match3/service/y8/Y8Profile.h"

namespace match3 {

using kestrel::LuaState;
using netmodule::Fn;

namespace {

std::string Where(const char* function) {
    // Where("Login") gives "core.y8.Login", the prefix of the errors raised for that function.
    return std::string(LuaY8::Name) + "." + function;
}

// A manager that exists but reports itself unavailable also gives null, so callers test one
// pointer for both cases.
Y8Manager* Available() {
    Y8Manager* manager = Y8Manager::Instance();
    return manager && manager->isAvailable() ? manager : nullptr;
}

Y8Manager& Manager(LuaState& lua, const char* function) {
    Y8Manager* manager = Available();
    if (!manager)
        lua.error(Where(function) + ": no y8 connection");
    // The dereference relies on lua.error not returning.
    return *manager;
}

}  // namespace

int LuaY8::load(LuaState& lua) {
    LuaSocialProfileTypes::RegisterProfile(lua.getContext(), Y8Profile::ClassName);
    // The closures copy this pointer instead of capturing the module object, so they do not depend
    // on that object staying alive.
    GameModel* model = model_;
    lua.pushTable(kestrel::Record{
        {"HasConnect", Fn([](LuaState& l) {
             // Asks the host session, not the manager, so this can be true while IsAvailable is
             // false.
             l.pushBoolean(netmodule::EmbeddedIn(HostEmbed::Y8));
             return 1;
         })},
        {"Connect", Fn([model](LuaState& l) {
             GameModel& m = netmodule::ModelOf(l, model, Where("Connect"));
             return netmodule::WaitValue(l, Where("Connect"),
                                         [&m] { return m.userFlow().connectY8(); });
         })},
        {"Login", Fn([model](LuaState& l) {
             const bool prompt = l.toBoolean(1);
             // Checked before the model, so without a connection the error names the connection
             // even when the model is missing too.
             Manager(l, "Login");
             GameModel& m = netmodule::ModelOf(l, model, Where("Login"));
             return netmodule::WaitLogin(l, Where("Login"), m,
                                         [&m, prompt] { return m.userFlow().loginY8(prompt); });
         })},
        {"GetProfile", Fn([model](LuaState& l) {
             // Instance rather than Available: the cached profile is given even while the manager
             // reports itself unavailable.
             const Y8Manager* manager = Y8Manager::Instance();
             netmodule::PushDisplayProfile(l, model,
                                           manager ? manager->getCurrentProfile().get() : nullptr);
             return 1;
         })},
        {"IsAvailable", Fn([](LuaState& l) {
             l.pushBoolean(Available() != nullptr);
             return 1;
         })},
        {"IsLinked", Fn([model](LuaState& l) {
             // Without a current account nothing is linked.
             const UserState* user = model ? model->currentUser() : nullptr;
             l.pushBoolean(Available() && user && user->info.hasY8Provider());
             return 1;
         })},
        {"IsConnected", Fn([model](LuaState& l) {
             // Only this application's identity counts, unlike the manager's test.
             const Y8Manager* manager = Available();
             const Y8AppInfo* app = Y8AppInfo::Instance();
             const UserState* user = model ? model->currentUser() : nullptr;
             // The conditional makes a temporary smart pointer, and the const reference extends
             // its life to the end of the closure.
             const auto& profile = manager ? manager->getCurrentProfile() : nullptr;
             const UserProviderY8* provider =
                 app && user ? user->info.getY8Provider(app->app_id) : nullptr;
             l.pushBoolean(provider && profile &&
                           provider->is_compatible(profile->app_id, profile->user_id));
             return 1;
         })},
        {"FetchRecord", Fn([](LuaState& l) {
             Y8Manager& manager = Manager(l, "FetchRecord");
             return netmodule::WaitValue(l, Where("FetchRecord"),
                                         [&manager] { return manager.queryProfile(); });
         })},
        {"ResolveUser", Fn([model](LuaState& l) {
             // Captured by value below, so the profile stays alive for the login whatever happens
             // to the Lua argument.
             auto profile = netmodule::ProfileArg<Y8Profile>(l, 1, Where("ResolveUser"));
             const UserLoader::LocalUid localUid = l.toStringOrNull(2);
             GameModel& m = netmodule::ModelOf(l, model, Where("ResolveUser"));
             return netmodule::WaitAccount(l, Where("ResolveUser"), [&m, profile, localUid] {
                 return m.userLoader().loadUserFromY8(profile, localUid);
             });
         })},
    });
    return 1;
}

}  // namespace match3
