#pragma once
// The liquid records of the main field, keyed by the spiral index of (row, column) and owned
// by the set; independent of the cell set (a record may stand where there is no cell). It
// also infers the direction in which the liquid advances through a position.

#include <cstdint>
#include <unordered_map>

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

class LiquidCellSet {
public:
    LiquidCellSet() = default;
    LiquidCellSet(const LiquidCellSet&) = delete;
    LiquidCellSet& operator=(const LiquidCellSet&) = delete;
    ~LiquidCellSet() { reset(); }

    // Nullptr for an empty position (and for one outside the spiral index's range).
    LiquidCell* findCell(int32_t row, int32_t column) const;
    // The record, made when there is none. Raises kestrel::RangeError for a position
    // outside the spiral index's range.
    LiquidCell& getCell(int32_t row, int32_t column);
    void removeCell(int32_t row, int32_t column);
    void reset();
    // Exchanges the records of the two sets.
    void swap(LiquidCellSet& other) { cells_.swap(other.cells_); }
    // Records removed during the visit are skipped; records added are not visited.
    void iterate(ILiquidCellVisitor& visitor);
    bool hasAny() const { return !cells_.empty(); }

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
    // Side bits of the neighbours that flood next (higher) or flooded just before (lower).
    uint32_t neighbourMask(const CellSet& cells, int32_t row, int32_t column,
                           const LiquidCell& record, bool higher) const;

    std::unordered_map<int32_t, LiquidCell*> cells_;
};

}  // namespace match3
