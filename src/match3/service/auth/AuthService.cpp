/*
 * Turns account operations into requests to the auth server and shapes the answers into promises.
 * Requests that need no Authorization go through call, and those made for a player go through
 * callWithToken, where the Authorization supplies the token. Login answers are read by
 * LoginAnswer::Read and handed out as a ResultObject. A missing server address, token or
 * application id comes back as a rejection before anything is sent. The address and the source of
 * the application ids both live in settings_.
 */
#include "match3/service/auth/AuthService.h"

#include "app/EnvironmentConfig.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/auth/LoginAnswer.h"
#include "match3/service/auth/ResultObject.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/user/LoginResult.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/y8/Y8Profile.h"
#include "server/ClientAPI.h"
#include "server/ClientAPIBatch.h"
#include "server/ServerCall.h"

namespace match3 {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

Value textOrNull(const std::optional<std::string>& text) {
    // An absent text becomes an explicit null, so the request still carries the member.
    return text ? Value(*text) : Value(nullptr);
}

// Logs the reason of a failure under the template and passes the failure on.
PromisePtr logFailure(const PromisePtr& promise, const char* sender, const std::string& tmpl) {
    return promise->except([sender, tmpl](const Value& reason) -> Value {
        Log.trace(sender, tmpl, Record{{"reason", reason}});
        // Returning the rejected promise keeps the chain failed; a plain value here would turn the
        // failure into a success for the caller.
        return Value(Promise::Reject(reason));
    });
}

// The answer as a log line may show it: without its credential members ("token",
// "auth_token", "pkey", "tempkey"), at any depth.
Value withoutCredentials(const Value& value, int depth = 0) {
    constexpr int kDepth = 32;
    if (!value.isArray() && !value.isRecord())
        return value;
    // Plain values have returned above, so the limit meets arrays and records alone. Those at
    // depths 0 to 31 are walked and one at depth 32 becomes "<nested>", which bounds the recursion
    // for any answer.
    if (depth >= kDepth)
        return "<nested>";
    if (value.isArray()) {
        ValueArray out;
        out.reserve(value.asArray()->size());
        for (const Value& item : *value.asArray())
            out.push_back(withoutCredentials(item, depth + 1));
        return out;
    }
    Record out;
    // {"user": {"token": "t", "uid": "5"}} is logged as {"user": {"uid": "5"}}. Names are compared
    // exactly, so a credential member with a new name has to be added to this condition.
    for (const auto& [key, member] : *value.asRecord())
        if (key != "token" && key != "auth_token" && key != "pkey" && key != "tempkey")
            out.append(key, withoutCredentials(member, depth + 1));
    return out;
}

// A login whose answer may be null: rejected with "no result", or resolved with null.
enum class NullAnswer { NoResult, Null };

PromisePtr login(const PromisePtr& answer, NullAnswer onNull) {
    return answer->then([onNull](const Value& result) -> Value {
        // With NullAnswer::Null the caller gets a resolved null and has to test for it. With
        // NoResult the reason of the rejection is the bare text "no result" and not an Error as in
        // the other rejections here, which matters to code that inspects reasons.
        if (result.isNullish())
            return onNull == NullAnswer::Null ? Value(nullptr)
                                              : Value(Promise::Reject("no result"));
        return ResultObject<LoginResult>::Of(LoginAnswer::Read(result, std::string()));
    });
}

}  // namespace

AuthService::AppIds AuthService::AppIds::FromAppInfo() {
    // A network whose info object does not exist keeps its default id. missingApp later refuses
    // the calls that need an id when it is empty.
    AppIds ids;
    if (const FacebookAppInfo* facebook = FacebookAppInfo::Instance())
        ids.facebook = facebook->get_appid();
    if (const VKAppInfo* vk = VKAppInfo::Instance())
        ids.vk = vk->app_id;
    if (const OKAppInfo* ok = OKAppInfo::Instance())
        ids.ok = ok->app_id;
    if (const MYAppInfo* my = MYAppInfo::Instance())
        ids.my = my->app_id;
    if (const Y8AppInfo* y8 = Y8AppInfo::Instance())
        ids.y8 = y8->app_id;
    return ids;
}

