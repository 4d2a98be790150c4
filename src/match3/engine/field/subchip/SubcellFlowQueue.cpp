#include "match3/engine/field/subchip/SubcellFlowQueue.h"

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/subchip/SubchipCell.h"

namespace match3 {

namespace {

int32_t orderOf(const SubchipCell* cell) {
    return cell->fieldCell->topoOrder;
}

}  // namespace

void SubcellFlowQueue::place(SubchipCell* cell, size_t index) {
    cells_[index] = cell;
    cell->queueIndex = static_cast<int32_t>(index);
}

void SubcellFlowQueue::add(SubchipCell* cell) {
    if (cell->queueIndex >= 0)
        return;
    cells_.push_back(cell);
    size_t index = cells_.size() - 1;
    while (index > 0) {
        const size_t parent = (index - 1) >> 1;
        if (orderOf(cell) <= orderOf(cells_[parent]))
            break;
        place(cells_[parent], index);
        index = parent;
    }
    place(cell, index);
}

SubchipCell* SubcellFlowQueue::removeMin() {
    if (cells_.empty())
        return nullptr;
    SubchipCell* top = cells_.front();
    SubchipCell* last = cells_.back();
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
            right < n && orderOf(cells_[right]) > orderOf(cells_[left]) ? right : left;
        if (orderOf(cells_[child]) <= orderOf(last))
            break;
        place(cells_[child], index);
        index = child;
    }
    place(last, index);
    return top;
}

void SubcellFlowQueue::clear() {
    for (SubchipCell* cell : cells_)
        cell->queueIndex = -1;
    cells_.clear();
}

}  // namespace match3
