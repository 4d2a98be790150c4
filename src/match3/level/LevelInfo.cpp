#include "match3/level/LevelInfo.h"

#include "match3/level/GravityHintMode.h"

namespace match3 {

void LevelInfo::reset() {
    colors_.reset();
    limit = 0;
    prelevelDelay = 0;
    mode = nullptr;
    hintGravity = &GravityHintMode::Auto;
    excludedSeeds.reset();
    restrictedBoosters_.clear();
    tasks_.clear();
    auto_valves = false;
    bubbles_override = false;
}

}  // namespace match3
