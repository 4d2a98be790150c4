#pragma once
// What the cloud saver asks of the account's save coordinator (Save): whether and what to
// commit, the parent hash that places the save on the cloud's hash chain, and the reports of
// commits, conflicts and cloud reads. All decisions about the save stay with the coordinator.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace match3 {

struct FetchResult;
class PlayerStateSnapshot;

class ISaveCoordinator {
public:
    virtual ~ISaveCoordinator() = default;

    // No conflict pending and the current hash differs from the parent hash.
    virtual bool shouldSaveToCloud() = 0;
    // The current save with a copy of its bytes, its hash, the parent hash and the uid.
    virtual std::shared_ptr<PlayerStateSnapshot> makeSnapshot() = 0;
    // Raised by one on every change of the player data.
    virtual int64_t sequence() const = 0;
    // A cloud conflict is pending: nothing may be committed.
    virtual bool isCloudMergereRequired() const = 0;
    virtual std::optional<std::string> getParentHash() const = 0;

    // The snapshot taken at that sequence is the cloud's current save, with that hash.
    virtual void reportSavedWithParentHash(int64_t sequence, const std::optional<std::string>& hash,
                                           const PlayerStateSnapshot& snapshot) = 0;
    // The commit of the snapshot taken at that sequence met another cloud save.
    virtual void reportConflict(int64_t sequence) = 0;
    // A cloud read's result; isOurHash: its hash is one this device sent.
    virtual void reportFetchResult(const FetchResult& result, bool isOurHash) = 0;
};

}  // namespace match3
