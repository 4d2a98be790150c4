#pragma once
// Every cell of the field, found by position and listed in creation order (`allCells`, the
// order of every per-turn pass).
//
// Lookups go through a flat grid over the rectangle around the cells, since the match scan,
// the hits and the gravity graph ask for neighbours all the time. The grid grows as cells are
// made and keeps its rectangle when the set is reset, so that the next field of the same board
// makes no heap allocation for it. A cell that would stretch the grid past GridSideLimit rows
// or columns (a blocked cell far from the board) is kept in a map by its spiral index instead.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "utils/NodePool.h"

namespace match3 {

class EngineCell;

class EngineCellSet {
public:
    // Twice the active frame's side limit: the playable cells of a level always fit.
    static constexpr int64_t GridSideLimit = 512;

    EngineCellSet() = default;
    EngineCellSet(const EngineCellSet&) = delete;
    EngineCellSet& operator=(const EngineCellSet&) = delete;
    ~EngineCellSet() { reset(); }

    // None for a position never made (and for one without a spiral index).
    EngineCell* getCell(int32_t row, int32_t column) const {
        const int64_t index = gridIndex(row, column);
        if (index >= 0)
            return grid_[static_cast<size_t>(index)];
        return far_.empty() ? nullptr : farCell(row, column);
    }
    // Raises "assertion_failed" for a position without a spiral index.
    EngineCell* makeCell(int32_t row, int32_t column);
    const std::vector<EngineCell*>& allCells() const { return allCells_; }
    void reset();
    // Bumped whenever a cell is made, the set is reset or a cell goes under water: a view that
    // counts wet cells counts again only after a change.
    uint64_t changes() const { return changes_; }
    void noteWaterlogged() { ++changes_; }

private:
    // The position's index in the grid, or -1 outside its rectangle.
    int64_t gridIndex(int32_t row, int32_t column) const {
        const int64_t r = static_cast<int64_t>(row) - gridRow_;
        const int64_t c = static_cast<int64_t>(column) - gridColumn_;
        if (r < 0 || r >= gridRows_ || c < 0 || c >= gridColumns_)
            return -1;
        return r * gridColumns_ + c;
    }
    EngineCell* farCell(int32_t row, int32_t column) const;
    // Grows the grid's rectangle to hold the position, widened on each side it grows by as many
    // rows or columns as it has (a few at least), so that a board made row by row regrows it
    // only a few times; false (nothing changes) when that would pass GridSideLimit. Far cells
    // the new rectangle holds move into the grid.
    bool growGrid(int32_t row, int32_t column);

    std::vector<EngineCell*> grid_;
    int64_t gridRow_ = 0;
    int64_t gridColumn_ = 0;
    int64_t gridRows_ = 0;
    int64_t gridColumns_ = 0;
    // The far map's nodes come from a pool that keeps them when the set is reset.
    using Entry = std::pair<const int32_t, EngineCell*>;
    kestrel::NodePool nodes_;
    std::map<int32_t, EngineCell*, std::less<int32_t>, kestrel::NodePoolAllocator<Entry>> far_{
        kestrel::NodePoolAllocator<Entry>(nodes_)};
    std::vector<EngineCell*> allCells_;
    uint64_t changes_ = 0;
};

}  // namespace match3
