#pragma once
// Copies a generator into the clipboard (Copy) or pastes the clipboard onto the generators of
// one side of every cell a drag passes over, placing them where missing (Paste); Shift held
// at the touch's start swaps the two for that touch.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolGeneratorCopyPaste : public Tool {
public:
    static constexpr int32_t Copy = 0;
    static constexpr int32_t Paste = 1;

    explicit ToolGeneratorCopyPaste(int32_t mode) : mode_(mode == Paste ? Paste : Copy) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Default; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;

private:
    int32_t mode_;
    int32_t touchMode_ = Copy;
    const Side* fixedSide_ = nullptr;
};

}  // namespace match3
