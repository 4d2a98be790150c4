// The script state in engine snapshots: the "LUAS" blob of the Lua values, the saved globals
// and the trigger registries, written and read back into a fresh script context; and blobs
// that do not fit together failing cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3Environment.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/decor/Decor.h"
#include "match3/engine/field/decor/DecorSet.h"
#include "match3/engine/field/generator/SpecialGeneration.h"
#include "match3/engine/field/generator/SpecialGeneratorState.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/LuaStateGolden.h"
#include "match3/engine/script/ScriptSnapshotIds.h"
#include "match3/engine/script/ScriptSpecialGen.h"
#include "match3/engine/script/ScriptTrigger.h"
#include "match3/engine/script/TriggerRegistry.h"
#include "match3/engine/script/WaveActions.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/engine/zone/ZoneSet.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/ScriptChunk.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/PlayOptions.h"
#include "match3/play/TranscriptHash.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "support/LogCapture.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Numbers the engine's own objects, as the engine snapshot does, and answers them back, so a
// state read into the same engine's fresh context finds the same zones, tasks and decor. It
// holds a reference on each, since an object only the closed context held would be gone.
class SameEngineIds final : public IScriptSnapshotSaver, public IScriptSnapshotLoader {
public:
    // Declaring the deleted copy constructor suppresses the implicit default one, so it is asked
    // for here. Copying is ruled out because two copies would each release the same references.
    SameEngineIds() = default;
    SameEngineIds(const SameEngineIds&) = delete;
    SameEngineIds& operator=(const SameEngineIds&) = delete;
    ~SameEngineIds() { clear(); }
    // Lets go of every object before their engine goes.
    void clear() {
        release(zones_);
        release(tasks_);
        release(decor_);
    }
    // Zones count from 0, while tasks and decor count from 1. The getters below pass the same
    // first number, which is what makes them the inverse of these three.
    int32_t getZoneID(EngineZone* zone) override { return number(zones_, zone, 0); }
    int32_t getTaskID(GoalTask* task) override { return number(tasks_, task, 1); }
    int32_t getDecorID(Decor* decor) override { return number(decor_, decor, 1); }
    EngineZone* getZone(int32_t index) override { return at(zones_, index, 0); }
    GoalTask* getTask(int32_t id) override { return at(tasks_, id, 1); }
    Decor* getDecor(int32_t id) override { return at(decor_, id, 1); }

private:
    // Gives an object its position in order of first sight, plus the first number. An object
    // already listed keeps its number, so later saves with the same ids write the same numbers.
    // The object must not be null, since a new one is dereferenced.
    template <class T>
    static int32_t number(std::vector<T*>& list, T* object, int32_t first) {
        auto it = std::find(list.begin(), list.end(), object);
        if (it == list.end()) {
            // Taken once per listed object, which release() matches with one removeRef per entry.
            object->addRef();
            it = list.insert(list.end(), object);
        }
        return static_cast<int32_t>(it - list.begin()) + first;
    }
    template <class T>
    static void release(std::vector<T*>& list) {
        for (T* object : list)
            object->removeRef();
        list.clear();
    }
    template <class T>
    static T* at(const std::vector<T*>& list, int32_t number, int32_t first) {
        // Widened to 64 bits so that subtracting cannot overflow for the lowest 32-bit number. A
        // task id of 0 becomes -1 here and yields null, as does a number past the end of the list.
        const int64_t i = int64_t{number} - first;
        return i >= 0 && i < static_cast<int64_t>(list.size()) ? list[static_cast<size_t>(i)]
                                                               : nullptr;
    }

    std::vector<EngineZone*> zones_;
    std::vector<GoalTask*> tasks_;
    std::vector<Decor*> decor_;
};

// Saving also fills ids: the zones, tasks and decor that the script state names are numbered as
// the save asks for them. A failed save leaves by exception, and no bytes are returned.
kestrel::ByteArray saveScript(EngineScript& script, SameEngineIds& ids) {
    kestrel::ByteArray bytes;
    kestrel::StoreBinaryArchive store;
    store.setData(bytes);
    script.save(ids, store);
    store.finalize();
    return bytes;
}

// A fresh context of the same engine, then the saved state.
void reloadScript(EngineScript& script, SameEngineIds& ids, const kestrel::ByteArray& bytes) {
    // The ids must be the ones used for the save, because their numbers only mean the order in
    // which that save met the objects. The reset comes first, so nothing of the old context can
    // make a later check pass.
    script.reset();
    script.initialize();
    // The archive reads from a copy, so the caller's bytes stay as they were and can be compared
    // with a second save.
    kestrel::ByteArray data(bytes.bytes());
    kestrel::ReadBinaryArchive read;
    read.setData(data);
    script.read(ids, read);
    read.finalize();
}

// Takes only the Lua value blob out of a saved state. The globals and the triggers are separate
// entries beside it, so equal blobs alone do not prove two saves equal.
std::vector<uint8_t> blobOf(const kestrel::ByteArray& bytes) {
    kestrel::ByteArray data(bytes.bytes());
    kestrel::ReadBinaryArchive read;
    read.setData(data);
    kestrel::ByteArray blob;
    read.readData("state", blob);
    return blob.bytes();
}

