/*
 * Holds what the editing tools share: the link to the canvas field and the arithmetic that turns a
 * pointer position into a cell and, where asked, a side. Positions are divided by CellSize,
 * shifted by the operation's own offset and floored by FloorToCell. The results stay in
 * currentRow, currentColumn and currentSide for the subclass to read. None of these operations
 * checks that the cell exists in the level.
 */
#include "match3/editor/canvas/tool/Tool.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace match3 {

void Tool::select(CanvasField& field) {
    canvas = &field;
    initialize();
}

void Tool::deselect() {
    deinitialize();
    canvas = nullptr;
}

int32_t Tool::FloorToCell(double value) {
    const double floored = std::floor(value);
    // NaN is unequal to itself. It would slip past both range checks below and reach the
    // conversion, so it is caught first.
    if (!(floored == floored))
        return 0;
    if (floored <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (floored >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(floored);
}

void Tool::fillCurrentCellFromXY(double x, double y) {
    currentColumn = FloorToCell(x / CellSize);
    currentRow = FloorToCell(y / CellSize);
}

void Tool::fillCurrentCellFromXYAndBounds(double x, double y, const PieceBounds& bounds) {
    const double width = static_cast<double>(bounds.left) + 1.0 + bounds.right;
    const double height = static_cast<double>(bounds.top) + 1.0 + bounds.bottom;
    // A piece two columns wide (left 0, right 1) at x = 100 gives 2 - 1 + 0 + 0.5 = 1.5, so column
    // 1, and the piece covers columns 1 and 2 around the pointer.
    currentColumn = FloorToCell(x / CellSize - width / 2.0 + bounds.left + 0.5);
    currentRow = FloorToCell(y / CellSize - height / 2.0 + bounds.top + 0.5);
}

// nearest(v) - 1 with nearest(v) = floor(v + 0.5), halves upwards; the 1 is taken off in
// floating point so the lowest cell does not wrap.
void Tool::fillCurrentTopLeftCornerFromXY(double x, double y) {
    // x = 80 gives 1.6 + 0.5 - 1 = 1.1, so column 1, whose right edge at 100 is the nearest grid
    // line.
    currentColumn = FloorToCell(x / CellSize + 0.5 - 1.0);
    currentRow = FloorToCell(y / CellSize + 0.5 - 1.0);
}

void Tool::fillCurrentLeftSideFromXY(double x, double y) {
    currentColumn = FloorToCell(x / CellSize + 0.5 - 1.0);
    currentRow = FloorToCell(y / CellSize);
}

void Tool::fillCurrentTopSideFromXY(double x, double y) {
    currentColumn = FloorToCell(x / CellSize);
    currentRow = FloorToCell(y / CellSize + 0.5 - 1.0);
}

void Tool::fillCurrentCellAndSideFromXY(double x, double y, int32_t mode) {
    fillCurrentCellFromXY(x, y);
    const double dx = x - (static_cast<double>(currentColumn) + 0.5) * CellSize;
    const double dy = y - (static_cast<double>(currentRow) + 0.5) * CellSize;
    // A tie between the axes goes to top or bottom, and the exact centre counts as bottom.
    const auto primary = [dx, dy]() -> const Side* {
        if (std::abs(dx) > std::abs(dy))
            return dx < 0 ? &Side::Left : &Side::Right;
        return dy < 0 ? &Side::Top : &Side::Bottom;
    };
    switch (mode) {
        case SidesOnlyPrimary:
            currentSide = primary();
            break;
        case SidesCorners:
            if (dx < 0)
                currentSide = dy < 0 ? &Side::LeftTop : &Side::LeftBottom;
            else
                currentSide = dy < 0 ? &Side::RightTop : &Side::RightBottom;
            break;
        case SidesPrimaryCenter:
            currentSide = (std::abs(dx) > CellSize / 4.0 || std::abs(dy) > CellSize / 4.0)
                              ? primary()
                              : nullptr;
            break;
        default:
            break;
    }
}

}  // namespace match3
