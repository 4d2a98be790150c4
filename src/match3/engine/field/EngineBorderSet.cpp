#include "match3/engine/field/EngineBorderSet.h"

#include <algorithm>
#include <optional>

#include "match3/engine/field/EngineBorder.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"

namespace match3 {

namespace {

// Rows or columns added beyond a border that grows the grid, at least; a grid grows by as many
// as it has, so that a board made cell by cell copies its borders a bounded number of times.
constexpr int64_t GridSlack = 8;

}  // namespace

void EngineBorderSet::Normalize(int32_t& row, int32_t& column, const Side& side, bool& vertical) {
    vertical = side.offsetColumn != 0;
    if (&side == &Side::Left)
        column -= 1;
    else if (&side == &Side::Top)
        row -= 1;
}

bool EngineBorderSet::Key(int32_t row, int32_t column, const Side& side, int64_t& key) {
    bool vertical = false;
    int64_t r = row;
    int64_t c = column;
    if (&side == &Side::Left)
        c -= 1;
    else if (&side == &Side::Top)
        r -= 1;
    vertical = side.offsetColumn != 0;
    const std::optional<int32_t> spiral = kestrel::MathExt::SpiralIndexIfInRange(r, c);
    if (!spiral)
        return false;
    key = static_cast<int64_t>(*spiral) * 2 + (vertical ? 0 : 1);
    return true;
}

EngineBorder* EngineBorderSet::getBorder(int32_t row, int32_t column, const Side& side) const {
    int64_t r = row;
    int64_t c = column;
    if (&side == &Side::Left)
        c -= 1;
    else if (&side == &Side::Top)
        r -= 1;
    const int64_t slot = gridSlot(r, c, side.offsetColumn != 0);
    if (slot >= 0)
        return grid_[static_cast<size_t>(slot)];
    int64_t key = 0;
    if (far_.empty() || !Key(row, column, side, key))
        return nullptr;
    auto it = far_.find(key);
    return it == far_.end() ? nullptr : it->second;
}

EngineBorder* EngineBorderSet::makeBorder(int32_t row, int32_t column, const Side& side) {
    // The naming cell's spiral index is needed only for a border outside the grid; the range
    // check alone decides whether the border can be made.
    int32_t r = row;
    int32_t c = column;
    bool vertical = false;
    Normalize(r, c, side, vertical);
    if (!kestrel::MathExt::IsInSpiralRange(r, c))
        return nullptr;
    EngineBorder* border = EngineBorder::Make(r, c, vertical);
    int64_t slot = gridSlot(r, c, vertical);
    if (slot < 0 && growGrid(r, c))
        slot = gridSlot(r, c, vertical);
    if (slot >= 0) {
        grid_[static_cast<size_t>(slot)] = border;
    } else {
        int64_t key = 0;
        Key(row, column, side, key);
        far_[key] = border;
    }
    allBorders_.push_back(border);
    return border;
}

bool EngineBorderSet::growGrid(int64_t row, int64_t column) {
    const bool empty = gridRows_ == 0;
    int64_t top = empty ? row : std::min(gridRow_, row);
    int64_t left = empty ? column : std::min(gridColumn_, column);
    int64_t bottom = empty ? row : std::max(gridRow_ + gridRows_ - 1, row);
    int64_t right = empty ? column : std::max(gridColumn_ + gridColumns_ - 1, column);
    if (bottom - top + 1 > GridSideLimit || right - left + 1 > GridSideLimit)
        return false;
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
    std::vector<EngineBorder*> grid(static_cast<size_t>((bottom - top + 1) * (right - left + 1)) *
                                    2);
    const int64_t columns = right - left + 1;
    // Only the border each slot names now: one displaced by a second makeBorder stays out.
    for (EngineBorder* border : allBorders_) {
        const int64_t slot = gridSlot(border->row(), border->column(), border->vertical());
        if (slot >= 0 && grid_[static_cast<size_t>(slot)] == border) {
            const int64_t cell = (border->row() - top) * columns + (border->column() - left);
            grid[static_cast<size_t>(cell * 2 + (border->vertical() ? 0 : 1))] = border;
        }
    }
    grid_.swap(grid);
    gridRow_ = top;
    gridColumn_ = left;
    gridRows_ = bottom - top + 1;
    gridColumns_ = columns;
    for (auto it = far_.begin(); it != far_.end();) {
        EngineBorder* border = it->second;
        const int64_t slot = gridSlot(border->row(), border->column(), border->vertical());
        if (slot >= 0) {
            grid_[static_cast<size_t>(slot)] = border;
            it = far_.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

EngineBorder* EngineBorderSet::getOrCreateBorder(int32_t row, int32_t column, const Side& side) {
    if (EngineBorder* border = getBorder(row, column, side))
        return border;
    return makeBorder(row, column, side);
}

void EngineBorderSet::getOrCreateCellBorders(int32_t row, int32_t column) {
    // A board start asks this of every cell. When the naming cells of all four borders (the
    // cell, the one above and the one to the left) lie in the grid and in the spiral index's
    // range, the slots are read and filled directly; otherwise each side goes the long way.
    const int64_t r = static_cast<int64_t>(row) - gridRow_;
    const int64_t c = static_cast<int64_t>(column) - gridColumn_;
    const bool inRange = row > -kestrel::MathExt::SpiralMaxCoordinate &&
                         row <= kestrel::MathExt::SpiralMaxCoordinate &&
                         column > -kestrel::MathExt::SpiralMaxCoordinate &&
                         column <= kestrel::MathExt::SpiralMaxCoordinate;
    if (!inRange || r < 1 || r >= gridRows_ || c < 1 || c >= gridColumns_) {
        for (const Side* side : {&Side::Left, &Side::Top, &Side::Right, &Side::Bottom})
            getOrCreateBorder(row, column, *side);
        return;
    }
    const size_t own = static_cast<size_t>((r * gridColumns_ + c) * 2);
    const auto make = [this](size_t slot, int32_t namingRow, int32_t namingColumn, bool vertical) {
        if (grid_[slot])
            return;
        EngineBorder* border = EngineBorder::Make(namingRow, namingColumn, vertical);
        grid_[slot] = border;
        allBorders_.push_back(border);
    };
    make(own - 2, row, column - 1, true);
    make(own - static_cast<size_t>(gridColumns_) * 2 + 1, row - 1, column, false);
    make(own, row, column, true);
    make(own + 1, row, column, false);
}

void EngineBorderSet::reset() {
    // Through the creation list, so a border that a second makeBorder displaced from its slot
    // is released too. Only made borders fill grid slots, so emptying their slots empties the
    // grid, which stays as wide as the widest board it held.
    for (EngineBorder* border : allBorders_) {
        const int64_t slot = gridSlot(border->row(), border->column(), border->vertical());
        if (slot >= 0)
            grid_[static_cast<size_t>(slot)] = nullptr;
        border->dispose();
    }
    far_.clear();
    allBorders_.clear();
}

}  // namespace match3
