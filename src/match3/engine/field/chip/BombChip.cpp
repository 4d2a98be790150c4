#include "match3/engine/field/chip/BombChip.h"

#include "match3/engine/field/chip/ChipKind.h"
#include "utils/FreeList.h"

namespace match3 {

BombChip* BombChip::Make(Field& field) {
    BombChip* chip = kestrel::FreeList<BombChip>::Shared().Take();
    chip->initialize(field);
    return chip;
}

void BombChip::initialize(Field& field) {
    ColorChip::initialize(field);
}

void BombChip::dispose() {
    releaseChip();
    kestrel::FreeList<BombChip>::Shared().Give(this);
}

const ChipKind* BombChip::getKind() const {
    return &ChipKind::Bomb;
}

}  // namespace match3
