#pragma once
// Draws tracks cell by cell. The press lays a straight track through the cell from the side
// nearest the pointer; dragging into a straight neighbour bends the last cell toward it and
// lays a track into the new cell, moving within the last cell turns its exit toward the side
// nearest the pointer, and a diagonal step or a jump starts a new track there. Every cell
// crossed loses its chip. Shift at the press clears every cover of the track cells dragged
// over instead.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class Side;

class ToolTrack : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;

private:
    int32_t last_placed_row = 0;
    int32_t last_placed_column = 0;
    // The side through which the track enters the last placed cell.
    const Side* last_placed_dir = nullptr;
    bool deleting = false;
};

}  // namespace match3
