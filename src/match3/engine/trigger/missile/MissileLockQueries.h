#pragma once
// The questions the target search asks about a cell under the missiles' reservations: how
// many missiles are locked on it, whether its top cover has already as many as it can take,
// how many levels still stand between a hit and its chip, a tile layer or a fossil, and
// whether it holds or will receive jam or an energy cube.
//
// Level sums are taken in 64 bits (a chest counts 2147483647 levels) and held to 2147483647.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "match3/engine/field/EngineCell.h"

namespace match3 {

class Cover;
class Field;
class MissileLockState;

class MissileLockQueries {
public:
    MissileLockQueries(Field& field, const MissileLockState& locks)
        : field_(field), locks_(locks), activeCells_(ActiveCellsOf(field)) {}
    MissileLockQueries(const MissileLockQueries&) = delete;
    MissileLockQueries& operator=(const MissileLockQueries&) = delete;

    // Keeps the number of locks on each active cell in a table for its scope, which the lock
    // questions then read instead of walking the list of locks. The scope is a target scan,
    // which books and releases no lock, so the table holds the counts the list would give.
    class CountedLocks {
    public:
        explicit CountedLocks(MissileLockQueries& queries);
        ~CountedLocks();
        CountedLocks(const CountedLocks&) = delete;
        CountedLocks& operator=(const CountedLocks&) = delete;

    private:
        MissileLockQueries& queries_;
    };

    // Asked for every cell of every scan, so the counted case is inline.
    int32_t estimateTargeted(const EngineCell* cell) const {
        const int32_t slot = slotOf(cell);
        return slot >= 0 ? lockCounts_[static_cast<size_t>(slot)] : countListed(cell);
    }
    // While the locks are counted, what estimateTargeted answers for the active cell at that
    // place of the field's active cells.
    int32_t countedAt(size_t activeIndex) const { return lockCounts_[activeIndex]; }
    bool isTargeted(const EngineCell* cell) const;
    bool isOvertargeted(EngineCell& cell);
    // One level is taken off a targeted cell however many locks it has.
    int32_t adjustTargetLevel(int64_t levels, const EngineCell& cell) const;

    int32_t getChipBlockLevel(EngineCell& cell) const;
    int32_t getTileBlockLevel(EngineCell& cell, int32_t tileLayer) const;
    int32_t getFossilBlockLevel(EngineCell& cell) const;

    bool hasJam(int32_t row, int32_t column) const;
    bool hasEnergycube(int32_t row, int32_t column) const;

    Field& field() const { return field_; }
    const MissileLockState& locks() const { return locks_; }

private:
    static const std::vector<EngineCell*>& ActiveCellsOf(const Field& field);
    static bool listed(const std::vector<EngineCell*>& cells, const EngineCell* cell);
    // The cell's slot in the table while there is one: its place in the active cells while it
    // stands there, else -1 (a cell outside the frame is counted over the list).
    int32_t slotOf(const EngineCell* cell) const {
        if (!counted_ || !cell || cell->activeIndex < 0)
            return -1;
        const auto index = static_cast<size_t>(cell->activeIndex);
        if (index >= lockCounts_.size() || activeCells_[index] != cell)
            return -1;
        return cell->activeIndex;
    }
    int32_t countListed(const EngineCell* cell) const;

    Field& field_;
    const MissileLockState& locks_;
    const std::vector<EngineCell*>& activeCells_;
    std::vector<Cover*> pieces_;
    bool counted_ = false;
    std::vector<int32_t> lockCounts_;
};

}  // namespace match3
