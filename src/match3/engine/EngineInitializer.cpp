#include "match3/engine/EngineInitializer.h"

#include "match3/engine/Match3Engine.h"
#include "match3/level/ExcludedRange.h"
#include "match3/level/LevelColors.h"
#include "match3/level/LevelInstance.h"

namespace match3 {

void EngineInitializer::initialize(const LevelInstance& instance) {
    Match3Engine::Assert(instance.level != nullptr, "level instance without a level");
    const Level& level = *instance.level;
    const LevelInfo& info = level.info;
    engine_.beginPlay(level, instance.seed);
    const int32_t seed = ExcludedRange::Parse(info.excludedSeeds).remap(instance.seed);
    engine_.rng().initialize(0, seed);

    Field& field = engine_.field();
    field.initialize();
    field.usesBubblesOverride = info.bubbles_override;
    field.randomOrderRng.initialize(0, instance.seed);
    const int32_t a = field.randomOrderRng.next(31);
    const int32_t b = field.randomOrderRng.next(31);
    field.randomOrderRng.initialize(a, b);
    field.colorAdjust.initialize(field.randomOrderRng.next(31));

    const Match3EnginePreset* preset = engine_.preset();
    const bool locked = info.colors().lockVisual() || (preset && !preset->allowColorShuffle());
    engine_.colors().initialize(info.colors());
    engine_.colors().shuffleVisual(locked, instance.seed, engine_.rng());
}

}  // namespace match3
