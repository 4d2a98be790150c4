#pragma once
// The subchip nodes waiting for validation: a binary heap in which the node whose field cell
// has the highest topological number comes out first. Each node keeps its heap position in
// queueIndex (-1 when not queued); adding a queued node again does nothing. Only nodes bound
// to a field cell are queued.

#include <cstddef>
#include <vector>

namespace match3 {

class SubchipCell;

class SubcellFlowQueue {
public:
    void add(SubchipCell* cell);
    SubchipCell* removeMin();
    // Every queued node gets queueIndex -1.
    void clear();
    bool isEmpty() const { return cells_.empty(); }

private:
    void place(SubchipCell* cell, size_t index);

    std::vector<SubchipCell*> cells_;
};

}  // namespace match3
