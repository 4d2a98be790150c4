/*
 * Adds a colour to the mundane kind's name and stored keys.
 */
#include "match3/level/chip/ChipColored.h"

#include "match3/level/Color.h"
#include "serialize/IStore.h"

namespace match3 {

std::string ChipColored::getName() const {
    return id() + "(" + std::string(color_->getName()) + ")";
}

void ChipColored::storeData(kestrel::IStore& store) const {
    // Base first, so "fishy", when set, precedes "color".
    ChipMundane::storeData(store);
    store.storeInt("color", color_->id);
}

}  // namespace match3
