/*
 * Turns a touch released over a board cell into a shuffle, spending the booster and reporting the
 * move only once the field has accepted it.
 */
#include "match3/game/field/interaction/ShuffleInteraction.h"

#include "match3/game/field/GameField.h"
#include "match3/game/field/interaction/GameFieldInteraction.h"
#include "match3/game/field/interaction/IFieldMoves.h"
#include "match3/game/field/screen/GameFieldObserver.h"

namespace match3 {

bool ShuffleInteraction::onTouchBegin(double x, double y) {
    return parent().findCell(x, y) != nullptr;
}

void ShuffleInteraction::onTouchEnd(double x, double y) {
    // The cell test runs first, so a release off the board asks the field for nothing.
    if (!parent().findCell(x, y) || !parent().moves().tryBoosterShuffle())
        return;
    field().observer().spendBooster(Id);
    parent().onMoveMade();
}

}  // namespace match3
