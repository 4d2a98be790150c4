#pragma once
// Visits the corners of a CornerSet in ascending key order. (row, column) is the cell above
// left of the corner.

#include <cstdint>

namespace match3 {

class CellCorner;

class ICellCornerVisitor {
public:
    virtual ~ICellCornerVisitor() = default;
    virtual void visitCorner(int32_t row, int32_t column, CellCorner& corner) = 0;
};

}  // namespace match3
