#pragma once
// Puts its diagonal gravity value on the corner of the pointer's quadrant of every cell a
// drag passes over: 16 (automatic) removes the corner's record, 0 blocks the corner, any
// other value is the mask of the diagonal directions allowed through it.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolDiagGravity : public Tool {
public:
    explicit ToolDiagGravity(int32_t gravity) : gravity_(gravity) {}

    const ToolLayer& getLayer() const override { return ToolLayer::DiagGravity; }
    void onTouchMove(double x, double y) override;
    int32_t gravity() const { return gravity_; }

private:
    int32_t gravity_;
};

}  // namespace match3
