#pragma once
// One touch places a fossil of the tool's type and rotation with its top-left at the cell
// under the start (turning a fossil of that type already there), or with no type removes the
// fossil covering the cell; moves do nothing.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class FossilRotation;
class FossilType;

class ToolFossil : public Tool {
public:
    ToolFossil(const FossilType* fossil, const FossilRotation& rotation)
        : fossil_(fossil), rotation_(rotation) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Fossil; }
    void onTouchBegin(double x, double y) override;

private:
    const FossilType* fossil_;
    const FossilRotation& rotation_;
};

}  // namespace match3
