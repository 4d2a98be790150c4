/*
 * Keeps one account signed in by chaining three asynchronous steps: a key login done once, a wait
 * on the retry ladder, and a token refresh whose answer becomes the held token. queryToken joins
 * or starts that chain, withToken runs a server call on top of it, and the watchdog starts it
 * early for a token near its end. The promise callbacks reach the holder through a weak handle and
 * must test it on arrival, since it may be gone by then. Registration and token requests share one
 * ladder counter, which a success of either resets.
 */
#include "match3/service/auth/Authorization.h"

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/UserState.h"
#include "match3/service/utils/RetryWithNetwork.h"
#include "server/ServerCall.h"

namespace match3 {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

namespace {

const std::vector<double> kLadder = {1, 1, 3, 10, 30, 60, 120, 300};

// The holder behind a callback's handle, or null once it is gone.
Authorization* alive(const std::weak_ptr<Authorization*>& weak) {
    // Null has two causes: the cell is gone, or somebody still holds the cell after the destructor
    // wrote null into it. The lock keeps only the cell alive, not the holder.
    const auto self = weak.lock();
    return self ? *self : nullptr;
}

// Lets a handler hand back a rejected promise as its result, so that the chain goes on as rejected
// without a throw.
Value rejected(const Value& reason) {
    return Value(Promise::Reject(reason));
}

// A failure that the next attempt may not meet: the batch did not reach the server or came
// back unread ("transport_error"), or its call went unanswered ("session_error"). Anything
// else is the server's answer, which asking again would only repeat.
bool registrationMayRetry(const Value& reason) {
    // A reason that is no record, such as the plain text used below for a missing login result,
    // has no code and so counts as final.
    const Value* code = reason.isRecord() ? reason.asRecord()->find("code") : nullptr;
    return code && code->isString() &&
           (code->asString() == "transport_error" || code->asString() == "session_error");
}

}  // namespace

Authorization::Authorization(IGameModel& model, UserState& user)
    : model_(model),
      user_(user),
      retryStrategy_(RetryWithNetwork::MakeStrategy(kLadder)),
      channel_([this] { return updateUserInfoRun(); }) {
    // watch() takes a weak handle from self_, which its in-class initializer has already filled
    // when this body runs.
    watch();
}

Authorization::~Authorization() {
    *self_ = nullptr;
}

// The promise is kept for the life of the holder, also after a rejection: once the server has
// refused the account, later token requests fail with the same reason and send no new login.
PromisePtr Authorization::registerAccount() {
    if (registration_)
        return registration_;
    if (registered_) {
        // setToken has already seen a valid token for this account, so no key login is sent.
        registration_ = Promise::Resolve(true);
    } else {
        // Ended by a refusal, which the token requests pass on, or by dispose, whose "auth
        // disposed" nobody needs to await.
        registration_ = Promise::Create()->suppress();
        registrationAttempt(registration_);
    }
    return registration_;
}

// One round: wait for a slot, log in with the key, then settle the resolver or hand the reason to
// end, which may start the next round. The same resolver goes through all rounds, so callers wait
// on one promise however many logins it takes.
void Authorization::registrationAttempt(
    const std::shared_ptr<kestrel::IPromiseResolver>& resolver) {
    std::weak_ptr<Authorization*> weak = self_;
    const auto end = [weak, resolver](const Value& reason) {
        Authorization* self = alive(weak);
        // Tested before the reason is judged, so that a failure arriving after dispose cannot
        // start another round.
        if (!self || self->disposed_) {
            resolver->reject("auth disposed");
            return;
        }
        if (!registrationMayRetry(reason)) {
            Log.warning("auth", "Registration refused, not tried again: $(reason)",
                        kestrel::Record{{"reason", reason}});
            resolver->reject(reason);
            return;
        }
        Log.info("auth", "Registration failed: $(reason)", kestrel::Record{{"reason", reason}});
        // The counter must climb before the next round asks for its slot, or that round would wait
        // on the old rung.
        self->retryStrategy_->increaseCounter();
        self->registrationAttempt(resolver);
    };
    retryStrategy_->takeNextSlot()->then(
        [weak, resolver, end](const Value&) -> Value {
            Authorization* self = alive(weak);
            // The wait for the slot may be long, so the holder is tested again before the account
            // is read.
            if (!self || self->disposed_) {
                resolver->reject("auth disposed");
                return Value();
            }
            self->model_.authService()
                .loginWithPKey(self->user_.getUID(), self->user_.getPKey())
                ->then(
                    [weak, resolver, end](const Value& answer) -> Value {
                        Authorization* self = alive(weak);
                        if (!self || self->disposed_) {
                            resolver->reject("auth disposed");
                            return Value();
                        }
                        const auto result = answer.objectAs<LoginResult>();
                        if (!result) {
                            end(Value("the key login gave no login result"));
                            return Value();
                        }
                        // The user takes the result before the promise resolves, because the token
                        // request chained to that promise goes on to read the uid and the key from
                        // the user.
                        self->user_.updateFromLoginResult(*result);
                        self->retryStrategy_->resetCounter();
                        resolver->resolve(true);
                        return Value();
                    },
                    [end](const Value& reason) {
                        end(reason);
                        return Value();
                    });
            return Value();
        },
        [resolver](const Value&) {
            resolver->reject("auth disposed");
            return Value();
        });
}

// A held token is returned before either argument is looked at: forced then leaves the ladder as
// it is, and cancel has nothing to cancel.
PromisePtr Authorization::queryToken(bool forced, const kestrel::CancellationTokenPtr& cancel) {
    if (token_)
        return Promise::Resolve(Value(token_));
    if (forced)
        retryStrategy_->resetCounter();
    if (!tokenQuery_)
        tokenQuery_ = startTokenRequest();
    // The wrapper belongs to this caller alone; the shared request runs on for the others.
    return Promise::WithCancellationToken(tokenQuery_, cancel);
}

// Runs registration, slot wait and refresh as one chain and returns it; the caller must store it
// in tokenQuery_, since an answer is taken into the holder only while that is set. The serial
// marks the request: if the first request has serial 1 and dispose raises the counter to 2, its
// late token still goes to those waiting but is not held.
PromisePtr Authorization::startTokenRequest() {
    std::weak_ptr<Authorization*> weak = self_;
    const auto serial = ++requestSerial_;
    PromisePtr request =
        registerAccount()
            ->then([weak](const Value&) -> Value {
                Authorization* self = alive(weak);
                return self ? Value(self->retryStrategy_->takeNextSlot()) : rejected("disposed");
            })
            ->then([weak](const Value&) -> Value {
                Authorization* self = alive(weak);
                if (!self)
                    return rejected("disposed");
                return Value(self->model_.authService().refreshAuth(self->user_.getUID(),
                                                                    self->user_.getPKey()));
            })
            ->then(
                [weak, serial](const Value& answer) -> Value {
                    Authorization* self = alive(weak);
                    if (!self)
                        return rejected("disposed");
                    const AuthToken::Ptr token = answer.objectAs<AuthToken>();
                    // The uid is read when the answer arrives, so the token is compared with the
                    // account as it is now, not as it was when the request was sent.
                    const char* fault = !token ? "the token refresh gave no token"
                                        : !token->namesAccount(self->user_.getUID())
                                            ? "the refreshed token names another account"
                                            : nullptr;
                    if (fault) {
                        // The handler beside this one sees only failures of earlier steps, so a
                        // bad answer has to climb the ladder here.
                        self->failRequest(serial);
                        return rejected(Value::error(kestrel::Error(fault)));
                    }
                    self->retryStrategy_->resetCounter();
                    if (self->requestSerial_ == serial && self->tokenQuery_) {
                        // The token is set before the save, so that anything the save reads from
                        // the holder is already the new one. From here queryToken answers with the
                        // token, and the finished request can be forgotten.
                        self->setToken(token);
                        self->user_.saveLocally();
                        self->tokenQuery_ = nullptr;
                    }
                    return Value(token);
                },
                [weak, serial](const Value& reason) -> Value {
                    if (Authorization* self = alive(weak))
                        self->failRequest(serial);
                    return rejected(reason);
                });
    // The watchdog starts requests that nobody may be waiting for, so a rejection must not count
    // as unhandled.
    return request->suppress();
}

// A failed request is not repeated here: forgetting it lets the next queryToken or watchdog check
// start a new one, on the higher rung. An outdated request still climbs the ladder but leaves its
// successor in place.
void Authorization::failRequest(uint64_t serial) {
    retryStrategy_->increaseCounter();
    if (requestSerial_ == serial)
        tokenQuery_ = nullptr;
}

void Authorization::WarnTokenRefusedAtCap() {
    Log.warning("auth", "The server refused the token $(runs) times; the call gives up",
                kestrel::Record{{"runs", MaxTokenRuns}});
}

PromisePtr Authorization::withToken(TokenCall call) {
    return runWithToken(std::move(call), MaxTokenRuns);
}

// The time limit covers only the wait for the token, not the call itself. A rerun gets another
// token only if the refused one has been dropped by the listener that setToken installs; a token
// still held would be handed out again.
PromisePtr Authorization::runWithToken(TokenCall call, int runsLeft) {
    // Without the reset, a ladder climbed by earlier failures could hold the request back beyond
    // TokenTimeout.
    retryStrategy_->resetCounter();
    std::weak_ptr<Authorization*> weak = self_;
    return Promise::WithTimeout(queryToken(), TokenTimeout)
        ->then([weak, call, runsLeft](const Value& token) -> Value {
            // The handler hangs on the call and not on the token query, so a timeout or a failed
            // refresh goes straight to the caller and uses up no run.
            return Value(call(token.objectAs<AuthToken>())
                             ->except([weak, call, runsLeft](const Value& reason) -> Value {
                                 if (!kestrel::ServerCall::IsInvalidToken(reason))
                                     return rejected(reason);
                                 // With MaxTokenRuns at 3 the runs see runsLeft 3, 2 and 1; a
                                 // third refusal lands here and the caller gets the server's own
                                 // reason.
                                 if (runsLeft <= 1) {
                                     WarnTokenRefusedAtCap();
                                     return rejected(reason);
                                 }
                                 // A holder gone with its account ends the call quietly.
                                 Authorization* self = alive(weak);
                                 if (!self)
                                     return rejected(reason);
                                 return Value(self->runWithToken(call, runsLeft - 1));
                             }));
        });
}

// An invalid token is treated like null. Dropping a token leaves registered_ true, so the account
// is not taken for a new one afterwards.
void Authorization::setToken(const AuthToken::Ptr& token) {
    token_ = token && token->isValid() ? token : nullptr;
    if (!token_)
        return;
    registered_ = true;
    std::weak_ptr<Authorization*> weak = self_;
    token_->listen([weak](const AuthToken::Ptr& refused, const std::string&) {
        Authorization* self = alive(weak);
        // A late refusal of an earlier token must not drop the one that has replaced it, hence the
        // comparison.
        if (self && self->token_ == refused)
            self->setToken(nullptr);
    });
}

PromisePtr Authorization::requestUpdateUserInfo() {
    channel_.invalidate();
    return channel_.request();
}

// An account not yet registered logs in instead of asking, since the login result already carries
// its identities.
Value Authorization::updateUserInfoRun() {
    if (!registered_)
        return Value(registerAccount());
    std::weak_ptr<Authorization*> weak = self_;
    return Value(model_.authService().getUserInfo(*this)->then([weak](const Value& answer) {
        const auto info = answer.objectAs<UserInfo>();
        // Thrown inside the handler, this rejects the promise that requestUpdateUserInfo gave out.
        if (!info)
            throw kestrel::Error("the user info request gave no identity list");
        if (Authorization* self = alive(weak))
            self->user_.updateInfo(*info);
        return Value();
    }));
}

void Authorization::dispose() {
    // Set first, so that callbacks set off by the steps below already find the holder disposed.
    disposed_ = true;
    tokenQuery_ = nullptr;
    // Makes a request still under way outdated, so that its answer cannot bring a token back.
    ++requestSerial_;
    retryStrategy_->dispose();
    if (token_)
        token_->invalidateToken();
    token_ = nullptr;
}

// Each check arms the next one, so a single delay is pending at a time. After dispose the pending
// delay still runs out, then ends the series.
void Authorization::watch() {
    std::weak_ptr<Authorization*> weak = self_;
    Promise::WallClockDelay(WatchdogPeriod)->then([weak](const Value&) {
        Authorization* self = alive(weak);
        if (!self || self->disposed_)
            return Value();
        // The old token stays held and in use while its successor is fetched. If the renewal
        // fails, failRequest clears tokenQuery_ and the next check can try again.
        if (self->registered_ && self->token_ && self->token_->shouldReissue() &&
            !self->tokenQuery_)
            self->tokenQuery_ = self->startTokenRequest();
        self->watch();
        return Value();
    });
}

}  // namespace match3
