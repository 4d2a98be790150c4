#pragma once
// Draws conveyor belts: a press puts a straight belt entering at the pressed side, a drag on
// to a straight neighbour leads the belt into it (turning the previous belt's exit toward
// it), a move inside the last cell turns its exit toward the pointer, and a diagonal step or
// a jump starts afresh. A touch that begins with Shift deletes the tiles of every cell it
// passes that holds a belt.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolBelt : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Tile; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;

    // The belt direction of a straight side (right 0, bottom 1, left 2, top 3); raises
    // kestrel::Error "invalid side for belt" for any other.
    static int32_t DirectionOf(const Side* side);

private:
    // A straight belt entering at the side under the pointer.
    void start(double x, double y);
    void putBelt(int32_t row, int32_t column, int32_t from, int32_t to);

    bool deleting_ = false;
    bool started_ = false;
    int32_t lastRow_ = 0;
    int32_t lastColumn_ = 0;
    int32_t lastDirection_ = 0;
};

}  // namespace match3
