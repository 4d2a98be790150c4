/*
 * Edits road tiles through connection masks, one bit for each of the four primary sides. A touch
 * starts by recording its cell and state; moves link the recorded cell to the new one and advance
 * the record, and the end acts as a click only if the state is still STATE_STAY. Every road
 * written takes the tool's own built flag, so linking also converts the roads it touches.
 */
#include "match3/editor/canvas/tool/ToolRoadDraw.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/Side.h"
#include "match3/level/TileLayer.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileRoad.h"
#include "match3/level/tile/TileTemplate.h"

namespace match3 {

// Sides are shared objects compared by address; null or a side outside the four gives 0, which
// leaves a mask unchanged under | and ^.
int32_t ToolRoadDraw::SideBit(const Side* side) {
    if (side == &Side::Left)
        return TileRoad::MASK_LEFT_BIT;
    if (side == &Side::Top)
        return TileRoad::MASK_TOP_BIT;
    if (side == &Side::Right)
        return TileRoad::MASK_RIGHT_BIT;
    if (side == &Side::Bottom)
        return TileRoad::MASK_BOTTOM_BIT;
    return 0;
}

int32_t ToolRoadDraw::roadMask(int32_t row, int32_t column, bool* present, bool* built) const {
    const Cell* cell = canvas->getCellAtIfExist(row, column);
    const TileTemplate* tile = cell ? cell->tiles.find(TileLayer::Road) : nullptr;
    const auto* road = tile && tile->type ? dynamic_cast<const TileRoad*>(tile->type) : nullptr;
    if (present)
        *present = road != nullptr;
    if (built)
        *built = road && road->built();
    return road ? road->mask() : 0;
}

void ToolRoadDraw::putRoad(int32_t row, int32_t column, int32_t mask) {
    canvas->cellPrimitives->modifyTile(row, column, &TileRegistry::Road(mask & 15, built_));
}

void ToolRoadDraw::onTouchBegin(double x, double y) {
    state_ = STATE_STAY;
    if (!canvas || !canvas->cellPrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    beginRow_ = currentRow;
    beginColumn_ = currentColumn;
    bool present = false;
    bool built = false;
    const int32_t mask = roadMask(beginRow_, beginColumn_, &present, &built);
    if (present && built != built_) {
        // The mask is kept while the kind changes, and STATE_RECOLOR keeps the end of the touch
        // from toggling a side as well.
        putRoad(beginRow_, beginColumn_, mask);
        state_ = STATE_RECOLOR;
    }
}

void ToolRoadDraw::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    const int32_t row = currentRow;
    const int32_t column = currentColumn;
    if (kestrel::GlobalKeyState::Instance().shift()) {
        canvas->cellPrimitives->modifyTile(row, column, nullptr);
        state_ = STATE_MOVE;
        return;
    }
    if (row == beginRow_ && column == beginColumn_)
        return;
    state_ = STATE_MOVE;
    // The difference is taken in 64 bits so that distant coordinates cannot overflow.
    const int64_t offsetRow = static_cast<int64_t>(row) - beginRow_;
    const int64_t offsetColumn = static_cast<int64_t>(column) - beginColumn_;
    const Side* side =
        offsetRow >= -1 && offsetRow <= 1 && offsetColumn >= -1 && offsetColumn <= 1
            ? Side::ByOffset(static_cast<int32_t>(offsetRow), static_cast<int32_t>(offsetColumn))
            : nullptr;
    // From (2, 3) to (2, 4) the offset (0, 1) gives each cell the bit facing the other; a jump of
    // two cells links nothing but still moves the record.
    if (side) {
        putRoad(beginRow_, beginColumn_, roadMask(beginRow_, beginColumn_) | SideBit(side));
        putRoad(row, column, roadMask(row, column) | SideBit(&Side::Opposite(*side)));
    }
    beginRow_ = row;
    beginColumn_ = column;
}

void ToolRoadDraw::onTouchEnd(double x, double y, bool interrupted) {
    if (interrupted || state_ != STATE_STAY || !canvas || !canvas->cellPrimitives)
        return;
    fillCurrentCellAndSideFromXY(x, y, SidesPrimaryCenter);
    bool present = false;
    // A centre click has no side, so the mask keeps its bits, and a cell without a road gets mask
    // 0.
    const int32_t mask = roadMask(currentRow, currentColumn, &present) ^ SideBit(currentSide);
    if (present && !currentSide)
        canvas->cellPrimitives->modifyTile(currentRow, currentColumn, nullptr);
    else
        putRoad(currentRow, currentColumn, mask);
}

}  // namespace match3
