/*
 * Adds a colour to what MundaneChip saves and reads. A missing colour is null in memory and
 * NoneIndex in the record.
 */
#include "match3/engine/field/chip/ColorChip.h"

#include <string>

#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/level/Color.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

void ColorChip::initialize(Field& field) {
    MundaneChip::initialize(field);
}

// The tests run in this order so that neither a null colour nor a null visualColor is
// dereferenced.
bool ColorChip::willAcceptColor(const EngineColor* c) const {
    return c && c->visualColor && c->visualColor->is_exact();
}

void ColorChip::save(kestrel::IStore& store) const {
    MundaneChip::save(store);
    store.storeInt("color", getColor() ? getColor()->index : EngineColor::NoneIndex);
}

void ColorChip::read(Match3Engine& engine, kestrel::IRead& read) {
    MundaneChip::read(engine, read);
    const int32_t index = read.readInt("color", 0);
    // Checked before setColor, so a bad index leaves the colour untouched, though the mundane keys
    // have been read by then.
    if (index < 0 || index >= EngineColor::Count) {
        throw EngineExternalError(
            "invalid_chip_color",
            "Chip colour index " + std::to_string(index) + " is outside 0 to 7");
    }
    setColor(index == EngineColor::NoneIndex ? nullptr : engine.colors().atIndex(index));
}

}  // namespace match3
