#pragma once
// Turns normal cells of the level into fall-away ones, or with Shift (read when the touch
// begins) fall-away cells back into normal ones; other cells are left alone.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolCellFallaway : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Cell; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;

private:
    bool erasing_ = false;
};

}  // namespace match3
