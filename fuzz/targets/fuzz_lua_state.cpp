// Two readers of script input, told apart by the input's start.
//
// The "LUAS" blob reader of the level script state on arbitrary bytes: the input is the blob,
// read into a fresh script context of an engine playing a level with three waves, with
// globals at the first offsets of the blob. Every read finishes or fails cleanly; a state that
// reads writes back, and one whose tables have only plain keys writes the same bytes again
// after it was read back.
//
// An input that starts with "--" (a Lua comment, never the blob's "LUAS") is a script, run in a
// fresh context of the binding under the level scripts' limits. Scripts make objects of two
// types (a point, and a spot derived from it, each with a finaliser) and reach the types' raw
// metatables through `rawmetatable`, as the full debug library of a developer build does, so
// finalisers called by hand, replaced metamethods and reused handles are all in reach. The
// harness notes the object it pushed into each userdata: a method or finaliser that finds
// another object behind that userdata, a userdata finalised twice, and an object still held
// once the context is disposed are faults.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lua/LuaContext.h"
#include "lua/LuaNative.h"
#include "lua/LuaSandbox.h"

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

class Point : public Object {
public:
    explicit Point(double x) : x(x) {}
    std::string className() const override { return "fuzz::Point"; }
    double x;
};

class Spot final : public Point {
public:
    using Point::Point;
    std::string className() const override { return "fuzz::Spot"; }
};

// The level scripts' limits, and their base library without file access or loading.
constexpr int64_t InstructionBudget = 2'000'000;
constexpr size_t MemoryCap = size_t{8} << 20;
constexpr const char* Sandbox = "dofile, loadfile, load = nil, nil, nil";

class ScriptRun {
public:
    ScriptRun() {
        context_ = std::make_unique<LuaContext>("fuzz");
        sandbox_ = std::make_unique<LuaSandbox>(*context_, InstructionBudget, MemoryCap);
        LuaContext& lua = *context_;
        lua.openTypeLib();
        for (const char* library : {"_G", "string", "table", "math", "coroutine", "utf8"})
            lua.openLib(library);
        lua.loadNamedString("=sandbox", Sandbox);
        lua.call(0, 0);
        registerTypes();
        lua.pushCFunction(
            [this](LuaState& l) { return make(l, std::make_shared<Point>(l.toNumber(1))); });
        lua.setGlobal("Point");
        lua.pushCFunction(
            [this](LuaState& l) { return make(l, std::make_shared<Spot>(l.toNumber(1))); });
        lua.setGlobal("Spot");
        lua.pushCFunction([this](LuaState& l) {
            std::shared_ptr<Object> object = l.toUserdataObject(1);
            return object ? make(l, object) : 0;
        });
        lua.setGlobal("again");
        lua.pushCFunction([](LuaState& l) { return lua_getmetatable(l.native(), 1) ? 1 : 0; });
        lua.setGlobal("rawmetatable");
    }

    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    ~ScriptRun() {
        context_->disposeContext();
        for (const std::weak_ptr<Object>& object : made_)
            if (!object.expired())
                fuzz::fault("an object is still held after its context was disposed");
    }

    void run(std::string_view source) {
        LuaContext& lua = *context_;
        if (!fuzz::readsCleanly([&] {
                lua.loadNamedBuffer("=script", reinterpret_cast<const uint8_t*>(source.data()),
                                    source.size());
                lua.call(0, 0);
            }))
            return;
        // What the script dropped is finalised before the context goes.
        fuzz::readsCleanly([&] {
            lua.loadString("collectgarbage() collectgarbage()");
            lua.call(0, 0);
        });
    }

private:
    void registerTypes() {
        const Record methods{
            {"getX", LuaFunction::Make([this](LuaState& l) {
                 l.pushNumber(self(l, "getX")->x);
                 return 1;
             })},
            {"setX", LuaFunction::Make([this](LuaState& l) {
                 self(l, "setX")->x = l.toNumber(2);
                 return 0;
             })},
        };
        context_->registerTypeMetatable(
            "fuzz::Point", methods, "",
            LuaFunction::Make([this](LuaState& l) { return finalisePoint(l); }));
        context_->registerTypeMetatable("fuzz::Spot", Record(), "fuzz::Point",
                                        LuaFunction::Make([this](LuaState& l) {
                                            check(l, "the spot finaliser");
                                            return 0;
                                        }));
    }

    int finalisePoint(LuaState& lua) {
        check(lua, "the point finaliser");
        // Past the memory cap a release may fail half-way, after this finaliser has run.
        const bool pushed = pushed_.erase(lua_touserdata(lua.native(), 1)) > 0;
        if (!pushed && sandbox_->failure().empty())
            fuzz::fault("a userdata was finalised twice");
        return 0;
    }

    int make(LuaState& lua, const std::shared_ptr<Object>& object) {
        made_.push_back(object);
        lua.pushObject(object);
        pushed_[lua_touserdata(lua.native(), -1)] = object;
        return 1;
    }

    // The object behind the userdata at 1 must be the one pushed into it.
    std::shared_ptr<Object> check(LuaState& lua, const char* where) {
        std::shared_ptr<Object> found = lua.toUserdataObject(1);
        auto pushed = pushed_.find(lua_touserdata(lua.native(), 1));
        if (found && pushed != pushed_.end() && pushed->second.lock() != found)
            fuzz::fault("a userdata reached another object", where);
        return found;
    }

    std::shared_ptr<Point> self(LuaState& lua, const char* method) {
        auto point = std::dynamic_pointer_cast<Point>(check(lua, method));
        if (!point)
            lua.errorInvalidSelf("Point");
        return point;
    }

    // Declared first so that it goes last: closing the Lua state frees through it.
    std::unique_ptr<LuaSandbox> sandbox_;
    std::unique_ptr<LuaContext> context_;
    std::unordered_map<const void*, std::weak_ptr<Object>> pushed_;
    std::vector<std::weak_ptr<Object>> made_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::textOf(data, size);
    if (input.substr(0, 2) == "--") {
        ScriptRun run;
        run.run(input);
        return 0;
    }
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