// The plain board under the chunks, its first turn played.
class ScriptBoard {
public:
    // Without a source the level keeps its own script (none: the standard one); without
    // `play` the first turn waits for runTurn.
    explicit ScriptBoard(const char* source, const char* file = "play-plain.match3",
                         bool play = true) {
        instance_.level = PlayFiles::ReadLevel(std::string(GEMVALE_TEST_DATA) + "/levels/" + file);
        instance_.seed = 1;
        // A null source leaves the level's script as it was read from the file. Otherwise the
        // source is added as one more chunk, before the engine is initialised from the level.
        if (source) {
            ScriptChunk* chunk = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "board");
            chunk->copySource(source);
            instance_.level->script.addChunk(chunk);
        }
        engine.setConstants(&gameConstants());
        // Set before the level is initialised, so the recording can also hold what happens during
        // start-up.
        engine.setListener(&listener);
        engine.initializeFromLevel(instance_, EnginePresetRegistry::Default(), &env_);
        if (play)
            runTurn();
    }
    ~ScriptBoard() {
        // The references go while the engine is still whole. Left to the member destructors, they
        // would be released only after dispose().
        ids.clear();
        engine.dispose();
    }
    void runTurn() {
        // Steps the engine on by a fixed number of ticks per call until it leaves Yield or reports
        // completion. If the engine is not in Yield, the call does nothing.
        while (&engine.state() == &EngineState::Yield) {
            if (engine.simulate(engine.timestamp() + PlayOptions::TicksPerCall) ==
                Match3Engine::SimulationCompleted)
                break;
        }
    }
    std::string eval(const std::string& expression) {
        // Evaluates one Lua expression in the main context and gives its text, so the checks
        // compare strings: a true comparison reads "true". Calls that may return no value are put
        // in extra parentheses by the callers, since tostring() with no argument raises an error
        // while (f()) always gives exactly one value.
        kestrel::LuaState& lua = engine.script().getMainLua();
        lua.loadString("return tostring(" + expression + ")");
        lua.call(0, 1);
        std::string text = lua.toString(-1).value_or("?");
        // The result is popped so that repeated evaluations leave the Lua stack at the height they
        // found it.
        lua.pop(1);
        return text;
    }

    Match3Engine engine;
    RecordingListener listener;
    SameEngineIds ids;

private:
    LevelInstance instance_;
    Match3Environment env_;
};

std::string hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        // High half first, two lower-case digits to a byte: 76 becomes "4c". The expected blobs
        // are spelled the same way.
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

}  // namespace

TEST(ScriptSnapshotTest, AScriptWithoutStateWritesTheFourBytesOfTheTag) {
    // A local that no function captures is out of reach once the chunk has run, so there is no
    // global and no trigger to save.
    ScriptBoard board("local unused = 1");
    kestrel::ByteArray bytes = saveScript(board.engine.script(), board.ids);
    EXPECT_EQ(hex(blobOf(bytes)), "4c554153");
    bytes.setPosition(0);
    kestrel::ReadBinaryArchive read;
    read.setData(bytes);
    // The list is present but has no element, and the triggers object is present but has no entry
    // for rest. A state without content thus still has its outer structure.
    ASSERT_TRUE(read.beginReadList("globals"));
    EXPECT_FALSE(read.beginReadListElement());
    read.endReadList();
    ASSERT_TRUE(read.beginReadObject("triggers"));
    EXPECT_FALSE(read.beginReadObject("rest"));
    read.endReadObject();
}

TEST(ScriptSnapshotTest, TablesAreWrittenAsTheFormatGivesThemAndComeBackShared) {
    const struct {
        const char* source;
        const char* blob;
        const char* check;
    } cases[] = {
        {"t = {}; t.self = t", luas_golden::SelfTable, "rawequal(t.self, t)"},
        {"t = {10, 'two', flag = true, [false] = 0, [0.5] = 'half', nested = {k = 'v'}}\n"
         "t.back = t",
         luas_golden::MixedTable,
         "rawequal(t.back, t) and t[1] + t[false] == 10 and t[2] .. t[0.5] .. t.nested.k == "
         "'twohalfv' and t.flag"},
    };
    // Each case checks both directions: the blob must match the golden bytes, and the table read
    // back must satisfy the Lua check. rawequal tells a shared table from an equal copy, so a
    // cycle that came back as a second table would fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        ScriptBoard board(c.source);
        const kestrel::ByteArray bytes = saveScript(board.engine.script(), board.ids);
        EXPECT_EQ(hex(blobOf(bytes)), c.blob);
        reloadScript(board.engine.script(), board.ids, bytes);
        EXPECT_EQ(board.eval(c.check), "true");
    }
}

