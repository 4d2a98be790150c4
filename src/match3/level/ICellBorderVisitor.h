#pragma once
// Visits the borders of a BorderSet in ascending key order. (row, column) is the cell that
// owns the border and side is Right or Bottom.

#include <cstdint>

namespace match3 {

class CellBorder;
class Side;

class ICellBorderVisitor {
public:
    virtual ~ICellBorderVisitor() = default;
    virtual void visitBorder(int32_t row, int32_t column, const Side& side, CellBorder& border) = 0;
};

}  // namespace match3
