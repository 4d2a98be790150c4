#include "match3/engine/field/subchip/SubchipEnergycube.h"

#include "utils/FreeList.h"

namespace match3 {

SubchipEnergycube* SubchipEnergycube::Make() {
    SubchipEnergycube* cube = kestrel::FreeList<SubchipEnergycube>::Immortal().Take();
    cube->cell = nullptr;
    return cube;
}

void SubchipEnergycube::dispose() {
    cell = nullptr;
    kestrel::FreeList<SubchipEnergycube>::Immortal().Give(this);
}

}  // namespace match3
