#pragma once
// Visits the records of a LiquidCellSet in ascending spiral order.

#include <cstdint>

namespace match3 {

class LiquidCell;

class ILiquidCellVisitor {
public:
    virtual ~ILiquidCellVisitor() = default;
    virtual void visitLiquidCell(int32_t row, int32_t column, LiquidCell& cell) = 0;
};

}  // namespace match3
