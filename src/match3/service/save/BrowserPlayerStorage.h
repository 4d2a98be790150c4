#pragma once
// The account's save in the hosting page's storage: slots 0 and 1, addressed by the isolation
// prefix (the isolation text and "/", or empty) and the slot number, each answering a list of
// record texts (BrowserSaveRecord) through the page calls "load_local_save" (prefix, slot)
// and "store_local_save" (prefix, slot, text).
//
// The first load reads both slots; within a slot the record with the greatest "ts", then
// "seq", wins (the first on a tie), and between the slots slot 0 on a tie. A text that does
// not read is skipped with a warning naming its slot; a winning slot whose bytes do not
// inflate and parse yields to the other, and when no slot holds a save that reads the load
// gives no data (with the record's uid), so that the cloud save wins. When the page has no record,
// the local records (SharedObjectPlayerStorage with the same isolation) are read once and their
// save written into the page. A failed page read rejects the load and migrates nothing; the next
// load asks again. Later loads report the in-memory copy, which saves keep up to date.
//
// Writes wait for the first read and alternate between the slots; a write whose clock (milliseconds
// since the run started) lies behind the stored records goes to both, so that a record of a longer
// earlier run never wins over a newer one.
//
// Log lines (sender "browser-save"): traces "Loaded from state 0", "Loaded from state 1",
// "Loaded from state 0 (newer)", "Loaded from state 1 (newer)"; warnings "Failed to load
// state $(target): $(err)", "Skipped a record of state $(target): $(err)", "State $(target)
// holds a save that does not read, state $(other) taken: $(err)", "State $(target) holds a
// save that does not read, no local save taken: $(err)", "Loaded from fallback".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "match3/service/save/BrowserSaveRecord.h"
#include "match3/service/save/ILocalSaveStorage.h"
#include "match3/service/save/SharedObjectPlayerStorage.h"
#include "utils/ByteArray.h"

namespace match3 {

class BrowserPlayerStorage final : public ILocalSaveStorage {
public:
    // isolation: none or empty for no prefix. The page is the running page bridge.
    explicit BrowserPlayerStorage(const std::optional<std::string>& isolation);

    const std::string& isolationPrefix() const { return prefix_; }

    kestrel::PromisePtr loadState() override;
    // Waits for the first read (starting it when none has been made), then writes. Rejects
    // when that read fails (nothing is written then), or when a page call of the write fails
    // or is not answered through a promise; the in-memory copy holds the new save all the same.
    kestrel::PromisePtr saveState(const PlayerStateSnapshot& snapshot) override;

    int currentSlot() const { return current_; }
    int64_t highestTs() const { return highestTs_; }
    int64_t highestSeq() const { return highestSeq_; }
    // The local records read by the fallback, or null before one.
    const SharedObjectPlayerStorage* fallback() const { return fallback_.get(); }

private:
    struct SlotReads;

    kestrel::PromisePtr readPage();
    kestrel::PromisePtr readSlot(int slot, const std::shared_ptr<SlotReads>& reads) const;
    kestrel::PromisePtr choose(const SlotReads& reads);
    kestrel::PromisePtr fallBack();
    void take(int slot, const BrowserSaveRecord& record);
    kestrel::PromisePtr write(const PlayerStateSnapshot& snapshot);
    kestrel::PromisePtr store(int slot, const std::string& text) const;
    PlayerStateSnapshot snapshot() const;

    std::string prefix_;
    std::optional<std::string> isolation_;
    int current_ = 0;
    int64_t highestTs_ = 0;
    int64_t highestSeq_ = 0;
    std::optional<std::string> uid_;
    kestrel::ByteArray bytes_;
    std::optional<std::string> hash_;
    std::optional<std::string> parent_;
    kestrel::PromisePtr firstRead_;
    std::unique_ptr<SharedObjectPlayerStorage> fallback_;
    // False once the storage is gone; page answers still in flight test it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace match3
