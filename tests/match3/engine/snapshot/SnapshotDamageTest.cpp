// The snapshot loader on damaged snapshots: each structural fault it must catch (shared or
// unjoined edges, two cells at one place, indices outside their tables) fails with its
// EngineExternalError, byte flips and truncations load or fail with the system's error, and a
// failed load leaves the running engine as it was.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/cover/CoverPadlock.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/portal/PortalNodes.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/engine/snapshot/EngineLoader.h"
#include "match3/engine/snapshot/EngineSaver.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Side.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/PlayOptions.h"
#include "match3/play/SampleLevels.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"
#include "utils/FreeList.h"

using namespace match3;
using match3::testing::gameConstants;

namespace {

const std::string Levels = std::string(GEMVALE_TEST_DATA) + "/levels/";

// Forwards to the archive writer, replacing the value of the n-th int of one tag inside one
// list (counted from 0 over the whole snapshot).
class IntPatch final : public kestrel::IStore {
public:
    // An int matches when its tag equals tag and the innermost open scope is the list named list.
    // occurrence is the zero-based place among those matches. A rule whose occurrence is never
    // reached changes nothing and reports nothing.
    struct Rule {
        std::string list;
        std::string tag;
        int32_t occurrence;
        int32_t value;
    };

    IntPatch(kestrel::IStore& out, std::vector<Rule> rules) : out_(out), rules_(std::move(rules)) {
        // One counter per rule, at the same index as in rules_, so two rules for the same list and
        // tag count independently of each other.
        seen_.assign(rules_.size(), 0);
    }

    void storeBoolean(std::string_view tag, bool value) override { out_.storeBoolean(tag, value); }
    // The counter is raised last in the condition, so only ints with the right tag in the right
    // list are counted. With {"tasks", "id", 1, 1} the first task id compares 0 with 1 and passes
    // unchanged, and the second compares 1 with 1 and is written as 1. When two rules hit the same
    // int, the later rule wins.
    void storeInt(std::string_view tag, int32_t value) override {
        for (size_t i = 0; i < rules_.size(); ++i) {
            const Rule& rule = rules_[i];
            if (tag == rule.tag && !lists_.empty() && lists_.back() == rule.list &&
                seen_[i]++ == rule.occurrence)
                value = rule.value;
        }
        out_.storeInt(tag, value);
    }
    void storeNumber(std::string_view tag, double value) override { out_.storeNumber(tag, value); }
    void storeText(std::string_view tag, std::optional<std::string_view> text) override {
        out_.storeText(tag, text);
    }
    void storeStringID(std::string_view tag, std::optional<std::string_view> text) override {
        out_.storeStringID(tag, text);
    }
    void storeObjectBegin(std::string_view tag) override {
        // An object pushes an empty name, so an int inside an object nested in a list element does
        // not count as that list's own. The list is on top again once the object ends.
        lists_.emplace_back();
        out_.storeObjectBegin(tag);
    }
    void storeObjectEnd() override {
        lists_.pop_back();
        out_.storeObjectEnd();
    }
    void storeListBegin(std::string_view tag) override {
        lists_.emplace_back(tag);
        out_.storeListBegin(tag);
    }
    // Elements push nothing: an int stored directly in an element must still see its list on top
    // of lists_.
    void storeListElementBegin() override { out_.storeListElementBegin(); }
    void storeListElementEnd() override { out_.storeListElementEnd(); }
    void storeListEnd() override {
        lists_.pop_back();
        out_.storeListEnd();
    }
    void storeData(std::string_view tag, const kestrel::ByteArray& data) override {
        out_.storeData(tag, data);
    }

private:
    // Held by reference: the writer must outlive the patch.
    kestrel::IStore& out_;
    std::vector<Rule> rules_;
    std::vector<int32_t> seen_;
    // The open scopes, innermost last: a list's tag, or an empty string for an object. Lists and
    // objects share the stack, so every begin needs its matching end.
    std::vector<std::string> lists_;
};

std::vector<uint8_t> bytesOf(const kestrel::ByteArray& data) {
    return std::vector<uint8_t>(data.data(), data.data() + data.length());
}

class SnapshotDamage : public ::testing::Test {
protected:
    void start(const std::string& file) { start(PlayFiles::ReadLevel(Levels + file)); }
    // May be called again within one test. The engine before is disposed first, because it still
    // points at the level that is about to be replaced.
    void start(std::unique_ptr<Level> level) {
        if (engine_)
            engine_->dispose();
        instance_.level = std::move(level);
        instance_.seed = 1;
        env_.allowFinish = true;
        engine_ = std::make_unique<Match3Engine>();
        engine_->setConstants(&gameConstants());
        engine_->setListener(&quiet_);
        engine_->initializeFromLevel(instance_, EnginePresetRegistry::Default(), &env_);
        while (&engine_->state() == &EngineState::Yield) {
            if (engine_->simulate(engine_->timestamp() + PlayOptions::TicksPerCall) ==
                Match3Engine::SimulationCompleted)
                break;
        }
        // An ASSERT in a helper returns from the helper only; the calling test is marked as failed
        // but goes on.
        ASSERT_EQ(&engine_->state(), &EngineState::ReadyForMove);
    }
    // A successful load replaces engine_, so this disposes whichever engine is current, not
    // necessarily the one start() made.
    void TearDown() override {
        if (engine_)
            engine_->dispose();
    }

