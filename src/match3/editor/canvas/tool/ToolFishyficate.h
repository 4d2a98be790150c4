#pragma once
// Makes chips fishy: a mundane chip (plain, line, bomb, mine, tint or omni) becomes the fishy
// chip of the same kind and colour, any other cell gets the colourless fishy normal chip. Shift
// resets a mundane chip, fishy or not.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolFishyficate : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Chip; }
    void onTouchMove(double x, double y) override;
};

}  // namespace match3
