/*
 * Builds the name and the stored key from the id and level alone, so derived kinds need only pass
 * their id.
 */
#include "match3/level/chip/ChipTypeLevelled.h"

#include "serialize/IStore.h"

namespace match3 {

std::string ChipTypeLevelled::getName() const {
    return id() + "(" + std::to_string(level_) + ")";
}

void ChipTypeLevelled::storeData(kestrel::IStore& store) const {
    store.storeInt("level", level_);
}

}  // namespace match3
