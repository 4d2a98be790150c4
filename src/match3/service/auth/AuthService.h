#pragma once
// The client of the game server's auth service "Auth:0.0.1": logins (by private key, token,
// one-time key, portal or network identity), linking further identities, the token refresh,
// the account merge, the server time, the push key and the mapping of network friends to
// game accounts. Every operation opens its own batch, queues one call and submits it; the
// client neither retries nor limits time, its callers do both.
//
// Login answers ({"user": {"uid", "providers"}, "token", "pkey"?}) become LoginResults (see
// LoginAnswer); linking and friends answers are passed on unchanged. Token-carrying calls
// run through the account's holder (Authorization::withToken: a token within its timeout,
// the call run again with a new token when the server refused the old one, at most
// Authorization::MaxTokenRuns times in all): a server that refuses every token gets
// InvalidToken and one warning, not a call a second for ever. A call that needs an
// application id the build lacks is refused, naming it, and never sent.
//
// Results: LoginResult, AuthToken and UserInfo travel as native objects of the Value.
//
// Nothing logged carries a call's arguments (keys, token texts, network credentials); the
// merge answer is logged without its credential members.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/Value.h"
#include "promise/Promise.h"

namespace kestrel {
class EnvironmentConfig;
}

namespace match3 {

class AuthToken;
class Authorization;

class AuthService {
public:
    static constexpr const char* Api = "Auth:0.0.1";

    // The game's application ids on the networks, as the calls send them; an empty id is one
    // this run does not have.
    struct AppIds {
        std::string facebook;
        std::string vk;
        std::string ok;
        std::string my;
        std::string y8;

        // The networks' app-info records as they are now: on the web those of the page's
        // settings, in the applications the build's. A network without one has an empty id.
        static AppIds FromAppInfo();
    };

    // The build's address of the service and where the ids come from.
    struct Settings {
        std::string url;
        // Asked at every call, so that ids installed after the client was configured (the
        // page's, at the host session's embedding) are the ones sent.
        std::function<AppIds()> apps = &AppIds::FromAppInfo;

        // AUTH_URL; the ids from the app-info records.
        static Settings FromEnvironment(const kestrel::EnvironmentConfig& environment);
        // Calls that always send the given ids, whatever the records hold.
        static Settings Fixed(std::string url, AppIds ids);
    };

    explicit AuthService(Settings settings);
    AuthService(const AuthService&) = delete;
    AuthService& operator=(const AuthService&) = delete;

    // The process-wide client. Until it is configured every call rejects with an error that
    // names the missing address.
    static AuthService& Instance();
    void configure(Settings settings) { settings_ = std::move(settings); }
    const Settings& settings() const { return settings_; }
    // The ids a call made now sends.
    AppIds appIds() const;

    // Token and account operations.
    kestrel::PromisePtr refreshAuth(const std::string& uid, const std::string& pkey);
    kestrel::PromisePtr loginWithPKey(const std::string& uid, const std::string& pkey);
    kestrel::PromisePtr loginWithToken(const std::string& token);
    // Null for a null answer (the key is not valid).
    kestrel::PromisePtr loginWithTempkey(const std::string& tempkey);
    kestrel::PromisePtr generateTempkey(Authorization& auth);
    kestrel::PromisePtr getUserInfo(Authorization& auth);
    // The given token goes in as it is; "bad_token" is the server's error, not InvalidToken.
    // Without a token (null) the call is refused, as is updateFirebaseKey's.
    kestrel::PromisePtr checkMerge(const std::shared_ptr<AuthToken>& token);
    kestrel::PromisePtr mergeAccounts(const std::string& consumedToken,
                                      const std::string& targetToken);
    kestrel::PromisePtr getServerTime();
    // With the given token, run once: InvalidToken reaches the caller.
    kestrel::PromisePtr updateFirebaseKey(const std::shared_ptr<AuthToken>& token,
                                          const std::string& key, const std::string& locale);

    // Logins by outside identity. localUid: the account stored on the device, if any.
    kestrel::PromisePtr loginWithFBSignedRequest(const std::string& signedRequest,
                                                 const std::optional<std::string>& targetFbApp);
    kestrel::PromisePtr loginWithVKAuthKey(const std::string& authToken);
    kestrel::PromisePtr loginWithOKAuthKey(const std::string& authToken);
    kestrel::PromisePtr loginWithMYAuthKey(const std::string& authToken);
    kestrel::PromisePtr loginWithGoogle(const std::string& appID, const std::string& authToken,
                                        const std::optional<std::string>& localUid);
    kestrel::PromisePtr loginWithYandexSignature(const std::string& appId,
                                                 const std::string& signature,
                                                 const std::optional<std::string>& localUid);
    kestrel::PromisePtr loginWithGamePushSignature(const std::string& projectID,
                                                   const std::string& userID,
                                                   const std::string& signature,
                                                   const std::optional<std::string>& localUid);
    kestrel::PromisePtr loginWithY8Signature(const std::string& appId, const std::string& authToken,
                                             const std::optional<std::string>& localUid);

    // Linking a further identity to the account of the holder; answers unchanged.
    kestrel::PromisePtr connectVK(Authorization& auth, const std::string& authToken);
    kestrel::PromisePtr connectOK(Authorization& auth, const std::string& authToken);
    kestrel::PromisePtr connectFB(Authorization& auth, const std::string& signedRequest);
    kestrel::PromisePtr connectYandex(Authorization& auth, const std::string& appId,
                                      const std::string& signature);
    kestrel::PromisePtr connectGamePush(Authorization& auth, const std::string& projectID,
                                        const std::string& userID, const std::string& signature);
    kestrel::PromisePtr connectY8(Authorization& auth, const std::string& appId,
                                  const std::string& authToken);
    kestrel::PromisePtr connectGoogle(Authorization& auth, const std::string& appId,
                                      const std::string& authToken);
    kestrel::PromisePtr overwriteFB(Authorization& auth, const std::string& signedRequest,
                                    const std::string& targetApp);

    // Game uids of those network ids that belong to players; answers unchanged. The list is
    // taken over: a caller done with its list moves it in and it is not copied.
    kestrel::PromisePtr resolveFBPlayers(kestrel::ValueArray list);
    kestrel::PromisePtr resolveVKPlayers(kestrel::ValueArray list);
    kestrel::PromisePtr resolveOKPlayers(kestrel::ValueArray list);
    kestrel::PromisePtr resolveMYPlayers(kestrel::ValueArray list);
    kestrel::PromisePtr resolveY8Players(kestrel::ValueArray list);

private:
    // One call in its own batch.
    kestrel::PromisePtr call(const std::string& method, kestrel::Record args);
    // A login by key, token or tempkey ("what") with its log lines; the answer's key, else
    // pkey. nullIsInvalid: a null answer is an invalid key and gives null.
    kestrel::PromisePtr loggedLogin(const std::string& what, const std::string& method,
                                    kestrel::Record args, const std::string& pkey,
                                    bool nullIsInvalid);
    // One token-carrying call through the holder's withToken, the token text added.
    kestrel::PromisePtr callWithToken(Authorization& auth, const std::string& method,
                                      kestrel::Record args);
    // "resolve_<prefix>_users" with "<prefix>_uids" and "<prefix>_app".
    kestrel::PromisePtr resolvePlayers(const char* network, const std::string& app,
                                       const std::string& prefix, kestrel::ValueArray list);
    // The call refused when the build has no id of the network's application (app empty),
    // else null.
    static kestrel::PromisePtr missingApp(const std::string& app, const char* network,
                                          const std::string& method);

    Settings settings_;
};

}  // namespace match3
