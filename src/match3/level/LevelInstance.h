#pragma once
// A level with the random seed of one play; the engine is initialised from it.

#include <cstdint>
#include <memory>

#include "match3/level/Level.h"

namespace match3 {

class LevelInstance {
public:
    std::unique_ptr<Level> level;
    int32_t seed = 0;
};

}  // namespace match3
