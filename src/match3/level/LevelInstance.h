#pragma once
// A level with the random seed of one play; the engine is initialised from it.

#include <cstdint>
#include <memory>

#include "match3/level/Level.h"

namespace match3 {

class LevelInstance {
public:
    // Copies the seed and makes the level a deep copy of the other's (Level::copyFrom),
    // making a level first when this instance has none; copying an instance without a
    // level leaves this one without a level too.
    void copyFrom(const LevelInstance& other);

    std::unique_ptr<Level> level;
    int32_t seed = 0;
};

}  // namespace match3
