// The functions of "core.game.model" through which the scripts load, create and log in
// accounts, link and merge Facebook, assemble an account and its save, read and write the
// player data, drive the cloud save, reach the server token and ask about the play session.
// Each is a thin bridge to the account flows, the account's services and the game model.
//
// The functions of an account (the token's and the save's) raise "<function>: there is no
// current account" when none is current, before they suspend; CheckMerge resumes with false
// instead, and IsInteractiveCloudMergeRequired answers false. The flows refuse with plain
// texts ("no fb profile", "no active user", ...): the scripts get the text itself; other
// errors arrive as their text form, the server's error records as tables.

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

#include "app/Platform.h"
#include "app/Session.h"
#include "error/Error.h"
#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelArguments.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/UserProfile.h"
#include "match3/service/HostSession.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/save/CloudSaver.h"
#include "match3/service/save/DeviceID.h"
#include "match3/service/save/FetchResult.h"
#include "match3/service/save/MergeType.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/Save.h"
#include "match3/service/save/SaveImportance.h"
#include "match3/service/save/SavePatch.h"
#include "match3/service/save/SavePublic.h"
#include "match3/service/social/SocialProfile.h"
#include "match3/service/user/LocalSession.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserLoader.h"
#include "match3/service/user/UserState.h"
#include "shell/modules/LuaWait.h"

