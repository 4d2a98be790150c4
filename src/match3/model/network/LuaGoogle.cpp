/*
 * Builds the Google function table. Availability comes from the GoogleManager singleton, link
 * state from the current account, and login and linking run through the model's UserFlow. The
 * login functions wait through WaitLogin, which also receives the model, while Connect waits for a
 * plain value.
 */
#include "match3/model/network/LuaGoogle.h"

#include "lua/LuaContext.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/network/NetworkModule.h"
#include "match3/service/google/GoogleManager.h"
#include "match3/service/google/GoogleProfile.h"
#include "match3/service/social/LuaSocialProfileTypes.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserState.h"

namespace match3 {

using kestrel::LuaState;
using netmodule::Fn;

namespace {

std::string Where(const char* function) {
    return std::string(LuaGoogle::Name) + "." + function;
}

// Answers both IsLinked and IsConnected, so for Google the two always agree. Without a model or a
// current account it gives false, and the live Google session is not consulted.
bool Linked(GameModel* model) {
    const UserState* user = model ? model->currentUser() : nullptr;
    return user && user->info.hasGoogleProvider();
}

}  // namespace

int LuaGoogle::load(LuaState& lua) {
    lua.require(LuaGameModelModule::Name, 0);
    LuaSocialProfileTypes::RegisterProfile(lua.getContext(), GoogleProfile::ClassName);
    GameModel* model = model_;
    lua.pushTable(kestrel::Record{
        {"LoginWithProfile", Fn([model](LuaState& l) {
             // The profile is checked before the model, so a wrong first argument is reported even
             // when there is no model. The callable below holds its own copy of the handle, which
             // keeps it independent of the Lua stack.
             auto profile = l.toUserdataObjectAs<GoogleProfile>(1, GoogleProfile::ClassName);
             if (!profile)
                 l.errorInvalidSelf(GoogleProfile::ClassName);
             GameModel& m = netmodule::ModelOf(l, model, Where("LoginWithProfile"));
             return netmodule::WaitLogin(l, Where("LoginWithProfile"), m, [&m, profile] {
                 return m.userFlow().loginGoogleWithProfile(profile);
             });
         })},
        {"IsAvailable", Fn([](LuaState& l) {
             l.pushBoolean(GoogleManager::Instance().isAvailable());
             return 1;
         })},
        {"HasConnect", Fn([](LuaState& l) {
             // The same test as IsAvailable: linking is offered wherever Google is, with no extra
             // platform condition.
             l.pushBoolean(GoogleManager::Instance().isAvailable());
             return 1;
         })},
        {"IsLinked", Fn([model](LuaState& l) {
             l.pushBoolean(Linked(model));
             return 1;
         })},
        {"IsConnected", Fn([model](LuaState& l) {
             l.pushBoolean(Linked(model));
             return 1;
         })},
        {"Connect", Fn([model](LuaState& l) {
             GameModel& m = netmodule::ModelOf(l, model, Where("Connect"));
             return netmodule::WaitValue(l, Where("Connect"),
                                         [&m] { return m.userFlow().connectGoogle(); });
         })},
        {"Login", Fn([model](LuaState& l) {
             // Read now, since the callable captures the flag and not the Lua state.
             const bool prompt = l.toBoolean(1);
             GameModel& m = netmodule::ModelOf(l, model, Where("Login"));
             return netmodule::WaitLogin(l, Where("Login"), m,
                                         [&m, prompt] { return m.userFlow().loginGoogle(prompt); });
         })},
    });
    return 1;
}

}  // namespace match3
