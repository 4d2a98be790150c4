/*
 * Cubes are pooled: each is taken from one shared free list, initialised again in case it was used
 * before, and given back on dispose.
 */
#include "match3/engine/field/subchip/SubchipEnergycube.h"

#include "utils/FreeList.h"

namespace match3 {

SubchipEnergycube* SubchipEnergycube::Make() {
    SubchipEnergycube* cube = kestrel::FreeList<SubchipEnergycube>::Immortal().Take();
    cube->initializeSubchip();
    return cube;
}

SubchipEnergycube* SubchipEnergycube::Read(kestrel::IRead&) {
    return Make();
}

void SubchipEnergycube::dispose() {
    Subchip::dispose();
    kestrel::FreeList<SubchipEnergycube>::Immortal().Give(this);
}

}  // namespace match3
