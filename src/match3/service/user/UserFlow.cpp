/*
 * Chooses which save an account continues with and loads it into that account. The start-up path
 * runs from mergeSaves through loadLocalSave and readAndChoose, whose fetch status leads either
 * straight to continueWithLocalSave or first through mergeSnapshots. A snapshot's hash names its
 * data and its parent hash names the cloud save it was based on; comparing the two chains settles
 * most cases before the save merge has to be run. Delayed steps hold a weak reference to the flow
 * and go through Alive before they use it again.
 */
#include "match3/service/user/UserFlow.h"

#include <exception>

#include "crypto/SHA1.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/save/DeviceID.h"
#include "match3/service/save/FetchResult.h"
#include "match3/service/save/ILocalSaveStorage.h"
#include "match3/service/save/MergeType.h"
#include "match3/service/save/PlayerMergeResult.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/Save.h"
#include "match3/service/save/SaveMerge.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/save/SaveService.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/UserFlowPromises.h"
#include "match3/service/user/UserState.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

using userflow::Guard;
using userflow::Refuse;

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using SnapshotPtr = std::shared_ptr<PlayerStateSnapshot>;

Value HashText(const std::optional<std::string>& hash) {
    return hash ? Value(*hash) : Value(nullptr);
}

// An absent or empty hash names no save, so it equals nothing.
bool SameHash(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    // Testing one side for emptiness is enough, since equality then rules out an empty other side.
    return a && b && !a->empty() && *a == *b;
}

// An unknown or empty uid on either side counts as a different owner, so such a save is not
// dropped as unchanged.
bool SameOwner(const PlayerStateSnapshot& a, const PlayerStateSnapshot& b) {
    return a.uid && b.uid && !a.uid->empty() && *a.uid == *b.uid;
}

std::shared_ptr<FetchResult> FetchOf(const Value& value) {
    auto result = value.objectAs<FetchResult>();
    if (!result)
        throw kestrel::Error("the cloud read gave no fetch result, got " + value.typeName());
    return result;
}

// The winner takes the remote hash as parent and, when the merge changed the player data,
// those data and their hash. The bytes are made before anything changes, so a player object
// that does not serialise leaves the snapshot as it was.
Value Win(const SnapshotPtr& winner, const PlayerStateSnapshot& remote, const Value& playerData) {
    // Example: a remote save with hash "b" that wins unchanged ends with parent "b" and hash "b",
    // which later reads as having no local changes. If the merge made new data with hash "c", it
    // ends with parent "b" and hash "c", which reads as changed since "b".
    std::optional<kestrel::ByteArray> data;
    std::optional<std::string> hash;
    if (!playerData.isNullish()) {
        data = SaveSerializer::SerializeObject(playerData);
        hash = kestrel::SHA1::hexDigest(data->view());
    }
    // This must come before the hash is replaced: when the remote side wins, winner and remote are
    // the same object, and the later order would store the merged hash as its own parent.
    winner->parentHash = remote.hash;
    if (data) {
        winner->data = std::move(data);
        winner->hash = std::move(hash);
    }
    return Value(winner);
}

}  // namespace

Value UserFlow::AccountValue(std::shared_ptr<UserState> user) {
    return Value(std::make_shared<Account>(std::move(user)));
}

// Rejects a value of another type as well as an Account that holds a null user, so callers get a
// usable pointer or an error.
std::shared_ptr<UserState> UserFlow::AccountOf(const Value& value) {
    const auto account = value.objectAs<Account>();
    if (!account || !account->user)
        throw kestrel::Error("expected an account, got " + value.typeName());
    return account->user;
}

UserFlow::UserFlow(IGameModel& model, kestrel::platform::IRandomSource& random)
    : model_(model), random_(random) {}

// self_ is the only lasting owner of the slot, so the weak pointer expires with the flow; a step
// that settles later raises here before it touches the model.
UserFlow& UserFlow::Alive(const std::weak_ptr<UserFlow*>& self) {
    const auto flow = self.lock();
    if (!flow)
        throw kestrel::Error("the account flows are gone with their game model");
    return **flow;
}

