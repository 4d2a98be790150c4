#pragma once
// The benchmarks' large level: a 48 x 48 field with chips, covers, tiles, subchips, colour
// weights, tags, borders, corners, portals and generators, three waves of 240 cells each,
// zones, script chunks and special generators.

#include <memory>

#include "match3/level/Level.h"

namespace match3_bench {

std::unique_ptr<match3::Level> MakeLargeLevel();

}  // namespace match3_bench
