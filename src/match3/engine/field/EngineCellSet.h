#pragma once
// Every cell of the field, found by position through the spiral index and listed in creation
// order (`allCells`, the order of every per-turn pass).

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "utils/NodePool.h"

namespace match3 {

class EngineCell;

class EngineCellSet {
public:
    EngineCellSet() = default;
    EngineCellSet(const EngineCellSet&) = delete;
    EngineCellSet& operator=(const EngineCellSet&) = delete;
    ~EngineCellSet() { reset(); }

    // None for a position never made (and for one without a spiral index).
    EngineCell* getCell(int32_t row, int32_t column) const;
    // Raises "assertion_failed" for a position without a spiral index.
    EngineCell* makeCell(int32_t row, int32_t column);
    const std::vector<EngineCell*>& allCells() const { return allCells_; }
    void reset();

private:
    // The map's nodes come from a pool that keeps them when the set is reset, so that a
    // field rebuilt for the next game makes no heap allocations for them.
    using Entry = std::pair<const int32_t, EngineCell*>;
    kestrel::NodePool nodes_;
    std::map<int32_t, EngineCell*, std::less<int32_t>, kestrel::NodePoolAllocator<Entry>> cells_{
        kestrel::NodePoolAllocator<Entry>(nodes_)};
    std::vector<EngineCell*> allCells_;
};

}  // namespace match3
