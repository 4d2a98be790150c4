#pragma once
// Adds the cells a drag passes over to the selected padlock, or takes them out when the drag
// starts on one of its cells; nothing without a selected padlock.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolPadlockDraw : public Tool {
public:
    static constexpr int32_t OP_NONE = 0;
    static constexpr int32_t OP_SET = 1;
    static constexpr int32_t OP_CLEAR = 2;

    const ToolLayer& getLayer() const override { return ToolLayer::Default; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;
    void onTouchEnd(double, double, bool) override { operation_ = OP_NONE; }

private:
    int32_t operation_ = OP_NONE;
};

}  // namespace match3
