#pragma once
// Visits the cells of a CellSet in ascending spiral order.

#include <cstdint>

namespace match3 {

class Cell;

class ICellVisitor {
public:
    virtual ~ICellVisitor() = default;
    virtual void visitCell(int32_t row, int32_t column, Cell& cell) = 0;
};

}  // namespace match3
