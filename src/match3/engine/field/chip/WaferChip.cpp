/*
 * Binds the shared levelled chip behaviour to a pooled wafer: its level range, its destroy time
 * and the event sent when a level is lost.
 */
#include "match3/engine/field/chip/WaferChip.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "serialize/IRead.h"
#include "utils/FreeList.h"

namespace match3 {

WaferChip* WaferChip::Make(Field& field, int32_t level) {
    WaferChip* chip = kestrel::FreeList<WaferChip>::Shared().Take();
    chip->initializeLevelled(field, level);
    return chip;
}

WaferChip* WaferChip::Read(Field& field, kestrel::IRead& read) {
    // With levels counted from 0, the bound 4 gives the wafer its five levels; the first name is
    // the ID it is saved under.
    return Make(field, ReadChipLevel(read, "multistone", "level", 4));
}

void WaferChip::dispose() {
    // The chip is released before it is given back, as the pool may hand it out again.
    releaseChip();
    kestrel::FreeList<WaferChip>::Shared().Give(this);
}

int32_t WaferChip::destroyTime(const EngineConstants& constants) const {
    return constants.StoneChipDestroyTime;
}

void WaferChip::reportLevelLost(Field& field) {
    field.listener().onChipWaferLevelDestroy(this);
}

}  // namespace match3
