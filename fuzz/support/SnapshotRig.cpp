/*
 * Builds the sample levels once and, on each request, starts a new engine on one of them and steps
 * it until it waits for a move. The caller owns the engine; null covers an exception on the way as
 * well as a run that stops in any other state.
 */
#include "support/SnapshotRig.h"

#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/play/PlayOptions.h"
#include "match3/play/SampleLevels.h"
#include "support/GameConstants.h"

namespace kestrel::fuzz {

namespace {

// The list is made on the first call and kept, so an index names the same level for the whole
// process.
std::vector<match3::LevelInstance>& levels() {
    static std::vector<match3::LevelInstance> all = [] {
        std::vector<match3::LevelInstance> made;
        for (const match3::SampleLevels::Entry& entry : match3::SampleLevels::All()) {
            match3::LevelInstance instance;
            instance.level = entry.make();
            instance.seed = 1;
            made.push_back(std::move(instance));
        }
        return made;
    }();
    return all;
}

}  // namespace

size_t snapshotLevelCount() {
    return levels().size();
}

std::unique_ptr<match3::Match3Engine> restedEngine(size_t index,
                                                   match3::IMatch3EngineListener& listener) {
    auto engine = std::make_unique<match3::Match3Engine>();
    engine->setConstants(&gameConstants());
    engine->setListener(&listener);
    match3::Match3Environment env;
    env.allowFinish = true;
    try {
        engine->initializeFromLevel(levels()[index % levels().size()],
                                    match3::EnginePresetRegistry::Default(), &env);
        // States are constants compared by address. The limit is tested before a step, so the last
        // step may start just below 6000000 and aim past it.
        while (&engine->state() == &match3::EngineState::Yield && engine->timestamp() < 6000000) {
            if (engine->simulate(engine->timestamp() + match3::PlayOptions::TicksPerCall) ==
                match3::Match3Engine::SimulationCompleted)
                break;
        }
    } catch (...) {
        return nullptr;
    }
    if (&engine->state() != &match3::EngineState::ReadyForMove)
        return nullptr;
    return engine;
}

}  // namespace kestrel::fuzz
