/*
 * Reaches the shared objects through the scheduler on each call; all but the generator need its
 * field, which Hinter::dispose sets to null.
 */
#include "match3/game/field/hint/HintProvider.h"

#include "match3/game/field/GameField.h"
#include "match3/game/field/hint/Hinter.h"

namespace match3 {

kestrel::JavaLCG& HintProvider::rng() const {
    return owner_.rng();
}

const GameConstants& HintProvider::constants() const {
    return owner_.field().constants;
}

Match3Engine& HintProvider::engine() const {
    return *owner_.field().engine;
}

GameField& HintProvider::gameField() const {
    return owner_.field();
}

}  // namespace match3
