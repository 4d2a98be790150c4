#pragma once
// One match's level: the reference it was asked by (absent for a level that came without
// one), the level document once it is known, and the seed of the play.

#include <cstdint>
#include <memory>

#include "match3/data/LevelReference.h"
#include "match3/level/Level.h"

namespace match3 {

struct Match3Level {
    std::shared_ptr<const LevelReference> reference;
    // Shared with the level instance the controller hands to the fields.
    std::shared_ptr<Level> level;
    int32_t seed = 0;
};

}  // namespace match3
