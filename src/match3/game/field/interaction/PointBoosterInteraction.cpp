/*
 * Turns a touch on the board into a booster aimed at one cell. Touch begin and move pass through
 * follow, which highlights the cell under the finger if the booster can be applied there; release
 * tries the booster on the cell still highlighted. The shared touch handling relies on two hooks
 * that each booster supplies: canApply for the aim and tryApply for the move.
 */
#include "match3/game/field/interaction/PointBoosterInteraction.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/interaction/GameFieldInteraction.h"
#include "match3/game/field/interaction/IFieldMoves.h"
#include "match3/game/field/screen/GameFieldObserver.h"

namespace match3 {

void PointBoosterInteraction::deactivate() {
    setHighlight(nullptr);
}

bool PointBoosterInteraction::onTouchBegin(double x, double y) {
    follow(x, y);
    return highlightedCell_ != nullptr;
}

void PointBoosterInteraction::onTouchMove(double x, double y) {
    follow(x, y);
}

// The release position is ignored: the target is the cell left by the last begin or move, so a
// finger that slid to an unsuitable spot applies nothing.
void PointBoosterInteraction::onTouchEnd(double /*x*/, double /*y*/) {
    EngineCell* cell = highlightedCell_;
    // A highlighted cell can still be refused here, and then the booster is not spent and the mode
    // stays current.
    if (cell && tryApply(parent().moves(), cell->row, cell->column)) {
        field().observer().spendBooster(booster_);
        // The router makes the swap mode current, which deactivates this one.
        parent().onMoveMade();
    }
    // Needed after a refused try; after a successful one the highlight is already cleared and this
    // does nothing.
    setHighlight(nullptr);
}

void PointBoosterInteraction::onTouchCancel() {
    setHighlight(nullptr);
}

void PointBoosterInteraction::follow(double x, double y) {
    EngineCell* cell = parent().findCell(x, y);
    Match3Engine* engine = field().engine;
    // Without an engine no cell qualifies; testing it first also keeps the null pointer from being
    // dereferenced.
    if (cell && (!engine || !canApply(engine->field(), cell->row, cell->column)))
        cell = nullptr;
    setHighlight(cell);
}

void PointBoosterInteraction::setHighlight(EngineCell* cell) {
    // Movement within one cell ends here, so its highlight is not restarted on every touch event.
    if (cell == highlightedCell_)
        return;
    highlight_.stop();
    highlightedCell_ = nullptr;
    if (!cell)
        return;
    highlight_.show(field(), *cell);
    highlightedCell_ = cell;
}

// Each booster's canApply and tryApply must concern the same booster, or cells would light up by
// one rule and be tried by another.
bool HammerInteraction::canApply(const Field& field, int32_t row, int32_t column) const {
    return field.canApplyHammer(row, column);
}

bool HammerInteraction::tryApply(IFieldMoves& moves, int32_t row, int32_t column) {
    return moves.tryBoosterHammer(row, column);
}

bool CrossInteraction::canApply(const Field& field, int32_t row, int32_t column) const {
    return field.canApplyCross(row, column);
}

bool CrossInteraction::tryApply(IFieldMoves& moves, int32_t row, int32_t column) {
    return moves.tryBoosterCross(row, column);
}

bool MalletInteraction::canApply(const Field& field, int32_t row, int32_t column) const {
    return field.canApplyMallet(row, column);
}

bool MalletInteraction::tryApply(IFieldMoves& moves, int32_t row, int32_t column) {
    return moves.tryBoosterMallet(row, column);
}

bool WandInteraction::canApply(const Field& field, int32_t row, int32_t column) const {
    return field.canApplyWand(row, column);
}

bool WandInteraction::tryApply(IFieldMoves& moves, int32_t row, int32_t column) {
    return moves.tryBoosterWand(row, column);
}

bool FrogLineInteraction::canApply(const Field& field, int32_t row, int32_t column) const {
    return field.canApplyFrogLine(row, column);
}

bool FrogLineInteraction::tryApply(IFieldMoves& moves, int32_t row, int32_t column) {
    return moves.tryBoosterFrogLine(row, column);
}

}  // namespace match3
