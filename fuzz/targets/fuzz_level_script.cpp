// The level script runtime on script text: the input is the only script chunk of the scripted
// fixture level (its board, waves and goals as they are), which is started on an engine with
// the game's engine configuration and played for a few turns with the best-move finder's
// moves, each turn to its end or to the tick cap. The chunk runs under the runtime's sandbox,
// instruction budget and memory cap; a Lua error, a chunk past those limits and a call of what
// is not built fail cleanly; a crash, a sanitizer report, a leak or a broken engine invariant
// is a fault. At every rest the engine's snapshot is loaded in its place and saved again:
// what the script left in it must write the same bytes (unless the script's tables have keys
// whose order the interpreter picks), and the game goes on from the loaded engine.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/LuaStateSnapshot.h"
#include "match3/engine/snapshot/EngineLoader.h"
#include "match3/engine/snapshot/EngineSaver.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LevelScript.h"
#include "match3/level/ScriptChunk.h"
#include "random/JavaLCG.h"
#include "support/FuzzCheck.h"
#include "support/GameConstants.h"

using namespace kestrel;
using namespace match3;

namespace {

constexpr int Turns = 3;
constexpr int32_t TicksPerCall = 100000;
// A turn gets 400,000 ticks (40 seconds of play) at most, so that one input stays well inside
// the fuzzer's time limit even with a script that waits or spawns waves at every rest.
constexpr int32_t MaxTicksPerTurn = 400000;

const ByteArray& fixture() {
    static const ByteArray file = [] {
        std::ifstream in(std::string(GEMVALE_SOURCE_DIR) +
                         "/tests/data/levels/play-scripted.match3");
        std::stringstream text;
        text << in.rdbuf();
        return ByteArray::fromString(text.str());
    }();
    return file;
}

// Runs the turn in progress to its end; false when the tick cap stopped it.
bool runTurn(Match3Engine& engine) {
    const int32_t end = engine.timestamp() + MaxTicksPerTurn;
    while (&engine.state() == &EngineState::Yield) {
        if (engine.timestamp() >= end)
            return false;
        if (engine.simulate(engine.timestamp() + TicksPerCall) == Match3Engine::SimulationCompleted)
            break;
    }
    return true;
}

// Saves the engine, loads the snapshot in its place and saves again.
void reload(std::unique_ptr<Match3Engine>& engine) {
    EngineSaver saver;
    ByteArray first;
    try {
        saver.save(*engine, false, first);
    } catch (const EngineExternalError&) {
        return;  // state the saver refuses: a waiting run or a value that cannot be saved
    }
    const bool ordered = engine->script().snapshotState().unorderedKeys() == 0;
    EngineLoader loader;
    ByteArray copy(first.bytes());
    fuzz::mustSucceed("loading what the saver wrote", [&] { loader.load(engine, copy); });
    ByteArray second;
    fuzz::mustSucceed("saving a loaded engine", [&] { saver.save(*engine, false, second); });
    if (ordered)
        fuzz::expectSame("snapshot after save and load", first, second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LevelInstance instance;
    instance.level = std::make_unique<Level>();
    instance.seed = 7;
    fuzz::mustSucceed("reading the fixture level",
                      [&] { LevelGenericParser().parseData(*instance.level, fixture()); });
    LevelScript& script = instance.level->script;
    script.reset();
    ScriptChunk* chunk = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, std::string("fuzz"));
    script.addChunk(chunk);
    chunk->copyData(fuzz::bytesOf(data, size));

    NullListener listener;
    auto owned = std::make_unique<Match3Engine>();
    owned->setListener(&listener);
    owned->setConstants(&fuzz::gameConstants());
    BestMoveFinder finder;
    JavaLCG finderRng;
    bool searched = false;
    std::string broken;
    fuzz::readsCleanly([&] {
        try {
            owned->initializeFromLevel(instance, EnginePresetRegistry::Default(), nullptr);
            for (int turn = 0; turn < Turns; ++turn) {
                if (!runTurn(*owned) || &owned->state() != &EngineState::ReadyForMove)
                    return;
                // The last turn's moves go back to the pools of the engine that made them.
                if (searched)
                    finder.start(owned->field(), finderRng, owned->hint().suggestion);
                reload(owned);
                Match3Engine& engine = *owned;
                finderRng.scrambleFrom(engine.rng().rng());
                finder.start(engine.field(), finderRng, engine.hint().suggestion);
                searched = true;
                while (!finder.process()) {
                }
                EngineMove* move = finder.getBestMove();
                if (!move || !engine.moveProcessor().willAcceptMove(*move))
                    return;
                engine.moveProcessor().submitMove(*move);
            }
            runTurn(*owned);
        } catch (const EngineInternalError& e) {
            broken = e.what();
        }
    });
    // The finder's moves go back to their pools before the engine is disposed; the engine is
    // reset after any failure, as its owners reset it.
    if (searched)
        finder.start(owned->field(), finderRng, owned->hint().suggestion);
    owned->dispose();
    if (!broken.empty())
        fuzz::fault("broken engine invariant", broken);
    return 0;
}
