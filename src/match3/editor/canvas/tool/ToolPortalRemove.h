#pragma once
// Removes every portal that starts or ends at the side under the pointer, along a drag.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolPortalRemove : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Portals; }
    void onTouchMove(double x, double y) override;
};

}  // namespace match3
