#pragma once
// Paints or erases the energy cube. In a wave it is the "x_energycube" mutator: a stroke that
// begins on a cell with that mutator removes the mutators (of any kind) of the cells it passes,
// any other stroke sets it, and Shift always removes. On the level it is the energy cube
// subchip: a stroke that begins on one removes the subchips it passes, any other adds them.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolEnergycube : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Subchip; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;

    // The first move of the touch has decided erasing.
    bool captured = false;
    bool erasing = false;
};

}  // namespace match3