AuthService::Settings AuthService::Settings::FromEnvironment(
    const kestrel::EnvironmentConfig& environment) {
    Settings settings;
    settings.url = environment.text("AUTH_URL");
    return settings;
}

AuthService::Settings AuthService::Settings::Fixed(std::string url, AppIds ids) {
    // The ids are captured by value in the function that appIds() calls, so every call gives the
    // same ones.
    return Settings{std::move(url), [ids = std::move(ids)] { return ids; }};
}

AuthService::AppIds AuthService::appIds() const {
    // Asked anew at each use and not stored, so ids that become known after the service was made
    // are still found. Without a function the ids are the defaults.
    return settings_.apps ? settings_.apps() : AppIds{};
}

AuthService::AuthService(Settings settings) : settings_(std::move(settings)) {}

AuthService& AuthService::Instance() {
    // Made at the first ask with default settings. As long as the address is empty, call and
    // callWithToken reject with the error of unconfigured.
    static AuthService instance{Settings{}};
    return instance;
}

namespace {

kestrel::Error unconfigured(const std::string& method) {
    return kestrel::Error("the auth service has no server address (call \"" + method + "\")");
}

PromisePtr noToken(const std::string& method) {
    return Promise::Reject(
        Value::error(kestrel::Error("no server token given (call \"" + method + "\")")));
}

}  // namespace

PromisePtr AuthService::call(const std::string& method, Record args) {
    // The error is wrapped in a rejection and not thrown, so callers that chain on the promise see
    // it like a failure of the server.
    if (settings_.url.empty())
        return Promise::Reject(Value::error(unconfigured(method)));
    // Every request has a batch of its own, and the call must be added before submit() sends it.
    auto batch = kestrel::ClientAPI(settings_.url, Api).startBatch();
    PromisePtr result = batch->call(method, std::move(args));
    batch->submit();
    return result;
}

PromisePtr AuthService::missingApp(const std::string& app, const char* network,
                                   const std::string& method) {
    // Null means that the id is there and the caller may go on, hence the form "if (PromisePtr
    // refused = ...) return refused;" in the callers. For "VK" and "login_vk" the error reads: the
    // build has no VK application id (call "login_vk").
    if (!app.empty())
        return nullptr;
    return Promise::Reject(Value::error(kestrel::Error(
        std::string("the build has no ") + network + " application id (call \"" + method + "\")")));
}

PromisePtr AuthService::callWithToken(Authorization& auth, const std::string& method, Record args) {
    if (settings_.url.empty())
        return Promise::Reject(Value::error(unconfigured(method)));
    const kestrel::ClientAPI api(settings_.url, Api);
    const Value arguments(std::move(args));
    // The callback may run after this method has returned, so it captures the api, the method and
    // the arguments by value and leaves out both this and auth. The batch is started inside it,
    // once there is a token to send.
    return auth.withToken([api, method, arguments](const AuthToken::Ptr& token) {
        auto batch = api.startBatch();
        PromisePtr answer = kestrel::ServerCall::WithToken(*batch, token, method, arguments);
        batch->submit();
        return answer;
    });
}

PromisePtr AuthService::refreshAuth(const std::string& uid, const std::string& pkey) {
    Log.trace("auth", "Refreshing auth token...");
    PromisePtr token = call("refresh_auth_token", Record{{"pkey", pkey}, {"uid", uid}})
                           ->then([pkey](const Value& answer) -> Value {
                               // The answer must be the bare token text. The pkey is not part of
                               // it, so the one from the request is captured and joined to the new
                               // token by Parse.
                               if (!answer.isString())
                                   throw kestrel::Error("Malformed token refresh answer: it is " +
                                                        answer.typeName() + ", not a token text");
                               AuthToken::Ptr parsed = AuthToken::Parse(answer.asString(), pkey);
                               Log.trace("auth", "Auth token succesfuly refreshed");
                               return Value(parsed);
                           });
    // Attached last, so that it logs a malformed answer as well as a failed request.
    return logFailure(token, "auth", "Auth token refresh failed: $(reason)");
}

