/*
 * Makes pooled borders, swaps the plate a border holds and passes the turn's set-up on to it.
 * Border and plate point at each other, so both links have to change together.
 */
#include "match3/engine/field/EngineBorder.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/level/Side.h"
#include "utils/FreeList.h"

namespace match3 {

EngineBorder* EngineBorder::Make(int32_t row, int32_t column, bool vertical) {
    EngineBorder* border = kestrel::FreeList<EngineBorder>::Immortal().Take();
    border->row_ = row;
    border->column_ = column;
    border->vertical_ = vertical;
    border->plate_ = nullptr;
    return border;
}

void EngineBorder::dispose() {
    if (Plate* p = plate_) {
        // Both links are cut before the plate is disposed, so neither side still points at the
        // other.
        plate_ = nullptr;
        p->border = nullptr;
        p->dispose();
    }
    kestrel::FreeList<EngineBorder>::Immortal().Give(this);
}

const Side& EngineBorder::side() const {
    return vertical_ ? Side::Right : Side::Bottom;
}

void EngineBorder::putPlate(Field& field, Plate* plate) {
    if (plate == plate_)
        return;
    // Checked before anything changes, so a refused plate leaves both borders as they were.
    Match3Engine::Assert(!plate || !plate->border || plate->border == this,
                         "must not be in border");
    // The slot is emptied first, so code run by extractFromBorder already finds this border
    // without a plate.
    if (Plate* old = plate_) {
        plate_ = nullptr;
        old->extractFromBorder(field);
    }
    plate_ = plate;
    if (plate) {
        // Until the field knows of a plate, EdgeIsActive skips its plate test and this one would
        // not stop a fall.
        field.onPlateAdded();
        plate->putInto(*this);
    }
}

void EngineBorder::initializeTurn(Field& field) {
    if (plate_)
        plate_->initializeTurn(field);
}

}  // namespace match3
