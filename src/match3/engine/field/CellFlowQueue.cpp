#include "match3/engine/field/CellFlowQueue.h"

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/TopoOrderQueueImpl.h"

namespace match3 {

int32_t CellTopoOrder::operator()(const EngineCell* cell) const {
    return cell->topoOrder;
}

template class TopoOrderQueue<EngineCell, CellTopoOrder>;

}  // namespace match3
