/*
 * Turns one touch into a swipe or a tap and asks the field's moves for the hand between two
 * neighbouring cells. The touch start stores a cell and a point; a move that goes far enough
 * consumes that cell, so the end of the same touch no longer counts as a tap. Taps work through
 * the highlighted cell, which lasts from touch to touch until it is used, replaced or cleared.
 * Both paths meet in one try, which spends the booster and reports the move only once it was
 * accepted.
 */
#include "match3/game/field/interaction/HandInteraction.h"

#include <cmath>
#include <cstdlib>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/interaction/GameFieldInteraction.h"
#include "match3/game/field/interaction/IFieldMoves.h"
#include "match3/game/field/screen/GameFieldObserver.h"

namespace match3 {

void HandInteraction::deactivate() {
    selectCell(nullptr);
    captureCell_ = nullptr;
}

bool HandInteraction::onTouchBegin(double x, double y) {
    captureX_ = x;
    captureY_ = y;
    captureCell_ = parent().findCell(x, y);
    return captureCell_ != nullptr;
}

void HandInteraction::onTouchMove(double x, double y) {
    if (!captureCell_)
        return;
    const double dx = x - captureX_;
    const double dy = y - captureY_;
    // Written as a negated comparison so that a NaN distance is rejected too. Were CellSize 80,
    // the finger would have to travel more than 20.
    if (!(std::sqrt(dx * dx + dy * dy) > constants().CellSize * SWAP_DISTANCE))
        return;
    selectCell(nullptr);
    EngineCell& from = *captureCell_;
    // One swipe a touch, whether or not it finds a neighbour.
    captureCell_ = nullptr;
    int32_t row = from.row;
    int32_t column = from.column;
    // A tie goes to the row: dx 30 and dy -30 pick the cell above.
    if (std::abs(dx) > std::abs(dy))
        column += dx > 0 ? 1 : -1;
    else
        row += dy > 0 ? 1 : -1;
    Match3Engine* engine = field().engine;
    if (EngineCell* to = engine ? engine->field().getActiveCell(row, column) : nullptr)
        tryHand(from, *to);
}

void HandInteraction::onTouchEnd(double x, double y) {
    EngineCell* cell = parent().findCell(x, y);
    if (cell && cell == captureCell_)
        onClickOnCell(*cell);
}

void HandInteraction::onClickOnCell(EngineCell& cell) {
    Match3Engine* engine = field().engine;
    if (!engine || engine->field().isInDarkArea(cell))
        return;
    if (!highlightedCell_) {
        selectCell(&cell);
        return;
    }
    if (&cell == highlightedCell_) {
        selectCell(nullptr);
        return;
    }
    // A diagonal neighbour has distance 2, so tapping it moves the selection instead of trying the
    // hand.
    const int64_t distance = std::llabs(int64_t{highlightedCell_->row} - cell.row) +
                             std::llabs(int64_t{highlightedCell_->column} - cell.column);
    if (distance == 1) {
        // Taken before selectCell, which resets highlightedCell_.
        EngineCell& source = *highlightedCell_;
        selectCell(nullptr);
        tryHand(source, cell);
        return;
    }
    selectCell(&cell);
}

void HandInteraction::tryHand(EngineCell& source, EngineCell& target) {
    if (!parent().moves().tryBoosterHand(source, target))
        return;
    field().observer().spendBooster(Id);
    parent().onMoveMade();
}

void HandInteraction::selectCell(EngineCell* cell) {
    if (cell == highlightedCell_)
        return;
    highlight_.stop();
    highlightedCell_ = nullptr;
    Match3Engine* engine = field().engine;
    // A cell that cannot send its chip ends up as no selection, since the old highlight is already
    // gone.
    if (!cell || !engine || !cell->isReadyToSendChip(engine->field()))
        return;
    highlight_.show(field(), *cell);
    highlightedCell_ = cell;
}

}  // namespace match3
