#include "match3/engine/field/EngineCellSet.h"

#include <algorithm>
#include <optional>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/match/MatchGroup.h"
#include "math/MathExt.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Rows or columns added beyond a cell that grows the grid, at least; a grid grows by as many as
// it has, so that a board made cell by cell copies its cells a bounded number of times.
constexpr int64_t GridSlack = 8;

}  // namespace

EngineCell* EngineCellSet::farCell(int32_t row, int32_t column) const {
    const std::optional<int32_t> key = kestrel::MathExt::SpiralIndexIfInRange(row, column);
    if (!key)
        return nullptr;
    auto it = far_.find(*key);
    return it == far_.end() ? nullptr : it->second;
}

EngineCell* EngineCellSet::makeCell(int32_t row, int32_t column) {
    // The spiral index is needed only for a cell outside the grid.
    Match3Engine::Assert(kestrel::MathExt::IsInSpiralRange(row, column),
                         "cell position out of range");
    EngineCell* cell = EngineCell::Make(row, column);
    int64_t index = gridIndex(row, column);
    if (index < 0 && growGrid(row, column))
        index = gridIndex(row, column);
    if (index >= 0)
        grid_[static_cast<size_t>(index)] = cell;
    else
        far_[kestrel::MathExt::NormalToSpiral(row, column)] = cell;
    allCells_.push_back(cell);
    ++changes_;
    return cell;
}

bool EngineCellSet::growGrid(int32_t row, int32_t column) {
    const bool empty = gridRows_ == 0;
    int64_t top = empty ? row : std::min<int64_t>(gridRow_, row);
    int64_t left = empty ? column : std::min<int64_t>(gridColumn_, column);
    int64_t bottom = empty ? row : std::max<int64_t>(gridRow_ + gridRows_ - 1, row);
    int64_t right = empty ? column : std::max<int64_t>(gridColumn_ + gridColumns_ - 1, column);
    if (bottom - top + 1 > GridSideLimit || right - left + 1 > GridSideLimit)
        return false;
    // The slack, on the sides that grow, as far as the limit allows.
    const auto widen = [](int64_t& low, int64_t& high, int64_t extent, bool growsLow,
                          bool growsHigh) {
        const int64_t slack =
            std::min(std::max(GridSlack, extent), GridSideLimit - (high - low + 1));
        if (growsHigh)
            high += slack;
        else if (growsLow)
            low -= slack;
    };
    widen(top, bottom, gridRows_, !empty && row < gridRow_, empty || row >= gridRow_ + gridRows_);
    widen(left, right, gridColumns_, !empty && column < gridColumn_,
          empty || column >= gridColumn_ + gridColumns_);
    std::vector<EngineCell*> grid(static_cast<size_t>((bottom - top + 1) * (right - left + 1)));
    const int64_t columns = right - left + 1;
    for (EngineCell* cell : allCells_) {
        const int64_t index = gridIndex(cell->row, cell->column);
        if (index >= 0 && grid_[static_cast<size_t>(index)] == cell)
            grid[static_cast<size_t>((cell->row - top) * columns + (cell->column - left))] = cell;
    }
    grid_.swap(grid);
    gridRow_ = top;
    gridColumn_ = left;
    gridRows_ = bottom - top + 1;
    gridColumns_ = columns;
    for (auto it = far_.begin(); it != far_.end();) {
        EngineCell* cell = it->second;
        const int64_t index = gridIndex(cell->row, cell->column);
        if (index >= 0) {
            grid_[static_cast<size_t>(index)] = cell;
            it = far_.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

void EngineCellSet::reset() {
    // A group still marked on a cell is released first, while its cells are live (a failure
    // may have cut it off from its hit). A cell may still point at a group already back in its
    // pool: that one is left alone.
    for (EngineCell* cell : allCells_) {
        MatchGroup* group = cell->match;
        if (group && kestrel::FreeList<MatchGroup>::isLive(group))
            group->discard();
    }
    // Through the creation list, so a cell displaced from its place by a second makeCell at
    // its position is released too. Only made cells fill grid slots, so emptying their slots
    // empties the grid.
    for (EngineCell* cell : allCells_) {
        const int64_t index = gridIndex(cell->row, cell->column);
        if (index >= 0)
            grid_[static_cast<size_t>(index)] = nullptr;
        cell->dispose();
    }
    far_.clear();
    allCells_.clear();
    ++changes_;
}

}  // namespace match3
