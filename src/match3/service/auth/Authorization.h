#pragma once
// The token holder of one account. It registers a new account with the game server on first
// need ("login_pkey"), obtains tokens ("refresh_auth_token") on a retry ladder shared by
// registration and token requests, renews a token at the first 600 s check that falls in its
// last ReissueAhead seconds, drops a token the server refuses, and runs token-carrying calls
// again with a fresh token when the server refused the old one (withToken).
//
// At most one registration and one token request exist at a time; concurrent callers share
// them. Tokens and private keys are never logged.

#include <cstdint>
#include <functional>
#include <memory>

#include "match3/service/auth/AuthToken.h"
#include "match3/service/utils/AsyncChannel.h"
#include "match3/service/utils/RetryStrategy.h"
#include "promise/CancellationToken.h"
#include "promise/Promise.h"

namespace match3 {

class IGameModel;
class UserState;

class Authorization {
public:
    // The longest withToken waits for a token, in seconds.
    static constexpr double TokenTimeout = 10;
    // The seconds between two renewal checks.
    static constexpr double WatchdogPeriod = 600;
    // How often one operation runs at most when the server keeps refusing its token.
    static constexpr int MaxTokenRuns = 3;

    using TokenCall = std::function<kestrel::PromisePtr(const AuthToken::Ptr&)>;

    // Neither is owned; the account owns this holder. Starts the renewal watchdog.
    Authorization(IGameModel& model, UserState& user);
    ~Authorization();
    Authorization(const Authorization&) = delete;
    Authorization& operator=(const Authorization&) = delete;

    // Registers the account with the server once; resolves with true. Every later call
    // returns the same promise. Transport failures and unanswered calls are tried again on
    // the ladder; any other failure (the server's refusal, an answer that is no login) ends it
    // with that reason and one warning. After dispose a failed attempt ends it with "auth
    // disposed".
    kestrel::PromisePtr registerAccount();
    // The held token at once, else the shared token request (started when none runs).
    // forced first resets the ladder; a cancelled token rejects only this caller's promise.
    kestrel::PromisePtr queryToken(bool forced = false,
                                   const kestrel::CancellationTokenPtr& cancel = nullptr);
    // Runs call with a token got within TokenTimeout ("timeout" otherwise), at most
    // MaxTokenRuns times while it rejects with ServerCall::InvalidToken; the ladder is reset
    // before each token query. Any other rejection ends it after that run.
    kestrel::PromisePtr withToken(TokenCall call);
    // The warning of a call that the server refused MaxTokenRuns tokens (sender "auth"); logged
    // once, by whoever gives up at the cap.
    static void WarnTokenRefusedAtCap();
    // Holds the token (null drops it); a token marks the account registered.
    void setToken(const AuthToken::Ptr& token);
    const AuthToken::Ptr& getToken() const { return token_; }
    // Re-reads the account's linked identities; concurrent callers share one fresh run.
    kestrel::PromisePtr requestUpdateUserInfo();
    // Stops the watchdog, disposes the ladder and invalidates the held token.
    void dispose();

    bool isRegistered() const { return registered_; }
    bool isDisposed() const { return disposed_; }
    RetryStrategy& retryStrategy() { return *retryStrategy_; }

    using Self = std::shared_ptr<Authorization*>;
    // Empty once the holder is gone: callbacks that may outlive it keep this, not the holder.
    std::weak_ptr<Authorization*> handle() const { return self_; }

private:
    kestrel::PromisePtr startTokenRequest();
    // Climbs the ladder and forgets the token request when it is the one of that serial.
    void failRequest(uint64_t serial);
    void registrationAttempt(const std::shared_ptr<kestrel::IPromiseResolver>& resolver);
    void watch();
    kestrel::PromisePtr runWithToken(TokenCall call, int runsLeft);
    kestrel::Value updateUserInfoRun();

    IGameModel& model_;
    UserState& user_;
    bool registered_ = false;
    bool disposed_ = false;
    AuthToken::Ptr token_;
    kestrel::PromisePtr tokenQuery_;
    // Counts token requests, so that a request that ends knows whether it is still current.
    uint64_t requestSerial_ = 0;
    kestrel::PromisePtr registration_;
    std::shared_ptr<RetryStrategy> retryStrategy_;
    AsyncChannel channel_;
    // Lets callbacks that outlive the holder know it is gone.
    Self self_ = std::make_shared<Authorization*>(this);
};

}  // namespace match3
