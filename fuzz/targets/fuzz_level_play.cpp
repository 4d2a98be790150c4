// The engine on a level file: a level that reads is started on an engine with the game's
// engine configuration and its first turn is played to its end (the start-up falls, the
// matches and the bonuses they make). A level the engine refuses (a kind it cannot play, a
// bad frame, a generator feeding no cell) fails cleanly; a crash, a sanitizer report or a
// broken engine invariant is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelInstance.h"
#include "support/FuzzCheck.h"
#include "support/GameConstants.h"

namespace {

// The start-up cascade gets 400,000 ticks (40 seconds of play) at most, and only boards of
// up to 256 cells are played: a level whose generators have no weight drops chips of slot 0
// for ever and never settles, and one input must stay well inside the fuzzer's time limit.
constexpr int MaxSimulateCalls = 4;
constexpr size_t MaxPlayedCells = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    match3::LevelInstance instance;
    instance.level = std::make_unique<match3::Level>();
    instance.seed = 7;
    const kestrel::ByteArray file = kestrel::fuzz::bytesOf(data, size);
    if (!kestrel::fuzz::readsCleanly(
            [&] { match3::LevelGenericParser().parseData(*instance.level, file); }))
        return 0;
    match3::NullListener listener;
    match3::Match3Engine engine;
    engine.setListener(&listener);
    engine.setConstants(&kestrel::fuzz::gameConstants());
    kestrel::fuzz::readsCleanly([&] {
        engine.initializeFromLevel(instance, match3::EnginePresetRegistry::Default(), nullptr);
        if (engine.field().allCells().size() > MaxPlayedCells)
            return;
        for (int i = 0; i < MaxSimulateCalls; ++i) {
            if (engine.simulate(engine.timestamp() + 100000) ==
                match3::Match3Engine::SimulationCompleted)
                break;
        }
    });
    engine.dispose();
    return 0;
}
