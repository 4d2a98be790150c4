#pragma once
// Clears the cells a touch passes: chip, covers, tiles, subchip and mutator (of the selected
// wave's cell while a wave is selected). The hard eraser also removes the level's cell.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolEraser : public Tool {
public:
    static constexpr int32_t Soft = 0;
    static constexpr int32_t Hard = 1;

    explicit ToolEraser(int32_t kind) : kind_(kind) {}

    void onTouchMove(double x, double y) override;

private:
    int32_t kind_;
};

}  // namespace match3
