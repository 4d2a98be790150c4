/*
 * Saves and reads a chip's colour as a slot index, with a null colour stored as
 * EngineColor::NoneIndex.
 */
#include "match3/engine/field/chip/ChipColorKey.h"

#include <string>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

void SaveChipColor(kestrel::IStore& store, const EngineColor* color) {
    store.storeInt("color", color ? color->index : EngineColor::NoneIndex);
}

const EngineColor* ReadChipColor(Match3Engine& engine, kestrel::IRead& read) {
    // A record without the key gives slot 0, not a missing colour.
    const int32_t index = read.readInt("color", 0);
    if (index < 0 || index >= EngineColor::Count) {
        throw EngineExternalError(
            "invalid_chip_color",
            "Chip colour index " + std::to_string(index) + " is outside 0 to 7");
    }
    // NoneIndex lies inside the accepted range, so it is turned into null before atIndex is asked.
    return index == EngineColor::NoneIndex ? nullptr : engine.colors().atIndex(index);
}

}  // namespace match3
