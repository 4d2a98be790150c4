#pragma once
// The account's save in two local records at the path "/": slot A "gemvale/" + prefix +
// "playerstate" and slot B "gemvale/" + prefix + "playerstate1", where the prefix is the
// isolation text followed by "/" (empty without one). Each record holds "state" (the save
// bytes as a Base64 JSON text), "hash", "parent", "uid" (JSON texts or null) and "seq" (the
// write sequence, a JSON number); each write goes to the record not read last, in one
// transaction, with the next sequence, so an interrupted write leaves the other readable.
//
// Reading takes the record with the greater "seq" among those holding a "state" (A on a
// tie). A record whose values do not read is skipped with a warning naming it, and a
// newer record whose bytes do not inflate and parse yields to the other; when no record holds
// a save that reads, the load gives no data (with the stored uid), so that the cloud save wins.
//
// Log lines (sender "local-save"): warnings "Skipped $(target): $(err)", "$(target) holds a
// save that does not read, $(other) taken: $(err)", "$(target) holds a save that does not
// read, no local save taken: $(err)" (one per such record) and "Failed to save state
// $(target): $(err)".

#include <cstdint>
#include <optional>
#include <string>

#include "match3/service/save/ILocalSaveStorage.h"
#include "utils/ByteArray.h"

namespace match3 {

class SharedObjectPlayerStorage final : public ILocalSaveStorage {
public:
    static constexpr const char* LOCAL_PATH = "/";

    // isolation: none or empty for the plain records.
    explicit SharedObjectPlayerStorage(const std::optional<std::string>& isolation);

    const std::string& isolationPrefix() const { return prefix_; }
    // Slot A (0) or B (1).
    std::string recordName(int slot) const;

    // Reads the records at the first call; a failed read rejects and is tried again later.
    kestrel::PromisePtr loadState() override;
    // A failed write rejects (the in-memory copy holds the new save all the same) and leaves
    // the slots as they were, so the next write goes to the same record.
    kestrel::PromisePtr saveState(const PlayerStateSnapshot& snapshot) override;

    // The sequence of the current record, and the current slot (0 for A, 1 for B).
    int64_t sequence() const { return seq_; }
    int currentSlot() const { return current_; }

private:
    void readRecords();
    PlayerStateSnapshot snapshot() const;

    std::string prefix_;
    bool read_ = false;
    int current_ = 0;
    int64_t seq_ = 0;
    std::optional<std::string> uid_;
    kestrel::ByteArray bytes_;
    std::optional<std::string> hash_;
    std::optional<std::string> parent_;
};

}  // namespace match3
