// The engine snapshot reader: the first byte picks the fixture level whose rested engine the rest,
// a snapshot archive (shallow, or full with its level data), is loaded into. A load that fails
// leaves the running engine as it was (its own snapshot is unchanged); one that succeeds writes a
// snapshot that loads into a fresh engine and writes the same bytes again.
#include <cstddef>
#include <cstdint>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/engine/snapshot/EngineLoader.h"
#include "match3/engine/snapshot/EngineSaver.h"
#include "match3/level/Level.h"
#include "support/FuzzCheck.h"
#include "support/SnapshotRig.h"

using namespace kestrel;

namespace {

// The engine's snapshot, or empty when it holds state the saver refuses.
ByteArray snapshotOf(match3::Match3Engine& engine) {
    static match3::EngineSaver saver;
    ByteArray bytes;
    try {
        saver.save(engine, false, bytes);
    } catch (const match3::EngineExternalError&) {
        return ByteArray();
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static match3::NullListener quiet;
    // A full snapshot's level, once one loaded; it outlives the engine that uses it.
    std::unique_ptr<match3::Level> level;
    std::unique_ptr<match3::Match3Engine> engine = fuzz::restedEngine(data[0], quiet);
    if (!engine)
        return 0;
    const ByteArray before = snapshotOf(*engine);
    ByteArray input = fuzz::bytesOf(data + 1, size - 1);
    match3::EngineLoader loader;
    if (!fuzz::readsCleanly([&] { loader.load(engine, input, level); })) {
        fuzz::expectSame("engine after a failed load", before, snapshotOf(*engine));
        return 0;
    }
    ByteArray first;
    fuzz::mustSucceed("saving a loaded engine", [&] {
        match3::EngineSaver saver;
        saver.save(*engine, false, first);
    });
    fuzz::mustSucceed("loading what the saver wrote", [&] { loader.load(engine, first); });
    fuzz::expectSame("snapshot after save and load", first, snapshotOf(*engine));
    engine->dispose();
    return 0;
}
