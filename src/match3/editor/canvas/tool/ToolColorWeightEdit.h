#pragma once
// Opens the colour-weight editor for the level's cell pressed, giving a cell without weights
// 100 for every colour of the level first; nothing while a wave is selected.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolColorWeightEdit : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Cell; }
    void onTouchBegin(double x, double y) override;
};

}  // namespace match3
