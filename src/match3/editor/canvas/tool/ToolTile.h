#pragma once
// Paints one tile kind (it replaces whatever lies on the kind's layer) or, without a kind, the
// tile eraser: every tile of the cell goes. With Shift it erases only its own kind.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class TileType;

class ToolTile : public Tool {
public:
    explicit ToolTile(const TileType* kind) : kind_(kind) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Tile; }
    void onTouchMove(double x, double y) override;

private:
    const TileType* kind_;
};

}  // namespace match3