TEST(ScriptSnapshotTest, ValuesTriggersAndEngineObjectsComeBackAndWriteTheSameBytes) {
    // The script covers one value of many kinds: plain values, a table reached twice, a closure
    // with a counter in an upvalue, engine objects and four triggers. The counter is called once
    // here, so the state is saved with count at 1.
    ScriptBoard board(
        "n, f, s, yes, no = 7, 2.5, 'text', true, false\n"
        "shared = {1, 2, nested = {deep = 'x'}}\n"
        "pair = {shared, shared, [true] = 'key', [2.5] = 'float'}\n"
        "local count = 0\n"
        "counter = function() count = count + 1; return count end\n"
        "counter()\n"
        "uses = function() return Score() + counter() end\n"
        "frameA, frameB = Frame(), nil\n"
        "frameB = frameA\n"
        "task = Task.Create('blue', 50)\n"
        "decor = Decor.Create('trap_pointer', 1, 1)\n"
        "wave = nil\n"
        "handle = Trigger.OnScore(function() scored = (scored or 0) + 1 end).trigger\n"
        "handle:repeating(true)\n"
        "When(function() return false end, counter)\n"
        "OnTaskScore(task, function(t) taskScored = t:getID() end)\n"
        "OnSpecial('poke', function(a) poked = a end)\n");
    EngineScript& script = board.engine.script();
    const kestrel::ByteArray first = saveScript(script, board.ids);
    reloadScript(script, board.ids, first);
    // The second save uses the same ids, so objects that were already numbered keep their numbers.
    // With new ids, a different order of first sight could change the bytes.
    const kestrel::ByteArray second = saveScript(script, board.ids);
    EXPECT_EQ(hex(blobOf(second)), hex(blobOf(first))) << "save, read, save is a fixed point";
    // Compares the whole state, with the saved globals and the trigger records, where the line
    // above compares only the Lua values.
    EXPECT_EQ(second.bytes(), first.bytes());
    EXPECT_EQ(board.eval("n .. ' ' .. f .. ' ' .. s .. ' ' .. tostring(yes) .. tostring(no)"),
              "7 2.5 text truefalse");
    EXPECT_EQ(board.eval("rawequal(pair[1], pair[2]) and rawequal(pair[1], shared)"), "true");
    EXPECT_EQ(board.eval("shared.nested.deep .. pair[true] .. pair[2.5]"), "xkeyfloat");
    // The order of these two checks matters. The saved count of 1 becomes 2 here, and uses() on
    // the next line calls the same counter and adds 3 to the score. Had uses() come back with its
    // own copy of the counter, it would add 2.
    EXPECT_EQ(board.eval("counter()"), "2") << "the upvalue kept its value";
    EXPECT_EQ(board.eval("uses() - Score()"), "3") << "globals reach the standard functions";
    // The Frame value is compared by what it answers, not by identity.
    EXPECT_EQ(board.eval("frameA:left() == Frame():left()"), "true");
    EXPECT_EQ(board.eval("task:getID()"), "blue");
    EXPECT_EQ(board.eval("handle:repeating()"), "true");
    // One trigger per registry: reading must neither lose one nor install it twice. The condition
    // trigger made by When is counted under Rest.
    EXPECT_EQ(script.registry(TriggerEvent::Score).triggers().size(), 1u);
    EXPECT_EQ(script.registry(TriggerEvent::Rest).triggers().size(), 1u);
    EXPECT_EQ(script.registry(TriggerEvent::TaskScore).triggers().size(), 1u);
    EXPECT_EQ(script.registry(TriggerEvent::SpecialAction).triggers().size(), 1u);
    EXPECT_TRUE(script.willRespondToSpecialAction("poke"));

    kestrel::LuaState& lua = script.getMainLua();
    // The function given to When is reached through its trigger, not through a global. Finding the
    // same function there shows that trigger actions and globals share one set of restored values.
    const auto* action = dynamic_cast<const TriggerLuaAction*>(
        script.registry(TriggerEvent::Rest).triggers()[0]->action());
    ASSERT_NE(action, nullptr);
    action->function()->push(lua);
    // The global is pushed on top of the action's function, so -1 is the global and -2 the action.
    // Both are popped after the comparison.
    lua.getGlobal("counter");
    EXPECT_EQ(lua.toPointer(-1), lua.toPointer(-2)) << "the action and the global are one function";
    lua.pop(2);
    // Destroying the decor through the restored Lua value must shorten the field's own list. A
    // value that came back as a detached copy would leave the count unchanged.
    const size_t decor = board.engine.field().decor().list().size();
    board.eval("(decor:destroy())");
    EXPECT_EQ(board.engine.field().decor().list().size(), decor - 1) << "the field's own decor";
}

