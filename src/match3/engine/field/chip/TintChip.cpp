#include "match3/engine/field/chip/TintChip.h"

#include "match3/engine/field/chip/ChipKind.h"
#include "utils/FreeList.h"

namespace match3 {

TintChip* TintChip::Make(Field& field) {
    TintChip* chip = kestrel::FreeList<TintChip>::Shared().Take();
    chip->initialize(field);
    return chip;
}

void TintChip::initialize(Field& field) {
    ColorChip::initialize(field);
}

void TintChip::dispose() {
    releaseChip();
    kestrel::FreeList<TintChip>::Shared().Give(this);
}

const ChipKind* TintChip::getKind() const {
    return &ChipKind::Tint;
}

}  // namespace match3
