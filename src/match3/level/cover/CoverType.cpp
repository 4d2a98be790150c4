#include "match3/level/cover/CoverType.h"

#include "match3/level/PieceBounds.h"
#include "serialize/IStore.h"

namespace match3 {

void CoverType::store(kestrel::IStore& store) const {
    store.storeStringID("id", id_);
    storeData(store);
}

void CoverType::getBounds(PieceBounds& out) const {
    out.setSingle();
}

}  // namespace match3
