/*
 * Stores a piece kind by writing its id, then calling the virtual storeData.
 */
#include "match3/level/PieceType.h"

#include "serialize/IStore.h"

namespace match3 {

void PieceType::store(kestrel::IStore& store) const {
    store.storeStringID("id", id_);
    storeData(store);
}

}  // namespace match3
