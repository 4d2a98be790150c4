#include "match3/game/field/chip/ChipMovement.h"

#include "match3/game/field/object/FieldObject.h"

namespace match3 {

void ChipMovement::initialize() {
    state_ = STATE_STAY;
    stretchMatrix.makeIdentity();
}

void ChipMovement::advance(double) {}

void ChipMovement::finish() {
    state_ = STATE_STAY;
    stretchMatrix.makeIdentity();
}

void ChipMovement::placeAt(int32_t row, int32_t column) {
    finish();
    owner_.FieldObject::placeAtCellPosition(row, column);
}

void ChipMovement::dispose() {
    finish();
}

}  // namespace match3
