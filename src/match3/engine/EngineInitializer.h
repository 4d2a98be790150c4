#pragma once
// Turns a level instance into the live state of an engine: counters, the seeds of the
// generators, the colour set with its visual shuffle and the emptied field. Building the
// board from the level comes on top.

namespace match3 {

class LevelInstance;
class Match3Engine;

class EngineInitializer {
public:
    explicit EngineInitializer(Match3Engine& engine) : engine_(engine) {}
    EngineInitializer(const EngineInitializer&) = delete;
    EngineInitializer& operator=(const EngineInitializer&) = delete;

    void initialize(const LevelInstance& instance);

private:
    Match3Engine& engine_;
};

}  // namespace match3
