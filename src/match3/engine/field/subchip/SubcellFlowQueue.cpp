/*
 * Gives the queue its sort key, instantiates it for subchip nodes and grows the number set.
 */
#include "match3/engine/field/subchip/SubcellFlowQueue.h"

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/TopoOrderQueueImpl.h"
#include "match3/engine/field/subchip/SubchipCell.h"

namespace match3 {

int32_t SubcellTopoOrder::operator()(const SubchipCell* cell) const {
    return cell->fieldCell->topoOrder;
}

template class TopoOrderQueue<SubchipCell, SubcellTopoOrder>;

bool SubcellNumberSet::addGrowing(size_t number, SubchipCell* node) {
    // Number 130 needs 3 words, 1 group and room for 192 nodes; the final add then fits and does
    // not return here.
    const size_t words = number / 64 + 1;
    bits_.resize(words, 0);
    groups_.resize((words + 63) / 64, 0);
    nodes_.resize(words * 64, nullptr);
    room_ = nodes_.size();
    return add(number, node);
}

}  // namespace match3
