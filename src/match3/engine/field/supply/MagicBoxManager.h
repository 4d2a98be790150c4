#pragma once
// The shared pool of magic chips held by the magic boxes of the active cells: hands chips out
// when a box shoots, always from the top-left box that holds one, and at a validation after a
// change switches every box of the active cells on while the pool holds chips and off when it
// is empty. Nothing here is saved: a snapshot's boxes register again as their cells become
// active.

#include <cstdint>
#include <vector>

namespace match3 {

class CoverMagicBox;
class EngineCell;
class Field;

class MagicBoxManager {
public:
    explicit MagicBoxManager(Field& field) : field_(field) {}
    MagicBoxManager(const MagicBoxManager&) = delete;
    MagicBoxManager& operator=(const MagicBoxManager&) = delete;

    void reset();
    // A box joins or leaves the pool with its chips.
    void registerBox(CoverMagicBox* box);
    void unregisterBox(CoverMagicBox* box);
    // 1 after taking one chip from the top-left box that holds one, 0 when none does. The cell
    // the shot flies to plays no part.
    int32_t takeChip(EngineCell* cell);
    // After a change: activates the boxes when chips are left to take and deactivates them
    // when none is. Inline: every flow pass asks, and nearly none follows a change.
    void validate() {
        if (syncPending_)
            sync();
    }
    bool isActive() const { return activated_; }
    bool hasChip() const { return totalChips_ > 0; }
    int32_t totalChips() const { return totalChips_; }
    Field& field() const { return field_; }

private:
    void sync();
    void onChipCountUpdated(CoverMagicBox* box, int32_t oldCount, int32_t newCount);

    Field& field_;
    bool syncPending_ = false;
    int32_t totalChips_ = 0;
    bool activated_ = false;
    std::vector<CoverMagicBox*> boxes_;
};

}  // namespace match3
