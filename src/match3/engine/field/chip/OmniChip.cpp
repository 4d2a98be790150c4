#include "match3/engine/field/chip/OmniChip.h"

#include "match3/engine/field/chip/ChipKind.h"
#include "utils/FreeList.h"

namespace match3 {

OmniChip* OmniChip::Make(Field& field) {
    OmniChip* chip = kestrel::FreeList<OmniChip>::Shared().Take();
    chip->initialize(field);
    return chip;
}

void OmniChip::initialize(Field& field) {
    MundaneChip::initialize(field);
}

void OmniChip::dispose() {
    releaseChip();
    kestrel::FreeList<OmniChip>::Shared().Give(this);
}

const ChipKind* OmniChip::getKind() const {
    return &ChipKind::Omni;
}

}  // namespace match3
