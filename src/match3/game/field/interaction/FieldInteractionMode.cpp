/*
 * Asks the parent router on each call, so a mode holds no copy of its own that could go stale.
 */
#include "match3/game/field/interaction/FieldInteractionMode.h"

#include "match3/game/field/interaction/GameFieldInteraction.h"

namespace match3 {

GameField& FieldInteractionMode::field() const {
    return parent_.field();
}

GameFieldView* FieldInteractionMode::view() const {
    return parent_.view();
}

const GameConstants& FieldInteractionMode::constants() const {
    return parent_.constants();
}

}  // namespace match3
