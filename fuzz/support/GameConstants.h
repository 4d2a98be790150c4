#pragma once
// The game's engine configuration (data/engine_constants.json in the source tree), read once
// per fuzzing process for the targets that play levels.

namespace match3 {
class EngineConstants;
}

namespace kestrel::fuzz {

const match3::EngineConstants& gameConstants();

}  // namespace kestrel::fuzz
