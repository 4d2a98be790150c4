#pragma once
// Marks the level cells a drag passes over with the selected tag at the tool's bit, or clears
// the tag from them when the drag starts on a cell that carries it (whatever its bit).

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolTag : public Tool {
public:
    static constexpr int32_t OP_NONE = 0;
    static constexpr int32_t OP_SET = 1;
    static constexpr int32_t OP_CLEAR = 2;

    explicit ToolTag(bool bit) : bit_(bit) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Default; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;
    bool bit() const { return bit_; }

private:
    bool bit_;
    int32_t operation_ = OP_NONE;
};

}  // namespace match3
