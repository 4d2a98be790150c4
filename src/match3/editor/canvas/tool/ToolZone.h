#pragma once
// Gives the selected zone the rectangle between the cell under a drag's start and the cell
// under the pointer, at every move and at the end (an interrupted one too).

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolZone : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Default; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;
    void onTouchEnd(double x, double y, bool interrupted) override;

private:
    void update(double x, double y);

    int32_t startRow_ = 0;
    int32_t startColumn_ = 0;
};

}  // namespace match3