    kestrel::ByteArray snapshot() {
        kestrel::ByteArray bytes;
        saver_.save(*engine_, false, bytes);
        return bytes;
    }
    // Sends the saver's own calls through IntPatch into a real archive. The result is a
    // well-formed archive that differs from an unpatched one only in the chosen ints, so a refusal
    // comes from the loader's checks on values and not from broken encoding.
    kestrel::ByteArray patched(std::vector<IntPatch::Rule> rules) {
        kestrel::ByteArray bytes;
        kestrel::StoreBinaryArchive archive;
        archive.setData(bytes);
        IntPatch patch(archive, std::move(rules));
        saver_.saveInto(*engine_, patch);
        // Must come after the last store call and before the bytes are used.
        archive.finalize();
        return bytes;
    }
    // The error code of loading the bytes; empty when the load succeeds. A failed load must
    // leave the running engine and its snapshot as they were.
    std::string loadCode(kestrel::ByteArray& bytes) {
        // Taken before the load, because a successful load puts another engine into engine_.
        const std::vector<uint8_t> before = bytesOf(snapshot());
        Match3Engine* running = engine_.get();
        try {
            loader_.load(engine_, bytes);
        } catch (const EngineError& e) {
            // The same pointer shows that the engine was not swapped; the equal snapshot shows
            // that it was not altered in place either. Errors of other kinds are not caught here
            // and fail the test.
            EXPECT_EQ(engine_.get(), running);
            EXPECT_EQ(bytesOf(snapshot()), before);
            return e.code();
        }
        return std::string();
    }

    // Members are destroyed in reverse order, so the engine goes before the listener, the
    // environment and the level it was given pointers to. Keep engine_ declared after them.
    LevelInstance instance_;
    Match3Environment env_;
    NullListener quiet_;
    std::unique_ptr<Match3Engine> engine_;
    EngineSaver saver_;
    EngineLoader loader_;
};

}  // namespace

