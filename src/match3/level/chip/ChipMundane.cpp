/*
 * Stores the fishy flag only when true; ChipRegistry::Read takes its absence as false.
 */
#include "match3/level/chip/ChipMundane.h"

#include "serialize/IStore.h"

namespace match3 {

void ChipMundane::storeData(kestrel::IStore& store) const {
    if (fishy_)
        store.storeBoolean("fishy", true);
}

}  // namespace match3
