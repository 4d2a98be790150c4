#pragma once
// Puts its plate kind on one side of every cell a drag passes over: the side under the touch's
// start, so a drag along a row plates the same side of each cell; Shift removes plates from
// those sides instead. The removing tool (no kind) takes the side under the pointer at every
// move.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class PlateType;

class ToolPlate : public Tool {
public:
    explicit ToolPlate(const PlateType* plate) : plate_(plate), directional_(plate != nullptr) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Plate; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;
    const PlateType* plate() const { return plate_; }

private:
    const PlateType* plate_;
    bool directional_;
    const Side* touchSide_ = nullptr;
};

}  // namespace match3
