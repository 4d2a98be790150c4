/*
 * Keeps one account's save moving along two routes. An accepted write or a reset raises sequence_
 * and passes through markDirty, which starts the local write loop if none runs and asks the cloud
 * saver for a commit where one is due. The cloud saver calls back: a commit moves parentHash_ to
 * the committed hash, while a conflict sets needCloudMerge_, which holds back further commits, and
 * requests a fetch. The fetch result either puts the local save on top of the remote one or parks
 * the remote snapshot for an interactive merge.
 */
#include "match3/service/save/Save.h"

#include <exception>

#include "analytics/Analytics.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/save/CloudSaver.h"
#include "match3/service/save/FetchResult.h"
#include "match3/service/save/ILocalSaveStorage.h"
#include "match3/service/save/MergeType.h"
#include "match3/service/save/PlayerMergeResult.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/SaveImportance.h"
#include "match3/service/save/SaveMerge.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/save/SaveService.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/LocalSession.h"
#include "match3/service/user/UserState.h"
#include "match3/service/utils/RetryWithNetwork.h"

namespace match3 {

namespace {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

Value HashValue(const std::optional<std::string>& hash) {
    return hash ? Value(*hash) : Value(nullptr);
}

void SendMerge(const char* reason) {
    kestrel::Analytics::Instance().send("Save.Merge",
                                        Record{{"reason", reason}, {"target", "mine"}});
}

Value CurrentReason() {
    return Value(std::current_exception());
}

}  // namespace

Save::Save(IGameModel& model, UserState& user)
    : model_(model),
      user_(user),
      localRetry_(RetryWithNetwork::MakeStrategy(
          std::vector<double>(std::begin(LocalRetryDelays), std::end(LocalRetryDelays)))) {
    kestrel::Application::Instance().addPreExitCallback(this);
}

Save::~Save() {
    dispose();
}

void Save::dispose() {
    if (disposed_)
        return;
    // Set first, so the destructor does nothing more after an explicit dispose and a late override
    // sees the flag.
    disposed_ = true;
    kestrel::Application::Instance().removePreExitCallback(this);
    localRetry_->dispose();
    writeAtEnd();
}

// The pending write of the loop would run after the account is gone (a logout, an account
// switch or a reload in the same frame), when nothing may reach this save any more: a change
// not yet written is written now, as at exit.
void Save::writeAtEnd() {
    ILocalSaveStorage* storage = model_.localSave();
    if (!storage || !localSaveDirty_)
        return;
    const std::shared_ptr<PlayerStateSnapshot> snapshot = makeSnapshot();
    localSaveDirty_ = false;
    PromisePtr write;
    try {
        write = storage->saveState(*snapshot);
    } catch (...) {
        write = Promise::Reject(CurrentReason());
    }
    write->then({}, [](const Value& reason) {
        Log.warning(LogSender, "Local save at the account's end failed: $(reason)",
                    Record{{"reason", reason}});
        return Value();
    });
}

bool Save::inStep() {
    // A save without a parent hash is never in step, so it remains due for a commit.
    return parentHash_ && *parentHash_ == saveState_.getHash();
}

bool Save::shouldSaveToCloud() {
    return !needCloudMerge_ && !inStep();
}

std::shared_ptr<PlayerStateSnapshot> Save::makeSnapshot() {
    auto snapshot = std::make_shared<PlayerStateSnapshot>();
    snapshot->uid = user_.getUID();
    snapshot->parentHash = parentHash_;
    snapshot->data = saveState_.getData();
    snapshot->data->setPosition(0);
    snapshot->hash = saveState_.getHash();
    return snapshot;
}

void Save::writeLocalPlayerState(Value object) {
    if (LocalSession* session = model_.localSession();
        session && session->checkSession() == LocalSession::STATUS_INVALIDATED) {
        model_.reportLocalConflict();
        return;
    }
    saveState_.writePlayerObject(std::move(object));
    ++sequence_;
    markDirty();
}

void Save::resetFromSnapshot(const PlayerStateSnapshot* snapshot) {
    if (!snapshot) {
        saveState_.reset();
        parentHash_ = std::string();
    } else {
        saveState_.resetFromData(snapshot->hash, snapshot->data ? &*snapshot->data : nullptr);
        parentHash_ = snapshot->parentHash;
    }
    Log.trace(LogSender, "Reset from snapshot with hash $(hash)",
              Record{{"hash", saveState_.getHash()}});
    ++sequence_;
    // Must come before markDirty: while needCloudMerge_ is set, requestCloudSave returns early and
    // the new state would not be offered to the cloud.
    clearMergeStatus();
    markDirty();
}

void Save::clearMergeStatus() {
    if (!needCloudMerge_)
        return;
    needCloudMerge_ = false;
    interactiveMergeSnapshot_.reset();
}

void Save::markDirty() {
    localSaveDirty_ = true;
    if (localLoops_ == 0)
        startLocalLoop();
    requestCloudSave(SaveImportance::Normal);
}

void Save::requestCloudSave(const SaveImportance& importance) {
    // The request dropped here is not lost, because the paths that end a merge call markDirty
    // afterwards and so ask again.
    if (needCloudMerge_)
        return;
    // A running attempt checks the save again when it takes its snapshot, so a burst of
    // writes does not serialise the player object once a write to compare hashes.
    CloudSaver& cloud = user_.cloudSave();
    if (cloud.attempting() || shouldSaveToCloud())
        cloud.requestSave(importance);
}

// ---- the local write loop ----

void Save::startLocalLoop() {
    // Counted here rather than in the pass, so that further changes made before the pass runs do
    // not start loops of their own.
    ++localLoops_;
    std::weak_ptr<Save*> self = self_;
    Promise::Async([self] {
        if (auto save = self.lock())
            (*save)->localPass();
        return Value(true);
    });
}

void Save::localPass() {
    ILocalSaveStorage* storage = model_.localSave();
    // A clean state or a missing storage ends the loop, which gives back the count taken in
    // startLocalLoop.
    if (!storage || !localSaveDirty_) {
        --localLoops_;
        return;
    }
    const std::shared_ptr<PlayerStateSnapshot> snapshot = makeSnapshot();
    // Cleared before the write starts: a change made while it runs sets the flag again and is not
    // taken for written.
    localSaveDirty_ = false;
    PromisePtr write;
    try {
        write = storage->saveState(*snapshot);
    } catch (...) {
        // A throw becomes a rejection, so both ways of failing reach localWriteFailed.
        write = Promise::Reject(CurrentReason());
    }
    std::weak_ptr<Save*> self = self_;
    // A finished write runs another pass, which decides whether the loop goes on. If two changes
    // arrive during the first write, the second pass writes once, with the later state, and the
    // third finds the flag clear and ends the loop.
    write->then(
        [self](const Value&) {
            if (auto save = self.lock()) {
                (*save)->localRetry_->resetCounter();
                (*save)->localPass();
            }
            return Value();
        },
        [self](const Value& reason) {
            if (auto save = self.lock())
                (*save)->localWriteFailed(reason);
            return Value();
        });
}

void Save::localWriteFailed(const Value& reason) {
    // This loop is over, so its count is released; the state goes back to dirty because localPass
    // had cleared the flag.
    --localLoops_;
    localSaveDirty_ = true;
    Log.warning(LogSender, "Local save failed, it is written again later: $(reason)",
                Record{{"reason", reason}});
    if (localRetry_->disposed())
        return;
    localRetry_->increaseCounter();
    std::weak_ptr<Save*> self = self_;
    // A change during the wait may have started a loop or even been written already, so the slot
    // starts one only if the state is still dirty and no loop runs.
    localRetry_->takeNextSlot()->then(
        [self](const Value&) {
            if (auto save = self.lock();
                save && (*save)->localSaveDirty_ && (*save)->localLoops_ == 0)
                (*save)->startLocalLoop();
            return Value();
        },
        [](const Value&) { return Value(); });
}

bool Save::onApplicationPreExit() {
    // Starts a pass even while another loop waits on its write, and ProcessAll then runs the
    // queued work before this call returns. With a clean state the pass ends at once.
    startLocalLoop();
    Promise::ProcessAll();
    return true;
}

// ---- the cloud ----

PromisePtr Save::flushToCloud() {
    if (inStep())
        return Promise::Resolve(true);
    // Created before the request, so that the commit it leads to finds the barrier waiting. The
    // barrier carries the current sequence: one made at 7 is not released by a commit of 6, but by
    // one of 7 or later.
    PromisePtr barrier = flushBarriers_.create(sequence_);
    requestCloudSave(SaveImportance::Realtime);
    return barrier;
}

PromisePtr Save::performCloudFetch() {
    return user_.cloudSave().requestFetch();
}

PromisePtr Save::loadPatch() {
    // The promise itself is kept, so callers during and after the request share one answer. A
    // failure is turned into null and kept too, so it is not asked again.
    if (!patchPromise_)
        patchPromise_ = model_.saveService()
                            .get_patch(user_.auth())
                            ->then([](const Value& patch) { return patch; },
                                   [](const Value& reason) {
                                       Log.warning(LogSender, "Failed to get patch: $(err)",
                                                   Record{{"err", reason}});
                                       return Value(nullptr);
                                   });
    return patchPromise_;
}

PromisePtr Save::consumePatch(const SavePatch& patch) {
    return model_.saveService().consume_patch(user_.auth(), patch);
}

bool Save::isInteractiveCloudMergeRequired() const {
    return needCloudMerge_ && interactiveMergeSnapshot_ != nullptr;
}

void Save::reportSavedWithParentHash(int64_t sequence, const std::optional<std::string>& hash,
                                     const PlayerStateSnapshot& snapshot) {
    applyCommit(sequence, hash, snapshot, true);
}

void Save::applyCommit(int64_t sequence, const std::optional<std::string>& hash,
                       const PlayerStateSnapshot& snapshot, bool resolveBarriers) {
    if (resolveBarriers)
        flushBarriers_.resolve(sequence, true);
    parentHash_ = hash;
    Log.info(LogSender, "Parent hash set to $(hash)", Record{{"hash", HashValue(hash)}});
    // The model gets the committed data, not the live object, which may have changed since the
    // snapshot was taken.
    model_.reportCloudCommit(snapshot.data ? SaveSerializer::ParseData(*snapshot.data)
                                           : Value(nullptr));
    clearMergeStatus();
    // Gets the new parent hash stored locally, and asks for another commit if the state moved on.
    // Committing h1 while the save is already at h2 leaves parent h1 and hash h2, so inStep is
    // false and h2 is still due.
    markDirty();
}

void Save::reportConflict(int64_t) {
    if (needCloudMerge_)
        return;
    // Set before the fetch is requested, because reportFetchResult reads it to tell a conflict's
    // answer from an ordinary one.
    needCloudMerge_ = true;
    interactiveMergeSnapshot_.reset();
    user_.cloudSave().requestFetch();
}

void Save::overrideWithHash(const std::optional<std::string>& hash) {
    if (disposed_)
        return;
    // Only the parent moves; the local data stays. With local hash h2 and remote hash h3 the
    // parent becomes h3, the two differ, and markDirty asks for a commit on top of h3.
    parentHash_ = hash;
    Log.info(LogSender, "Parent hash set to $(hash)", Record{{"hash", HashValue(hash)}});
    clearMergeStatus();
    markDirty();
}

void Save::reportFetchResult(const FetchResult& result, bool isOurHash) {
    if (!needCloudMerge_) {
        if (result.status == FetchResult::StatusOK && !isOurHash) {
            Log.info(LogSender,
                     "We got a full fetch response, and it is not a NotModified or SameDevice");
            user_.cloudSave().requestSave(SaveImportance::Normal);
        }
        return;
    }
    // A status that none of these branches handles leaves the conflict pending.
    if (result.status == FetchResult::StatusEmpty) {
        Log.info(LogSender, "Fast conflict resolution: remote save is empty, override it");
        overrideWithHash(result.hash);
    } else if (result.status == FetchResult::StatusNotModified) {
        Log.info(LogSender, "Fast conflict resolution: remote save is the same, override it");
        overrideWithHash(result.hash);
    } else if (result.status == FetchResult::StatusSameDevice) {
        Log.trace(LogSender,
                  "Fast conflict resolution: remote save is from the same device, override it");
        SendMerge("same-device");
        overrideWithHash(result.hash);
    } else if (result.status == FetchResult::StatusOK) {
        resolveFullFetch(result);
    }
}

void Save::resolveFullFetch(const FetchResult& result) {
    Log.trace(LogSender,
              "Conflict resolution: we got full remote save response, merge should follow...");
    const std::shared_ptr<PlayerStateSnapshot> mine = makeSnapshot();
    const std::shared_ptr<PlayerStateSnapshot> their = result.toSnapshot();
    SaveMerge& merge = model_.saveMerge();
    try {
        // The cheap test runs first, as it needs no scripts. Only an answer for the local side is
        // acted on quietly; one for the remote side falls through to the interactive merge.
        if (merge.getMergeFast(MergeType::IngameConflict, *mine, *their) == SaveMerge::MergeMine) {
            Log.trace(LogSender, "Fast merge decided to keep our local save file.");
            SendMerge("fast-merge");
            overrideWithHash(result.hash);
            return;
        }
        if (merge.getMergeDirection(MergeType::IngameConflict, *mine, *their) ==
            SaveMerge::MergeMine) {
            const auto merged =
                merge.runMerge(MergeType::IngameConflict, SaveMerge::MergeMine, *mine, *their);
            // Null player data means the scripts left the local save as it was. Merged data would
            // change the player's live state, so it is not applied here and the conflict goes to
            // the interactive merge.
            if (merged->selection == SaveMerge::MergeMine && merged->playerData.isNullish()) {
                Log.trace(LogSender, "Full merge decided to keep our local save file unchanged.");
                overrideWithHash(result.hash);
                return;
            }
        }
    } catch (const std::exception& e) {
        // The player decides instead: no merge is decided on an error.
        Log.warning(LogSender, "The merge scripts could not decide: $(reason)",
                    Record{{"reason", e.what()}});
    }
    Log.trace(LogSender,
              "Failed to fast merge, we will merge at the next interactive opportunity.");
    // Stored before the model is told, so that isInteractiveCloudMergeRequired already answers
    // true if the model acts within the call.
    interactiveMergeSnapshot_ = their;
    model_.reportCloudConflict();
}

// ---- the interactive merge ----

PromisePtr Save::runInteractiveMerge() {
    if (!isInteractiveCloudMergeRequired())
        return Promise::Resolve(true);
    const std::shared_ptr<PlayerStateSnapshot> their = interactiveMergeSnapshot_;
    PromisePtr merge;
    try {
        merge = model_.saveMerge().runInteractiveMerge(MergeType::IngameConflict, *makeSnapshot(),
                                                       *their);
    } catch (...) {
        merge = Promise::Reject(CurrentReason());
    }
    std::weak_ptr<Save*> self = self_;
    auto failed = [](const Value& reason) {
        // A refused choice is the player's or the scripts' doing, not a fault of the game: an
        // error line would end the run, and the conflict is to stay pending for the next try.
        if (SaveMerge::IsRefusal(reason))
            Log.warning(LogSender, "failed to run interactive merge: $(reason)",
                        Record{{"reason", reason}});
        else
            Log.error(LogSender, "failed to run interactive merge: $(reason)",
                      Record{{"reason", reason}});
        return Value(Promise::Reject("failed"));
    };
    return merge->then(
        [self, their, failed](const Value& merged) {
            const auto save = self.lock();
            if (!save)
                return Value(true);
            try {
                return (*save)->finishInteractiveMerge(their, merged);
            } catch (...) {
                return failed(CurrentReason());
            }
        },
        failed);
}

Value Save::finishInteractiveMerge(const std::shared_ptr<PlayerStateSnapshot>& their,
                                   const Value& merged) {
    // The conflict was settled in another way while the choice was open, for instance by a reset,
    // so the choice is dropped.
    if (!needCloudMerge_)
        return Value(true);
    // Compares pointers, not contents: a later fetch parked another remote snapshot, so the merge
    // is run again against that one. If none is parked, runInteractiveMerge resolves at once.
    if (interactiveMergeSnapshot_ != their)
        return Value(runInteractiveMerge());
    const std::shared_ptr<PlayerMergeResult> result = PlayerMergeResult::From(merged);
    bool changed = false;
    // Three outcomes: merged data is written as the new player object, a remote choice without
    // data takes the remote save whole, and a local choice without data changes nothing.
    if (!result->playerData.isNullish()) {
        writeLocalPlayerState(result->playerData);
        changed = true;
    } else if (result->selection != SaveMerge::MergeMine) {
        // This clears interactiveMergeSnapshot_, but the caller's own pointer keeps the remote
        // snapshot alive for the steps below.
        resetFromSnapshot(their.get());
        changed = true;
    }
    // The barriers wait for the cloud to hold the state: only a state equal to the remote one
    // is there now; a kept or merged local state is committed next, and that commit resolves
    // them.
    applyCommit(sequence_, their->parentHash, *their, saveState_.getHash() == their->hash);
    clearMergeStatus();
    // The reload comes after the parent hash is set, and is skipped when the local state was kept
    // unchanged.
    if (changed)
        model_.reloadPlayer();
    return Value(true);
}

}  // namespace match3
