#pragma once
// Places, edits and erases two-cell bird nests of one direction on a click. A click straddles
// the grid line nearest the pointer with a full nest, clearing the chips and covers of both
// cells; Ctrl on a nest toggles the bird of the cell clicked; Shift erases the nest with both
// its cells' covers.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CoverTypeNest;
class Direction;

class ToolCoverNest : public Tool {
public:
    explicit ToolCoverNest(const Direction& direction) : direction(&direction) {}
    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchBegin(double x, double y) override;

private:
    const CoverTypeNest* nestAt(int32_t row, int32_t column) const;
    // A nest anchored at the cell, else a vertical one anchored above it, else a horizontal
    // one anchored left of it; sets nest, nest_row and nest_column.
    bool findNest(int32_t row, int32_t column);

    const Direction* direction;
    const CoverTypeNest* nest = nullptr;
    int32_t nest_row = 0;
    int32_t nest_column = 0;
};

}  // namespace match3
