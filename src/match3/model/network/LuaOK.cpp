/*
 * Builds the OK function table over two separate routes. Wall posts and push settings use the
 * page's connection object, while availability, profiles, invitations and the connected state use
 * OKManager. Login and linking go through the model's UserFlow, and the account lookup goes
 * through its UserLoader. The Page and Manager helpers raise errors named after the calling
 * function, whereas the status functions answer false when something is missing.
 */
#include "match3/model/network/LuaOK.h"

#include "lua/LuaContext.h"
#include "match3/model/GameModel.h"
#include "match3/model/network/NetworkModule.h"
#include "match3/service/HostSession.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/ok/OKConnectionJS.h"
#include "match3/service/ok/OKManager.h"
#include "match3/service/social/LuaSocialProfileTypes.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserLoader.h"
#include "match3/service/user/UserState.h"

namespace match3 {

using kestrel::LuaState;
using netmodule::Fn;

namespace {

std::string Where(const char* function) {
    return std::string(LuaOK::Name) + "." + function;
}

// Takes the page connection from the host session. The pointer is null when the session has none,
// and RequirePage turns that into an error carrying the function's name.
OKConnectionJS& Page(LuaState& lua, const char* function) {
    return netmodule::RequirePage<OKConnectionJS>(lua, HostSession::Instance().connections.ok.get(),
                                                  Where(function), "OK");
}

// The manager if it can be used now, otherwise null. It serves the status functions, which must
// answer without raising.
OKManager* Available() {
    return netmodule::AvailableManager<OKManager>();
}

// The raising counterpart of Available(), for functions that cannot go on without a manager.
OKManager& Manager(LuaState& lua, const char* function) {
    return netmodule::RequireManager<OKManager>(lua, Where(function),
                                                OKManagerTraits::NoConnection);
}

}  // namespace

int LuaOK::load(LuaState& lua) {
    LuaSocialProfileTypes::RegisterProfile(lua.getContext(), OKOwnProfile::ClassName);
    GameModel* model = model_;
    lua.pushTable(kestrel::Record{
        {"HasConnect", Fn([](LuaState& l) {
             // Narrower than IsAvailable: off Android it is false even with a usable manager.
             l.pushBoolean(Available() && netmodule::OnAndroid());
             return 1;
         })},
        {"LoginOK", Fn([model](LuaState& l) {
             const bool prompt = l.toBoolean(1);
             // Called only for its check, with the result dropped: it raises the no-connection
             // error before a login flow begins.
             Manager(l, "LoginOK");
             GameModel& m = netmodule::ModelOf(l, model, Where("LoginOK"));
             return netmodule::WaitLogin(l, Where("LoginOK"), m,
                                         [&m, prompt] { return m.userFlow().loginOK(prompt); });
         })},
        {"GetProfile", Fn([model](LuaState& l) {
             // Uses Instance() and not Available(), so a manager that exists but is not available
             // still supplies its current profile. Without a manager a null profile is passed on.
             const OKManager* manager = OKManager::Instance();
             netmodule::PushDisplayProfile(l, model,
                                           manager ? manager->getCurrentProfile().get() : nullptr);
             return 1;
         })},
        {"ConnectOK", Fn([model](LuaState& l) {
             const bool interactive = l.toBoolean(1);
             GameModel& m = netmodule::ModelOf(l, model, Where("ConnectOK"));
             return netmodule::WaitValue(l, Where("ConnectOK"), [&m, interactive] {
                 return m.userFlow().connectOK(interactive);
             });
         })},
        {"SharePost", Fn([](LuaState& l) {
             const std::string post = netmodule::Text(l, 1, Where("SharePost"));
             Page(l, "SharePost").sharePost(post);
             return 0;
         })},
        {"IsAvailable", Fn([](LuaState& l) {
             l.pushBoolean(Available() != nullptr);
             return 1;
         })},
        {"IsConnected", Fn([model](LuaState& l) {
             // The model is passed by reference, so it has to be tested before the dereference.
             // Any missing part gives false.
             OKManager* manager = Available();
             l.pushBoolean(manager && model && manager->isConnected(*model));
             return 1;
         })},
        {"IsLinked", Fn([model](LuaState& l) {
             // Without a current account nothing is linked.
             const UserState* user = model ? model->currentUser() : nullptr;
             // Needs the application settings and a provider on the account, but no manager. It
             // can therefore be true while IsAvailable and IsConnected are false.
             l.pushBoolean(OKAppInfo::Instance() && user && user->info.hasOKProvider());
             return 1;
         })},
        {"InviteFriends", Fn([](LuaState& l) {
             // The manager is resolved before the wait and captured by reference, so it must still
             // exist when the callable runs.
             OKManager& manager = Manager(l, "InviteFriends");
             return netmodule::WaitValue(l, Where("InviteFriends"), [&manager] {
                 return manager.inviteFriends(kestrel::ValueArray{});
             });
         })},
        {"InstallNotifications", Fn([](LuaState& l) {
             const bool others = l.toBoolean(1);
             const bool completed = l.toBoolean(2);
             // Page() raises off the portal before anything is sent. On the portal the outcome is
             // only logged, and the script goes on without waiting.
             netmodule::LogNotifications(
                 Page(l, "InstallNotifications").install_notifications(others, completed),
                 LuaOK::LogTag);
             return 0;
         })},
        {"FetchRecord", Fn([](LuaState& l) {
             // Goes through the manager and not the page, so it is not tied to the portal's page
             // as SharePost is.
             OKManager& manager = Manager(l, "FetchRecord");
             return netmodule::WaitValue(l, Where("FetchRecord"),
                                         [&manager] { return manager.queryProfile(); });
         })},
        {"ResolveUser", Fn([model](LuaState& l) {
             // Needs neither the manager nor the page. The profile is checked before the model and
             // then captured by value for the loader.
             auto profile = netmodule::ProfileArg<OKOwnProfile>(l, 1, Where("ResolveUser"));
             GameModel& m = netmodule::ModelOf(l, model, Where("ResolveUser"));
             return netmodule::WaitAccount(l, Where("ResolveUser"), [&m, profile] {
                 return m.userLoader().loadUserFromOK(profile);
             });
         })},
    });
    return 1;
}

}  // namespace match3