// Each case patches a new snapshot of the same running engine. That works because a failed load
// leaves the engine as it was, so no case affects the next.
TEST_F(SnapshotDamage, StructuralFaultsAndBadIndicesFailNamingTheElement) {
    start("play-plain.match3");
    struct Case {
        std::vector<IntPatch::Rule> rules;
        std::string code;
    };
    // Each rule reads list, tag, occurrence, value, and the occurrence counts across all lists of
    // that name in the snapshot. The duplicate_cell case needs four rules: it also pins the first
    // cell to 0,0, so that the two cells collide wherever the first one stood.
    const std::vector<Case> cases = {
        // The second cell's first incoming edge is the first cell's.
        {{{"inedges", "id", 1, 0}}, "shared_edge"},
        {{{"outedges", "id", 0, 100000}}, "invalid_edge_id"},
        {{{"inedges", "id", 0, -1}}, "invalid_edge_id"},
        // The second cell moved onto the first.
        {{{"cells", "row", 1, 0},
          {"cells", "column", 1, 0},
          {"cells", "row", 0, 0},
          {"cells", "column", 0, 0}},
         "duplicate_cell"},
        {{{"edges", "gen", 0, 100000}}, "invalid_generator_id"},
        {{{"tasks", "id", 0, 100000}}, "invalid_task_id"},
        {{{"tasks", "current", 0, -5}}, "invalid_task_count"},
        {{{"borders", "pos", 0, -2}}, "invalid_border_pos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        kestrel::ByteArray bytes = patched(c.rules);
        EXPECT_EQ(loadCode(bytes), c.code);
    }
}

TEST_F(SnapshotDamage, AnEdgeThatNoCellEntersIsRefused) {
    start("play-plain.match3");
    // The first outgoing edge of the board names the first cell's generator edge instead: the
    // generator edge gains a source and the edge it replaced loses its own.
    kestrel::ByteArray bytes = patched({{"outedges", "id", 0, 0}});
    // Edge 0 exists, so the range check lets the id pass; the fault shows only when the loader
    // looks at how the edges are joined.
    EXPECT_EQ(loadCode(bytes), "unlinked_edge");
}

TEST_F(SnapshotDamage, TheTaskListNamesEachTaskOnce) {
    start("play-plain.match3");
    GoalTaskList& list = engine_->taskList();
    // Adds a task with target 5 and count 0, so that the list has a second entry for the patch to
    // hit. With a single entry, occurrence 1 would never come up and the snapshot would stay
    // undamaged.
    list.addTask(GoalTask::Make(list.activeTasks.front()->getTaskType(), 5, 0, true));
    // The list's second entry names the first task again.
    kestrel::ByteArray bytes = patched({{"tasks", "id", 1, 1}});
    EXPECT_EQ(loadCode(bytes), "duplicate_task");
}

TEST_F(SnapshotDamage, ByteFlipsAndTruncationsLoadOrFailCleanly) {
    int32_t failures = 0;
    int32_t loads = 0;
    for (const SampleLevels::Entry& entry : SampleLevels::All()) {
        SCOPED_TRACE(entry.file);
        start(entry.make());
        kestrel::ByteArray good;
        try {
            saver_.save(*engine_, false, good);
        } catch (const EngineExternalError& e) {
            // A level whose state the saver declines is skipped, but only with this one code; any
            // other code is a test failure.
            EXPECT_EQ(e.code(), "snapshot_not_supported");
            continue;
        }
        // The snapshot of the engine now running. A damaged snapshot that still loads replaces the
        // engine, so later failures must be compared with that engine's state and not with the
        // undamaged bytes.
        std::vector<uint8_t> current = bytesOf(good);
        // Tries one damaged snapshot. A broken invariant is caught ahead of the general
        // kestrel::Error, so it fails the test instead of being counted as an ordinary refusal.
        auto attempt = [&](kestrel::ByteArray& bytes, size_t at) {
            try {
                loader_.load(engine_, bytes);
                ++loads;
                current = bytesOf(snapshot());
            } catch (const EngineInternalError& e) {
                ADD_FAILURE() << "broken invariant at byte " << at << ": " << e.what();
            } catch (const kestrel::Error&) {
                ++failures;
                EXPECT_EQ(bytesOf(snapshot()), current) << "a failed load changed the engine";
            }
        };
        const size_t length = good.length();
        // Samples at most 60 offsets per level, and the step is never 0. A snapshot of 6000 bytes
        // gives a step of 101 and offsets 0, 101, up to 5959; one shorter than 60 bytes is tried
        // at every byte.
        for (size_t at = 0; at < length; at += 1 + length / 60) {
            // Flips the lowest bit, the highest bit, then all eight: 0x41 becomes 0x40, 0xc1 and
            // 0xbe.
            for (uint8_t mask : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xff)}) {
                kestrel::ByteArray bytes;
                // Every attempt starts from a new copy of the undamaged bytes, so damage does not
                // add up.
                bytes.writeBytes(good);
                bytes.data()[at] ^= mask;
                attempt(bytes, at);
            }
            kestrel::ByteArray cut;
            cut.writeBytes(good);
            // Keeps only the bytes before the offset; the first pass, at 0, tries an empty
            // snapshot.
            cut.setLength(at);
            attempt(cut, at);
        }
    }
    // Both outcomes must have occurred, or the sweep would have tested only one of the two paths.
    EXPECT_GT(failures, 0);
    EXPECT_GT(loads, 0);
}