PromisePtr UserFlow::loadLocalSave(const std::shared_ptr<UserState>& user) {
    if (!user) {
        Log.info(LoadSaveSender, "Local save not loaded, no local user");
        return Promise::Resolve(Value(std::make_shared<PlayerStateSnapshot>()));
    }
    ILocalSaveStorage* storage = model_.localSave();
    // A host that keeps no save on the device has none to offer.
    if (!storage)
        return Promise::Resolve(Value(std::make_shared<PlayerStateSnapshot>()));
    const std::string uid = user->getUID();
    return Guard([storage] { return storage->loadState(); })->then([uid](const Value& value) {
        // Works on a copy, so the uid set below does not alter the snapshot object that the
        // storage's answer carries.
        auto snapshot = std::make_shared<PlayerStateSnapshot>(*PlayerStateSnapshot::From(value));
        // A save stored for uid "a" while the account is "b" yields a blank snapshot, and the
        // stored one is not touched. A save without a uid falls through and gets this account's.
        if (snapshot->uid && !snapshot->uid->empty() && *snapshot->uid != uid)
            return Value(std::make_shared<PlayerStateSnapshot>());
        snapshot->uid = uid;
        return Value(snapshot);
    });
}

PromisePtr UserFlow::loadRemoteSave(const std::shared_ptr<UserState>& user) {
    if (!user)
        return Refuse("the cloud save cannot be loaded without an account");
    return remoteAttempt(user, 1);
}

PromisePtr UserFlow::remoteAttempt(const std::shared_ptr<UserState>& user, int attempt) {
    Log.trace(LoadSaveSender, "Trying for remote save at attempt $(num)...",
              Record{{"num", attempt}});
    PromisePtr read = Guard(
        [&] { return model_.saveService().fetch(user->auth(), std::string(), std::string()); });
    std::weak_ptr<UserFlow*> self = self_;
    return read->then(
        [user](const Value& value) {
            auto snapshot = FetchOf(value)->toSnapshot();
            // The uid is set here from the account that was used for the read, so that SameOwner
            // can recognise the snapshot as this account's.
            snapshot->uid = user->getUID();
            return Value(snapshot);
        },
        [self, user, attempt](const Value& reason) {
            Log.warning(LoadSaveSender, "Failed to load remote save: $(err)",
                        Record{{"err", reason}});
            // Attempts count from 1, so with a limit of 4 the fourth failure passes its reason on,
            // after three pauses.
            if (attempt >= RemoteSaveAttempts)
                return Value(Promise::Reject(reason));
            UserFlow& flow = Alive(self);
            // A draw of 0.5 gives 1 + 3 * 0.5 = 2.5 seconds; the random part keeps clients that
            // failed together from retrying in step.
            const double pause = RemoteSavePause + RemoteSavePauseRandom * flow.random_.uniform();
            // The next attempt is returned as a nested promise, so the caller's promise settles
            // with the last attempt. The flow is looked up again after the pause because it may
            // have gone meanwhile.
            return Value(Promise::WallClockDelay(pause)->then([self, user, attempt](const Value&) {
                return Value(Alive(self).remoteAttempt(user, attempt + 1));
            }));
        });
}