TEST(ScriptSnapshotTest, SpecialGeneratorValuesComeBackAsTheFieldsOwnGenerators) {
    ScriptBoard board(
        "diamonds = SpecialGen.new(SpecialGen.Diamond, SpecialGen.Spawn, 2, 30)\n"
        "alias = {diamonds, diamonds}\n"
        "local food = SpecialGen.new(SpecialGen.Food_2, SpecialGen.Generate, 1, 1, 3)\n"
        "tune = function(p) food:percent(p); return food:percent() end\n",
        "play-special-generation.match3");
    EngineScript& script = board.engine.script();
    // A reference to the field's live list, not a copy, so the checks after the reload see what
    // the restored script values change.
    const std::vector<SpecialGeneratorState*>& states =
        board.engine.field().specialGeneration().states();
    ASSERT_EQ(states.size(), 7u) << "the level's five, then the script's two";
    // A second value of the first generator, as a snapshot read may make.
    PushSpecialGen(script.getMainLua(), states[5]);
    script.getMainLua().setGlobal("twin");
    const kestrel::ByteArray first = saveScript(script, board.ids);
    const std::string blob = hex(blobOf(first));
    // Kind 1 and the generator's index in the field's list, once per value: the table's two
    // entries are reference records.
    const auto records = [&blob](const std::string& record) {
        size_t n = 0;
        for (size_t at = blob.find(record); at != std::string::npos; at = blob.find(record, at + 1))
            ++n;
        return n;
    };
    // The digits are the tag 09, then the kind and the index, each low byte first. Index 5 appears
    // twice, for diamonds and twin, and not four times, because alias refers back to the first
    // record. Index 6 is food, held only as an upvalue of tune.
    EXPECT_EQ(records("09010005000000"), 2u) << blob;
    EXPECT_EQ(records("09010006000000"), 1u) << blob;
    reloadScript(script, board.ids, first);
    EXPECT_EQ(saveScript(script, board.ids).bytes(), first.bytes());
    EXPECT_EQ(board.eval("rawequal(alias[1], diamonds) and rawequal(alias[2], diamonds)"), "true");
    // Equality and identity must both survive: two values naming one generator stay two values.
    EXPECT_EQ(board.eval("twin == diamonds and not rawequal(twin, diamonds)"), "true");
    EXPECT_EQ(board.eval("diamonds:type() .. diamonds:max() .. tostring(diamonds:enabled())"),
              "diamonds2false");
    board.eval("(diamonds:max(4))");
    // Read from the field, not from Lua, which shows that the setter reached the engine's
    // generator.
    EXPECT_EQ(states[5]->max, 4);
    // The setter takes 7 and the generator holds 700, which is also what the getter answers.
    EXPECT_EQ(board.eval("tune(7)"), "700");
    EXPECT_EQ(states[6]->percent, 700) << "the upvalue holds the field's generator";
    // The read looks generators up by index and adds none, so the list is still the level's five
    // and the script's two.
    EXPECT_EQ(states.size(), 7u);
}

TEST(ScriptSnapshotTest, ValuesThatCannotBeSavedFailTheSaveNamingThem) {
    const struct {
        const char* source;
        const char* code;
        const char* message;
    } cases[] = {
        {"p = Print", "invalid_script_object", "Can't save C Function. Make a wrapper."},
        {"lib = {string.len}", "invalid_script_object", "Can't save C Function. Make a wrapper."},
        {"local p = Print\nf = function() p('x') end", "invalid_script_object",
         "Can't save C Function. Make a wrapper."},
        {"long = string.rep('x', 65536)", "invalid_script_object",
         "Can't save a string of more than 65535 bytes"},
        {"local t = {}\nfor i = 1, 300 do t = {t} end\ndeep = t", "invalid_script_object",
         "Can't save script values nested deeper than 200 levels"},
    };
    // The bad value sits in a global, inside a table and in a captured local, so the search must
    // reach all three. The other two cases go past a limit: 65536 bytes against 65535, and some
    // 300 nested tables against 200.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        ScriptBoard board(c.source);
        try {
            saveScript(board.engine.script(), board.ids);
            // Reached only if the save did not throw. Without it, a save that wrongly succeeds
            // would pass unnoticed.
            ADD_FAILURE() << "saved";
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Here Print is looked up by name when f runs, while the third case above captures the
    // function itself in a local. Only the captured one has to be saved with f.
    ScriptBoard wrapped("f = function() Print('x') end");
    EXPECT_NO_THROW(saveScript(wrapped.engine.script(), wrapped.ids))
        << "a wrapper that reaches the function through the globals";
}

namespace {

// The inverse of hex(): two digits make one byte. A single digit left over at the end is ignored.
std::vector<uint8_t> bytesOf(const std::string& hexText) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hexText.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hexText.substr(i, 2), nullptr, 16)));
    return out;
}

// Overwrites four bytes in place, low byte first, so 258 is written as 02 01 00 00. The blob must
// already reach to at + 4. The casts to unsigned keep the shift plain for negative values.
void put32(std::vector<uint8_t>& blob, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i)
        blob[at + static_cast<size_t>(i)] =
            static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Tables nested `levels` deep, each holding the next under the key true.
