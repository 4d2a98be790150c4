#pragma once
// The liquid records of the main field, keyed by the spiral index of (row, column) and owned
// by the set (see SpiralKeyedSet); independent of the cell set (a record may stand where
// there is no cell). getCell makes a record of level 0 and type 0 where there is none. The
// set also infers the direction in which the liquid advances through a position.

#include <cstdint>

#include "match3/level/SpiralKeyedSet.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class BorderSet;
class CellSet;
class ILiquidCellVisitor;
class LiquidCell;
class Side;

// Instantiated in LiquidCellSet.cpp.
extern template class RecordMap<LiquidCell>;

class LiquidCellSet final : public SpiralKeyedSet<LiquidCellSet, LiquidCell> {
public:
    LiquidCellSet() = default;

    // Records removed during the visit are skipped; records added are not visited.
    void iterate(ILiquidCellVisitor& visitor);

    // The list "cells" of {"row", "col", "level", "type"} in ascending spiral order.
    void store(kestrel::IStore& store) const;
    // Adds the records of the list "cells"; a position named twice keeps its last values.
    void read(kestrel::IRead& read);

    // The straight side toward which the liquid advances through (row, column), from the
    // gravity around it and then from the liquid levels around it; nullptr when neither
    // decides.
    const Side* getFlowDirection(const CellSet& cells, const BorderSet& borders, int32_t row,
                                 int32_t column) const;

private:
    friend SpiralKeyedSet<LiquidCellSet, LiquidCell>;
    static LiquidCell* MakeRecord();

    // Side bits of the neighbours that flood next (higher) or flooded just before (lower).
    uint32_t neighbourMask(const CellSet& cells, int32_t row, int32_t column,
                           const LiquidCell& record, bool higher) const;
};

}  // namespace match3
