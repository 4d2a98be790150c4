#include "match3/engine/field/CellFlowQueue.h"

#include "match3/engine/field/EngineCell.h"

namespace match3 {

void CellFlowQueue::place(EngineCell* cell, size_t index) {
    cells_[index] = cell;
    cell->queueIndex = static_cast<int32_t>(index);
}

void CellFlowQueue::add(EngineCell* cell) {
    if (cell->queueIndex >= 0)
        return;
    cells_.push_back(cell);
    size_t index = cells_.size() - 1;
    while (index > 0) {
        const size_t parent = (index - 1) >> 1;
        if (cell->topoOrder <= cells_[parent]->topoOrder)
            break;
        place(cells_[parent], index);
        index = parent;
    }
    place(cell, index);
}

EngineCell* CellFlowQueue::removeMin() {
    if (cells_.empty())
        return nullptr;
    EngineCell* top = cells_.front();
    EngineCell* last = cells_.back();
    cells_.pop_back();
    top->queueIndex = -1;
    if (cells_.empty())
        return top;
    size_t index = 0;
    const size_t n = cells_.size();
    for (;;) {
        const size_t left = 2 * index + 1;
        const size_t right = left + 1;
        if (left >= n)
            break;
        const size_t child =
            right < n && cells_[right]->topoOrder > cells_[left]->topoOrder ? right : left;
        if (cells_[child]->topoOrder <= last->topoOrder)
            break;
        place(cells_[child], index);
        index = child;
    }
    place(last, index);
    return top;
}

void CellFlowQueue::clear() {
    for (EngineCell* cell : cells_)
        cell->queueIndex = -1;
    cells_.clear();
}

}  // namespace match3
