#include "match3/engine/field/subchip/SubcellFlowQueue.h"

#include <algorithm>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/TopoOrderQueueImpl.h"
#include "match3/engine/field/subchip/SubchipCell.h"

namespace match3 {

int32_t SubcellTopoOrder::operator()(const SubchipCell* cell) const {
    return cell->fieldCell->topoOrder;
}

template class TopoOrderQueue<SubchipCell, SubcellTopoOrder>;

void SubcellNumberSet::clear() {
    std::fill(bits_.begin(), bits_.end(), 0);
    std::fill(groups_.begin(), groups_.end(), 0);
}

void SubcellNumberSet::grow(size_t number) {
    const size_t words = number / 64 + 1;
    bits_.resize(words, 0);
    groups_.resize((words + 63) / 64, 0);
    nodes_.resize(words * 64, nullptr);
}

}  // namespace match3
