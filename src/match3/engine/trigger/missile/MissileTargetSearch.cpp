#include "match3/engine/trigger/missile/MissileTargetSearch.h"

namespace match3 {

const MissileTarget* MissileTargetSearch::findTargetForSource(const HitSource& hitSource, int32_t,
                                                              EngineCell*) {
    hitSource_ = &hitSource;
    return nullptr;
}

int32_t MissileTargetSearch::getChipBlockLevel(EngineCell&) const {
    return 0;
}

int32_t MissileTargetSearch::getTileBlockLevel(EngineCell&, int32_t) const {
    return 0;
}

}  // namespace match3