namespace {

// Live padlock covers of the whole program: those of the running engine, and any a load took
// and never gave back.
size_t livePadlockCovers() {
    size_t live = 0;
    // The list is shared by all engines, so callers compare the count with one they took earlier
    // and do not expect a fixed number.
    kestrel::FreeList<CoverPadlock>::Shared().takenSince(0, [&](const CoverPadlock*) { ++live; });
    return live;
}

}  // namespace

TEST_F(SnapshotDamage, AFailedLoadGivesBackThePadlockCoversItTook) {
    start("play-padlocks.match3");
    // The baseline for every later check. It must not be 0, since the test needs a cover whose
    // reading can fail.
    const size_t running = livePadlockCovers();
    ASSERT_GT(running, 0u);
    const std::string guid = engine_->field().padlockManager().padlocks().front()->guid;
    kestrel::ByteArray good = snapshot();
    // The padlocks are written before the cells: the guid's last occurrence is that of the
    // last padlock cover, which the load reads after every other piece of the board.
    const std::string_view bytes(reinterpret_cast<const char*>(good.data()), good.length());
    const size_t at = bytes.rfind(guid);
    ASSERT_NE(at, std::string_view::npos);
    // The last occurrence must differ from the first, or the damage would hit the padlock's own
    // entry and not a cover that refers to it.
    ASSERT_GT(at, bytes.find(guid));
    // Repeated because covers that were not given back would add up, and because a failed load
    // must leave the loader fit for another.
    for (int32_t round = 0; round < 3; ++round) {
        kestrel::ByteArray damaged;
        damaged.writeBytes(good);
        // No longer UTF-8: the cover's read of its padlocks fails half-way.
        damaged.data()[at] = 0xff;
        EXPECT_THROW(loader_.load(engine_, damaged), kestrel::Error);
        EXPECT_EQ(livePadlockCovers(), running);
    }
    // A guid that names no padlock is bad data from outside, not a broken invariant.
    kestrel::ByteArray unknown;
    unknown.writeBytes(good);
    // Swaps the guid's first character for a different one of the same length: 'Z' becomes 'Y',
    // anything else becomes 'Z'. The text still reads well, so the load gets as far as looking the
    // guid up.
    unknown.data()[at] = unknown.data()[at] == 'Z' ? 'Y' : 'Z';
    try {
        loader_.load(engine_, unknown);
        ADD_FAILURE() << "the load took a guid that names no padlock";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "invalid-padlock-guid");
    }
    EXPECT_EQ(livePadlockCovers(), running);
    // The undamaged snapshot still loads. The count stays the same because the new engine's covers
    // take the place of those the replaced engine gave back.
    ASSERT_EQ(loadCode(good), "");
    EXPECT_EQ(livePadlockCovers(), running);
}

TEST_F(SnapshotDamage, AScriptFunctionThisProcessDidNotDumpIsNotLoaded) {
    start("play-scripted.match3");
    kestrel::ByteArray good = snapshot();
    const std::string_view bytes(reinterpret_cast<const char*>(good.data()), good.length());
    // The first function dump of the script state ("\x1bLua" opens every dump).
    const size_t dump = bytes.find("\x1bLua");
    ASSERT_NE(dump, std::string_view::npos);
    kestrel::ByteArray other;
    other.writeBytes(good);
    // Offset 20 lies past the four marker bytes, so the dump is still recognised as one and only
    // its content differs by a bit.
    other.data()[dump + 20] ^= 0x01;
    EXPECT_EQ(loadCode(other), "foreign_script_state");
    // The same dump without the flipped bit loads, so the refusal above came from the changed
    // content alone.
    EXPECT_EQ(loadCode(good), "");
}

