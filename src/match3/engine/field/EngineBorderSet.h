#pragma once
// Every border of the field, keyed by position and orientation, and listed in creation order.
// Key: the spiral index of the naming cell times 2, plus 0 for a vertical and 1 for a
// horizontal border. Lookups name a border by any straight side of either neighbouring cell.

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
    EngineBorderSet() = default;
    EngineBorderSet(const EngineBorderSet&) = delete;
    EngineBorderSet& operator=(const EngineBorderSet&) = delete;
    ~EngineBorderSet() { reset(); }

    EngineBorder* getBorder(int32_t row, int32_t column, const Side& side) const;
    EngineBorder* makeBorder(int32_t row, int32_t column, const Side& side);
    EngineBorder* getOrCreateBorder(int32_t row, int32_t column, const Side& side);
    const std::vector<EngineBorder*>& allBorders() const { return allBorders_; }
    void reset();

    // The set's key of the border on that side of the cell; none for a position whose
    // naming cell has no spiral index.
    static bool Key(int32_t row, int32_t column, const Side& side, int64_t& key);
    // The naming cell and orientation of a straight side.
    static void Normalize(int32_t& row, int32_t& column, const Side& side, bool& vertical);

private:
    // The map's nodes come from a pool that keeps them when the set is reset, so that a
    // field rebuilt for the next game makes no heap allocations for them.
    using Entry = std::pair<const int64_t, EngineBorder*>;
    kestrel::NodePool nodes_;
    std::map<int64_t, EngineBorder*, std::less<int64_t>, kestrel::NodePoolAllocator<Entry>>
        borders_{kestrel::NodePoolAllocator<Entry>(nodes_)};
    std::vector<EngineBorder*> allBorders_;
};

}  // namespace match3
