/*
 * Sorts one touch into a swipe, a tap or a long press and turns it into a swap, a use or a
 * selection. The touch begin stores the captured cell; a move either consumes that cell as a swipe
 * or selects it after a long press, and a release on the same cell counts as a click. Swipes and
 * clicks on a neighbour both end in trySwap, which consults the engine's evaluation before the
 * field makes the move. A swipe that could not be judged yet stays announced, and update retries
 * it, so update has to run every frame.
 */
#include "match3/game/field/interaction/SwapInteraction.h"

#include <cmath>
#include <cstdlib>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/move/InteractEvaluation.h"
#include "match3/engine/move/MoveFailReason.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/interaction/GameFieldInteraction.h"
#include "match3/level/Coord.h"
#include "platform/Platform.h"

#if defined(GEMVALE_DEVELOPER)
#include "app/Device.h"
#include "config/DeveloperData.h"
#endif

namespace match3 {

void SwapInteraction::deactivate() {
    swapAnnounced_ = false;
    clearSelection();
    // No move of this touch can come any more: the router drops it with the mode.
    captureCell_ = nullptr;
}

bool SwapInteraction::onTouchBegin(double x, double y) {
    captureX_ = x;
    captureY_ = y;
    captureCell_ = parent().findCell(x, y);
    selectedByPress_ = false;
    touchBeginTime_ = kestrel::platform::Platform::clock().nowMs();
    return captureCell_ != nullptr;
}

void SwapInteraction::onTouchMove(double x, double y) {
    if (!captureCell_)
        return;
    const double dx = x - captureX_;
    const double dy = y - captureY_;
    // The threshold scales with the cell: with a CellSize of 80 the finger must travel more than
    // 20 units.
    if (std::sqrt(dx * dx + dy * dy) > constants().CellSize * SWAP_DISTANCE) {
        clearSelection();
        EngineCell& from = *captureCell_;
        // One swipe a touch, whether or not it finds a neighbour.
        captureCell_ = nullptr;
        int32_t row = from.row;
        int32_t column = from.column;
        // The longer axis wins and a tie goes to the row: dx = 30, dy = -30 moves one row up, not
        // one column right.
        if (std::abs(dx) > std::abs(dy))
            column += dx > 0 ? 1 : -1;
        else
            row += dy > 0 ? 1 : -1;
        Match3Engine* engine = field().engine;
        EngineCell* to = engine ? engine->field().getActiveCell(row, column) : nullptr;
        if (to)
            announceSwap(from, *to);
        return;
    }
    // Time is measured only when a move event arrives. The flag is set even if selectCell refuses
    // the cell, so the release after a long press does not use the chip.
    if (!selectedByPress_ &&
        kestrel::platform::Platform::clock().nowMs() - touchBeginTime_ > LongPressTime) {
        selectCell(captureCell_);
        selectedByPress_ = true;
    }
}

void SwapInteraction::onTouchEnd(double x, double y) {
    EngineCell* cell = parent().findCell(x, y);
    // After a swipe captureCell_ is null, so a release over a cell does nothing, while one off the
    // board matches null and clears the selection.
    if (cell == captureCell_)
        onClickOnCell(cell);
}

void SwapInteraction::update(double dt) {
    if (!swapAnnounced_)
        return;
    // The time is taken off before the attempt, so the frame that uses up the buffer still tries
    // once. With dt = 0.1 the buffer goes 0.15, 0.05, -0.05: three retries, then the swipe is
    // dropped.
    swapBuffer_ -= dt;
    // The swipe is remembered by place, so each retry takes whatever cells are active there now; a
    // missing one makes trySwap return.
    trySwap(cellAt(swapFrom_), cellAt(swapTo_));
    if (swapBuffer_ <= 0)
        swapAnnounced_ = false;
}

EngineCell* SwapInteraction::cellAt(const Coord* coord) const {
    Match3Engine* engine = field().engine;
    if (!coord || !engine)
        return nullptr;
    return engine->field().getActiveCell(coord->row, coord->column);
}

void SwapInteraction::onClickOnCell(EngineCell* cell) {
    if (!cell) {
        clearSelection();
        return;
    }
    GameField& presenter = field();
    if (!presenter.willBeAcceptingMoves() || !presenter.engine)
        return;
    if (presenter.engine->field().isInDarkArea(*cell))
        return;
#if defined(GEMVALE_DEVELOPER)
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    if (kestrel::DeveloperData::IsDeveloper() && keys.ctrlLike())
        parent().moves().tryDebugDestroy(*cell, keys.alt());
#endif
    if (highlightedCell_) {
        // Only side neighbours have distance 1: (3,4) and (3,5) give 1, (3,4) and (4,5) give 2.
        // Widening to 64 bits keeps the subtraction from overflowing.
        const int64_t distance = std::llabs(int64_t{highlightedCell_->row} - cell->row) +
                                 std::llabs(int64_t{highlightedCell_->column} - cell->column);
        if (distance == 1) {
            // Copied first, because clearSelection nulls highlightedCell_.
            EngineCell* selected = highlightedCell_;
            clearSelection();
            trySwap(selected, cell);
            return;
        }
    }
    if (!selectedByPress_ && tryUse(*cell)) {
        clearSelection();
        return;
    }
    // A second tap on the selected cell deselects it, but the release that ends a long press must
    // leave its selection standing.
    if (cell == highlightedCell_ && !selectedByPress_)
        clearSelection();
    else
        selectCell(cell);
}

void SwapInteraction::announceSwap(EngineCell& from, EngineCell& to) {
    GameFieldInteraction& router = parent();
    if (!router.isCellAvailable(&from) || !router.isCellAvailable(&to) ||
        !router.isSwapAllowed(from, to) || swapAnnounced_)
        return;
    // Set before the first attempt, since trySwap clears it once the swap has been handed to the
    // field. If the board is not accepting swaps, it stays set and update takes over.
    swapAnnounced_ = true;
    swapBuffer_ = SWAP_BUFFER;
    swapFrom_ = &Coord::Get(from.row, from.column);
    swapTo_ = &Coord::Get(to.row, to.column);
    trySwap(&from, &to);
}

void SwapInteraction::trySwap(EngineCell* from, EngineCell* to) {
    GameFieldInteraction& router = parent();
    if (!from || !to || !router.isCellAvailable(from) || !router.isCellAvailable(to) ||
        !router.isSwapAllowed(*from, *to))
        return;
    GameField& presenter = field();
    if (!presenter.willAcceptSwap())
        return;
    // Only the validity and the reason are read: the shapes are not listed.
    const InteractEvaluation& evaluation = presenter.engine->field().swapManager().evaluateSwap(
        from->row, from->column, to->row, to->column, nullptr, SwapManager::Matches::Detected);
    // Nothing there to swap, or a cell that takes no swap: no feedback at all.
    if (!evaluation.valid && (evaluation.reason == &MoveFailReason::NothingToSwap ||
                              evaluation.reason == &MoveFailReason::NotSwappable))
        return;
    const bool made = parent().moves().trySwap(*from, *to);
    // The announcement ends whether or not the move was made; otherwise update would repeat a
    // refused swap and its feedback.
    swapAnnounced_ = false;
    if (made)
        router.onMoveMade();
}

bool SwapInteraction::tryUse(EngineCell& cell) {
    GameFieldInteraction& router = parent();
    if (!router.isCellAvailable(&cell) || !router.isUseAllowed(cell))
        return false;
    GameField& presenter = field();
    if (!presenter.willAcceptSwap())
        return false;
    if (!presenter.engine->field().swapManager().evaluateUse(cell.row, cell.column).valid)
        return false;
    if (!parent().moves().tryUse(cell))
        return false;
    clearSelection();
    router.onMoveMade();
    return true;
}

void SwapInteraction::selectCell(EngineCell* cell) {
    if (cell == highlightedCell_)
        return;
    highlight_.stop();
    Match3Engine* engine = field().engine;
    // A cell that cannot be selected is treated as null, so asking for it still removes the
    // previous selection.
    if (cell &&
        (!parent().isCellAvailable(cell) || !engine || !cell->isReadyToSendChip(engine->field())))
        cell = nullptr;
    highlightedCell_ = nullptr;
    if (!cell)
        return;
    // Selected once its highlight stands: a highlight that cannot be made selects nothing.
    highlight_.show(field(), *cell);
    highlightedCell_ = cell;
}

}  // namespace match3
