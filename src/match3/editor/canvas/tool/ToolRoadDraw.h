#pragma once
// Draws roads (built or broken, as the tool was made): a drag connects each cell it passes to
// the one before it, a click near a side toggles that side's connection, a click in the centre
// of a road removes the cell's tiles (of a cell without one: places an unconnected road), and
// Shift removes the tiles of the cells passed.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolRoadDraw : public Tool {
public:
    static constexpr int32_t STATE_STAY = 0;
    static constexpr int32_t STATE_MOVE = 1;
    static constexpr int32_t STATE_RECOLOR = 2;

    explicit ToolRoadDraw(bool built) : built_(built) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Tile; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;
    void onTouchEnd(double x, double y, bool interrupted) override;

private:
    // The road mask of the edited cell (0 without a road); present tells whether it has one.
    int32_t roadMask(int32_t row, int32_t column, bool* present = nullptr,
                     bool* built = nullptr) const;
    void putRoad(int32_t row, int32_t column, int32_t mask);
    static int32_t SideBit(const Side* side);

    bool built_;
    int32_t state_ = STATE_STAY;
    int32_t beginRow_ = 0;
    int32_t beginColumn_ = 0;
};

}  // namespace match3
