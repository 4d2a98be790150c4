/*
 * Makes pooled cookies at a given or saved level, and tells the field's listener when one loses a
 * level.
 */
#include "match3/engine/field/chip/CookieChip.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "serialize/IRead.h"
#include "utils/FreeList.h"

namespace match3 {

CookieChip* CookieChip::Make(Field& field, int32_t level) {
    CookieChip* chip = kestrel::FreeList<CookieChip>::Shared().Take();
    chip->initializeLevelled(field, level);
    return chip;
}

CookieChip* CookieChip::Read(Field& field, kestrel::IRead& read) {
    // The level is read before Make runs, so a rejected one throws while no cookie has been taken
    // from the free list.
    return Make(field, ReadChipLevel(read, "cookie", "level", 2));
}

void CookieChip::dispose() {
    releaseChip();
    kestrel::FreeList<CookieChip>::Shared().Give(this);
}

int32_t CookieChip::destroyTime(const EngineConstants& constants) const {
    return constants.ChipCookieDestroyTime;
}

void CookieChip::reportLevelLost(Field& field) {
    // Passes the cookie itself, so the listener knows which one was hit.
    field.listener().onChipCookieLevelDestroy(this);
}

}  // namespace match3
