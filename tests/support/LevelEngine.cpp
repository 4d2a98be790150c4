/*
 * Reads the constants and the level, points the engine at this object's own members, then
 * initialises it.
 */
#include "support/LevelEngine.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/level/Level.h"
#include "match3/play/PlayFiles.h"

namespace match3::testsupport {

LevelEngine::LevelEngine(const std::string& levelPath, const std::string& constantsPath,
                         int32_t seed)
    : constants_(PlayFiles::ReadConstants(constantsPath)) {
    instance_.level = PlayFiles::ReadLevel(levelPath);
    instance_.seed = seed;
    engine_.setConstants(constants_.get());
    engine_.setListener(&null_);
    engine_.initializeFromLevel(instance_, EnginePresetRegistry::Default(), &env_);
}

LevelEngine::~LevelEngine() {
    // Done in the destructor body, while the constants, listener and environment the engine was
    // given are still alive.
    engine_.dispose();
}

}  // namespace match3::testsupport