PromisePtr UserFlow::mergeSnapshots(const MergeType& type, const SnapshotPtr& local,
                                    const SnapshotPtr& remote) {
    std::weak_ptr<UserFlow*> self = self_;
    // Only the address is kept, so the merge type must outlive the merge, as a long-lived constant
    // such as MergeType::LoginConflict does; a temporary would not do.
    const MergeType* kind = &type;
    return Promise::Async([self, kind, local, remote]() -> Value {
        if (!local || !remote)
            throw kestrel::Error("a merge needs a local and a remote snapshot");
        Log.trace(UserSender, "Running merge for local=$(local) and remote=$(remote)",
                  Record{{"local", HashText(local->hash)}, {"remote", HashText(remote->hash)}});
        // The order of these tests matters: when neither side has data this one decides, and the
        // remote snapshot wins. The later tests can rely on local data being present.
        if (!local->data) {
            Log.trace(UserSender, "No local data, override with remote");
            return Win(remote, *remote, Value(nullptr));
        }
        if (!remote->data) {
            Log.trace(UserSender, "No remote data, continue with local");
            // The local data stay, but the parent hash still moves to whatever hash the cloud
            // reported.
            return Win(local, *remote, Value(nullptr));
        }
        // Only a save of the same account may be dropped for being unchanged: in an account
        // switch it holds the progress the other account is to receive.
        if (SameOwner(*local, *remote) && SameHash(local->parentHash, local->hash)) {
            // Example: local hash "a" with parent "a" against remote hash "b" means nothing was
            // changed here since the last common save, so taking "b" loses no progress.
            Log.trace(UserSender, "Local data is clear, override with remote");
            return Win(remote, *remote, Value(nullptr));
        }
        // Example: local parent "a" and hash "c" against remote hash "a" means the cloud has not
        // moved since the local save branched off, so the local save is simply newer.
        if (SameHash(remote->hash, local->parentHash)) {
            Log.trace(UserSender, "Remote hash is local parent hash, continue with local");
            return Win(local, *remote, Value(nullptr));
        }
        Log.trace(UserSender, "Data-aware merge required");
        // Reached when both sides hold data and the hashes do not show that one follows from the
        // other, for example local parent "a" and hash "c" against remote hash "b".
        PromisePtr merged =
            Alive(self).model_.saveMerge().runInteractiveMerge(*kind, *local, *remote);
        // The callback holds both snapshots, which keeps them alive while the save merge works on
        // plain references to them.
        return Value(merged->then([local, remote](const Value& value) {
            const auto result = PlayerMergeResult::From(value);
            // Any selection other than Mine takes the remote side. Null player data in the result
            // leaves the winner's own data and hash in place.
            if (result->selection == PlayerMergeResult::Mine) {
                Log.trace(UserSender, "User selected local state");
                return Win(local, *remote, result->playerData);
            }
            Log.trace(UserSender, "User selected remote state");
            return Win(remote, *remote, result->playerData);
        }));
    });
}

PromisePtr UserFlow::mergeSnapshotToFetchResult(const MergeType& type, const SnapshotPtr& local,
                                                const FetchResult& result) {
    std::weak_ptr<UserFlow*> self = self_;
    const MergeType* kind = &type;
    // The fetch result is copied into the callback while the local snapshot is shared, so changes
    // to its parent hash reach the caller's object.
    return Promise::Async([self, kind, local, result]() -> Value {
        if (!local)
            throw kestrel::Error("a fetch result is merged with a local snapshot, none given");
        const std::string& status = result.status;
        if (status == FetchResult::StatusEmpty) {
            Log.trace(UserSender, "Remote save empty - continue with local");
            local->parentHash = result.hash;
            return Value(local);
        }
        // The parent hash stays as it is here, unlike in the cases before and after, because the
        // cloud save is still the one the local save was based on.
        if (status == FetchResult::StatusNotModified) {
            Log.trace(UserSender, "Remote save not modified - continue with local");
            return Value(local);
        }
        if (status == FetchResult::StatusSameDevice) {
            Log.trace(UserSender, "Remote save from the same device");
            local->parentHash = result.hash;
            return Value(local);
        }
        if (status == FetchResult::StatusOK) {
            Log.trace(UserSender, "Got remote save, need to perform a merge");
            return Value(Alive(self).mergeSnapshots(*kind, local, result.toSnapshot()));
        }
        throw kestrel::Error("invalid fetch result " + status);
    });
}

PromisePtr UserFlow::mergeSaves(const std::shared_ptr<UserState>& user, double wait) {
    if (!user)
        return Refuse("the saves cannot be merged without an account");
    std::weak_ptr<UserFlow*> self = self_;
    // The local save has to be read first, because its parent hash goes into the cloud request and
    // lets the server answer that nothing was modified.
    return loadLocalSave(user)->then([self, user, wait](const Value& value) {
        return Value(Alive(self).readAndChoose(user, PlayerStateSnapshot::From(value), wait));
    });
}

