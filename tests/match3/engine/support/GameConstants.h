#pragma once
// The game's own engine configuration, data/engine_constants.json, for engine tests.

#include <memory>

#include "match3/engine/EngineConstants.h"

namespace match3::testing {

// Parsed afresh, so a test may change some values.
std::unique_ptr<EngineConstants> parseGameConstants();

// Parsed once and shared.
const EngineConstants& gameConstants();

}  // namespace match3::testing