TEST_F(SnapshotDamage, AMissingOrUnknownSaveTypeIsRefused) {
    start("play-plain.match3");
    kestrel::ByteArray empty;
    kestrel::StoreBinaryArchive archive;
    archive.setData(empty);
    // The archive itself is well formed and holds a key, so the refusal is about the save type and
    // not about unreadable data.
    archive.storeInt("turn", 3);
    archive.finalize();
    EXPECT_EQ(loadCode(empty), "invalid_save_type");
}

TEST_F(SnapshotDamage, TrackedTypesAreSavedWithoutAnyActiveTask) {
    start("play-plain.match3");
    GoalTaskList& list = engine_->taskList();
    // Fetched first, since the loop below empties the list it comes from.
    TaskType* type = list.activeTasks.front()->getTaskType();
    // Only the tracked type is left: the snapshot still holds it.
    while (!list.activeTasks.empty())
        list.removeTask(list.activeTasks.front());
    list.addTrackingTask(type);
    kestrel::ByteArray bytes = snapshot();
    ASSERT_EQ(loadCode(bytes), "");
    // Asked from engine_ again: the load replaced the engine, and list still refers to the old
    // one's task list.
    ASSERT_EQ(engine_->taskList().trackingTasks.size(), 1u);
    // Compares pointers: the type is the same object for both engines, not a copy made by the
    // load.
    EXPECT_EQ(engine_->taskList().trackingTasks[0], type);
    EXPECT_TRUE(engine_->taskList().activeTasks.empty());
}

TEST_F(SnapshotDamage, ATaskKeepsItsFlagsAndWritesOnlyWhatDiffersFromTheDefaults) {
    start("play-plain.match3");
    GoalTask* task = engine_->taskList().activeTasks.front();
    // Neither flag is at its default now, so both have to travel in the snapshot to come back as
    // false.
    task->restoreFlags(false, false);
    kestrel::ByteArray bytes = snapshot();
    ASSERT_EQ(loadCode(bytes), "");
    // The task pointer above belonged to the engine that the load replaced.
    GoalTask* back = engine_->taskList().activeTasks.front();
    EXPECT_FALSE(back->isCompletable());
    EXPECT_FALSE(back->isCompleted());
    EXPECT_FALSE(back->needRemove());

    kestrel::ByteArray text;
    kestrel::StorePrettyJSON json;
    json.begin(text);
    // Target 4 and count 1 with default flags: the text expected below has the type and these two
    // numbers, and no key for a flag.
    GoalTask* plain = GoalTask::Make(back->getTaskType(), 4, 1, true);
    plain->save(json);
    json.finalize();
    std::string compact;
    // Drops the layout characters so that only keys, values and their order are compared.
    for (char c : text.toString()) {
        if (c != '\n' && c != '\t' && c != ' ')
            compact += c;
    }
    EXPECT_EQ(compact, "{\"type\":\"" + std::string(back->getTaskType()->id()) +
                           "\",\"current\":1,\"target\":4}");
    // No task list holds this task, so a reference is taken and dropped here to let the reference
    // count release it.
    plain->addRef();
    plain->removeRef();
}

TEST_F(SnapshotDamage, WhatTheSaverCannotWriteLeavesNothingInTheBuffer) {
    std::unique_ptr<Level> level = PlayFiles::ReadLevel(Levels + "play-plain.match3");
    ScriptChunk* chunk = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "keeps");
    // Print is a C function; kept in a global table it becomes part of the script state the saver
    // has to write.
    chunk->copySource("kept = {Print}\n");
    level->script.addChunk(chunk);
    start(std::move(level));
    kestrel::ByteArray bytes;
    // The buffer starts with four bytes of its own, so the test can tell a save that rolls back to
    // where it began from one that clears the whole buffer.
    bytes.writeBytes(reinterpret_cast<const uint8_t*>("keep"), 4);
    try {
        saver_.save(*engine_, false, bytes);
        FAIL() << "a C function was saved";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "invalid_script_object");
        EXPECT_STREQ(e.what(), "Can't save C Function. Make a wrapper.");
    }
    EXPECT_EQ(bytes.length(), 4u);
    EXPECT_EQ(bytes.position(), 4u);
    kestrel::ByteArray full;
    // A full save fails the same way and leaves an empty buffer empty.
    EXPECT_THROW(saver_.save(*engine_, true, full), EngineExternalError);
    EXPECT_EQ(full.length(), 0u);
}

