// The chip views on a level file: a level that reads is played by an engine that the field
// presenter observes (the field harness over the board store, on the recording GPU context),
// and three frames of 1/60 s are stepped and drawn, so every chip the level holds gets its
// chip object and view and is drawn. A level the engine refuses fails cleanly; a crash, a
// sanitizer report or a broken invariant of the engine or the presenter is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelInstance.h"
#include "support/FieldHarness.h"
#include "support/FuzzCheck.h"
#include "support/GameConstants.h"

namespace {

// Boards of up to 256 cells only, as the engine's own target plays: one input must stay well
// inside the fuzzer's time limit.
constexpr size_t MaxPlayedCells = 256;
constexpr int Frames = 3;

match3::testsupport::FieldHarness& Harness() {
    static match3::testsupport::FieldHarness* harness = [] {
        auto* made = new match3::testsupport::FieldHarness();
        made->start();
        return made;
    }();
    return *harness;
}

// The level the harness's game refers to, kept until the next game has replaced it. Never
// destroyed at exit, as the harness is not: its chip data would go back to pools that static
// destruction has already taken down.
match3::LevelInstance* gPlaying = nullptr;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto instance = std::make_unique<match3::LevelInstance>();
    instance->level = std::make_unique<match3::Level>();
    instance->seed = 7;
    const kestrel::ByteArray file = kestrel::fuzz::bytesOf(data, size);
    if (!kestrel::fuzz::readsCleanly(
            [&] { match3::LevelGenericParser().parseData(*instance->level, file); }))
        return 0;
    if (instance->level->field.cells.count() > MaxPlayedCells)
        return 0;
    match3::testsupport::FieldHarness& harness = Harness();
    kestrel::fuzz::readsCleanly([&] {
        harness.loadGame(*instance, kestrel::fuzz::gameConstants());
        for (int i = 0; i < Frames; ++i) {
            harness.step(1.0 / 60);
            harness.renderView();
        }
    });
    delete gPlaying;
    gPlaying = instance.release();
    return 0;
}
