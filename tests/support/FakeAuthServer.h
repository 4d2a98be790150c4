#pragma once
// Test helper: the game server's auth service "Auth:0.0.1" on the fake game server, path
// "/api/auth". It keeps accounts by uid (uid, private key, linked provider records, network
// identities) and issues tokens "<first>.<serial>" whose first segment is URL-safe Base64
// without padding of the JSON {"uid", "expires_at"}; a token it never issued, or one it
// revoked, is refused with {"code": "bad_token"}. A device account (uid the lower-case SHA-1
// of its key text) is created by its first "login_pkey".
//
// Per method, tests script the next answers: a null result, a refusal with an error value
// ("bad_token" included), a fixed result, or a stall that never answers (until the server
// ends). Scripted answers are used up in order; then the method behaves as the service does.
// Every call received is kept with its method and arguments. Replies run on the server's
// threads; the helper locks its own state.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "support/FakeGameServer.h"

namespace testing_support {

class FakeAuthServer {
public:
    static constexpr const char* Path = "/api/auth";

    using Call = FakeGameServer::Call;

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
    // A token text for the uid as this server writes them, issued (accepted from now on).
    std::string issueToken(const std::string& uid);
    // Every token issued so far is refused from now on.
    void revokeTokens();
    // The account of a token text this server issued and still accepts.
    std::optional<std::string> uidOfToken(const std::string& token) const;
    // The first segment the server writes for the uid and expiry.
    static std::string FirstSegment(const std::string& uid, double expiresAt);

    // Scripted next answers of a method.
    void answerNull(const std::string& method, int times = 1);
    void refuse(const std::string& method, const kestrel::Value& error, int times = 1);
    void refuseToken(const std::string& method, int times = 1);
    void answer(const std::string& method, const kestrel::Value& result, int times = 1);
    // Every later call of the method waits until the server ends.
    void stall(const std::string& method);
    // The next call of the method gets its answer as usual, but sent only at release().
    void hold(const std::string& method);
    void release();

    std::vector<Call> calls() const;
    std::vector<std::string> methods() const;
    size_t count(const std::string& method) const;

    FakeGameServer game;

private:
    struct Account {
        std::string pkey;
        kestrel::ValueArray providers;
        bool sendKey = false;
    };
    struct Scripted {
        bool refused = false;
        kestrel::Value value;
    };

    LoopbackHttpServer::Response reply(const FakeGameServer::Batch& batch);
    // The service's own behaviour, under the lock; fills refusal when it refuses.
    kestrel::Value serve(const std::string& method, const kestrel::Record& args,
                         std::optional<kestrel::Value>& refusal);
    kestrel::Value loginAnswer(const std::string& uid, bool withKey);
    kestrel::Value userObject(const std::string& uid) const;
    std::optional<std::string> tokenUid(const kestrel::Record& args, const char* key) const;
    std::string issue(const std::string& uid);

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool ending_ = false;
    std::map<std::string, Account> accounts_;
    std::map<std::string, std::string> identities_;
    std::map<std::string, std::string> issued_;
    std::map<std::string, std::string> tempkeys_;
    std::map<std::string, std::deque<Scripted>> scripts_;
    std::map<std::string, bool> stalls_;
    std::map<std::string, int> holds_;
    int releases_ = 0;
    std::vector<Call> calls_;
    double now_ = 1800000000;
    double lifetime_ = 3600;
    int serial_ = 0;
};

}  // namespace testing_support