std::vector<uint8_t> nestedTables(int levels) {
    // Each level writes a table tag, a link to the next entry, a link to the value and the key
    // true; the value is the next level's table. For one level the entry starts at 5, the key at
    // 13, the value at 15 and the closing entry at 16, which makes 20 bytes in all.
    std::vector<uint8_t> blob{'L', 'U', 'A', 'S'};
    std::vector<size_t> entries;
    for (int i = 0; i < levels; ++i) {
        blob.push_back(5);
        // Remembers where this level's two links lie, since the position of the next entry is
        // known only after the inner tables are written.
        entries.push_back(blob.size());
        blob.insert(blob.end(), 8, 0);
        blob.insert(blob.end(), {1, 1});
        // The value link can be filled in at once: the value starts right behind the key, where
        // the blob now ends.
        put32(blob, entries.back() + 4, static_cast<int32_t>(blob.size()));
    }
    // The innermost value is a single nil record.
    blob.push_back(0);
    // Goes from the innermost table outwards, as each table closes behind the ones it holds. The
    // next-entry link is set to the current end, and the four zero bytes put there end that table.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        put32(blob, *it, static_cast<int32_t>(blob.size()));
        blob.insert(blob.end(), 4, 0);
    }
    return blob;
}

// A hand-made state with one global and, if wanted, triggers. The default pos of 4 is the first
// record after the four-byte tag, since positions count from the start of the blob.
struct Crafted {
    std::string global = "x";
    int32_t pos = 4;
    std::vector<uint8_t> blob;
    // Registry records: event id, then the keys of one trigger.
    std::vector<std::pair<const char*, std::function<void(kestrel::IStore&)>>> triggers;
};

// Writes the same three top-level entries that a real save has, but with contents the engine would
// not produce. That lets each case break one thing while the outer structure still reads.
kestrel::ByteArray write(const Crafted& crafted) {
    kestrel::ByteArray bytes;
    kestrel::StoreBinaryArchive store;
    store.setData(bytes);
    store.storeListBegin("globals");
    store.storeListElementBegin();
    store.storeStringID("id", crafted.global);
    store.storeInt("pos", crafted.pos);
    store.storeListElementEnd();
    store.storeListEnd();
    store.storeObjectBegin("triggers");
    for (const auto& [event, keys] : crafted.triggers) {
        store.storeObjectBegin(event);
        store.storeListBegin("triggers");
        store.storeListElementBegin();
        // The case writes the trigger's own keys into the open list element. Writing nothing gives
        // a trigger record without keys.
        keys(store);
        store.storeListElementEnd();
        store.storeListEnd();
        store.storeObjectEnd();
    }
    store.storeObjectEnd();
    store.storeData("state", kestrel::ByteArray(crafted.blob));
    store.finalize();
    return bytes;
}

}  // namespace