namespace match3 {

namespace {

using kestrel::LuaState;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

// The seconds QueryAuthToken waits for a token.
constexpr double TokenWait = 10;

using ModelSource = std::function<GameModel*()>;

using modelargs::Qualified;

// A cloud read as the scripts hold it.
class FetchResultObject final : public kestrel::Object, public FetchResult {
public:
    explicit FetchResultObject(FetchResult result) : FetchResult(std::move(result)) {}
    std::string className() const override { return LuaGameModelModule::FetchResultType; }
};

GameModel& ModelOf(LuaState& lua, const ModelSource& source, const char* function) {
    GameModel* model = source ? source() : nullptr;
    if (!model)
        lua.error(Qualified(function) + ": there is no game model");
    return *model;
}

// The current account; raises when there is none.
std::shared_ptr<UserState> Current(LuaState& lua, GameModel& model, const char* function) {
    if (!model.user())
        lua.error(Qualified(function) + ": there is no current account");
    return model.user();
}

// A text argument; nil and other values raise, naming the argument.
std::string TextArg(LuaState& lua, int idx, const char* function, const char* what) {
    if (lua.getTypeName(idx) != "string")
        lua.error(Qualified(function) + ": the " + what + " must be a text, not " +
                  (lua.isNil(idx) ? std::string("nil") : lua.getTypeName(idx)));
    return *lua.toString(idx);
}

std::shared_ptr<UserState> AccountArg(LuaState& lua, int idx, const char* function) {
    std::shared_ptr<UserState> user = LuaGameModelModule::ToUserState(lua, idx);
    if (!user)
        lua.error(Qualified(function) + ": the account is required");
    return user;
}

// A userdata argument of the class T under its Lua type name; nil gives none.
template <class T>
std::shared_ptr<T> ObjectArg(LuaState& lua, int idx, const std::string& typeName) {
    return lua.toUserdataObjectAs<T>(idx, typeName);
}

template <class T>
std::shared_ptr<T> RequiredArg(LuaState& lua, int idx, const std::string& typeName,
                               const char* function, const char* what) {
    std::shared_ptr<T> object = ObjectArg<T>(lua, idx, typeName);
    if (!object)
        lua.error(Qualified(function) + ": the " + what + " is required");
    return object;
}

std::shared_ptr<PlayerStateSnapshot> SnapshotArg(LuaState& lua, int idx) {
    return ObjectArg<PlayerStateSnapshot>(lua, idx, PlayerStateSnapshot::ClassName);
}

// The flows' refusals are plain errors carrying a text: the scripts get that text.
PromisePtr WithTexts(const PromisePtr& promise) {
    return promise->except([](const Value& reason) {
        const kestrel::Error* error = reason.errorAs<kestrel::Error>();
        if (error && typeid(*error) == typeid(kestrel::Error))
            return Value(Promise::Reject(Value(std::string(error->what()))));
        return Value(Promise::Reject(reason));
    });
}

int Wait(LuaState& lua, const char* function, std::function<PromisePtr()> start) {
    return kestrel::luamodule::WaitFor(lua, Qualified(function),
                                       [start = std::move(start)] { return WithTexts(start()); });
}

Value AccountObject(const Value& flowResult) {
    if (flowResult.isNullish())
        return Value(nullptr);
    return Value(LuaGameModelModule::UserStateObject(UserFlow::AccountOf(flowResult)));
}

// A flow that ends with an account or none: that becomes current before the coroutine
// resumes with whether one is; a failure leaves the current account. A flow that ends after
// the Lua context went has no model to make its account current in.
int WaitLogin(LuaState& lua, const char* function, GameModel& model,
              std::function<PromisePtr(GameModel&)> flow) {
    GameModel* target = &model;
    std::weak_ptr<bool> alive = lua.getContext().aliveToken();
    return Wait(lua, function, [target, alive, flow = std::move(flow)] {
        return flow(*target)->then([target, alive](const Value& result) {
            std::shared_ptr<UserState> user =
                result.isNullish() ? nullptr : UserFlow::AccountOf(result);
            if (alive.expired()) {
                if (user)
                    user->dispose();
                return Value(Promise::Reject("the game model is gone"));
            }
            const bool some = user != nullptr;
            target->setUser(std::move(user));
            return Value(some);
        });
    });
}

}  // namespace

void LuaGameModelModule::addAccountFunctions(kestrel::Record& table) const {
    auto define = [&table](const char* name, kestrel::LuaFunction::Body body) {
        table.append(name, Value(kestrel::LuaFunction::Make(std::move(body))));
    };
    const ModelSource source = model_.model;

    // Session and host signals.
    define("GetLastSessionUnexpectedExit", [](LuaState& l) {
        l.pushBoolean(kestrel::Session::Instance().wasUnexpectedExit());
        return 1;
    });
    // The listeners run before the call returns, the model's OnSessionReset among them.
    define("ResetSession", [](LuaState&) {
        kestrel::Session::Instance().resetSession();
        return 0;
    });
    define("IsSessionLost", [source](LuaState& l) {
        LocalSession* session = ModelOf(l, source, "IsSessionLost").localSession();
        l.pushBoolean(session && session->was_lost());
        return 1;
    });
    define("NeedsRestart", [](LuaState& l) {
        l.pushBoolean(kestrel::Platform::Current().isAndroid());
        return 1;
    });
    define("HappyTime", [](LuaState&) {
        if (JSApi* page = JSApi::Instance())
            page->invoke("happy_time");
        return 0;
    });
    define("SetPlaying", [](LuaState& l) {
        if (JSApi* page = JSApi::Instance())
            page->invoke("set_playing", {Value(l.toBoolean(1))});
        return 0;
    });
    define("IsNewUserAllowed", [](LuaState& l) {
        l.pushBoolean(UserFlow::IsNewUserAllowed(HostSession::Instance().embedder));
        return 1;
    });

    // Loading and logins that make an account current.
    define("CreateUser", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "CreateUser");
        return WaitLogin(l, "CreateUser", model,
                         [](GameModel& m) { return m.userFlow().createUserState(); });
    });
    define("LoadUser", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "LoadUser");
        return WaitLogin(l, "LoadUser", model,
                         [](GameModel& m) { return m.userFlow().loadUserState(); });
    });
    define("LoginTempkey", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "LoginTempkey");
        const std::string key = TextArg(l, 1, "LoginTempkey", "temporary key");
        return WaitLogin(l, "LoginTempkey", model,
                         [key](GameModel& m) { return m.userFlow().loginTempkey(key); });
    });
    define("LoginWithPKey", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "LoginWithPKey");
        const std::string uid = TextArg(l, 1, "LoginWithPKey", "uid");
        const std::string key = TextArg(l, 2, "LoginWithPKey", "private key");
        return WaitLogin(l, "LoginWithPKey", model,
                         [uid, key](GameModel& m) { return m.userFlow().loginWithPKey(uid, key); });
    });
    define("LoginWithToken", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "LoginWithToken");
        const std::string token = TextArg(l, 1, "LoginWithToken", "token");
        return WaitLogin(l, "LoginWithToken", model,
                         [token](GameModel& m) { return m.userFlow().loginWithToken(token); });
    });
    define("LoginFB", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "LoginFB");
        const bool prompt = l.toBoolean(1);
        return WaitLogin(l, "LoginFB", model,
                         [prompt](GameModel& m) { return m.userFlow().loginFB(prompt); });
    });
    define("LoginFBWithProfile", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "LoginFBWithProfile");
        auto profile = std::dynamic_pointer_cast<FacebookOwnProfile>(l.toUserdataObject(1));
        if (!profile)
            l.errorInvalidSelf("FacebookOwnProfile");
        return WaitLogin(l, "LoginFBWithProfile", model, [profile](GameModel& m) {
            return m.userFlow().loginFBWithProfile(profile);
        });
    });

    // Assembling an account step by step; nothing here makes one current but SetUser.
    define("LoadLocalUser", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "LoadLocalUser");
        return Wait(l, "LoadLocalUser",
                    [&model] { return model.userLoader().loadLocalUser()->then(&AccountObject); });
    });
    define("TryUpdateUserInfo", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "TryUpdateUserInfo");
        std::shared_ptr<UserState> user = ToUserState(l, 1);
        return Wait(l, "TryUpdateUserInfo", [&model, user] {
            if (!user)
                return Promise::Resolve(Value(nullptr));
            return model.userLoader().tryVerifyUserAuth(user)->then(&AccountObject);
        });
    });
    define("LoadLocalSave", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "LoadLocalSave");
        std::shared_ptr<UserState> user = ToUserState(l, 1);
        return Wait(l, "LoadLocalSave",
                    [&model, user] { return model.userFlow().loadLocalSave(user); });
    });
    // One read with this device's id and the snapshot's parent hash, so that the server may
    // answer "not_modified" or "same_device".
    define("LoadRemoteSave", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "LoadRemoteSave");
        std::shared_ptr<UserState> user = AccountArg(l, 1, "LoadRemoteSave");
        std::shared_ptr<PlayerStateSnapshot> snapshot = SnapshotArg(l, 2);
        std::optional<std::string> parent = snapshot ? snapshot->parentHash : std::nullopt;
        return Wait(l, "LoadRemoteSave", [&model, user, parent] {
            return model.saveService()
                .fetch(user->auth(), DeviceID::Instance().getDeviceID(), parent)
                ->then([](const Value& value) {
                    const auto result = value.objectAs<FetchResult>();
                    if (!result)
                        throw kestrel::Error("the cloud read gave no fetch result");
                    return Value(std::make_shared<FetchResultObject>(*result));
                });
        });
    });
    define("MergeSnapshotToFetchResult", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "MergeSnapshotToFetchResult");
        std::shared_ptr<PlayerStateSnapshot> local = RequiredArg<PlayerStateSnapshot>(
            l, 1, PlayerStateSnapshot::ClassName, "MergeSnapshotToFetchResult", "snapshot");
        std::shared_ptr<FetchResult> read = RequiredArg<FetchResult>(
            l, 2, FetchResultType, "MergeSnapshotToFetchResult", "fetch result");
        return Wait(l, "MergeSnapshotToFetchResult", [&model, local, read] {
            return model.userFlow().mergeSnapshotToFetchResult(MergeType::LoginConflict, local,
                                                               *read);
        });
    });
    define("UserWithSnapshot", [](LuaState& l) {
        std::shared_ptr<UserState> user = AccountArg(l, 1, "UserWithSnapshot");
        user->save().resetFromSnapshot(SnapshotArg(l, 2).get());
        l.pushValue(1);
        return 1;
    });
    define("UserWithFetchResult", [](LuaState& l) {
        std::shared_ptr<UserState> user = AccountArg(l, 1, "UserWithFetchResult");
        std::shared_ptr<FetchResult> read =
            RequiredArg<FetchResult>(l, 2, FetchResultType, "UserWithFetchResult", "fetch result");
        user->save().resetFromSnapshot(read->toSnapshot().get());
        l.pushValue(1);
        return 1;
    });
    define("SetUser", [source](LuaState& l) {
        ModelOf(l, source, "SetUser").setUser(ToUserState(l, 1));
        return 0;
    });
    define("DoesUserMatchSocialLogin", [](LuaState& l) {
        std::shared_ptr<UserState> user = AccountArg(l, 1, "DoesUserMatchSocialLogin");
        auto profile = std::dynamic_pointer_cast<SocialProfile>(l.toUserdataObject(2));
        if (!profile)
            l.error(Qualified("DoesUserMatchSocialLogin") +
                    ": the host profile must be a social profile, not " + l.getExtendedTypeName(2));
        l.pushBoolean(profile->matchesUserInfo(user->info));
        return 1;
    });
    define("HasUserProvider", [](LuaState& l) {
        l.pushBoolean(AccountArg(l, 1, "HasUserProvider")->info.hasProviders());
        return 1;
    });

    // The account and its server token.
    define("GetUID", [source](LuaState& l) {
        l.pushString(Current(l, ModelOf(l, source, "GetUID"), "GetUID")->getUID());
        return 1;
    });
    define("GetDefaultProfile", [source](LuaState& l) {
        const auto user = Current(l, ModelOf(l, source, "GetDefaultProfile"), "GetDefaultProfile");
        if (!user->defaultProfile) {
            l.pushNil();
            return 1;
        }
        l.pushTable(kestrel::Record{{"nickname", user->defaultProfile->getNickname()},
                                    {"avatar", user->defaultProfile->getAvatar()}});
        return 1;
    });
    define("GetFacebookAuth", [source](LuaState& l) {
        const auto user = Current(l, ModelOf(l, source, "GetFacebookAuth"), "GetFacebookAuth");
        l.pushBoolean(user->info.hasFacebookProvider());
        return 1;
    });
    // Nil, or true when the account was registered instead.
    define("UpdateUserInfo", [source](LuaState& l) {
        const auto user = Current(l, ModelOf(l, source, "UpdateUserInfo"), "UpdateUserInfo");
        return Wait(l, "UpdateUserInfo", [user] {
            return user->auth().requestUpdateUserInfo()->then(
                [](const Value& value) { return value.isBool() ? value : Value(nullptr); });
        });
    });
    define("QueryAuthToken", [source](LuaState& l) {
        const auto user = Current(l, ModelOf(l, source, "QueryAuthToken"), "QueryAuthToken");
        return Wait(l, "QueryAuthToken", [user] {
            return Promise::WithTimeout(user->auth().queryToken(), TokenWait)
                ->then([](const Value& value) {
                    const auto token = value.objectAs<AuthToken>();
                    if (!token)
                        throw kestrel::Error("the token query gave no token");
                    return Value(token->getToken());
                });
        });
    });
    define("GenerateTempkey", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "GenerateTempkey");
        const auto user = Current(l, model, "GenerateTempkey");
        return Wait(l, "GenerateTempkey",
                    [&model, user] { return model.authService().generateTempkey(user->auth()); });
    });
    // With the token held now, never a new one; no account or no token resumes with false.
    define("CheckMerge", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "CheckMerge");
        std::shared_ptr<UserState> user = model.user();
        return Wait(l, "CheckMerge", [&model, user] {
            if (!user)
                return Promise::Reject("no current account");
            const AuthToken::Ptr& token = user->auth().getToken();
            if (!token)
                return Promise::Reject("no token available");
            return model.authService().checkMerge(token);
        });
    });
    define("MergeAccounts", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "MergeAccounts");
        const std::string consumed = TextArg(l, 1, "MergeAccounts", "consumed token");
        const std::string target = TextArg(l, 2, "MergeAccounts", "target token");
        return Wait(l, "MergeAccounts", [&model, consumed, target] {
            return model.authService().mergeAccounts(consumed, target);
        });
    });
    // The token text never reaches the error: only what was wrong with its first segment.
    define("GetUIDFromToken", [](LuaState& l) {
        const std::string token = TextArg(l, 1, "GetUIDFromToken", "token");
        Value claims;
        try {
            claims = AuthToken::Claims(token);
        } catch (const kestrel::Error& e) {
            l.error(Qualified("GetUIDFromToken") + ": " + e.what());
        }
        const Value* uid = claims.asRecord()->find("uid");
        l.pushString(uid && uid->isString() ? std::optional<std::string>(uid->asString())
                                            : std::nullopt);
        return 1;
    });

    // Facebook linking; the flows refuse without an account ("no active user").
    define("HasConnectFB", [](LuaState& l) {
        const FacebookManager* facebook = FacebookManager::Instance();
        l.pushBoolean(UserFlow::HasConnectFB(facebook && facebook->isAvailable(),
                                             HostSession::Instance().embedder));
        return 1;
    });
    define("ConnectFB", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "ConnectFB");
        const bool interactive = l.toBoolean(1);
        return Wait(l, "ConnectFB",
                    [&model, interactive] { return model.userFlow().connectFB(interactive); });
    });
    define("ValidateFB", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "ValidateFB");
        return Wait(l, "ValidateFB", [&model] { return model.userFlow().validateFB(); });
    });
    define("MergeFB", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "MergeFB");
        const std::string app = TextArg(l, 1, "MergeFB", "Facebook application id");
        return Wait(l, "MergeFB", [&model, app] { return model.userFlow().mergeFB(app); });
    });
    define("ResetUser", [source](LuaState& l) {
        ModelOf(l, source, "ResetUser").userFlow().logoutUser();
        return 0;
    });

    // The save of the current account.
    define("GetPlayerData", [source](LuaState& l) {
        const auto user = Current(l, ModelOf(l, source, "GetPlayerData"), "GetPlayerData");
        const Value& data = user->save().readLocalPlayerState();
        if (data.isNullish()) {
            l.pushBoolean(false);
            return 1;
        }
        l.pushBoolean(true);
        l.push(data);
        return 2;
    });
    // Keys beginning with "_" stay out of the save; another tab holding the save reports the
    // local conflict instead.
    define("SavePlayer", [source](LuaState& l) {
        const auto user = Current(l, ModelOf(l, source, "SavePlayer"), "SavePlayer");
        if (!l.isTable(1))
            l.error(Qualified("SavePlayer") + ": the player data must be a table, not " +
                    l.getTypeName(1));
        user->save().writeLocalPlayerState(ExtractData(l, 1));
        return 0;
    });
    // The newest data only is uploaded, retried along the public-data saver's ladder.
    define("SavePublicPlayerData", [source](LuaState& l) {
        const auto user =
            Current(l, ModelOf(l, source, "SavePublicPlayerData"), "SavePublicPlayerData");
        if (!l.isTable(1))
            l.error(Qualified("SavePublicPlayerData") + ": the public data must be a table, not " +
                    l.getTypeName(1));
        user->savePublic().update(ExtractData(l, 1));
        return 0;
    });
    // No gather delay and the retry counter restarted; nothing while the save is committed or
    // a conflict waits for a merge.
    define("ForceServerSave", [source](LuaState& l) {
        const auto user = Current(l, ModelOf(l, source, "ForceServerSave"), "ForceServerSave");
        if (user->save().shouldSaveToCloud())
            user->cloudSave().requestSave(SaveImportance::Realtime);
        return 0;
    });
    define("ServerSave", [source](LuaState& l) {
        const auto user = Current(l, ModelOf(l, source, "ServerSave"), "ServerSave");
        // A limit that never ends, or none, would leave the coroutine waiting through a
        // conflict for ever.
        const double limit = l.isNumber(1) ? l.toNumber(1) : -1;
        if (!std::isfinite(limit) || limit < 0)
            l.error(Qualified("ServerSave") +
                    ": the time limit must be a finite number of seconds, at least 0");
        return Wait(l, "ServerSave", [user, limit] {
            return Promise::WithTimeout(user->save().flushToCloud(), limit);
        });
    });
    define("IsInteractiveCloudMergeRequired", [source](LuaState& l) {
        const auto& user = ModelOf(l, source, "IsInteractiveCloudMergeRequired").user();
        l.pushBoolean(user && user->save().isInteractiveCloudMergeRequired());
        return 1;
    });
    define("PerformInteractiveMerge", [source](LuaState& l) {
        const auto user =
            Current(l, ModelOf(l, source, "PerformInteractiveMerge"), "PerformInteractiveMerge");
        return Wait(l, "PerformInteractiveMerge",
                    [user] { return user->save().runInteractiveMerge(); });
    });
    define("FetchCloudSave", [source](LuaState& l) {
        const auto user = Current(l, ModelOf(l, source, "FetchCloudSave"), "FetchCloudSave");
        return Wait(l, "FetchCloudSave", [user] {
            return user->save().performCloudFetch()->then([](const Value&) { return Value(true); });
        });
    });
    // The first answer is kept by the save and given again to every later call.
    define("GetPatch", [source](LuaState& l) {
        const auto user = Current(l, ModelOf(l, source, "GetPatch"), "GetPatch");
        return Wait(l, "GetPatch", [user] { return user->save().loadPatch(); });
    });
    define("ConsumePatch", [source](LuaState& l) {
        const auto user = Current(l, ModelOf(l, source, "ConsumePatch"), "ConsumePatch");
        std::shared_ptr<SavePatch> patch =
            RequiredArg<SavePatch>(l, 1, SavePatch::ClassName, "ConsumePatch", "patch");
        return Wait(l, "ConsumePatch", [user, patch] { return user->save().consumePatch(*patch); });
    });
    define("LoadSaveWithToken", [source](LuaState& l) {
        GameModel& model = ModelOf(l, source, "LoadSaveWithToken");
        const std::string token = TextArg(l, 1, "LoadSaveWithToken", "token");
        return Wait(l, "LoadSaveWithToken",
                    [&model, token] { return model.saveService().fetchWithToken(token); });
    });
}

}  // namespace match3
