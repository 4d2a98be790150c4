#pragma once
// Test helper: the game server's auth service "Auth:0.0.1" on the fake game server, path
// "/api/auth". It keeps accounts by uid (uid, private key, linked provider records, network
// identities) and issues tokens "<first>.<serial>" whose first segment is URL-safe Base64
// without padding of the JSON {"uid", "expires_at"}; a token it never issued, or one it
// revoked, is refused with {"code": "bad_token"}. A device account (uid the lower-case SHA-1
// of its key text) is created by its first "login_pkey".
//
// Per method, tests script the next answers (ScriptedService); a stall never answers until the
// server ends. Replies run on the server's threads; the helper locks its own state.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "support/FakeGameServer.h"
#include "support/ScriptedService.h"

namespace testing_support {

class FakeAuthServer : public ScriptedService {
public:
    static constexpr const char* Path = "/api/auth";

    FakeAuthServer();
    ~FakeAuthServer();
    FakeAuthServer(const FakeAuthServer&) = delete;
    FakeAuthServer& operator=(const FakeAuthServer&) = delete;

    // The service's address.
    std::string url() const { return game.url(Path); }

    // An account with the key and the provider records; a token login, a key login and the
    // refresh answer for it.
    void addAccount(const std::string& uid, const std::string& pkey,
                    kestrel::ValueArray providers = {});
    bool hasAccount(const std::string& uid) const;
    // The network identity (as the login method's credential argument) logs in to the uid.
    void addIdentity(const std::string& method, const std::string& credential,
                     const std::string& uid);
    // "login_pkey" answers of the uid carry its "pkey" (the other logins always do).
    void sendKeyWith(const std::string& uid);

    // Tokens issued from now on expire this many seconds after the server's clock.
    void setTokenLifetime(double seconds);
    // The server's clock, seconds since the epoch ("get_time", token expiry).
    void setNow(double seconds);
    // From now on the server's clock is the system's calendar clock plus the offset in
    // seconds (a server whose time differs from the device's), in whole seconds.
    void followSystemClock(double offsetSeconds);
    // A token text for the uid as this server writes them, issued (accepted from now on).
    std::string issueToken(const std::string& uid);
    // Every token issued so far is refused from now on.
    void revokeTokens();
    // The account of a token text this server issued and still accepts.
    std::optional<std::string> uidOfToken(const std::string& token) const;
    // The first segment the server writes for the uid and expiry.
    static std::string FirstSegment(const std::string& uid, double expiresAt);

    // The next call of the method gets its answer as usual, but sent only at release().
    void hold(const std::string& method);
    void release();

    FakeGameServer game;

private:
    struct Account {
        std::string pkey;
        kestrel::ValueArray providers;
        bool sendKey = false;
    };

    LoopbackHttpServer::Response reply(const FakeGameServer::Batch& batch);
    // The service's own behaviour, under the lock; fills refusal when it refuses.
    kestrel::Value serve(const std::string& method, const kestrel::Record& args,
                         std::optional<kestrel::Value>& refusal);
    kestrel::Value loginAnswer(const std::string& uid, bool withKey);
    kestrel::Value userObject(const std::string& uid) const;
    std::optional<std::string> tokenUid(const kestrel::Record& args, const char* key) const;
    std::string issue(const std::string& uid);

    std::map<std::string, Account> accounts_;
    std::map<std::string, std::string> identities_;
    std::map<std::string, std::string> issued_;
    std::map<std::string, std::string> tempkeys_;
    std::map<std::string, int> holds_;
    int releases_ = 0;
    // Under the lock: the server's clock now.
    double clock() const;

    double now_ = 1800000000;
    std::optional<double> systemOffset_;
    double lifetime_ = 3600;
    int serial_ = 0;
};

}  // namespace testing_support
