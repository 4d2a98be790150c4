#pragma once
// One of an account's daily queues (submits, finishes): the newest pending record, and at
// most one request carrying it. A record put while another is pending replaces it, the older
// promise rejected with "overriden". A request waits for its ladder's slot, then gets a token
// and sends the record pending at that moment; a refused token (ServerCall::InvalidToken)
// runs token and call again at once, at most Authorization::MaxTokenRuns times in all. When
// the call succeeds, the record's promise resolves (when it is still the pending one) and the
// ladder goes back to its first delay. A failure that another attempt may not meet (the
// batch or its answer lost: "transport_error", "session_error"; the token query; a token
// still refused after the last run) climbs the ladder and keeps the record; any other
// refusal by the server is final for that record: its promise rejects with the error and it
// is cleared. Either way a warning is logged, and a record still pending starts the next
// request. dispose() rejects the pending record with "daily disposed" and the ladder's slots
// with "disposed"; a request in flight ends without sending anything further.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/utils/RetryStrategy.h"
#include "promise/Promise.h"
#include "server/ServerCall.h"

namespace match3 {

// The rejection texts of the daily records.
struct DailyTexts {
    static constexpr const char* Overriden = "overriden";
    static constexpr const char* Disposed = "daily disposed";
    static constexpr const char* LogSender = "daily";

    // Whether a failed call is worth sending again: its batch or answer was lost, or its
    // token was refused; anything else is the server's verdict on the record.
    static bool MayRetry(const kestrel::Value& reason) {
        if (kestrel::ServerCall::IsInvalidToken(reason))
            return true;
        const kestrel::Value* code = reason.isRecord() ? reason.asRecord()->find("code") : nullptr;
        return code && code->isString() &&
               (code->asString() == "transport_error" || code->asString() == "session_error");
    }
};

template <class Info>
class DailyQueue {
public:
    // A valid token of the account, or the failure to get one.
    using Tokens = std::function<kestrel::PromisePtr()>;
    using Send = std::function<kestrel::PromisePtr(const AuthToken::Ptr&, const Info&)>;
    // Logs the success of the record's call and gives what its promise resolves with.
    using Accepted = std::function<kestrel::Value(const Info&, const kestrel::Value& result)>;

    // failure: the warning's template, with $(err) the failure.
    DailyQueue(std::shared_ptr<RetryStrategy> ladder, Tokens tokens, Send send, Accepted accepted,
               const char* failure)
        : ladder_(std::move(ladder)),
          tokens_(std::move(tokens)),
          send_(std::move(send)),
          accepted_(std::move(accepted)),
          failure_(failure) {}
    ~DailyQueue() {
        *self_ = nullptr;
        dispose();
    }
    DailyQueue(const DailyQueue&) = delete;
    DailyQueue& operator=(const DailyQueue&) = delete;

    // The record's promise; after dispose one rejected with "daily disposed".
    kestrel::PromisePtr put(Info info) {
        if (ladder_->disposed())
            return kestrel::Promise::Reject(DailyTexts::Disposed);
        if (pending_)
            pending_->promise->reject(DailyTexts::Overriden);
        pending_ = std::make_shared<Entry>(Entry{std::move(info), kestrel::Promise::Create()});
        kestrel::PromisePtr promise = pending_->promise;
        if (!inFlight_)
            request();
        return promise;
    }
    void dispose() {
        if (pending_) {
            pending_->promise->reject(DailyTexts::Disposed);
            pending_ = nullptr;
        }
        ladder_->dispose();
    }

    RetryStrategy& ladder() { return *ladder_; }
    bool inFlight() const { return inFlight_; }
    bool hasPending() const { return pending_ != nullptr; }

private:
    struct Entry {
        Info info;
        kestrel::PromisePtr promise;
    };
    using Weak = std::weak_ptr<DailyQueue*>;

    static DailyQueue* alive(const Weak& weak) {
        const auto self = weak.lock();
        return self ? *self : nullptr;
    }

    void request() {
        inFlight_ = true;
        const Weak weak = self_;
        ladder_->takeNextSlot()->then(
            [weak](const kestrel::Value&) {
                if (DailyQueue* self = alive(weak))
                    self->attempt(Authorization::MaxTokenRuns);
                return kestrel::Value();
            },
            // A refused slot: the ladder was disposed, and the queue ends.
            [weak](const kestrel::Value&) {
                if (DailyQueue* self = alive(weak))
                    self->inFlight_ = false;
                return kestrel::Value();
            });
    }

    void attempt(int runsLeft) {
        const Weak weak = self_;
        tokens_()->then(
            [weak, runsLeft](const kestrel::Value& value) {
                if (DailyQueue* self = alive(weak))
                    self->send(value, runsLeft);
                return kestrel::Value();
            },
            [weak, runsLeft](const kestrel::Value& reason) {
                if (DailyQueue* self = alive(weak))
                    self->tokenFailed(reason, runsLeft, nullptr);
                return kestrel::Value();
            });
    }

    void send(const kestrel::Value& value, int runsLeft) {
        const AuthToken::Ptr token = value.objectAs<AuthToken>();
        if (!token) {
            failed(kestrel::Value::error(kestrel::Error("the token query gave no token")));
            return;
        }
        // The record pending now: one put while the slot waited goes out in its place.
        const std::shared_ptr<Entry> sent = pending_;
        if (!sent) {
            succeeded(nullptr, kestrel::Value());
            return;
        }
        const Weak weak = self_;
        send_(token, sent->info)
            ->then(
                [weak, sent](const kestrel::Value& result) {
                    if (DailyQueue* self = alive(weak))
                        self->succeeded(sent, result);
                    return kestrel::Value();
                },
                [weak, sent, runsLeft](const kestrel::Value& reason) {
                    if (DailyQueue* self = alive(weak))
                        self->tokenFailed(reason, runsLeft, sent);
                    return kestrel::Value();
                });
    }

    // sent: the record whose call failed; null when the token query did.
    void tokenFailed(const kestrel::Value& reason, int runsLeft,
                     const std::shared_ptr<Entry>& sent) {
        if (kestrel::ServerCall::IsInvalidToken(reason) && runsLeft > 1 && !ladder_->disposed()) {
            attempt(runsLeft - 1);
            return;
        }
        if (sent && !DailyTexts::MayRetry(reason) && pending_ == sent) {
            pending_ = nullptr;
            sent->promise->reject(reason);
        }
        failed(reason);
    }

    void succeeded(const std::shared_ptr<Entry>& sent, const kestrel::Value& result) {
        if (sent) {
            const kestrel::Value resolved = accepted_(sent->info, result);
            if (pending_ == sent) {
                pending_ = nullptr;
                sent->promise->resolve(resolved);
            }
        }
        ladder_->resetCounter();
        next();
    }

    void failed(const kestrel::Value& reason) {
        // After dispose the end of the request is no news.
        if (!ladder_->disposed()) {
            kestrel::Log.warning(DailyTexts::LogSender, failure_, kestrel::Record{{"err", reason}});
            ladder_->increaseCounter();
        }
        next();
    }

    void next() {
        inFlight_ = false;
        if (pending_ && !ladder_->disposed())
            request();
    }

    std::shared_ptr<RetryStrategy> ladder_;
    Tokens tokens_;
    Send send_;
    Accepted accepted_;
    const char* failure_;
    std::shared_ptr<Entry> pending_;
    bool inFlight_ = false;
    // Lets callbacks that outlive the queue know it is gone.
    std::shared_ptr<DailyQueue*> self_ = std::make_shared<DailyQueue*>(this);
};

}  // namespace match3