TEST_F(SnapshotDamage, AFullSnapshotCarriesItsLevelIntoAnEngineWithoutOne) {
    for (const SampleLevels::Entry& entry : SampleLevels::All()) {
        SCOPED_TRACE(entry.file);
        start(entry.make());
        kestrel::ByteArray full;
        saver_.save(*engine_, true, full);
        // Taken from the same engine at the same rest as the full snapshot, for the comparison at
        // the end.
        const std::vector<uint8_t> shallow = bytesOf(snapshot());
        // Gets constants and a listener but no level: the level has to come out of the snapshot.
        auto bare = std::make_unique<Match3Engine>();
        bare->setConstants(&gameConstants());
        bare->setListener(&quiet_);
        std::unique_ptr<Level> held;
        // The load hands the level to held while the engine only points at it. held is declared
        // after bare and so is destroyed first, which is why bare is disposed before the scope
        // ends.
        loader_.load(bare, full, held);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(bare->level(), held.get());
        EXPECT_EQ(&bare->state(), &EngineState::ReadyForMove);
        // The level comes back as the level reader reads it (an unset hint gravity mode reads
        // as "auto"), so the level data is a fixed point from the first load on.
        kestrel::ByteArray again;
        saver_.save(*bare, true, again);
        auto second = std::make_unique<Match3Engine>();
        second->setConstants(&gameConstants());
        std::unique_ptr<Level> heldAgain;
        loader_.load(second, again, heldAgain);
        kestrel::ByteArray third;
        saver_.save(*second, true, third);
        // Compares the second and third generation, not the first: reading the level may fill in
        // values the original left unset, but reading it once more must change nothing.
        EXPECT_EQ(bytesOf(third), bytesOf(again));
        second->dispose();
        kestrel::ByteArray plain;
        saver_.save(*bare, false, plain);
        EXPECT_EQ(bytesOf(plain), shallow) << "a full and a shallow snapshot differ elsewhere";
        bare->dispose();
    }
}

TEST_F(SnapshotDamage, AFullAndAShallowSnapshotDifferOnlyInTheSaveTypeAndTheLevel) {
    start("play-scripted.match3");
    // Saves in the text form and splits it into lines; the last line has no newline after it and
    // is added after the loop.
    auto lines = [&](bool full) {
        kestrel::ByteArray text;
        saver_.save(*engine_, full, text, false);
        std::vector<std::string> out;
        std::string line;
        for (char c : text.toString()) {
            if (c != '\n') {
                line += c;
                continue;
            }
            out.push_back(line);
            line.clear();
        }
        out.push_back(line);
        return out;
    };
    std::vector<std::string> full = lines(true);
    std::vector<std::string> shallow = lines(false);
    ASSERT_EQ(full.size(), shallow.size() + 1);
    EXPECT_EQ(full[1], "\t\"save-type\":\"full\",");
    EXPECT_EQ(shallow[1], "\t\"save-type\":\"shallow\",");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(full[2].rfind("\t\"level\":\"", 0), 0u);
    full.erase(full.begin() + 1, full.begin() + 3);
    shallow.erase(shallow.begin() + 1);
    EXPECT_EQ(full, shallow);
}

TEST_F(SnapshotDamage, AFullSnapshotNeedsItsLevelDataAndAPlaceForTheLevel) {
    start("play-plain.match3");
    kestrel::ByteArray full;
    saver_.save(*engine_, true, full);
    // loadCode passes no place for a level, so even an undamaged full snapshot is refused.
    EXPECT_EQ(loadCode(full), "full_snapshot_level");

    kestrel::ByteArray bare;
    kestrel::StoreBinaryArchive archive;
    archive.setData(bare);
    // Claims to be full but holds nothing besides the save type.
    archive.storeStringID("save-type", "full");
    archive.finalize();
    const Level* before = instance_.level.get();
    try {
        loader_.load(engine_, bare, instance_.level);
        ADD_FAILURE() << "loaded";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "no_level_data");
        EXPECT_STREQ(e.what(), "no level data in full save");
    }
    // The refused load must not have emptied or replaced the caller's level.
    EXPECT_EQ(instance_.level.get(), before);

    auto empty = std::make_unique<Match3Engine>();
    empty->setConstants(&gameConstants());
    // The opposite case: a shallow snapshot brings no level, and neither the engine nor none has
    // one to offer.
    kestrel::ByteArray shallow = snapshot();
    std::unique_ptr<Level> none;
    try {
        loader_.load(empty, shallow, none);
        ADD_FAILURE() << "loaded";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "no_level");
    }
    EXPECT_EQ(none, nullptr);
    empty->dispose();
}

