/*
 * Stores the level of a blocker; its layer is not written.
 */
#include "match3/level/cover/CoverTypeBlocker.h"

#include "serialize/IStore.h"

namespace match3 {

void CoverTypeBlocker::storeData(kestrel::IStore& store) const {
    store.storeInt("level", level_);
}

}  // namespace match3
