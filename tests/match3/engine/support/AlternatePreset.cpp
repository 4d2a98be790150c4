#include "match3/engine/support/AlternatePreset.h"

#include "match3/engine/EnginePresetRegistry.h"

namespace match3::testing {

const Match3EnginePreset& alternatePiecesPreset() {
    const Match3EnginePreset& alternate = EnginePresetRegistry::OrbhavenNew;
    static const Match3EnginePreset preset{
        {alternate.id(), alternate.bonusMode(), alternate.allowColorShuffle(),
         alternate.consumeArrows(), alternate.scoreBuilderMode(), alternate.reducedPickups(),
         alternate.growsIntoEmptyCell(), alternate.hitsFromNearbyHit()}};
    return preset;
}

}  // namespace match3::testing
