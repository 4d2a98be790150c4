/*
 * Takes coins from a shared free list, starting them at level 0, and gives them back.
 */
#include "match3/engine/field/chip/CoinChip.h"

#include "match3/engine/EngineConstants.h"
#include "utils/FreeList.h"

namespace match3 {

CoinChip* CoinChip::Make(Field& field) {
    CoinChip* chip = kestrel::FreeList<CoinChip>::Shared().Take();
    chip->initializeLevelled(field, 0);
    return chip;
}

void CoinChip::dispose() {
    // Must come before Give, after which the coin may be taken again.
    releaseChip();
    kestrel::FreeList<CoinChip>::Shared().Give(this);
}

int32_t CoinChip::destroyTime(const EngineConstants& constants) const {
    return constants.CoinChipDestroyTime;
}

}  // namespace match3
