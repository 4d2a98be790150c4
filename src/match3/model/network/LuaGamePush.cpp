/*
 * Builds the GamePush function table and registers the two userdata types its results use, the
 * profile and the platform. Calls that change the account go through the model's UserFlow, the
 * lookup of an account by profile goes through its UserLoader, and the rest asks the
 * GamePushConnection singleton. Arguments, the bridge and the model are dealt with before a wait
 * begins, so the callables given to netmodule hold plain copies and never read the Lua stack.
 */
#include "match3/model/network/LuaGamePush.h"

#include "lua/LuaContext.h"
#include "match3/model/GameModel.h"
#include "match3/model/network/NetworkModule.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/gamepush/GamePushConnection.h"
#include "match3/service/social/LuaSocialProfileTypes.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserLoader.h"
#include "match3/service/user/UserProviderGamePush.h"
#include "match3/service/user/UserState.h"

namespace match3 {

using kestrel::LuaState;
using netmodule::Fn;

namespace {

std::string Where(const char* function) {
    return std::string(LuaGamePush::Name) + "." + function;
}

// Shared body of Connect and ConnectSilent, which differ only in the prompt flag handed to the
// flow (true and false). The function name goes into the error prefix, for example
// "core.gamepush.ConnectSilent".
int Connect(LuaState& lua, GameModel* model, const char* function, bool prompt) {
    GameModel& m = netmodule::ModelOf(lua, model, Where(function));
    return netmodule::WaitValue(lua, Where(function),
                                [&m, prompt] { return m.userFlow().connectGamePush(prompt); });
}

// Registers the metatable once per Lua context. The lookup by name makes a repeated load keep the
// metatable that is already there instead of registering the type again.
void RegisterPlatform(kestrel::LuaContext& context) {
    if (context.findTypeRecordByName(LuaGamePush::PlatformType))
        return;
    context.registerTypeMetatable(LuaGamePush::PlatformType,
                                  kestrel::Record{{"getID", Fn([](LuaState& l) {
                                                       auto platform =
                                                           l.toUserdataObjectAs<GamePushPlatform>(
                                                               1, LuaGamePush::PlatformType);
                                                       // An argument that does not convert to a platform
                                                       // gives nil, not an error.
                                                       if (platform)
                                                           l.pushString(platform->id);
                                                       else
                                                           l.pushNil();
                                                       return 1;
                                                   })}});
}

}  // namespace

int LuaGamePush::load(LuaState& lua) {
    LuaSocialProfileTypes::RegisterProfile(lua.getContext(), GamePushProfile::ClassName);
    RegisterPlatform(lua.getContext());
    GameModel* model = model_;
    lua.pushTable(kestrel::Record{
        {"HasConnect", Fn([](LuaState& l) {
             // Depends only on where the game is embedded, so it can be true while IsAvailable,
             // which asks the connection, is false.
             l.pushBoolean(netmodule::EmbeddedIn(HostEmbed::GamePush));
             return 1;
         })},
        {"Connect", Fn([model](LuaState& l) { return Connect(l, model, "Connect", true); })},
        {"ConnectSilent",
         Fn([model](LuaState& l) { return Connect(l, model, "ConnectSilent", false); })},
        {"Login", Fn([model](LuaState& l) {
             const bool prompt = l.toBoolean(1);
             // Checked ahead of the model, so without a page bridge the script gets the bridge
             // error and no login flow is started.
             netmodule::NeedBridge(l, Where("Login"));
             GameModel& m = netmodule::ModelOf(l, model, Where("Login"));
             return netmodule::WaitLogin(
                 l, Where("Login"), m, [&m, prompt] { return m.userFlow().loginGamePush(prompt); });
         })},
        {"Merge", Fn([model](LuaState& l) {
             GameModel& m = netmodule::ModelOf(l, model, Where("Merge"));
             // The snapshot comes from WaitMerge, not from the script. The flow receives it by
             // reference, and this callable keeps no copy of it.
             return netmodule::WaitMerge(l, Where("Merge"), m, [&m](const auto& snapshot) {
                 return m.userFlow().mergeGamePush(snapshot);
             });
         })},
        {"GetProfile", Fn([model](LuaState& l) {
             // Instance() yields a reference, so unlike the managers of the other networks there
             // is no null instance to test; only the profile inside it may be absent.
             netmodule::PushDisplayProfile(
                 l, model, GamePushConnection::Instance().getCurrentProfile().get());
             return 1;
         })},
        {"IsAvailable", Fn([](LuaState& l) {
             l.pushBoolean(GamePushConnection::Instance().isAvailable());
             return 1;
         })},
        {"IsLinked", Fn([model](LuaState& l) {
             // Without a current account nothing is linked.
             const UserState* user = model ? model->currentUser() : nullptr;
             // Asks about the account's stored provider and not about the connection, so a linked
             // account still answers true while the platform is unavailable.
             l.pushBoolean(GamePushAppInfo::Instance() && user && user->info.hasGamePushProvider());
             return 1;
         })},
        {"IsConnected", Fn([model](LuaState& l) {
             const GamePushConnection& gamepush = GamePushConnection::Instance();
             const GamePushAppInfo* app = GamePushAppInfo::Instance();
             const UserState* user = model ? model->currentUser() : nullptr;
             const auto& profile = gamepush.getCurrentProfile();
             // Picks the account's provider for this application's project. The tests run left to
             // right, so neither app nor user is dereferenced when null, and a missing condition
             // leaves provider null.
             const UserProviderGamePush* provider =
                 gamepush.isAvailable() && app && user
                     ? user->info.getGamePushProvider(app->projectID)
                     : nullptr;
             // Stricter than IsLinked: the provider must also match the project and user of the
             // profile now signed in. With a linked account but no current profile, IsLinked gives
             // true and this gives false.
             l.pushBoolean(provider && profile &&
                           provider->isCompatible(profile->projectID, profile->userID));
             return 1;
         })},
        {"FetchRecord", Fn([](LuaState& l) {
             netmodule::NeedBridge(l, Where("FetchRecord"));
             return netmodule::WaitValue(l, Where("FetchRecord"), [] {
                 return GamePushConnection::Instance().queryProfile();
             });
         })},
        {"ResolveUser", Fn([model](LuaState& l) {
             auto profile = netmodule::ProfileArg<GamePushProfile>(l, 1, Where("ResolveUser"));
             // The second argument is optional: null stands for no local uid and is passed on to
             // the loader as such.
             const UserLoader::LocalUid localUid = l.toStringOrNull(2);
             GameModel& m = netmodule::ModelOf(l, model, Where("ResolveUser"));
             return netmodule::WaitAccount(l, Where("ResolveUser"), [&m, profile, localUid] {
                 return m.userLoader().loadUserFromGamePush(profile, localUid);
             });
         })},
        {"GetPlatform", Fn([](LuaState& l) {
             // The object this yields is usable in Lua because load() registered the platform
             // type, and with it getID, beforehand.
             netmodule::NeedBridge(l, Where("GetPlatform"));
             return netmodule::WaitValue(l, Where("GetPlatform"), [] {
                 return GamePushConnection::Instance().getPlatform();
             });
         })},
    });
    return 1;
}

}  // namespace match3
