#include "match3/engine/field/subchip/SubcellFlowQueue.h"

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/TopoOrderQueueImpl.h"
#include "match3/engine/field/subchip/SubchipCell.h"

namespace match3 {

int32_t SubcellTopoOrder::operator()(const SubchipCell* cell) const {
    return cell->fieldCell->topoOrder;
}

template class TopoOrderQueue<SubchipCell, SubcellTopoOrder>;

}  // namespace match3
