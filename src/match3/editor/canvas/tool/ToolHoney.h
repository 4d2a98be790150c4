#pragma once
// Paints honey of one level (0 to 5), keeping a bee where the honey has one: honey with a bee
// stays honey with a bee at the new level. Shift erases plain honey only; with the clear-chip
// flag the erased cell's chip is then reset.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolHoney : public Tool {
public:
    ToolHoney(int32_t level, bool clearChip) : level_(level), clearChip_(clearChip) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchMove(double x, double y) override;

private:
    int32_t level_;
    bool clearChip_;
};

}  // namespace match3
