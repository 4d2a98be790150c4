/*
 * Writes the keys "id" and "level" that PlateRegistry::Read looks for.
 */
#include "match3/level/plate/PlateType.h"

#include "serialize/IStore.h"

namespace match3 {

void PlateType::store(kestrel::IStore& store) const {
    store.storeStringID("id", id_);
    store.storeInt("level", level_);
}

}  // namespace match3
