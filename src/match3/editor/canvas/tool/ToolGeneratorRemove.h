#pragma once
// Removes the generator of the side under the pointer, along a drag.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolGeneratorRemove : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Default; }
    void onTouchMove(double x, double y) override;
};

}  // namespace match3
