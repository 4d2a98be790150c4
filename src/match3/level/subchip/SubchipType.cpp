/*
 * Writes the id first, then lets storeData add its part.
 */
#include "match3/level/subchip/SubchipType.h"

#include "serialize/IStore.h"

namespace match3 {

void SubchipType::store(kestrel::IStore& store) const {
    store.storeStringID("id", id_);
    storeData(store);
}

}  // namespace match3
