#pragma once
// Paints frogs. A level tool (level 0 to 4) puts a frog of its trait and level, keeping the
// colour of the frog already in the cell (colourless where there is none); a tongue colour tool
// (level below 0) recolours only a frog that is there, keeping its trait and level. Shift resets
// the chip of a cell holding any frog.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class Color;

class ToolChipFrog : public Tool {
public:
    // The level tools pass a trait, a level 0 to 4 and no colour; the tongue colour tools
    // trait -1, level -1 and a colour.
    ToolChipFrog(int32_t trait, int32_t level, const Color* color)
        : trait_(trait), level_(level), color_(color) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Chip; }
    void onTouchMove(double x, double y) override;

private:
    int32_t trait_;
    int32_t level_;
    const Color* color_;
    // The frog found under the pointer by the last move: level -1 when none.
    int32_t foundLevel_ = -1;
    int32_t foundTrait_ = 0;
    const Color* foundColor_ = nullptr;
};

}  // namespace match3