PromisePtr AuthService::loggedLogin(const std::string& what, const std::string& method, Record args,
                                    const std::string& pkey, bool nullIsInvalid) {
    // The log names the kind of login alone; the pkey, token or tempkey itself stays out of it.
    Log.trace("auth", "Login with " + what + "...");
    PromisePtr result =
        call(method, std::move(args))->then([what, pkey, nullIsInvalid](const Value& answer) {
            // This outcome is resolved with null and not rejected, so logFailure below does not
            // run and the caller must test for null. Without nullIsInvalid a null answer goes on
            // to LoginAnswer::Read like any other.
            if (nullIsInvalid && answer.isNullish()) {
                Log.trace("auth", "Login with " + what + " failed: invalid key");
                return Value(nullptr);
            }
            Value login = ResultObject<LoginResult>::Of(LoginAnswer::Read(answer, pkey));
            Log.trace("auth", "Login with " + what + " successful");
            return login;
        });
    return logFailure(result, "auth", "Login with " + what + " error: $(reason)");
}

PromisePtr AuthService::loginWithPKey(const std::string& uid, const std::string& pkey) {
    // The pkey is passed twice: once as an argument for the server and once for LoginAnswer::Read,
    // which builds the login from it and the answer.
    return loggedLogin("pkey", "login_pkey", Record{{"pkey", pkey}, {"uid", uid}}, pkey, false);
}

PromisePtr AuthService::loginWithToken(const std::string& token) {
    return loggedLogin("token", "login_token", Record{{"token", token}}, std::string(), false);
}

PromisePtr AuthService::loginWithTempkey(const std::string& tempkey) {
    // The one login of the three that accepts a null answer: an invalid tempkey resolves with
    // null, while other failures reject.
    return loggedLogin("tempkey", "login_tempkey", Record{{"tempkey", tempkey}}, std::string(),
                       true);
}

PromisePtr AuthService::generateTempkey(Authorization& auth) {
    return callWithToken(auth, "generate_tempkey", Record{});
}

PromisePtr AuthService::getUserInfo(Authorization& auth) {
    // The answer is parsed inside the chain, so callers receive a UserInfo object and not the raw
    // record.
    return callWithToken(auth, "get_user_info", Record{})->then([](const Value& answer) {
        return ResultObject<UserInfo>::Of(UserInfo::Parse(answer));
    });
}

PromisePtr AuthService::checkMerge(const std::shared_ptr<AuthToken>& token) {
    // Tested before the call because building the arguments dereferences the token.
    if (!token)
        return noToken("check_merge");
    return call("check_merge", Record{{"token", token->getToken()}})
        ->then([](const Value& answer) -> Value {
            if (answer.isNullish())
                return Value(nullptr);
            // There are three outcomes: a null answer resolves with null, a record with a text
            // "token" resolves with that text, and anything else is an error. The text is handed
            // on as it came, not parsed into an AuthToken.
            const Value* merged = answer.isRecord() ? answer.asRecord()->find("token") : nullptr;
            if (!merged || !merged->isString())
                throw kestrel::Error("Malformed merge check answer: it has no text \"token\"");
            return *merged;
        });
}

PromisePtr AuthService::mergeAccounts(const std::string& consumedToken,
                                      const std::string& targetToken) {
    Log.trace("merge_accounts", "Merging accounts...");
    PromisePtr result = call("merge_users", Record{{"consumed_token", consumedToken},
                                                   {"target_token", targetToken}})
                            ->then([](const Value& answer) {
                                // The credentials are removed from the logged copy alone; the
                                // caller gets the answer whole, tokens included.
                                Log.trace("merge_accounts", "Accounts successfully merged: $(res)",
                                          Record{{"res", withoutCredentials(answer)}});
                                return answer;
                            });
    return logFailure(result, "merge_accounts", "Merge account failed: $(reason)");
}

PromisePtr AuthService::getServerTime() {
    Log.trace("auth", "Getting server time...");
    return call("get_time", Record{})->then([](const Value& answer) -> Value {
        // The pointer stays null both when the answer is no record and when the member is missing,
        // so one test below covers both. The number is passed on in the server's own unit.
        const Value* ts = answer.isRecord() ? answer.asRecord()->find("timestamp") : nullptr;
        if (!ts || !ts->isNumber())
            throw kestrel::Error("Malformed server time answer: it has no number \"timestamp\"");
        Log.trace("auth", "Got server timestamp: $(ts)", Record{{"ts", *ts}});
        return *ts;
    });
}