TEST(ScriptSnapshotTest, AStateThatDoesNotFitTogetherFailsTheReadNamingWhere) {
    ScriptBoard own("g = function() return 1 end");
    // Starts from a real save, so the blob is well formed up to the changed byte. Flipping a bit
    // with ^= 1 is certain to change it, whatever value it had.
    std::vector<uint8_t> tampered = blobOf(saveScript(own.engine.script(), own.ids));
    tampered[tampered.size() - 12] ^= 1;  // inside the dump

    const auto noop = [](kestrel::IStore&) {};
    // The offset in a message is where reading failed. In "string past the end" the record starts
    // at 4, its tag and length take three bytes, and the nine bytes it claims would start at 7,
    // where only three are left.
    const struct {
        const char* name;
        Crafted crafted;
        const char* code;
        // Left empty where only the error code is checked.
        std::string message;
    } cases[] = {
        {"offset past the end",
         {"x", 100, bytesOf("4c554153"), {}},
         "invalid_lua_state",
         "Lua state record runs past the end of the blob at offset 100 of the lua state"},
        {"string past the end",
         {"x", 4, bytesOf("4c554153030900616263"), {}},
         "invalid_lua_state",
         "Lua state record runs past the end of the blob at offset 7 of the lua state"},
        {"unknown tag",
         {"x", 4, bytesOf("4c55415306"), {}},
         "invalid_lua_state",
         "Unknown record tag 6 at offset 4 of the lua state"},
        {"reference to itself",
         {"x", 4, bytesOf("4c5541530404000000"), {}},
         "invalid_lua_state",
         "Lua state reference to 4 is no earlier record of its kind at offset 4 of the lua state"},
        {"reference to a string",
         {"x",
          7,
          bytesOf("4c554153030000"
                  "0404000000"),
          {}},
         "invalid_lua_state",
         "Lua state reference to 4 is no earlier record of its kind at offset 7 of the lua state"},
        {"entry linking to itself",
         {"x",
          4,
          bytesOf("4c554153"
                  "05"
                  "05000000"
                  "0d000000"
                  "0101"
                  "0100"
                  "00000000"),
          {}},
         "invalid_lua_state",
         "Lua state table entry links backwards at offset 5 of the lua state"},
        {"value before its key",
         {"x",
          4,
          bytesOf("4c554153"
                  "05"
                  "11000000"
                  "04000000"
                  "0101"
                  "0100"
                  "00000000"),
          {}},
         "invalid_lua_state",
         "Lua state table entry links backwards at offset 5 of the lua state"},
        {"nil key",
         {"x",
          4,
          bytesOf("4c554153"
                  "05"
                  "10000000"
                  "0e000000"
                  "00"
                  "0101"
                  "00000000"),
          {}},
         "invalid_lua_state",
         "Lua state table key is nil or NaN at offset 5 of the lua state"},
        {"nesting", {"x", 4, nestedTables(250), {}}, "invalid_lua_state", ""},
        {"userdata kind",
         {"x",
          4,
          bytesOf("4c554153"
                  "090700"
                  "00000000"),
          {}},
         "invalid_ud_in_lua",
         "Unknown userdata object in lua state"},
        {"zone the snapshot lacks",
         {"x",
          4,
          bytesOf("4c554153"
                  "090000"
                  "05000000"),
          {}},
         "invalid_lua_state",
         "Lua state names zone 5, which the snapshot does not hold"},
        {"special generator the field lacks",
         {"x",
          4,
          bytesOf("4c554153"
                  "090100"
                  "00000000"),
          {}},
         "invalid_lua_state",
         "Lua state names special generator 0, which the field does not hold"},
        {"wave the level lacks",
         {"x",
          4,
          bytesOf("4c554153"
                  "090200"
                  "00000000"),
          {}},
         "invalid_lua_state",
         "Lua state names wave 0, which the level does not have"},
        {"trigger beyond the bound",
         {"x",
          4,
          bytesOf("4c554153"
                  "090300"
                  "00000100"),
          {}},
         "invalid_lua_state",
         "Lua state names trigger 65536, beyond the 65536 a snapshot may hold"},
        {"source as a function",
         {"x",
          4,
          bytesOf("4c554153"
                  "07"
                  "010066"
                  "08000000"
                  "72657475726e2031"
                  "00000000"),
          {}},
         "foreign_script_state",
         "Lua state holds the function f, which this process did not write; its script state "
         "cannot be restored from this snapshot"},
        {"a dump this process did not make", {"g", 4, tampered, {}}, "foreign_script_state", ""},
        {"a standard global",
         {"Print", 0, bytesOf("4c554153"), {}},
         "invalid_lua_state",
         "Lua state sets the global 'Print', which is no global of the script's own"},
        {"one trigger in two registries",
         {"x", 0, bytesOf("4c554153"), {{"rest", noop}, {"score", noop}}},
         "invalid_trigger_index",
         "Trigger 0 of event score is no trigger of its own"},
        {"wave action past its waves",
         {"x",
          0,
          bytesOf("4c554153"),
          {{"rest",
            [](kestrel::IStore& store) {
                store.storeObjectBegin("action");
                store.storeStringID("id", "stdwave");
                // The action is given no waves, so index 5 lies outside a count of 0.
                store.storeInt("index", 5);
                store.storeObjectEnd();
            }}}},
         "invalid_wave_action",
         "standard wave action index 5 lies outside its 0 waves"},
        {"unknown condition",
         {"x",
          0,
          bytesOf("4c554153"),
          {{"rest",
            [](kestrel::IStore& store) {
                store.storeObjectBegin("condition");
                // A well-formed condition object whose id the reader is expected not to know.
                store.storeStringID("id", "always");
                store.storeObjectEnd();
            }}}},
         "invalid_condition",
         "can't parse trigger condition"},
        {"info on an event without one",
         {"x",
          0,
          bytesOf("4c554153"),
          {{"rest",
            [](kestrel::IStore& store) {
                store.storeObjectBegin("info");
                // The name is written under rest, an event whose triggers take no info. The
                // expected error names the event.
                store.storeStringID("name", "poke");
                store.storeObjectEnd();
            }}}},
         "invalid_trigger_info",
         "Invalid trigger registered for event rest"},
        {"task the snapshot lacks",
         {"x",
          0,
          bytesOf("4c554153"),
          {{"taskScore",
            [](kestrel::IStore& store) {
                store.storeObjectBegin("info");
                // The case runs with a new board whose ids have numbered no task, so looking up 9
                // gives null and the read must refuse it.
                store.storeInt("task", 9);
                store.storeObjectEnd();
            }}}},
         "eventinfotask_notask",
         "Missing task in eventinfogoaltask data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board for each case, so that a read which failed halfway cannot influence the next
        // one.
        ScriptBoard board("local none");
        try {
            reloadScript(board.engine.script(), board.ids, write(c.crafted));
            ADD_FAILURE() << "read";
        } catch (const EngineExternalError& e) {
            // The full message is printed with a wrong code, which helps where the case leaves its
            // message empty.
            EXPECT_EQ(e.code(), c.code) << e.what();
            if (!c.message.empty()) {
                EXPECT_EQ(e.what(), c.message);
            }
        }
    }
}

namespace {

// Writes the script state at the end of every turn and reads it into a fresh context of the
// same engine, as an undo checkpoint and its restore would.
class ReloadingListener final : public RecordingListener {
public:
    void onTurnEnds() override {
        // The base class records the event first, so the transcript has the same line as a game
        // without reloads.
        RecordingListener::onTurnEnds();
        EngineScript& script = engine->script();
        // A save throws while a trigger run waits, so such a turn goes by without a reload.
        if (!script.hasContext() || script.isProcessing())
            return;
        // These ids serve one save and the read after it. Their destructor then drops the
        // references, so nothing is held from one turn to the next.
        SameEngineIds ids;
        // The save is an argument, so it is complete before reloadScript resets the context it
        // reads from.
        reloadScript(script, ids, saveScript(script, ids));
        ++reloads;
    }

    // Must be set before play starts, because onTurnEnds uses it without a check.
    Match3Engine* engine = nullptr;
    int32_t reloads = 0;
};

// Reads the level anew on each call, so the two games being compared share no level object. A null
// chunk leaves the level's own script alone.
std::unique_ptr<Level> levelWith(const std::string& file, const char* chunk) {
    std::unique_ptr<Level> level =
        PlayFiles::ReadLevel(std::string(GEMVALE_TEST_DATA) + "/levels/" + file);
    if (chunk) {
        ScriptChunk* script = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "extra");
        script->copySource(chunk);
        level->script.addChunk(script);
    }
    return level;
}

}  // namespace

