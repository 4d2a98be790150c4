#pragma once
// Paints one chip kind on every cell a stroke passes; without a kind it is the chip eraser.
// Shift erases only chips of exactly the tool's kind (the eraser then does nothing); a cell left
// without a chip that way gets a colourless normal chip back unless the kind was that chip.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ChipType;

class ToolChip : public Tool {
public:
    // Null: the chip eraser.
    explicit ToolChip(const ChipType* kind) : kind_(kind) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Chip; }
    void onTouchMove(double x, double y) override;

private:
    const ChipType* kind_;
};

}  // namespace match3