PromisePtr UserFlow::readAndChoose(const std::shared_ptr<UserState>& user, const SnapshotPtr& local,
                                   double wait) {
    Log.trace(UserSender, "Start loading remote save");
    PromisePtr read = Guard([&] {
        return model_.saveService().fetch(user->auth(), DeviceID::Instance().getDeviceID(),
                                          local->parentHash);
    });
    PromisePtr answer;
    if (wait > 0) {
        answer = Promise::WithTimeout(read, wait);
    } else {
        // No time at all: the read loses whatever it answers, and its answer is ignored.
        read->suppress();
        // The request has been sent even so; this rejection takes the same path as a wait that ran
        // out. A negative wait ends here too.
        answer = Promise::Reject("timeout");
    }
    std::weak_ptr<UserFlow*> self = self_;
    return answer->then(
        [self, user, local](const Value& value) {
            Log.trace(UserSender, "Remote save loaded");
            const auto result = FetchOf(value);
            UserFlow& flow = Alive(self);
            const std::string& status = result->status;
            // The statuses are treated as in mergeSnapshotToFetchResult, but each accepted one
            // goes on to load the chosen save into the account.
            if (status == FetchResult::StatusEmpty) {
                Log.trace(UserSender, "Remote save empty - continue with local");
                local->parentHash = result->hash;
                return Value(flow.continueWithLocalSave(user, local));
            }
            if (status == FetchResult::StatusNotModified) {
                Log.trace(UserSender, "Remote save not modified - continue with local");
                return Value(flow.continueWithLocalSave(user, local));
            }
            if (status == FetchResult::StatusSameDevice) {
                Log.trace(UserSender, "Remote save from the same device - continue with local");
                local->parentHash = result->hash;
                return Value(flow.continueWithLocalSave(user, local));
            }
            if (status == FetchResult::StatusOK) {
                Log.trace(UserSender, "Got remote save, need to perform a merge");
                return Value(flow.continueWithMerge(user, MergeType::LoginConflict, local,
                                                    result->toSnapshot()));
            }
            throw kestrel::Error("invalid fetch result " + status);
        },
        [](const Value& reason) {
            // There is no fallback to the local save here: the reason is passed on and the
            // account's save is not reset, so the caller decides what follows.
            Log.trace(UserSender, "Failed to load remote save: $(reason)",
                      Record{{"reason", reason}});
            return Value(Promise::Reject(reason));
        });
}

PromisePtr UserFlow::continueWithLocalSave(const std::shared_ptr<UserState>& user,
                                           const SnapshotPtr& snapshot) {
    return Promise::Async([user, snapshot]() -> Value {
        if (!user || !snapshot)
            throw kestrel::Error("a save is loaded from a snapshot into an account, one missing");
        // The reset comes before the account is handed out, so whoever receives the promise's
        // value finds the save already loaded.
        user->save().resetFromSnapshot(snapshot.get());
        return AccountValue(user);
    });
}

// Does the same reset as continueWithLocalSave and adds a trace with the hash of the cloud
// snapshot, or null when it has none.
PromisePtr UserFlow::continueWithRemoteSave(const std::shared_ptr<UserState>& user,
                                            const SnapshotPtr& snapshot) {
    return Promise::Async([user, snapshot]() -> Value {
        if (!user || !snapshot)
            throw kestrel::Error("a save is loaded from a snapshot into an account, one missing");
        Log.trace(LoadSaveSender, "Save set from remote snapshot",
                  Record{{"snapshot", HashText(snapshot->hash)}});
        user->save().resetFromSnapshot(snapshot.get());
        return AccountValue(user);
    });
}

PromisePtr UserFlow::continueWithMerge(const std::shared_ptr<UserState>& user,
                                       const MergeType& type, const SnapshotPtr& local,
                                       const SnapshotPtr& remote) {
    std::weak_ptr<UserFlow*> self = self_;
    // The account is touched only once a winner is known, so a failed merge leaves its save alone.
    // Despite its name, continueWithLocalSave loads the winner here, whichever side it came from.
    return mergeSnapshots(type, local, remote)->then([self, user](const Value& winner) {
        return Value(Alive(self).continueWithLocalSave(user, PlayerStateSnapshot::From(winner)));
    });
}

}  // namespace match3
