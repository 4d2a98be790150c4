#pragma once
// Removes the colour weights of the level's cells a touch passes; nothing while a wave is
// selected.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolColorWeightClear : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Cell; }
    void onTouchMove(double x, double y) override;
};

}  // namespace match3
