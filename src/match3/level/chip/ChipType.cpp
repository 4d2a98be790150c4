/*
 * Stores the shared "id" key first, then the kind's own keys through storeData.
 */
#include "match3/level/chip/ChipType.h"

#include "serialize/IStore.h"

namespace match3 {

void ChipType::store(kestrel::IStore& store) const {
    store.storeStringID("id", id_);
    storeData(store);
}

}  // namespace match3
