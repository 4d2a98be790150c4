#pragma once
// Every border of the field, keyed by position and orientation, and listed in creation order.
// Key: the spiral index of the naming cell times 2, plus 0 for a vertical and 1 for a
// horizontal border. Lookups name a border by any straight side of either neighbouring cell.
//
// Lookups go through a flat grid over the rectangle around the naming cells, two slots a cell
// (vertical, horizontal), since every hit and blast asks for the borders around its cells. As
// in EngineCellSet, the grid grows as borders are made and keeps its rectangle when the set is
// reset; a border that would stretch it past GridSideLimit is kept in a map by its key.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "utils/NodePool.h"

namespace match3 {

class EngineBorder;
class Side;

class EngineBorderSet {
public:
    // As for the cells: the playable borders of a level always fit.
    static constexpr int64_t GridSideLimit = 512;

    EngineBorderSet() = default;
    EngineBorderSet(const EngineBorderSet&) = delete;
    EngineBorderSet& operator=(const EngineBorderSet&) = delete;
    ~EngineBorderSet() { reset(); }

    EngineBorder* getBorder(int32_t row, int32_t column, const Side& side) const;
    EngineBorder* makeBorder(int32_t row, int32_t column, const Side& side);
    EngineBorder* getOrCreateBorder(int32_t row, int32_t column, const Side& side);
    // The four borders of a cell, each made if missing, in the order left, top, right,
    // bottom: the same borders, made in the same order, as getOrCreateBorder for each side.
    void getOrCreateCellBorders(int32_t row, int32_t column);
    const std::vector<EngineBorder*>& allBorders() const { return allBorders_; }
    void reset();

    // The set's key of the border on that side of the cell; none for a position whose
    // naming cell has no spiral index.
    static bool Key(int32_t row, int32_t column, const Side& side, int64_t& key);
    // The naming cell and orientation of a straight side.
    static void Normalize(int32_t& row, int32_t& column, const Side& side, bool& vertical);

private:
    // The slot of the naming cell's border in the grid, or -1 outside its rectangle.
    int64_t gridSlot(int64_t row, int64_t column, bool vertical) const {
        const int64_t r = row - gridRow_;
        const int64_t c = column - gridColumn_;
        if (r < 0 || r >= gridRows_ || c < 0 || c >= gridColumns_)
            return -1;
        return (r * gridColumns_ + c) * 2 + (vertical ? 0 : 1);
    }
    // Grows the grid's rectangle to hold the naming cell, widened on the side it grows by as
    // many rows or columns as it has, a few at least; false (nothing changes) when that would
    // pass GridSideLimit. Far borders the new rectangle holds move into the grid.
    bool growGrid(int64_t row, int64_t column);

    std::vector<EngineBorder*> grid_;
    int64_t gridRow_ = 0;
    int64_t gridColumn_ = 0;
    int64_t gridRows_ = 0;
    int64_t gridColumns_ = 0;
    // The far map's nodes come from a pool that keeps them when the set is reset, so that a
    // field rebuilt for the next game makes no heap allocations for them.
    using Entry = std::pair<const int64_t, EngineBorder*>;
    kestrel::NodePool nodes_;
    std::map<int64_t, EngineBorder*, std::less<int64_t>, kestrel::NodePoolAllocator<Entry>> far_{
        kestrel::NodePoolAllocator<Entry>(nodes_)};
    std::vector<EngineBorder*> allBorders_;
};

}  // namespace match3
