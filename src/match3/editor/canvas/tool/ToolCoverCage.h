#pragma once
// Places, re-levels and erases cages on a click. Shift erases the cage covering the cell; a
// click on a cage adds a level (Ctrl takes one away); elsewhere a new cage of level 5 goes to
// the corner nearest the pointer, first erasing the cages it would overlap (other covers stay).

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CoverTypeCage;

class ToolCoverCage : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchBegin(double x, double y) override;

private:
    const CoverTypeCage* getCage(int32_t row, int32_t column) const;
    // The covering lookup from the cell.
    const CoverTypeCage* findCage(int32_t row, int32_t column);
    // The pieces a new one anchored at the cell would overlap.
    const CoverTypeCage* findIntersectingCage(int32_t row, int32_t column);

    int32_t found_row = 0;
    int32_t found_col = 0;
};

}  // namespace match3
