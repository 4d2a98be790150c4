#pragma once
// One account's player data, kept in step with the device and the cloud. It answers the
// scripts' reads and writes of the player object, writes every change to the local save
// storage (one write at a time, the latest state each time) and asks the cloud saver for a
// commit, owns the parent hash that places the save on the cloud's hash chain, and decides
// what a cloud conflict becomes: a quiet override when the cloud read shows the local save
// may win, the scripts' merge, or an interactive merge at the scripts' next opportunity.
// Callers wait on flush barriers until the current state is in the cloud. Log sender "save".
//
// Unlike a write loop that a failed write would end for good, a failed local write leaves the
// state dirty, logs a warning and is retried on a retry ladder and at the next change. A
// barrier resolves only once the cloud holds the state it waits for: an interactive merge
// that keeps or merges local data leaves the barriers to the commit that follows it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/Value.h"
#include "lifecycle/Application.h"
#include "match3/service/save/FlushBarriers.h"
#include "match3/service/save/ISaveCoordinator.h"
#include "match3/service/save/PlayerSaveState.h"
#include "promise/Promise.h"

namespace match3 {

class IGameModel;
class RetryStrategy;
class SaveImportance;
class SavePatch;
class UserState;

class Save final : public ISaveCoordinator, public kestrel::IPreExitCallback {
public:
    static constexpr const char* LogSender = "save";
    // The local write ladder: seconds to wait after the failures in a row.
    static constexpr double LocalRetryDelays[] = {1, 1, 3, 10, 30, 60, 120, 300};

    // Registers for the application's pre-exit saves.
    Save(IGameModel& model, UserState& user);
    ~Save() override;
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;

    // Unregisters, stops the local retries and writes a change not yet written to the local
    // storage before it returns; a late fast conflict resolution is ignored.
    void dispose();

    // The player object, or null.
    const kestrel::Value& readLocalPlayerState() const { return saveState_.getPlayerObject(); }
    // Takes the object over, unless another copy of the game holds the local save (the model
    // reports the local conflict and nothing changes).
    void writeLocalPlayerState(kestrel::Value object);
    // Replaces the whole save (null: no save, no parent) and clears a pending conflict.
    void resetFromSnapshot(const PlayerStateSnapshot* snapshot);
    // Promise resolved true once the cloud holds the current state; it never rejects.
    kestrel::PromisePtr flushToCloud();
    // The cloud saver's read.
    kestrel::PromisePtr performCloudFetch();
    // The account's pending server patch or null, asked once for the life of this save.
    kestrel::PromisePtr loadPatch();
    kestrel::PromisePtr consumePatch(const SavePatch& patch);
    bool isInteractiveCloudMergeRequired() const;
    // Promise resolved true once the pending interactive merge is done (at once without one);
    // a merge that fails rejects with "failed", the conflict staying pending. A refused choice
    // is logged as a warning, any other failure as an error.
    kestrel::PromisePtr runInteractiveMerge();
    // Writes locally before the call returns; stays registered.
    bool onApplicationPreExit() override;

    // The cloud saver's side.
    bool shouldSaveToCloud() override;
    std::shared_ptr<PlayerStateSnapshot> makeSnapshot() override;
    int64_t sequence() const override { return sequence_; }
    bool isCloudMergereRequired() const override { return needCloudMerge_; }
    std::optional<std::string> getParentHash() const override { return parentHash_; }
    void reportSavedWithParentHash(int64_t sequence, const std::optional<std::string>& hash,
                                   const PlayerStateSnapshot& snapshot) override;
    void reportConflict(int64_t sequence) override;
    void reportFetchResult(const FetchResult& result, bool isOurHash) override;

    bool localSaveDirty() const { return localSaveDirty_; }
    bool savingLocally() const { return localLoops_ > 0; }
    size_t pendingBarriers() const { return flushBarriers_.size(); }

private:
    // The commit's outcome; the barriers up to the sequence resolve only when asked to.
    void applyCommit(int64_t sequence, const std::optional<std::string>& hash,
                     const PlayerStateSnapshot& snapshot, bool resolveBarriers);
    void markDirty();
    void requestCloudSave(const SaveImportance& importance);
    void clearMergeStatus();
    // The local save wins and goes on top of the cloud state of that hash.
    void overrideWithHash(const std::optional<std::string>& hash);
    void resolveFullFetch(const FetchResult& result);
    kestrel::Value finishInteractiveMerge(const std::shared_ptr<PlayerStateSnapshot>& their,
                                          const kestrel::Value& merged);

    void startLocalLoop();
    void localPass();
    void writeAtEnd();
    void localWriteFailed(const kestrel::Value& reason);
    bool inStep();

    IGameModel& model_;
    UserState& user_;
    PlayerSaveState saveState_;
    std::optional<std::string> parentHash_;
    int64_t sequence_ = 0;
    bool localSaveDirty_ = false;
    // Local write loops running; more than one only after a pre-exit write.
    int localLoops_ = 0;
    bool needCloudMerge_ = false;
    std::shared_ptr<PlayerStateSnapshot> interactiveMergeSnapshot_;
    kestrel::PromisePtr patchPromise_;
    FlushBarriers flushBarriers_;
    std::shared_ptr<RetryStrategy> localRetry_;
    bool disposed_ = false;
    // Lets callbacks that outlive this save know it is gone.
    std::shared_ptr<Save*> self_ = std::make_shared<Save*>(this);
};

}  // namespace match3