TEST_F(SnapshotDamage, DamagedLevelDataInAFullSnapshotLoadsOrFailsCleanly) {
    start("play-plain.match3");
    kestrel::ByteArray good;
    saver_.save(*engine_, true, good);
    int32_t failures = 0;
    const size_t length = good.length();
    // At most 200 offsets, by the same kind of step as in the sweep over all levels; most of the
    // time goes into one level here.
    for (size_t at = 0; at < length; at += 1 + length / 200) {
        kestrel::ByteArray bytes;
        bytes.writeBytes(good);
        bytes.data()[at] ^= 0x5a;
        // Taken anew on each pass, along with the level pointer, because a load that succeeds
        // replaces both the engine and instance_.level.
        const std::vector<uint8_t> before = bytesOf(snapshot());
        const Level* level = instance_.level.get();
        try {
            loader_.load(engine_, bytes, instance_.level);
        } catch (const EngineInternalError& e) {
            ADD_FAILURE() << "broken invariant at byte " << at << ": " << e.what();
        } catch (const kestrel::Error&) {
            ++failures;
            EXPECT_EQ(instance_.level.get(), level) << "a failed load replaced the level";
            EXPECT_EQ(bytesOf(snapshot()), before) << "a failed load changed the engine";
        }
    }
    EXPECT_GT(failures, 0);
}

TEST(SnapshotPortals, APortalLinkListedTwiceOrNotListedIsRefused) {
    match3::testing::AsciiBoard board(R"(
        a-.
        .-.
        portal 1,0 bottom > 0,2 top
        portal 1,2 right > 1,0 left belt
    )");
    // The board is built straight into the field; its engine waits for a move from here.
    board.engine.initailizeAfterLoad();
    EngineSaver saver;
    EngineLoader loader;
    // Saves the board with the given patches, loads it into a new engine on the same level and
    // returns the error code, or an empty string on success. The engine is disposed on both paths.
    const auto load = [&](std::vector<IntPatch::Rule> rules) -> std::string {
        kestrel::ByteArray bytes;
        kestrel::StoreBinaryArchive archive;
        archive.setData(bytes);
        IntPatch patch(archive, std::move(rules));
        saver.saveInto(board.engine, patch);
        archive.finalize();
        auto engine = std::make_unique<Match3Engine>();
        engine->setConstants(&gameConstants());
        // The snapshot is shallow, so the engine must have its level before the load.
        engine->beginPlay(*board.instance.level, 7);
        try {
            loader.load(engine, bytes);
        } catch (const EngineExternalError& e) {
            engine->dispose();
            return e.code();
        }
        // On success the link behind the portal at 1,0 must have kept its type; the board has one
        // plain link and one belt link to tell apart.
        EXPECT_EQ(engine->field().portals().findPortal(1, 0, Side::Bottom)->sourceLink->type,
                  board.field.portals().findPortal(1, 0, Side::Bottom)->sourceLink->type);
        engine->dispose();
        return std::string();
    };
    // The unpatched snapshot must load first, or the refusals below would prove nothing about the
    // patches.
    EXPECT_EQ(load({}), "");
    // The second source entry names link 0 again, so link 0 is listed twice and its own link not
    // at all.
    EXPECT_EQ(load({{"sources", "id", 1, 0}}), "duplicate_portal_link");
    EXPECT_EQ(load({{"targets", "id", 0, 99}}), "invalid_portal_link_id");
    EXPECT_EQ(load({{"portallinks", "edge", 0, 99}}), "invalid_edge_id");
}