PromisePtr AuthService::updateFirebaseKey(const std::shared_ptr<AuthToken>& token,
                                          const std::string& key, const std::string& locale) {
    const std::string method = "update_firebase_key";
    // The token comes straight from the caller and not from an Authorization, so callWithToken
    // does not fit and its steps are repeated here. A missing token is reported before a missing
    // address.
    if (!token)
        return noToken(method);
    if (settings_.url.empty())
        return Promise::Reject(Value::error(unconfigured(method)));
    auto batch = kestrel::ClientAPI(settings_.url, Api).startBatch();
    PromisePtr result = kestrel::ServerCall::WithToken(*batch, token, method,
                                                       Record{{"key", key}, {"locale", locale}});
    batch->submit();
    return result;
}

PromisePtr AuthService::loginWithFBSignedRequest(const std::string& signedRequest,
                                                 const std::optional<std::string>& targetFbApp) {
    const std::string app = appIds().facebook;
    // The id is checked before call, so a build without it gets this error even when the server
    // address is missing too.
    if (PromisePtr refused = missingApp(app, "Facebook", "login_fb"))
        return refused;
    return login(call("login_fb", Record{{"fb_app", app},
                                         {"target_fb_app", textOrNull(targetFbApp)},
                                         {"request", signedRequest}}),
                 NullAnswer::NoResult);
}

PromisePtr AuthService::loginWithVKAuthKey(const std::string& authToken) {
    const std::string app = appIds().vk;
    if (PromisePtr refused = missingApp(app, "VK", "login_vk"))
        return refused;
    return login(call("login_vk", Record{{"vk_app", app}, {"vk_auth_token", authToken}}),
                 NullAnswer::NoResult);
}

PromisePtr AuthService::loginWithOKAuthKey(const std::string& authToken) {
    // No application id is sent, so there is no missingApp check, unlike in connectOK.
    // loginWithMYAuthKey works the same way.
    return login(call("login_ok", Record{{"ok_auth_token", authToken}}), NullAnswer::NoResult);
}

PromisePtr AuthService::loginWithMYAuthKey(const std::string& authToken) {
    return login(call("login_my", Record{{"my_auth_token", authToken}}), NullAnswer::NoResult);
}

PromisePtr AuthService::loginWithGoogle(const std::string& appID, const std::string& authToken,
                                        const std::optional<std::string>& localUid) {
    // The server is told whether a local uid exists, not which one: without it "allow_create" is
    // true, with "42" it is false. A null answer is rejected.
    return login(call("login_google", Record{{"google_app", appID},
                                             {"google_auth_token", authToken},
                                             {"allow_create", !localUid.has_value()}}),
                 NullAnswer::NoResult);
}

PromisePtr AuthService::loginWithYandexSignature(const std::string& appId,
                                                 const std::string& signature,
                                                 const std::optional<std::string>& localUid) {
    // Here the local uid itself is sent, or null when there is none, and no "allow_create". A null
    // answer resolves with null, so callers must test the result before using it.
    return login(call("login_yandex", Record{{"local_uid", textOrNull(localUid)},
                                             {"app_id", appId},
                                             {"signature", signature}}),
                 NullAnswer::Null);
}

PromisePtr AuthService::loginWithGamePushSignature(const std::string& projectID,
                                                   const std::string& userID,
                                                   const std::string& signature,
                                                   const std::optional<std::string>& localUid) {
    return login(call("login_gamepush", Record{{"local_uid", textOrNull(localUid)},
                                               {"project_id", projectID},
                                               {"user_id", userID},
                                               {"signature", signature}}),
                 NullAnswer::Null);
}

PromisePtr AuthService::loginWithY8Signature(const std::string& appId, const std::string& authToken,
                                             const std::optional<std::string>& localUid) {
    // Sends "allow_create" as loginWithGoogle does, but a null answer resolves with null instead
    // of rejecting.
    return login(call("login_y8", Record{{"y8_app", appId},
                                         {"y8_auth_token", authToken},
                                         {"allow_create", !localUid.has_value()}}),
                 NullAnswer::Null);
}

PromisePtr AuthService::connectVK(Authorization& auth, const std::string& authToken) {
    const std::string app = appIds().vk;
    // Refused before the Authorization is asked for a token. The connect methods return the
    // server's answer as it is, without reading it as a login.
    if (PromisePtr refused = missingApp(app, "VK", "connect_vk"))
        return refused;
    return callWithToken(auth, "connect_vk", Record{{"vk_app", app}, {"vk_auth_token", authToken}});
}