TEST(ScriptSnapshotTest, GamesWhoseScriptStateIsReloadedEveryTurnPlayAsTheUninterruptedOnes) {
    // Gives the plain level state that changes while the game runs: a table that gains a second
    // decor, a global count, and a turn counter kept in an upvalue. The printed lines depend on
    // all three, so a value lost in a reload shows in the log.
    const char* tasks =
        "extra = Task.Create('blue', 6)\n"
        "marks = {Decor.Create('trap_pointer', 0, 0)}\n"
        "OnTaskScore(extra, function(t) seen = (seen or 0) + 1\n"
        "  if seen == 1 then marks[2] = Decor.Create('trap_pointer', 1, 1) end end)\n"
        "OnTaskFinished(function(t) Print('finished', t:getID(), seen) end)\n"
        "local turns = 0\n"
        "OnTurnStart(function() turns = turns + 1; Print('turn', turns, #marks); Repeat() end)\n";
    const struct {
        const char* file;
        const char* chunk;
        // Whether the scripts are expected to log anything. It keeps the log comparison from
        // passing on two empty logs where output was due.
        bool prints;
    } levels[] = {
        {"play-scripted.match3", nullptr, true},
        {"play-waves.match3", nullptr, false},
        {"play-plain.match3", tasks, true},
        {"play-scripted-specialgen.match3", nullptr, true},
    };
    for (const auto& entry : levels) {
        for (int32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(entry.file) + " seed " + std::to_string(seed));
            PlayOptions options;
            options.seed = seed;
            HeadlessPlayer straight(gameConstants());
            straight.setLevel(levelWith(entry.file, entry.chunk));
            RecordingListener plain;
            std::vector<std::string> expectedLog;
            PlayResult expected;
            {
                // The capture lives in a block of its own, so each game's lines are collected
                // apart, and the texts are copied out before it goes.
                testing_support::LogCapture log;
                expected = straight.play(options, &plain);
                for (const auto& line : log.lines)
                    expectedLog.push_back(line.text);
            }

            HeadlessPlayer reloaded(gameConstants());
            reloaded.setLevel(levelWith(entry.file, entry.chunk));
            ReloadingListener reloading;
            // The listener needs the engine of the player that it listens to, not that of the
            // uninterrupted game.
            reloading.engine = &reloaded.engine();
            std::vector<std::string> resultLog;
            PlayResult result;
            {
                testing_support::LogCapture log;
                result = reloaded.play(options, &reloading);
                for (const auto& line : log.lines)
                    resultLog.push_back(line.text);
            }

            // Proves that the state really was reloaded more than once. If each turn had been
            // skipped, the comparisons below would say nothing.
            EXPECT_GT(reloading.reloads, 1);
            EXPECT_EQ(expectedLog.empty(), !entry.prints);
            EXPECT_EQ(result.summary(), expected.summary());
            EXPECT_EQ(result.score, expected.score);
            // The transcripts are compared by hash, so a difference shows that the games parted
            // but not at which line.
            EXPECT_EQ(TranscriptHash::Of(reloading.lines()), TranscriptHash::Of(plain.lines()));
            EXPECT_EQ(resultLog, expectedLog) << "the scripts print the same";
        }
    }
}

