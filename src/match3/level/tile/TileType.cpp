/*
 * Writes the id first, then the keys of the concrete kind.
 */
#include "match3/level/tile/TileType.h"

#include "serialize/IStore.h"

namespace match3 {

void TileType::store(kestrel::IStore& store) const {
    store.storeStringID("id", id_);
    storeData(store);
}

}  // namespace match3
