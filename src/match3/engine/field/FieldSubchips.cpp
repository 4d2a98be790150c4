// The field's side of the subchip layer: energy cubes spreading into cells, the lock of a
// cell's subchip node, and the taps of the walking characters next to touched cells.

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/field/subchip/SubchipFlowController.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/observer/IMatch3EngineListener.h"

namespace match3 {

// Places a cube only in a cell that has a subchip node with nothing incoming and no subchip yet,
// and returns whether it did. The cube is put into the cell before the listener and the goals hear
// of it.
bool Field::spreadEnergycube(EngineCell& cell, bool isReceiver) {
    SubchipCell* node = cell.subchipCell;
    if (!node || node->incoming || cell.subchip)
        return false;
    // One tile that is not transparent for jam blocks the cube, wherever it lies in the stack. An
    // empty stack lets it through.
    for (const Tile* t = cell.tiles.top; t; t = t->next) {
        if (!t->isTransparentForJam())
            return false;
    }
    SubchipEnergycube* cube = SubchipEnergycube::Make();
    cell.putSubchip(cube);
    listener().onEnergycubeSpreads(&cell, cube, isReceiver);
    goalWatcher().raiseSubchipEvent(GoalEventType::EnergycubeFlows, cube);
    subchipFlow().invalidateCell(node);
    invalidateCell(cell);
    return true;
}

bool Field::trySpreadEnergycube(EngineCell& cell) {
    // The jam test comes first, so a cell that refuses jam gets no cube even if its node is free.
    return cell.willAcceptJam(*this) && spreadEnergycube(cell);
}

void Field::lockSubchipCell(EngineCell& cell, int32_t time) {
    if (SubchipCell* node = cell.subchipCell)
        subchipFlow().lockCell(*node, time);
}

void Field::tapNeighbourCharacters(const EngineCell& cell) {
    const int32_t r = cell.row;
    const int32_t c = cell.column;
    EngineCell* below;
    EngineCell* above;
    EngineCell* right;
    EngineCell* left;
    // The edge checks guard the strides: at the last column, at[1] would be the first cell of the
    // next row, and past the first or last row there is no slot. In a frame 5 columns wide, the
    // cell below lies 5 slots ahead.
    if (activeFrame.contains(r, c)) {
        // Inside the active frame each neighbour there is one stride away in the active grid.
        const int64_t columns = activeFrame.columns();
        EngineCell* const* at = activeSlot(r, c);
        below = r < activeFrame.maxRow ? at[columns] : nullptr;
        above = r > activeFrame.minRow ? at[-columns] : nullptr;
        right = c < activeFrame.maxColumn ? at[1] : nullptr;
        left = c > activeFrame.minColumn ? at[-1] : nullptr;
    } else {
        below = getActiveCell(r + 1, c);
        above = getActiveCell(r - 1, c);
        right = getActiveCell(r, c + 1);
        left = getActiveCell(r, c - 1);
    }
    // The four cells are fixed before the first tap, but each chip is read only when its turn
    // comes.
    const auto tap = [this](EngineCell* next) {
        if (next && next->currentChip)
            next->currentChip->tap(*this);
    };
    tap(below);
    tap(above);
    tap(right);
    tap(left);
}

}  // namespace match3
