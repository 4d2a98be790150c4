/*
 * Copies a play's seed and level, reusing the level object this instance already has, if any.
 */
#include "match3/level/LevelInstance.h"

namespace match3 {

void LevelInstance::copyFrom(const LevelInstance& other) {
    seed = other.seed;
    if (!other.level) {
        level.reset();
        return;
    }
    if (!level)
        level = std::make_unique<Level>();
    level->copyFrom(*other.level);
}

}  // namespace match3
