#pragma once
// The cells of a field or a wave, keyed by the spiral index of (row, column) and owned by the
// set (see SpiralKeyedSet). getCell makes an empty cell where there is none.

#include <cstdint>
#include <functional>

#include "match3/level/SpiralKeyedSet.h"

namespace match3 {

class Cell;
class ICellVisitor;

// Instantiated in CellSet.cpp.
extern template class RecordMap<Cell>;

class CellSet final : public SpiralKeyedSet<CellSet, Cell> {
public:
    using Callback = std::function<void(int32_t row, int32_t column, Cell& cell)>;

    CellSet() = default;

    // Cells removed during the visit are skipped; cells added are not visited.
    void iterate(ICellVisitor& visitor);
    void visit(const Callback& callback);

private:
    friend SpiralKeyedSet<CellSet, Cell>;
    static Cell* MakeRecord();
};

}  // namespace match3
