/*
 * Runs one save attempt and one cloud read at a time, both as chains of promise callbacks. A save
 * passes from requestSave through startAttempt and runAttempt to commit, then to answered or
 * commitFailed, and endAttempt may start the next one. A read loops between readOnce and
 * readFailed until a result arrives or the saver is disposed. Both paths share retryIndex_, so
 * failing reads also lengthen the delay of the next save attempt. Callbacks reach the saver only
 * through a weak cell and check for disposal before they touch its state.
 */
#include "match3/service/save/CloudSaver.h"

#include <algorithm>
#include <iterator>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/save/DeviceID.h"
#include "match3/service/save/FetchResult.h"
#include "match3/service/save/ISaveCoordinator.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/SaveAttempt.h"
#include "match3/service/save/SaveImportance.h"
#include "match3/service/save/SaveResult.h"
#include "match3/service/save/SaveService.h"
#include "match3/service/user/UserState.h"
#include "promise/WallClockTimeout.h"
#include "server/ServerCall.h"

namespace match3 {

using kestrel::IPromiseResolver;
using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

namespace {

constexpr const char* kSender = "cloud-save";

// Gives null both when the cell is gone and when the destructor has cleared it. A disposed saver
// that still exists is returned, so callers test disposed() as well.
CloudSaver* alive(const std::weak_ptr<CloudSaver*>& weak) {
    const auto self = weak.lock();
    return self ? *self : nullptr;
}

Value textOrNull(const std::optional<std::string>& text) {
    return text ? Value(*text) : Value(nullptr);
}

// The reason of an exception caught inside a step, as a rejection would carry it.
Value caught() {
    return Value(std::current_exception());
}

}  // namespace

double CloudSaver::RetryDelay(int64_t index) {
    // The index is clamped at both ends: index 2 gives 5 seconds, while index 12 becomes 8, the
    // last entry, and gives 60. retryIndex_ can therefore grow without limit.
    constexpr int64_t last = std::size(RetryDelays) - 1;
    return RetryDelays[std::clamp<int64_t>(index, 0, last)];
}

CloudSaver::CloudSaver(SaveService& service, UserState& user, ISaveCoordinator& save)
    : service_(service), user_(user), save_(save) {}

// The cell is cleared before the cancellation, so callbacks that the cancellation sets off find no
// saver instead of one half destroyed.
CloudSaver::~CloudSaver() {
    *self_ = nullptr;
    cancel_->cancel();
}

void CloudSaver::dispose() {
    cancel_->cancel();
}

void CloudSaver::requestSave(const SaveImportance& importance) {
    // Importances are compared by address, so callers must pass the shared static objects; a copy
    // of Normal would not count as Normal.
    if (&importance != &SaveImportance::Normal)
        retryIndex_ = 0;
    if (!saveAttempt_) {
        startAttempt(importance);
        return;
    }
    saveAttempt_->updateImportance(importance);
    // Once the snapshot is taken, later changes are not part of the running commit, so another
    // attempt is needed. Before that, the coming snapshot will include them.
    if (saveAttempt_->snapshot)
        queuedSaveRequest_ = true;
}

void CloudSaver::startAttempt(const SaveImportance& importance) {
    try {
        if (!save_.shouldSaveToCloud() || disposed())
            return;
        const double gather = &importance == &SaveImportance::Normal ? SaveDelay : 0;
        // The longer wait wins. Normal at index 0 waits max(3, 1) = 3 seconds and at index 3 waits
        // max(3, 10) = 10. Another importance at index 0 waits max(0, 1) = 1 second.
        const double delay = std::max(gather, RetryDelay(retryIndex_));
        Log.info(kSender, "Begin save attempt in $(delay)...", Record{{"delay", delay}});
        saveAttempt_ = std::make_shared<SaveAttempt>(importance, delay, cancel_);
    } catch (...) {
        // No attempt is passed because the failure may have come before one was made; unexpected
        // then clears saveAttempt_ whatever it holds.
        unexpected(nullptr, caught());
        return;
    }
    runAttempt(saveAttempt_);
}

// Also entered again by commitFailed with the same attempt. Its timer has fired by then, so only
// the new token is waited for.
void CloudSaver::runAttempt(const Attempt& attempt) {
    const std::weak_ptr<CloudSaver*> weak = self_;
    PromisePtr token;
    try {
        token =
            user_.auth().queryToken(&attempt->startImportance != &SaveImportance::Normal, cancel_);
    } catch (...) {
        unexpected(attempt, caught());
        return;
    }
    // The token and the delay at the same time; the commit when both are there. The attempt's
    // own delay holds these callbacks, so they hold the attempt weakly: the saver keeps its
    // current attempt, and an attempt no one keeps has ended.
    const std::weak_ptr<SaveAttempt> weakAttempt = attempt;
    // The results keep the order of the list, so the token is element 0 in the callback.
    Promise::All({Value(token), Value(attempt->delayTimer.getPromise())})
        ->then(
            [weak, weakAttempt](const Value& both) {
                CloudSaver* self = alive(weak);
                const Attempt attempt = weakAttempt.lock();
                if (self && attempt)
                    self->commit(attempt, both.asArray()->at(0).objectAs<AuthToken>());
                return Value();
            },
            [weak, weakAttempt](const Value& reason) {
                CloudSaver* self = alive(weak);
                const Attempt attempt = weakAttempt.lock();
                if (!self || !attempt || self->disposed())
                    return Value();
                // Only the token query fails short of a cancellation: a failed commit. A
                // retry ends no sooner than its delay, so that a token query failing at once
                // (no server address) is not asked again and again within one frame.
                const bool retry = self->retryIndex_ > 0;
                self->countFailure(reason);
                if (!retry) {
                    self->endAttempt(attempt);
                    return Value();
                }
                const auto end = [weak, weakAttempt](const Value&) {
                    CloudSaver* saver = alive(weak);
                    if (const Attempt ended = weakAttempt.lock(); saver && ended)
                        saver->endAttempt(ended);
                    return Value();
                };
                attempt->delayTimer.getPromise()->then(end, end);
                return Value();
            });
}

void CloudSaver::commit(const Attempt& attempt, const std::shared_ptr<AuthToken>& token) {
    if (disposed())
        return;
    std::shared_ptr<const PlayerStateSnapshot> snapshot;
    int64_t sequence = 0;
    PromisePtr answer;
    try {
        if (!token)
            throw kestrel::Error("the token query gave no token");
        snapshot = save_.makeSnapshot();
        if (!snapshot)
            throw kestrel::Error("the save gave no snapshot");
        // Read straight after the snapshot, so both describe the same state. The reports pass this
        // number back, which lets the coordinator tell later changes from the saved ones.
        sequence = save_.sequence();
        if (save_.isCloudMergereRequired()) {
            endAttempt(attempt);
            return;
        }
        // From here on requestSave queues a further attempt instead of updating this one.
        attempt->snapshot = snapshot;
        // Recorded before sending, so that a later read recognises the save as this device's own
        // even if the answer to the commit is lost.
        if (snapshot->hash)
            AddHash(lastAttempted_, *snapshot->hash);
        answer = service_.doSave(token, DeviceID::Instance().getDeviceID(), snapshot->parentHash,
                                 snapshot->hash,
                                 snapshot->data ? *snapshot->data : kestrel::ByteArray());
    } catch (...) {
        unexpected(attempt, caught());
        return;
    }
    const std::weak_ptr<CloudSaver*> weak = self_;
    answer->then(
        [weak, attempt, sequence, snapshot](const Value& result) {
            if (CloudSaver* self = alive(weak))
                self->answered(attempt, sequence, snapshot, result);
            return Value();
        },
        [weak, attempt](const Value& reason) {
            if (CloudSaver* self = alive(weak))
                self->commitFailed(attempt, reason);
            return Value();
        });
}

void CloudSaver::answered(const Attempt& attempt, int64_t sequence,
                          const std::shared_ptr<const PlayerStateSnapshot>& snapshot,
                          const Value& answer) {
    if (disposed())
        return;
    // Any answer proves that the token was accepted, so the row of refusals ends, even on a
    // conflict.
    badTokensInRow_ = 0;
    // Steps down by one instead of resetting, so the delay shrinks gradually after trouble: index
    // 3 (10 seconds) becomes 2 (5 seconds), and 0 stays 0.
    retryIndex_ = std::max<int64_t>(0, retryIndex_ - 1);
    try {
        const auto result = answer.objectAs<SaveResult>();
        if (!result)
            throw kestrel::Error("the commit gave no save result");
        if (result->status == SaveResult::StatusConflict) {
            Log.warning(kSender, "Cloud conflict: local parent $(local) vs remote $(remote)",
                        Record{{"local", textOrNull(snapshot->parentHash)},
                               {"remote", textOrNull(result->hash)}});
            save_.reportConflict(sequence);
        } else {
            Log.info(kSender, "Saved to cloud ($(status)) with hash $(remote)",
                     Record{{"status", result->status}, {"remote", textOrNull(result->hash)}});
            save_.reportSavedWithParentHash(sequence, snapshot->hash, *snapshot);
            if (snapshot->hash)
                AddHash(lastSuccessful_, *snapshot->hash);
        }
    } catch (...) {
        unexpected(attempt, caught());
        return;
    }
    endAttempt(attempt);
}

void CloudSaver::commitFailed(const Attempt& attempt, const Value& reason) {
    if (disposed())
        return;
    // The counter rises only for a refused token, because the left test decides first. The first
    // refusal moves it from 0 to 1 and runs the attempt again; the second moves it to 2 and falls
    // through to count as a failed commit.
    if (kestrel::ServerCall::IsInvalidToken(reason) && badTokensInRow_++ == 0) {
        // A new token, and at once a fresh snapshot: the delay has passed already.
        runAttempt(attempt);
        return;
    }
    if (!kestrel::ServerCall::IsInvalidToken(reason))
        badTokensInRow_ = 0;
    countFailure(reason);
    endAttempt(attempt);
}

void CloudSaver::countFailure(const Value& reason) {
    ++retryIndex_;
    Log.warning(kSender, "Cloud save failed: $(reason)", Record{{"reason", reason}});
    queuedSaveRequest_ = true;
}

// Clears saveAttempt_ before starting a successor: startAttempt may decline, and a leftover
// attempt would then make requestSave believe one is still running. The identity test keeps a late
// ending from clearing a newer attempt.
void CloudSaver::endAttempt(const Attempt& attempt) {
    if (disposed())
        return;
    attempt->delayTimer.signal();
    if (saveAttempt_ == attempt)
        saveAttempt_ = nullptr;
    if (queuedSaveRequest_)
        startAttempt(attempt->startImportance);
}

// Starts no successor, unlike endAttempt, so an error that repeats cannot loop by itself. A null
// attempt clears the current one unconditionally.
void CloudSaver::unexpected(const Attempt& attempt, const Value& reason) {
    Log.error(kSender, "Unexpected error in cloud save: $(reason)", Record{{"reason", reason}});
    if (attempt)
        attempt->delayTimer.signal();
    if (!attempt || saveAttempt_ == attempt)
        saveAttempt_ = nullptr;
}

PromisePtr CloudSaver::requestFetch() {
    if (disposed())
        return Promise::Resolve(Value(nullptr));
    if (fetching_) {
        // A timer exists only while a failed read waits for its retry, and signalling it retries
        // now. With a read in flight there is none, and the caller just shares the promise.
        if (fetchTimeout_)
            fetchTimeout_->signal();
        return fetching_;
    }
    fetching_ = Promise::Create();
    // The local copy keeps the promise for the caller, since the result callback clears fetching_.
    const PromisePtr read = fetching_;
    readOnce(read);
    return read;
}

void CloudSaver::readOnce(const std::shared_ptr<IPromiseResolver>& read) {
    const std::weak_ptr<CloudSaver*> weak = self_;
    PromisePtr answer;
    try {
        answer =
            service_.fetch(user_.auth(), DeviceID::Instance().getDeviceID(), save_.getParentHash());
    } catch (...) {
        // An exception thrown by the call itself becomes a rejection, so it takes the same retry
        // path as a failed answer.
        answer = Promise::Reject(caught());
    }
    answer->then(
        [weak, read](const Value& value) {
            CloudSaver* self = alive(weak);
            if (!self || self->disposed()) {
                read->resolve(nullptr);
                return Value();
            }
            // Cleared before the report, so a fetch requested while the coordinator handles the
            // result starts a new read instead of joining this finished one.
            self->fetching_ = nullptr;
            try {
                const auto result = value.objectAs<FetchResult>();
                if (!result)
                    throw kestrel::Error("the cloud read gave no fetch result");
                self->save_.reportFetchResult(*result, self->isOwnHash(result->hash));
            } catch (...) {
                const Value reason = caught();
                Log.error(kSender, "Unexpected error in cloud save: $(reason)",
                          Record{{"reason", reason}});
                // An error in handling the result rejects the read and is not retried; only a
                // failed service call leads to readFailed.
                read->reject(reason);
                return Value();
            }
            read->resolve(value);
            return Value();
        },
        [weak, read](const Value&) {
            CloudSaver* self = alive(weak);
            if (!self || self->disposed()) {
                read->resolve(nullptr);
                return Value();
            }
            self->readFailed(read);
            return Value();
        });
}

void CloudSaver::readFailed(const std::shared_ptr<IPromiseResolver>& read) {
    ++retryIndex_;
    // The index is raised first, so a failure at index 0 waits RetryDelay(1) = 3 seconds.
    fetchTimeout_ = std::make_shared<kestrel::WallClockTimeout>(RetryDelay(retryIndex_), cancel_);
    const std::weak_ptr<CloudSaver*> weak = self_;
    fetchTimeout_->getPromise()->then(
        [weak, read](const Value&) {
            CloudSaver* self = alive(weak);
            if (!self || self->disposed()) {
                read->resolve(nullptr);
                return Value();
            }
            // Dropped before the next read, so that requestFetch does not signal a spent timer
            // while that read is in flight.
            self->fetchTimeout_ = nullptr;
            self->readOnce(read);
            return Value();
        },
        [read](const Value&) {
            read->resolve(nullptr);
            return Value();
        });
}

// Keeps the list free of duplicates, oldest first. The size is tested before the push, so it
// settles at 33: a new hash drops the front of a full list, while a repeated one only moves to the
// back and pushes nothing out.
void CloudSaver::AddHash(std::deque<std::string>& list, const std::string& hash) {
    const auto found = std::find(list.begin(), list.end(), hash);
    if (found != list.end())
        list.erase(found);
    if (list.size() > MaxLastAttemptedHashes)
        list.pop_front();
    list.push_back(hash);
}

bool CloudSaver::isOwnHash(const std::optional<std::string>& hash) const {
    if (!hash)
        return false;
    return std::find(lastAttempted_.begin(), lastAttempted_.end(), *hash) != lastAttempted_.end() ||
           std::find(lastSuccessful_.begin(), lastSuccessful_.end(), *hash) !=
               lastSuccessful_.end();
}

}  // namespace match3
