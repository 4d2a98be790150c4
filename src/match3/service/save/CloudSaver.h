#pragma once
// Moves one account's save to the cloud and reads the cloud save back. A request for a commit
// starts an attempt that gathers further requests for SaveDelay (Normal) and the RetryDelay of
// the retry index, meanwhile queries the account's token (forced unless Normal), then takes
// the coordinator's snapshot and commits it on top of its parent hash. Requests while an
// attempt gathers only update it (a request that is not Normal fires its timer and resets
// the retry index); a request after the snapshot was taken queues a further attempt, which
// starts when the running one ends, with the importance that one was started with.
//
// Outcomes: "ok", "not_modified" and "same_device_override" are reported as saved, "conflict"
// as a conflict, and both step the retry index down by one. A failed commit, and a failed
// token query, climb the retry index, log the warning "Cloud save failed: $(reason)" and queue
// a further attempt. A token the server refuses is replaced and the attempt runs again at once
// with a fresh snapshot; a second refusal in a row (and every further one) counts as a failed
// commit, so that a server refusing every token is asked on the growing delay. An unexpected
// error is logged as the error "Unexpected error in cloud save: $(reason)" and clears the
// attempt; the next request starts anew. Nothing is sent while a merge is required.
//
// A read (requestFetch) is retried after RetryDelay without limit while it fails; a read
// requested while one waits for its retry makes the retry now and shares its promise. A
// result whose hash this saver sent (attempted or committed; the last 33 of each) is the
// device's own. dispose() ends everything: no further service call is made, reads resolve
// with null. Log sender "cloud-save".

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "promise/CancellationToken.h"
#include "promise/Promise.h"

namespace kestrel {
class WallClockTimeout;
}

namespace match3 {

class AuthToken;
class ISaveCoordinator;
class SaveAttempt;
class SaveImportance;
class SaveService;
class UserState;
class PlayerStateSnapshot;

class CloudSaver {
public:
    static constexpr double SaveDelay = 3;
    static constexpr double RetryDelays[] = {1, 3, 5, 10, 20, 30, 40, 50, 60};
    static constexpr size_t MaxLastAttemptedHashes = 32;

    // The seconds of RetryDelay at the index (the last entry beyond it).
    static double RetryDelay(int64_t index);

    // None is owned: the account owns the saver next to its coordinator.
    CloudSaver(SaveService& service, UserState& user, ISaveCoordinator& save);
    ~CloudSaver();
    CloudSaver(const CloudSaver&) = delete;
    CloudSaver& operator=(const CloudSaver&) = delete;

    void requestSave(const SaveImportance& importance);
    // The FetchResult (objectAs<FetchResult>()), or null when the saver was disposed.
    kestrel::PromisePtr requestFetch();
    void dispose();

    int64_t retryIndex() const { return retryIndex_; }
    bool attempting() const { return saveAttempt_ != nullptr; }
    bool queuedSaveRequest() const { return queuedSaveRequest_; }
    bool fetching() const { return fetching_ != nullptr; }
    const std::deque<std::string>& lastAttemptedServerHashes() const { return lastAttempted_; }
    const std::deque<std::string>& lastSuccessfulServerHashes() const { return lastSuccessful_; }

private:
    using Attempt = std::shared_ptr<SaveAttempt>;

    void startAttempt(const SaveImportance& importance);
    // Step 1: the token and the delay.
    void runAttempt(const Attempt& attempt);
    void commit(const Attempt& attempt, const std::shared_ptr<AuthToken>& token);
    void answered(const Attempt& attempt, int64_t sequence,
                  const std::shared_ptr<const PlayerStateSnapshot>& snapshot,
                  const kestrel::Value& answer);
    void commitFailed(const Attempt& attempt, const kestrel::Value& reason);
    // Counts a failed commit: retry index up, the warning, a further attempt queued.
    void countFailure(const kestrel::Value& reason);
    void endAttempt(const Attempt& attempt);
    void unexpected(const Attempt& attempt, const kestrel::Value& reason);

    void readOnce(const std::shared_ptr<kestrel::IPromiseResolver>& read);
    void readFailed(const std::shared_ptr<kestrel::IPromiseResolver>& read);

    static void AddHash(std::deque<std::string>& list, const std::string& hash);
    bool isOwnHash(const std::optional<std::string>& hash) const;
    bool disposed() const { return cancel_->canceled(); }

    SaveService& service_;
    UserState& user_;
    ISaveCoordinator& save_;
    Attempt saveAttempt_;
    bool queuedSaveRequest_ = false;
    int64_t retryIndex_ = 0;
    // Bad-token answers of commits since the last other outcome.
    int badTokensInRow_ = 0;
    kestrel::PromisePtr fetching_;
    std::shared_ptr<kestrel::WallClockTimeout> fetchTimeout_;
    std::deque<std::string> lastAttempted_;
    std::deque<std::string> lastSuccessful_;
    kestrel::CancellationTokenPtr cancel_ = kestrel::CancellationToken::Create();
    // Lets callbacks that outlive the saver know it is gone.
    std::shared_ptr<CloudSaver*> self_ = std::make_shared<CloudSaver*>(this);
};

}  // namespace match3
