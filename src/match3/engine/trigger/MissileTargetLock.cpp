/*
 * Recycles reservation objects, which leave Make disengaged and with no delivery flags set; the
 * launcher fills them in.
 */
#include "match3/engine/trigger/MissileTargetLock.h"

#include "utils/FreeList.h"

namespace match3 {

MissileTargetLock* MissileTargetLock::Make(EngineCell* cell) {
    MissileTargetLock* lock = kestrel::FreeList<MissileTargetLock>::Immortal().Take();
    lock->cell = cell;
    lock->targetsFood = false;
    lock->targetsAquarium = false;
    lock->targetsJam = false;
    lock->targetsEnergycube = false;
    lock->engaged = false;
    return lock;
}

// Touches no lock state, so an engaged lock must go through disengageLock first.
void MissileTargetLock::dispose() {
    cell = nullptr;
    engaged = false;
    kestrel::FreeList<MissileTargetLock>::Immortal().Give(this);
}

}  // namespace match3
