#pragma once
// A level's engine for a field outside a match: reads the level file (either encoding) and the
// engine configuration, and initialises an engine from them with a seed, without a listener.
// Errors of the files name the file (PlayFileError); errors of the engine propagate.

#include <cstdint>
#include <memory>
#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3Environment.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/level/LevelInstance.h"

namespace match3 {
class EngineConstants;
}

namespace match3::testsupport {

class LevelEngine {
public:
    LevelEngine(const std::string& levelPath, const std::string& constantsPath, int32_t seed = 0);
    ~LevelEngine();
    LevelEngine(const LevelEngine&) = delete;
    LevelEngine& operator=(const LevelEngine&) = delete;

    Match3Engine& engine() { return engine_; }

private:
    std::unique_ptr<EngineConstants> constants_;
    LevelInstance instance_;
    Match3Environment env_;
    NullListener null_;
    Match3Engine engine_;
};

}  // namespace match3::testsupport
