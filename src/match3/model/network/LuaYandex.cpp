/*
 * Builds the table of Lua functions for the Yandex portal. They fall into three kinds: questions
 * answered at once from the connection, the application info and the current account; page calls,
 * either fired without an answer or waited for; and account flows run through the netmodule waits.
 * Login and Merge replace the model's current account when they succeed, while ResolveUser only
 * returns one. Arguments are read and checked before a wait starts, so a bad one raises a Lua
 * error instead of rejecting a promise.
 */
#include "match3/model/network/LuaYandex.h"

#include "lua/LuaContext.h"
#include "match3/model/GameModel.h"
#include "match3/model/network/NetworkModule.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/social/LuaSocialProfileTypes.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserLoader.h"
#include "match3/service/user/UserProviderYandex.h"
#include "match3/service/user/UserState.h"
#include "match3/service/yandex/YandexAppInfo.h"
#include "match3/service/yandex/YandexConnection.h"

namespace match3 {

using kestrel::LuaState;
using kestrel::Value;
using kestrel::ValueArray;
using netmodule::Fn;

namespace {

// Where("Merge") gives "core.yandex.Merge", the prefix of the errors raised for that function.
std::string Where(const char* function) {
    return std::string(LuaYandex::Name) + "." + function;
}

// A page call whose answer the scripts do not get.
kestrel::LuaFunctionPtr Notice(const char* function, const char* call,
                               std::function<ValueArray(LuaState&)> args) {
    // Both names are kept as bare pointers for as long as the Lua function lives, so they must be
    // string literals or other static text. The argument reader is stored too and runs anew at
    // each call.
    return Fn([function, call, args = std::move(args)](LuaState& l) {
        // The arguments are read before PageCall is entered, so a wrong one raises its own error
        // ahead of the missing bridge error.
        netmodule::PageCall(l, Where(function), call, args(l));
        return 0;
    });
}

// The shared body of Connect and ConnectSilent, which differ only in the prompt flag handed to the
// flow. It raises for a missing model but makes no bridge test of its own.
int Connect(LuaState& lua, GameModel* model, const char* function, bool prompt) {
    GameModel& m = netmodule::ModelOf(lua, model, Where(function));
    return netmodule::WaitValue(lua, Where(function),
                                [&m, prompt] { return m.userFlow().connectYandex(prompt); });
}

}  // namespace

int LuaYandex::load(LuaState& lua) {
    // ResolveUser looks its argument up under this same class name, so the type is registered
    // before the functions are handed out.
    LuaSocialProfileTypes::RegisterProfile(lua.getContext(), YandexProfile::ClassName);
    // A copy for the closures, which therefore do not hold the module object itself.
    GameModel* model = model_;
    lua.pushTable(kestrel::Record{
        {"ReportNewPlayer",
         Notice("ReportNewPlayer", "ya_on_new_player", [](LuaState&) { return ValueArray{}; })},
        {"ReachGoal", Notice("ReachGoal", "ya_reach_goal",
                             [](LuaState& l) {
                                 // A nil goal name is sent as empty text, while a table raises an
                                 // error. The second value goes to the page as the number it is,
                                 // without the 32-bit wrapping that achievement progress gets.
                                 return ValueArray{Value(netmodule::Text(l, 1, Where("ReachGoal"))),
                                                   Value(l.toNumber(2))};
                             })},
        {"SetShowPreroll", Notice("SetShowPreroll", "ya_set_show_preroll",
                                  [](LuaState& l) { return ValueArray{Value(l.toBoolean(1))}; })},
        {"SetShowSticky", Notice("SetShowSticky", "ya_set_show_sticky",
                                 [](LuaState& l) { return ValueArray{Value(l.toBoolean(1))}; })},
        {"HasConnect", Fn([](LuaState& l) {
             // Depends on the host session's embedder alone, not on whether the connection is
             // available.
             l.pushBoolean(netmodule::EmbeddedIn(HostEmbed::Yandex));
             return 1;
         })},
        {"Connect", Fn([model](LuaState& l) { return Connect(l, model, "Connect", true); })},
        {"ConnectSilent",
         Fn([model](LuaState& l) { return Connect(l, model, "ConnectSilent", false); })},
        {"Login", Fn([model](LuaState& l) {
             const bool prompt = l.toBoolean(1);
             // The flow is not a direct page call, so the bridge is tested here by hand. It comes
             // before the model test and therefore decides the error when both are missing.
             netmodule::NeedBridge(l, Where("Login"));
             GameModel& m = netmodule::ModelOf(l, model, Where("Login"));
             return netmodule::WaitLogin(l, Where("Login"), m,
                                         [&m, prompt] { return m.userFlow().loginYandex(prompt); });
         })},
        {"Merge", Fn([model](LuaState& l) {
             GameModel& m = netmodule::ModelOf(l, model, Where("Merge"));
             // WaitMerge takes the snapshot when the wait starts and passes it in, so the flow
             // gets the save as it is at that moment.
             return netmodule::WaitMerge(l, Where("Merge"), m, [&m](const auto& snapshot) {
                 return m.userFlow().mergeYandex(snapshot);
             });
         })},
        {"GetProfile", Fn([model](LuaState& l) {
             // The connection is a reference and needs no null test; only its profile may be
             // missing, which gives nil.
             netmodule::PushDisplayProfile(l, model,
                                           YandexConnection::Instance().getCurrentProfile().get());
             return 1;
         })},
        {"IsAvailable", Fn([](LuaState& l) {
             l.pushBoolean(YandexConnection::Instance().isAvailable());
             return 1;
         })},
        {"IsLinked", Fn([model](LuaState& l) {
             // Without a current account nothing is linked.
             const UserState* user = model ? model->currentUser() : nullptr;
             // The connection's availability plays no part, so an account can count as linked
             // while IsAvailable is false.
             l.pushBoolean(YandexAppInfo::Instance() && user && user->info.hasYandexProvider());
             return 1;
         })},
        {"IsConnected", Fn([model](LuaState& l) {
             // The argument (allow lite) changes nothing: a lite player is never current.
             const YandexConnection& yandex = YandexConnection::Instance();
             const YandexAppInfo* app = YandexAppInfo::Instance();
             const UserState* user = model ? model->currentUser() : nullptr;
             const auto& profile = yandex.getCurrentProfile();
             // The provider is looked up under this application's id, so an identity linked
             // through another application is not found. An unavailable connection leaves the
             // provider null, and the answer is then false even if a profile is still cached.
             const UserProviderYandex* provider = yandex.isAvailable() && app && user
                                                      ? user->info.getYandexProvider(app->app_id)
                                                      : nullptr;
             // Having a provider is not enough: it must also accept the application, user and
             // unique ids of the profile now signed in. A different player on the same page
             // therefore does not count as connected merely because the account is linked.
             l.pushBoolean(
                 provider && profile &&
                 provider->is_compatible(profile->app_id, profile->user_id, profile->unique_id));
             return 1;
         })},
        {"FetchRecord", Fn([](LuaState& l) {
             netmodule::NeedBridge(l, Where("FetchRecord"));
             return netmodule::WaitValue(l, Where("FetchRecord"), [] {
                 return YandexConnection::Instance().queryProfile();
             });
         })},
        {"ResolveUser", Fn([model](LuaState& l) {
             // The closure below holds its own shared pointer and a copy of the uid, so neither
             // depends on the Lua stack once the wait begins.
             auto profile = netmodule::ProfileArg<YandexProfile>(l, 1, Where("ResolveUser"));
             const UserLoader::LocalUid localUid = l.toStringOrNull(2);
             GameModel& m = netmodule::ModelOf(l, model, Where("ResolveUser"));
             return netmodule::WaitAccount(l, Where("ResolveUser"), [&m, profile, localUid] {
                 return m.userLoader().loadUserFromYandex(profile, localUid);
             });
         })},
        {"AskInstallGame", Fn([](LuaState& l) {
             // Unlike the notices above, the page's answer is waited for and given to the script.
             return netmodule::WaitPageCall(l, Where("AskInstallGame"), "ya_ask_install_game");
         })},
        {"SubmitAchievementProgress", Fn([](LuaState& l) {
             const std::string id = netmodule::Text(l, 1, Where("SubmitAchievementProgress"));
             // The fraction is dropped, not rounded: 41.9 is submitted as 41, and NaN as 0.
             const int32_t progress = netmodule::ToInt32(l.toNumber(2));
             return netmodule::WaitPageCall(l, Where("SubmitAchievementProgress"),
                                            "ya_submit_achievement",
                                            ValueArray{Value(id), Value(progress)});
         })},
    });
    return 1;
}

}  // namespace match3
