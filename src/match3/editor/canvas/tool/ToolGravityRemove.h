#pragma once
// Clears the gravity leaving every cell a drag passes over, the automatic downward one too.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolGravityRemove : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Gravity; }
    void onTouchMove(double x, double y) override;
};

}  // namespace match3
