#pragma once
// The cells waiting for flow validation, upstream cells first (TopoOrderQueue).

#include <cstdint>

#include "match3/engine/field/TopoOrderQueue.h"

namespace match3 {

class EngineCell;

struct CellTopoOrder {
    int32_t operator()(const EngineCell* cell) const;
};

using CellFlowQueue = TopoOrderQueue<EngineCell, CellTopoOrder>;

}  // namespace match3
