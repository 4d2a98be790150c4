// The "LUAS" blob reader of the level script state on arbitrary bytes: the input is the blob,
// read into a fresh script context of an engine playing a level with three waves, with
// globals at the first offsets of the blob. Every read finishes or fails cleanly; a state that
// reads writes back, and one whose tables have only plain keys writes the same bytes again
// after it was read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3Environment.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/LuaStateSnapshot.h"
#include "match3/engine/script/ScriptSnapshotIds.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/play/SampleLevels.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "support/FuzzCheck.h"
#include "support/GameConstants.h"

using namespace kestrel;

namespace {

// Globals at the blob's first offsets.
constexpr int32_t Globals = 48;

// Outside the script state the snapshot holds no zones, tasks or decor.
class NoObjects final : public match3::IScriptSnapshotSaver, public match3::IScriptSnapshotLoader {
public:
    int32_t getZoneID(match3::EngineZone*) override { return 0; }
    int32_t getTaskID(match3::GoalTask*) override { return 0; }
    int32_t getDecorID(match3::Decor*) override { return 0; }
    match3::EngineZone* getZone(int32_t) override { return nullptr; }
    match3::GoalTask* getTask(int32_t) override { return nullptr; }
    match3::Decor* getDecor(int32_t) override { return nullptr; }
};

struct Board {
    Board() {
        instance.level = match3::SampleLevels::Waves();
        instance.seed = 1;
        engine.setListener(&listener);
        engine.setConstants(&fuzz::gameConstants());
        engine.initializeFromLevel(instance, match3::EnginePresetRegistry::Default(), &env);
    }
    match3::LevelInstance instance;
    match3::Match3Environment env;
    match3::NullListener listener;
    match3::Match3Engine engine;
};

ByteArray archiveOf(const std::vector<uint8_t>& blob) {
    ByteArray bytes;
    StoreBinaryArchive store;
    store.setData(bytes);
    store.storeListBegin("globals");
    for (int32_t pos = 4; pos < 4 + Globals && pos < static_cast<int32_t>(blob.size()); ++pos) {
        store.storeListElementBegin();
        store.storeStringID("id", "v" + std::to_string(pos));
        store.storeInt("pos", pos);
        store.storeListElementEnd();
    }
    store.storeListEnd();
    store.storeData("state", ByteArray(blob));
    store.finalize();
    bytes.setPosition(0);
    return bytes;
}

void readInto(match3::EngineScript& script, NoObjects& ids, ByteArray bytes) {
    script.reset();
    script.initialize();
    bytes.setPosition(0);
    ReadBinaryArchive read;
    read.setData(bytes);
    script.read(ids, read);
    read.finalize();
}

ByteArray saveOf(match3::EngineScript& script, NoObjects& ids) {
    ByteArray bytes;
    StoreBinaryArchive store;
    store.setData(bytes);
    script.save(ids, store);
    store.finalize();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: the script context is built on first use, after the process-wide
    // services it registers with, which exit would tear down before a static board.
    static Board& board = *new Board;
    match3::EngineScript& script = board.engine.script();
    NoObjects ids;
    if (!fuzz::readsCleanly(
            [&] { readInto(script, ids, archiveOf(std::vector<uint8_t>(data, data + size))); }))
        return 0;
    ByteArray first;
    if (!fuzz::readsCleanly([&] { first = saveOf(script, ids); }))
        return 0;
    if (script.snapshotState().unorderedKeys() > 0)
        return 0;
    ByteArray second;
    fuzz::mustSucceed("reading and writing back what was written", [&] {
        readInto(script, ids, first);
        second = saveOf(script, ids);
    });
    fuzz::expectSame("a state read back writes the same bytes", first, second);
    return 0;
}
