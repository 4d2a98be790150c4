/*
 * Builds, pools and stores a chip whose only state of its own is the colour, which it reaches
 * through getColor and setColor.
 */
#include "match3/engine/field/chip/MagicChip.h"

#include <string>

#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

MagicChip* MagicChip::Make(Field& field, const EngineColor* color) {
    MagicChip* chip = kestrel::FreeList<MagicChip>::Shared().Take();
    chip->initialize(field);
    chip->setColor(color);
    return chip;
}

void MagicChip::dispose() {
    releaseChip();
    setColor(nullptr);
    kestrel::FreeList<MagicChip>::Shared().Give(this);
}

const ChipKind* MagicChip::getKind() const {
    return &ChipKind::Regular;
}

bool MagicChip::willAcceptColor(const EngineColor* color) const {
    // Without the null test, a chip that has no colour would accept null, as the two compare
    // equal.
    return color && color == getColor();
}

void MagicChip::save(kestrel::IStore& store) const {
    Chip::save(store);
    store.storeInt("color", getColor() ? getColor()->index : EngineColor::NoneIndex);
}

void MagicChip::read(Match3Engine& engine, kestrel::IRead& read) {
    Chip::read(engine, read);
    const int32_t index = read.readInt("color", 0);
    // A missing key reads as 0. The check comes before atIndex, so a damaged snapshot cannot index
    // outside the colour slots. The 7 in the message is fixed text and has to follow
    // EngineColor::Count.
    if (index < 0 || index >= EngineColor::Count) {
        throw EngineExternalError(
            "invalid_chip_color",
            "Chip colour index " + std::to_string(index) + " is outside 0 to 7");
    }
    setColor(index == EngineColor::NoneIndex ? nullptr : engine.colors().atIndex(index));
}

}  // namespace match3
