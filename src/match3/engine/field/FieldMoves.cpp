// Moves on the field: swaps and uses, the swap area a submitted move locks, and the checks
// of booster targets.

#include <cstdint>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/combo/ComboResponder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/move/InteractEvaluation.h"
#include "match3/engine/move/MoveFailReason.h"
#include "match3/engine/move/SwapMatchShape.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/observer/SwapEvent.h"
#include "match3/level/Side.h"

namespace match3 {

// The comparison includes equality, so a swap is accepted again at the very timestamp where the
// lock ends.
bool Field::willAcceptSwap() const {
    return swapSubmitLock <= engine_.timestamp();
}

void Field::clearSwapArea() {
    for (EngineCell* cell : activeCells)
        cell->swapLocked = false;
}

// Both positions must hold active cells, as the pointers are used without a check; either cell may
// lack a chip. The chips are read before startSwap exchanges them, so the listener gets them
// paired with the cells they came from. The swapped flag later makes hitMatchGroupCells use the
// swap match source for their group.
void Field::swap(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn) {
    // Only the combo is read here.
    const InteractEvaluation& evaluation = swapManager().evaluateSwap(
        fromRow, fromColumn, toRow, toColumn, nullptr, SwapManager::Matches::Detected);
    swapSubmitLock = engine_.timestamp() + constants().SwapMoveLock;
    clearSwapArea();
    EngineCell* fromCell = getActiveCell(fromRow, fromColumn);
    EngineCell* toCell = getActiveCell(toRow, toColumn);
    Chip* fromChip = fromCell->currentChip;
    Chip* toChip = toCell->currentChip;
    if (fromChip)
        fromChip->swapped = true;
    if (toChip)
        toChip->swapped = true;
    // A combo ends the move here: the responder takes over, startSwap is not run and onChipsSwap
    // is not sent.
    if (evaluation.combo) {
        comboResponder().processCombo(*fromCell, *toCell, *evaluation.combo,
                                      evaluation.comboReverse);
        return;
    }
    startSwap(fromCell, toCell, true);
    listener().onChipsSwap(fromCell, toCell, fromChip, toChip, &SwapEvent::SwapMove);
}

// The position must hold an active cell with a chip. A use is passed on as a swap of the cell with
// itself, with no other chip and a time of 0, so nothing is exchanged and no cell is locked here.
void Field::useMove(int32_t row, int32_t column) {
    swapSubmitLock = engine_.timestamp() + constants().SwapMoveLock;
    clearSwapArea();
    EngineCell* cell = getActiveCell(row, column);
    Chip* chip = cell->currentChip;
    chip->swapped = true;
    chip->onStartSwap(*this, cell, cell, nullptr, true, 0);
}

// Chips are read before the cells exchange them, so each chip's onStartSwap gets its old cell, its
// new cell and the other chip, while the cells already hold the new arrangement. An empty side is
// simply left out.
void Field::startSwap(EngineCell* fromCell, EngineCell* toCell, bool activate, int32_t time) {
    Chip* fromChip = fromCell->currentChip;
    Chip* toChip = toCell->currentChip;
    fromCell->swapChipWith(*this, *toCell);
    // A negative time selects the default SwapTime, while 0 is kept as given. Both cells are then
    // locked one unit longer than the chips move.
    if (time < 0)
        time = constants().SwapTime;
    lockCell(*fromCell, time + 1);
    lockCell(*toCell, time + 1);
    if (fromChip) {
        fromChip->onStartSwap(*this, fromCell, toCell, toChip, activate, time);
        fromChip->startMoveFrameInplace(*this, time);
    }
    if (toChip) {
        toChip->onStartSwap(*this, toCell, fromCell, fromChip, activate, time);
        toChip->startMoveFrameInplace(*this, time);
    }
}

// Marks what the move may affect: the cells of each match shape, the neighbours that would respond
// to a match of that colour, and the move's own cells. The marks stay until clearSwapArea, which
// swap and useMove call.
void Field::lockSwapArea(const InteractEvaluation& evaluation) {
    static const Side* const around[] = {&Side::Right, &Side::Bottom, &Side::Left, &Side::Top};
    for (const SwapMatchShape* shape : evaluation.shapes) {
        for (EngineCell* cell : shape->cells) {
            cell->swapLocked = true;
            // An empty shape cell gives a null colour, which is passed to the neighbours' test as
            // it is.
            const EngineColor* color = cell->currentChip ? cell->currentChip->getColor() : nullptr;
            for (const Side* side : around) {
                EngineCell* next =
                    getActiveCell(cell->row + side->offsetRow, cell->column + side->offsetColumn);
                if (next && next->willRespondToNearMatch(*this, color))
                    next->swapLocked = true;
            }
        }
    }
    if (EngineCell* from = getActiveCell(evaluation.fromRow, evaluation.fromCol))
        from->swapLocked = true;
    // The start cell is marked for every type of move, the target position only for a swap.
    if (evaluation.type == InteractEvaluation::TypeSwap) {
        if (EngineCell* to = getActiveCell(evaluation.toRow, evaluation.toCol))
            to->swapLocked = true;
    }
}

bool Field::isMaterialAt(int32_t row, int32_t column) const {
    const EngineCell* cell = getActiveCell(row, column);
    return cell && cell->isMaterial();
}

// Missing cells, cells that are not material and a pair of the same cell are refused before the
// evaluation is run.
bool Field::canApplyHand(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn) {
    // One record for every field: a check runs to its end before the next one.
    static InteractEvaluation* const check = new InteractEvaluation();
    EngineCell* fromCell = getActiveCell(fromRow, fromColumn);
    EngineCell* toCell = getActiveCell(toRow, toColumn);
    if (!fromCell || !toCell || !fromCell->isMaterial() || !toCell->isMaterial() ||
        fromCell == toCell || !fromCell->canSwap(*this)) {
        return false;
    }
    const InteractEvaluation& e =
        swapManager().evaluateSwap(fromRow, fromColumn, toRow, toColumn, check);
    // A swap that fails only for want of a match is accepted as well, so the hand can exchange
    // chips where a normal swap would be turned down. The reason is compared by address, not by
    // content.
    return e.valid || e.reason == &MoveFailReason::NoMatch;
}

}  // namespace match3