TEST(ScriptSnapshotTest, AWaitingRunRefusesTheSave) {
    ScriptBoard board("local none");
    EngineScript& script = board.engine.script();
    // The function given to Do stops in Wait, so the run that starts with the next rest trigger
    // stays open.
    board.eval("(Do(function() Wait(1) end))");
    script.onTriggerRest();
    ASSERT_TRUE(script.isProcessing());
    try {
        saveScript(script, board.ids);
        ADD_FAILURE() << "saved";
    } catch (const EngineExternalError& e) {
        // The refusal has a code of its own, apart from the one for values that cannot be saved.
        EXPECT_EQ(e.code(), "script_busy");
        EXPECT_STREQ(e.what(), "Level script state can't be saved while a trigger run waits");
    }
    // The refused save must not have disturbed the waiting run: it can still be finished, and the
    // same script then saves without error.
    EXPECT_EQ(script.process(), EngineScript::ProcessCompleted);
    EXPECT_NO_THROW(saveScript(script, board.ids));
}

TEST(ScriptSnapshotTest, AStartUpWaveActionNotYetRunKeepsItsFollowUp) {
    // Neither board plays its first turn yet, so the start-up action is still waiting in the Rest
    // registry when the state is saved.
    ScriptBoard straight(nullptr, "play-waves.match3", false);
    ScriptBoard reloaded(nullptr, "play-waves.match3", false);
    // Makes sure that there is a pending trigger to save. Otherwise the two boards would match
    // without testing anything.
    ASSERT_TRUE(reloaded.engine.script().registry(TriggerEvent::Rest).hasAny());
    reloadScript(reloaded.engine.script(), reloaded.ids,
                 saveScript(reloaded.engine.script(), reloaded.ids));
    straight.runTurn();
    reloaded.runTurn();
    // Only one board went through the save and read, so equal recordings mean that the restored
    // action behaved as the original did.
    EXPECT_EQ(reloaded.listener.lines(), straight.listener.lines());
    const auto& triggers = reloaded.engine.script().registry(TriggerEvent::Rest).triggers();
    // Checked before the first element is used below.
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_NE(dynamic_cast<const StdWaveAction*>(triggers[0]->action()), nullptr)
        << "the follow-up's trigger was installed";
}

TEST(ScriptSnapshotTest, OwnGlobalsAreSavedByNameAndStandardOnesAndMetatablesStayBehind) {
    // Three plain globals whose names differ in case or letter, one standard global overwritten by
    // the script, and one table whose metatable answers for missing keys.
    ScriptBoard board(
        "b, A, a = 1, 2, 3\n"
        "Turn = 'mine'\n"
        "meta = setmetatable({}, {__index = function() return 'meta' end})\n");
    kestrel::ByteArray bytes = saveScript(board.engine.script(), board.ids);
    bytes.setPosition(0);
    kestrel::ReadBinaryArchive read;
    read.setData(bytes);
    std::vector<std::string> names;
    ASSERT_TRUE(read.beginReadList("globals"));
    while (read.beginReadListElement()) {
        names.push_back(read.readString("id", std::nullopt).value_or("?"));
        read.endReadListElement();
    }
    read.endReadList();
    // The names come sorted by character code, so the capital A stands before a, whatever order
    // the script set them in. Turn is absent although the script changed it.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "a", "b", "meta"}));
    // reloadScript builds its own array from the bytes, so the reading done above does not affect
    // it.
    reloadScript(board.engine.script(), board.ids, bytes);
    // b, A and a were set to 1, 2 and 3, so A, a, b reads 231. Mixing up the two names that differ
    // only in case would give 321.
    EXPECT_EQ(board.eval("A .. a .. b"), "231");
    EXPECT_EQ(board.eval("type(Turn)"), "function") << "a standard global as initialised";
    // Before the save this lookup went through __index and gave 'meta'.
    EXPECT_EQ(board.eval("meta.missing"), "nil") << "no metatable";
}

TEST(ScriptSnapshotTest, DeadTriggersComeBackOnlyWhereASavedValueRefersToThem) {
    const struct {
        const char* source;
        size_t restTriggers;
    } cases[] = {
        // The handle that Print got is garbage, not yet collected, when the state is saved.
        {"When('true', function() Trigger.OnRest(function() Print(Trigger.Self()) end) end)", 0},
        // A later trigger's function holds the dead one and may bring it back.
        {"local once = Trigger.OnRest(function() end).trigger\n"
         "OnScore(function() once:resume() end)",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        ScriptBoard board(c.source);
        // The constructor has already run the engine once, so this call steps on only if the
        // engine is in Yield again.
        board.runTurn();
        EngineScript& script = board.engine.script();
        const kestrel::ByteArray first = saveScript(script, board.ids);
        reloadScript(script, board.ids, first);
        const kestrel::ByteArray second = saveScript(script, board.ids);
        EXPECT_EQ(hex(blobOf(second)), hex(blobOf(first)));
        // A dead trigger that the first save wrote must be written again in the same way by the
        // second, or the bytes would differ.
        EXPECT_EQ(second.bytes(), first.bytes());
        // Counted after the reload. The first case expects no Rest trigger, as nothing saved
        // refers to the dead one. The second expects one, because the function given to OnScore
        // holds it in the captured local once.
        EXPECT_EQ(script.registry(TriggerEvent::Rest).triggers().size(), c.restTriggers);
    }
}