PromisePtr AuthService::connectOK(Authorization& auth, const std::string& authToken) {
    const std::string app = appIds().ok;
    if (PromisePtr refused = missingApp(app, "OK", "connect_ok"))
        return refused;
    return callWithToken(auth, "connect_ok", Record{{"ok_app", app}, {"ok_auth_token", authToken}});
}

PromisePtr AuthService::connectFB(Authorization& auth, const std::string& signedRequest) {
    const std::string app = appIds().facebook;
    if (PromisePtr refused = missingApp(app, "Facebook", "connect_fb"))
        return refused;
    return callWithToken(auth, "connect_fb", Record{{"fb_app", app}, {"request", signedRequest}});
}

PromisePtr AuthService::connectYandex(Authorization& auth, const std::string& appId,
                                      const std::string& signature) {
    // The application id is the caller's and not one of the build's, so missingApp is not
    // consulted and an empty id would be sent as given. The GamePush, Y8 and Google variants below
    // do the same with theirs.
    return callWithToken(auth, "connect_yandex",
                         Record{{"app_id", appId}, {"signature", signature}});
}

PromisePtr AuthService::connectGamePush(Authorization& auth, const std::string& projectID,
                                        const std::string& userID, const std::string& signature) {
    return callWithToken(
        auth, "connect_gamepush",
        Record{{"project_id", projectID}, {"user_id", userID}, {"signature", signature}});
}

PromisePtr AuthService::connectY8(Authorization& auth, const std::string& appId,
                                  const std::string& authToken) {
    return callWithToken(auth, "connect_y8",
                         Record{{"y8_app", appId}, {"y8_auth_token", authToken}});
}

PromisePtr AuthService::connectGoogle(Authorization& auth, const std::string& appId,
                                      const std::string& authToken) {
    return callWithToken(auth, "connect_google",
                         Record{{"google_app", appId}, {"google_auth_token", authToken}});
}

PromisePtr AuthService::overwriteFB(Authorization& auth, const std::string& signedRequest,
                                    const std::string& targetApp) {
    const std::string app = appIds().facebook;
    if (PromisePtr refused = missingApp(app, "Facebook", "overwrite_fb"))
        return refused;
    // Two applications are named: "fb_app" is the build's own and "target_fb_app" the caller's.
    // The target is required here, while loginWithFBSignedRequest may send null for it.
    return callWithToken(
        auth, "overwrite_fb",
        Record{{"fb_app", app}, {"target_fb_app", targetApp}, {"request", signedRequest}});
}

PromisePtr AuthService::resolvePlayers(const char* network, const std::string& app,
                                       const std::string& prefix, ValueArray list) {
    // The prefix forms the method name and both argument names, so it must match the server's
    // spelling: "fb" gives "resolve_fb_users" with "fb_uids" and "fb_app". The network name serves
    // the error text alone. An empty list is still sent.
    const std::string method = "resolve_" + prefix + "_users";
    if (PromisePtr refused = missingApp(app, network, method))
        return refused;
    return call(method, Record{{prefix + "_uids", std::move(list)}, {prefix + "_app", app}});
}

PromisePtr AuthService::resolveFBPlayers(ValueArray list) {
    return resolvePlayers("Facebook", appIds().facebook, "fb", std::move(list));
}

PromisePtr AuthService::resolveVKPlayers(ValueArray list) {
    return resolvePlayers("VK", appIds().vk, "vk", std::move(list));
}

PromisePtr AuthService::resolveOKPlayers(ValueArray list) {
    return resolvePlayers("OK", appIds().ok, "ok", std::move(list));
}

PromisePtr AuthService::resolveMYPlayers(ValueArray list) {
    return resolvePlayers("MY", appIds().my, "my", std::move(list));
}

PromisePtr AuthService::resolveY8Players(ValueArray list) {
    // Takes the id from the build, although the Y8 login and connect calls take theirs from the
    // caller. A build without it can therefore still log in through Y8 but gets a rejection here.
    return resolvePlayers("Y8", appIds().y8, "y8", std::move(list));
}

}  // namespace match3
