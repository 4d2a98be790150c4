#pragma once
// Adds a stripe to the snake piece clicked (Shift: takes one away), between 0 and 2.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class Cell;

class ToolCoverSnakeStripes : public Tool {
public:
    // The snake piece in the cell (the edited cell at row, column) gets one stripe more, or
    // one less with Shift held, kept within 0 to 2; nothing without a piece.
    static void ClickStripe(const Cell* cell, int32_t row, int32_t column, CanvasField& canvas);

    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchBegin(double x, double y) override;
};

}  // namespace match3
