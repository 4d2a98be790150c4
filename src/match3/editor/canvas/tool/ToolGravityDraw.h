#pragma once
// Draws gravity along a drag: each step into a straight neighbour makes chips leave the cell
// just left toward it, keeping only that direction ("draw") or adding it ("add"); diagonal
// steps and jumps only move on. A click that drew nothing toggles the gravity of the side
// under its end.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolGravityDraw : public Tool {
public:
    enum class Mode { Draw, Add };

    explicit ToolGravityDraw(Mode mode) : mode_(mode) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Gravity; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;
    void onTouchEnd(double x, double y, bool interrupted) override;

private:
    Mode mode_;
    int32_t lastRow_ = 0;
    int32_t lastColumn_ = 0;
    bool drawn_ = false;
};

}  // namespace match3
