#pragma once
// The cells waiting for flow validation: a binary heap in which the cell with the highest
// topological number comes out first, so cells are validated from upstream to downstream.
// Each cell keeps its heap position in queueIndex (-1 when not queued); adding a queued cell
// again does nothing.

#include <cstddef>
#include <vector>

namespace match3 {

class EngineCell;

class CellFlowQueue {
public:
    void add(EngineCell* cell);
    EngineCell* getMin() const { return cells_.empty() ? nullptr : cells_.front(); }
    EngineCell* removeMin();
    // Every queued cell gets queueIndex -1.
    void clear();
    bool isEmpty() const { return cells_.empty(); }

private:
    void place(EngineCell* cell, size_t index);

    std::vector<EngineCell*> cells_;
};

}  // namespace match3
