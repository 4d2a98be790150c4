#pragma once
// The subchip nodes waiting for validation, the node whose field cell is furthest upstream
// first (TopoOrderQueue). Only nodes bound to a field cell are queued.

#include <cstdint>

#include "match3/engine/field/TopoOrderQueue.h"

namespace match3 {

class SubchipCell;

struct SubcellTopoOrder {
    int32_t operator()(const SubchipCell* cell) const;
};

using SubcellFlowQueue = TopoOrderQueue<SubchipCell, SubcellTopoOrder>;

}  // namespace match3
