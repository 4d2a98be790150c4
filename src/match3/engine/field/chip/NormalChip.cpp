/*
 * Recycles regular chips through a shared free list, resetting each one in Make, and decides which
 * colours they take.
 */
#include "match3/engine/field/chip/NormalChip.h"

#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/level/Color.h"
#include "utils/FreeList.h"

namespace match3 {

NormalChip* NormalChip::Make(Field& field) {
    NormalChip* chip = kestrel::FreeList<NormalChip>::Shared().Take();
    chip->initialize(field);
    return chip;
}

NormalChip* NormalChip::Read(Field& field, kestrel::IRead&) {
    return Make(field);
}

void NormalChip::dispose() {
    // The release has to come first: after Give the next Take may hand this chip out again.
    releaseChip();
    kestrel::FreeList<NormalChip>::Shared().Give(this);
}

const ChipKind* NormalChip::getKind() const {
    return &ChipKind::Regular;
}

bool NormalChip::willAcceptColor(const EngineColor* c) const {
    // A null colour or one without a visualColor is refused before is_exact is called.
    return c && c->visualColor && (c->visualColor->is_exact() || c->visualColor == &Color::Super);
}

int32_t NormalChip::getSpecialGenPriority(const SpecialGeneratorType&) const {
    return 2;
}

}  // namespace match3
