#pragma once
// Puts magnets while dragged, each facing the side of its cell nearest the pointer (moving
// within a cell turns it); the cell's chip goes. Shift erases the magnets dragged over.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolCoverMagnet : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchMove(double x, double y) override;
};

}  // namespace match3
