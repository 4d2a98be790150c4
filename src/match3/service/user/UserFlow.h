#pragma once
// The account flows: what turns a found or logged-in account into a ready one. So far only
// the save choice is here: which save an account starts with (the one on this device, its
// cloud save, or a merge of both) and the merge of two snapshots that the login and the
// account switches share. The start-up load, the logins, the logout, the host rules and the
// identity linking and account switches are still to come.
// Issue 76 builds the rest.
//
// Every operation answers with a promise and keeps no state between calls; the snapshots it
// changes are the caller's objects, and the account whose save it resets is not made current
// here. Traces of the save loading use the sender "load-save", those of the choice "user".
// A failed read or merge leaves the account's save as it was.

#include <memory>
#include <optional>
#include <string>

#include "data/Value.h"
#include "promise/Promise.h"

namespace kestrel::platform {
class IRandomSource;
}

namespace match3 {

struct FetchResult;
class IGameModel;
class MergeType;
class PlayerStateSnapshot;
class UserState;

class UserFlow {
public:
    static constexpr const char* LoadSaveSender = "load-save";
    static constexpr const char* UserSender = "user";
    // The cloud read of a freshly logged-in account: attempts, and the pause between two of
    // them (seconds): the fixed part plus up to the random part, drawn uniformly.
    static constexpr int RemoteSaveAttempts = 4;
    static constexpr double RemoteSavePause = 1;
    static constexpr double RemoteSavePauseRandom = 3;

    // An account travelling inside a promise result.
    class Account final : public kestrel::Object {
    public:
        explicit Account(std::shared_ptr<UserState> user) : user(std::move(user)) {}
        std::string className() const override { return "UserFlowAccount"; }
        std::shared_ptr<UserState> user;
    };
    static kestrel::Value AccountValue(std::shared_ptr<UserState> user);
    // The account a promise resolved with; raises kestrel::Error when the value holds none.
    static std::shared_ptr<UserState> AccountOf(const kestrel::Value& value);

    // random: where the pauses between cloud reads draw their random part.
    UserFlow(IGameModel& model, kestrel::platform::IRandomSource& random);
    UserFlow(const UserFlow&) = delete;
    UserFlow& operator=(const UserFlow&) = delete;

    // Promise of the account's local save as a PlayerStateSnapshot (a new object): an empty
    // snapshot without an account, without a local save storage, without a stored save, or
    // when the stored save belongs to another account (which is left alone). A stored save
    // without uid is taken over by the account. Fails only as the storage's read fails.
    kestrel::PromisePtr loadLocalSave(const std::shared_ptr<UserState>& user);
    // Promise of the account's cloud save as a snapshot owned by the account (no data and no
    // hash when the cloud holds none). Reads without device id and hash, so that the server
    // has nothing to compare against; a failed read is a warning and is tried again after a
    // pause, RemoteSaveAttempts reads in all, then the last read's reason fails the promise.
    kestrel::PromisePtr loadRemoteSave(const std::shared_ptr<UserState>& user);
    // Promise of the winner of the two snapshots, one of the two objects itself: its parent
    // hash becomes the remote hash, and when the save merge merged the player data, they and
    // their hash replace its own. The hash chain decides first; an unchanged local save
    // yields to the cloud only when both belong to the same account, so an account switch
    // always lets the save merge see the local data. A failed save merge fails the promise
    // and changes neither snapshot.
    kestrel::PromisePtr mergeSnapshots(const MergeType& type,
                                       const std::shared_ptr<PlayerStateSnapshot>& local,
                                       const std::shared_ptr<PlayerStateSnapshot>& remote);
    // Promise of the snapshot to continue with after a cloud read: the local snapshot (its
    // parent hash the cloud hash for "empty" and "same_device"), or for "ok" the winner of
    // mergeSnapshots against the cloud save. Another status fails with "invalid fetch result "
    // and the status.
    kestrel::PromisePtr mergeSnapshotToFetchResult(
        const MergeType& type, const std::shared_ptr<PlayerStateSnapshot>& local,
        const FetchResult& result);
    // The start-up merge: the local save, one cloud read with this device's id and the local
    // parent hash raced against `wait` seconds, then the local save, or its merge with the
    // cloud save, loaded into the account. Promise of the account. A failed read, or the wait
    // running out ("timeout"; always with a wait of 0), fails with that reason; a late answer
    // is ignored. Nothing is reset on failure.
    kestrel::PromisePtr mergeSaves(const std::shared_ptr<UserState>& user, double wait);

    // The last steps of the flows: the account's save reset from the snapshot (from the
    // winner of mergeSnapshots for continueWithMerge), then a promise of the account.
    kestrel::PromisePtr continueWithLocalSave(const std::shared_ptr<UserState>& user,
                                              const std::shared_ptr<PlayerStateSnapshot>& snapshot);
    kestrel::PromisePtr continueWithRemoteSave(
        const std::shared_ptr<UserState>& user,
        const std::shared_ptr<PlayerStateSnapshot>& snapshot);
    kestrel::PromisePtr continueWithMerge(const std::shared_ptr<UserState>& user,
                                          const MergeType& type,
                                          const std::shared_ptr<PlayerStateSnapshot>& local,
                                          const std::shared_ptr<PlayerStateSnapshot>& remote);

private:
    // Attempt `attempt` (from 1) of loadRemoteSave.
    kestrel::PromisePtr remoteAttempt(const std::shared_ptr<UserState>& user, int attempt);
    // mergeSaves once the local save is known.
    kestrel::PromisePtr readAndChoose(const std::shared_ptr<UserState>& user,
                                      const std::shared_ptr<PlayerStateSnapshot>& local,
                                      double wait);
    // The flows of an answer that settle after this object went fail instead.
    static UserFlow& Alive(const std::weak_ptr<UserFlow*>& self);

    IGameModel& model_;
    kestrel::platform::IRandomSource& random_;
    std::shared_ptr<UserFlow*> self_ = std::make_shared<UserFlow*>(this);
};

}  // namespace match3
