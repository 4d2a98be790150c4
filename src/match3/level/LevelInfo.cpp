/*
 * Resets the level header to its defaults or exchanges it with another one. A newly constructed
 * header is not yet in the reset state: hintGravity is null until reset points it at Auto.
 */
#include "match3/level/LevelInfo.h"

#include <utility>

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

// A member added to the header must be exchanged here too, or Level::copyFrom would leave its
// value behind in the scratch level.
void LevelInfo::swap(LevelInfo& other) {
    std::swap(colors_, other.colors_);
    std::swap(limit, other.limit);
    std::swap(prelevelDelay, other.prelevelDelay);
    std::swap(mode, other.mode);
    std::swap(hintGravity, other.hintGravity);
    excludedSeeds.swap(other.excludedSeeds);
    restrictedBoosters_.swap(other.restrictedBoosters_);
    tasks_.swap(other.tasks_);
    std::swap(auto_valves, other.auto_valves);
    std::swap(bubbles_override, other.bubbles_override);
}

}  // namespace match3
