/*
 * Builds small boards with PieceRig, lays padlocks over their cells and checks how padlocks lock,
 * count progress, unlock, stack and reload. The helpers register padlocks with the board's
 * PadlockManager, and hits on stones raise the goal events that the padlock tasks count. A filled
 * task queues an unlock on the board's clock, so the timed checks run past the unlock delay before
 * they look at covers, manager and transcript. Transcripts are cleared after setup where needed,
 * because activating a padlock is recorded too. The archive tests write padlocks, tasks and
 * covers, then read them back or feed in records that must be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverPadlock.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/padlock/PadlockTask.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/padlock/Padlock.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// A padlock over the cells, one task per (type id, count), added to the board.
EnginePadlock* padlockOver(PieceRig& rig, const std::string& guid,
                           const std::vector<std::pair<int32_t, int32_t>>& cells,
                           const std::vector<std::pair<const char*, int32_t>>& tasks) {
    // The pointer stays usable for the tests after it goes to the manager, and they never delete
    // it themselves.
    auto* padlock = new EnginePadlock(guid);
    for (const auto& [row, column] : cells)
        padlock->addCell(row, column);
    // Tasks keep the order given here, so tests can pick them by index through tasks[0] and
    // tasks[1].
    for (const auto& [id, count] : tasks)
        padlock->addTask(TaskTypeRegistry::Get(id), count);
    rig.field.padlockManager().add(padlock);
    // Refreshing the actives before returning lets callers check active() and isCovered() at once.
    // It also means the activation lines are already in the transcript, so tests that don't want
    // them call clear() next.
    rig.field.padlockManager().updateActives();
    return padlock;
}

CoverBound* stoneAt(PieceRig& rig, int32_t row, int32_t column) {
    // The 0 counts layers beyond the first, so this stone goes with a single hit. Other tests pass
    // 1 or 2 to get stones of two or three layers.
    CoverBound* stone = CoverBound::Make(rig.field, CoverBound::TYPE_STONE, 0, false);
    rig.cell(row, column).putCover(rig.field, stone);
    return stone;
}

CoverPadlock* coverAt(PieceRig& rig, int32_t row, int32_t column) {
    // The cast is unchecked and relies on the Padlock layer holding nothing but a CoverPadlock. A
    // cell without such a cover yields null, which tests compare against after an unlock.
    return static_cast<CoverPadlock*>(rig.cell(row, column).covers.find(CoverLayer::Padlock));
}

TEST(EnginePadlockTest, APadlockLocksItsCellsUntilItsTaskIsDoneThenUnlocksAfterItsDelay) {
    PieceRig rig(1, 3);
    const EngineConstants& k = rig.constants;
    NormalChip* chip = NormalChip::Make(rig.field);
    rig.cell(0, 0).putChip(rig.field, chip);
    EnginePadlock* padlock = padlockOver(rig, "p1", {{0, 0}, {0, 1}}, {{"stone", 1}});
    EXPECT_EQ(rig.transcript(), (Lines{"186 onPadlockActive(EnginePadlock#1, true)"}));
    ASSERT_NE(coverAt(rig, 0, 0), nullptr);
    EXPECT_TRUE(rig.cell(0, 0).covers.isAnyBlocker());
    // Even a destroying hit that bypasses protection has to stop at the cover, so the chip beneath
    // must not start decaying.
    rig.hit(0, 0, HitSource::ID_DEBUG, 1,
            HitSource::FLAG_DESTROY | HitSource::FLAG_BYPASS_PROTECTION);
    EXPECT_FALSE(chip->isDecaying()) << "no hit gets past the padlock cover";

    // The stone stands in column 2, outside the padlock's two cells, because a hit on a locked
    // cell would be stopped by the padlock cover.
    stoneAt(rig, 0, 2);
    rig.clear();
    rig.at(100, [&] { rig.hit(0, 2, HitSource::ID_MATCH, 2); });
    // The delay starts when the task fills, at the hit at 100. With two cells and the default
    // delays worked out in the next test it is 1000 + 2000 + 0 + 750 = 3750, so the unlock falls
    // at 3850 and the run ends at 3851.
    const int32_t unlock = 100 + padlock->unlockDelay(rig.constants);
    rig.runUntil(unlock + 1);
    const Lines lines = rig.transcript();
    // The order matters: the score comes before the announced unlock, and both come before the
    // stone's own destruction is reported. After the delay the padlock's removal is reported
    // first, then the covers of its two cells are destroyed and decay.
    const Lines expected{
        "goal cover_layer_destroyed stone",
        "182 onPadlockScore(PadlockTask#1, GoalEvent#1, 1)",
        "184 onPadlockUnlocks(EnginePadlock#1)",
        "goal cover_destroyed stone",
        "58 onCoverDestroyed(Cover#1, " + std::to_string(100 + k.StoneDestroyTime) + ")",
        "185 onPadlockRemoved(EnginePadlock#1)",
        "58 onCoverDestroyed(Cover#2, 0)",
        "60 onCoverDecays(Cover#2)",
        "58 onCoverDestroyed(Cover#3, 0)",
        "60 onCoverDecays(Cover#3)"};
    // The slices below step five lines in from either end, so a shorter transcript has to stop the
    // test here.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5),
              Lines(expected.begin(), expected.begin() + 5));
    // The start and the end are compared separately, which leaves room for lines recorded between
    // the hit and the unlock.
    EXPECT_EQ(Lines(lines.end() - 5, lines.end()), Lines(expected.begin() + 5, expected.end()));
    EXPECT_EQ(coverAt(rig, 0, 0), nullptr);
    EXPECT_EQ(coverAt(rig, 0, 1), nullptr);
    EXPECT_TRUE(rig.field.padlockManager().padlocks().empty());
    // Removing the padlock must also withdraw its task from the watcher, or later stones would
    // still be matched against it.
    EXPECT_FALSE(rig.field.taskManager().watcherPadlocks().hasTask("stone"));
}

TEST(EnginePadlockTest, TheUnlockDelayOfANineCellPadlockIsBothDelaysAndNineSamples) {
    PieceRig rig(3, 3);
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            cells.push_back({r, c});
    // No tasks are needed, since the delay is worked out from the cells and the constants alone.
    EnginePadlock* nine = padlockOver(rig, "nine", cells, {});
    // 1000 + 2000 + samples 0 to 8 of the ramp 0 .. 3000 in 4 steps (0, 750, 1500, 2250, then
    // 3000 from sample 4 on).
    EXPECT_EQ(nine->unlockDelay(rig.constants), 22500);
    EnginePadlock* one = padlockOver(rig, "one", {{0, 0}}, {});
    // A single cell takes only sample 0 of the ramp, which is 0, leaving 1000 + 2000. The larger
    // padlock already lying over this cell does not add to it.
    EXPECT_EQ(one->unlockDelay(rig.constants), 3000);
}

// Stacking follows the order of adding. Sharing a single cell, here (0, 1), is enough to cover the
// whole earlier padlock and stop it counting, although its other cell (0, 0) stays free.
TEST(EnginePadlockTest, ALaterPadlockCoversAnEarlierOneUntilItUnlocks) {
    PieceRig rig(1, 4);
    EnginePadlock* under = padlockOver(rig, "under", {{0, 0}, {0, 1}}, {{"stone", 1}});
    rig.clear();
    EnginePadlock* over = padlockOver(rig, "over", {{0, 1}}, {{"stone", 1}});
    // The earlier padlock is reported as covered and then inactive before the later one becomes
    // active.
    EXPECT_EQ(rig.transcript(), (Lines{"187 onPadlockCovered(EnginePadlock#1, true)",
                                       "186 onPadlockActive(EnginePadlock#1, false)",
                                       "186 onPadlockActive(EnginePadlock#2, true)"}));
    EXPECT_TRUE(under->isCovered());
    EXPECT_FALSE(under->active());
    EXPECT_TRUE(over->active());
    EXPECT_EQ(coverAt(rig, 0, 1)->getTopPadlock(), over);
    // The shared cell has one cover object listing both padlocks, not two covers. That cover has
    // to outlive the first unlock.
    EXPECT_EQ(coverAt(rig, 0, 1)->padlocks.size(), 2u);

    // Two separate stones are needed: one fills the upper padlock's task, the other is kept until
    // the lower padlock is free to count.
    stoneAt(rig, 0, 2);
    stoneAt(rig, 0, 3);
    rig.at(10, [&] { rig.hit(0, 2, HitSource::ID_MATCH, 1); });
    // The upper padlock has one cell, so its delay is 3000. It unlocks at 3010 and the run stops
    // at 3011.
    rig.runUntil(10 + over->unlockDelay(rig.constants) + 1);
    EXPECT_EQ(rig.field.padlockManager().padlocks(), (std::vector<EnginePadlock*>{under}));
    EXPECT_FALSE(under->isCovered());
    EXPECT_TRUE(under->active()) << "uncovered at once";
    ASSERT_NE(coverAt(rig, 0, 1), nullptr) << "the earlier padlock still holds the cell";
    EXPECT_EQ(coverAt(rig, 0, 1)->getTopPadlock(), under);
    EXPECT_EQ(under->tasks[0]->getCurrent(), 0) << "it counted nothing while covered";
    rig.hit(0, 3, HitSource::ID_MATCH, 2);
    EXPECT_EQ(under->tasks[0]->getCurrent(), 1);
}

TEST(EnginePadlockTest, AnEventGoesToTheFirstActivePadlockThatCountsItAndNoFurther) {
    PieceRig rig(2, 4);
    // The frame spans row 0 alone at first. The padlock named "outside" has one cell in it and one
    // in row 1, and a single cell out of frame is enough to keep it inactive.
    rig.field.setActiveFrame(0, 0, 0, 3);
    EnginePadlock* outside = padlockOver(rig, "outside", {{0, 0}, {1, 0}}, {{"stone", 5}});
    EnginePadlock* first = padlockOver(rig, "first", {{0, 1}}, {{"stone", 1}});
    EnginePadlock* second = padlockOver(rig, "second", {{0, 2}}, {{"stone", 2}});
    EXPECT_FALSE(outside->isInFrame());
    EXPECT_FALSE(outside->active());
    // Level 2 makes a stone of three layers, so it takes the three hits below before it is gone.
    CoverBound* stone = CoverBound::Make(rig.field, CoverBound::TYPE_STONE, 2, false);
    rig.cell(0, 3).putCover(rig.field, stone);
    // Each hit carries a fresh tag, so no two of them can pass for the same blast.
    for (int32_t tag = 1; tag <= 3; ++tag)
        rig.hit(0, 3, HitSource::ID_MATCH, tag);
    EXPECT_EQ(outside->tasks[0]->getCurrent(), 0);
    // The first padlock stops at its target of 1, and what follows is left to the second one,
    // which reaches its target of 2.
    EXPECT_EQ(first->tasks[0]->getCurrent(), 1);
    EXPECT_EQ(second->tasks[0]->getCurrent(), 2) << "the third layer and the whole stone";

    // Widening the frame to row 1 is enough to activate the padlock; the test does not call
    // updateActives again.
    rig.field.setActiveFrame(0, 0, 1, 3);
    EXPECT_TRUE(outside->active()) << "the frame moved over it";
}

TEST(EnginePadlockTest, APadlockKeepsHitsOffThePlatesOfItsInnerBorders) {
    PieceRig rig(1, 3);
    // This border lies between two locked cells, while the next one has a locked cell on its left
    // side only. A border counts as covered when the padlock holds both of its cells.
    EngineBorder* inner = rig.field.borderSet.getOrCreateBorder(0, 0, Side::Right);
    EngineBorder* outer = rig.field.borderSet.getOrCreateBorder(0, 1, Side::Right);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(outer, nullptr);
    inner->putPlate(rig.field, PlateBlocker::Make());
    outer->putPlate(rig.field, PlateBlocker::Make());
    padlockOver(rig, "p", {{0, 0}, {0, 1}}, {});
    EXPECT_TRUE(rig.field.padlockManager().coversBorder(*inner));
    EXPECT_FALSE(rig.field.padlockManager().coversBorder(*outer));
    rig.hitBorder(inner);
    rig.hitBorder(outer);
    // Both plates took the same kind of hit, so the single goal line shows that the inner plate
    // was kept.
    EXPECT_EQ(rig.goals.texts(), (Lines{"goal plate_destroy blocker"}));
}

TEST(EnginePadlockTest, AWaveRemovingAPadlockWithAQueuedUnlockWithdrawsIt) {
    PieceRig rig(1, 3);
    EnginePadlock* padlock = padlockOver(rig, "p", {{0, 0}}, {{"stone", 1}});
    stoneAt(rig, 0, 2);
    // One stone fills the target of 1 and queues the unlock, which would run only after the delay.
    rig.hit(0, 2, HitSource::ID_MATCH, 1);
    ASSERT_TRUE(padlock->isUnlockQueued());
    rig.field.padlockManager().remove(padlock);
    EXPECT_FALSE(padlock->isUnlockQueued());
    EXPECT_EQ(coverAt(rig, 0, 0), nullptr);
    // The replacement takes the same guid and the same cell on purpose. A leftover unlock that
    // looked its padlock up by guid or by cell would remove this one instead.
    EnginePadlock* replacement = padlockOver(rig, "p", {{0, 0}}, {{"stone", 1}});
    rig.clear();
    // The removed padlock is still readable here and gives the moment its unlock would have been
    // due. Running one step beyond it proves that nothing fires.
    rig.runUntil(padlock->unlockDelay(rig.constants) + 1);
    for (const std::string& line : rig.transcript())
        EXPECT_EQ(line.find("Padlock"), std::string::npos) << "no unlock of the removed padlock";
    EXPECT_EQ(rig.field.padlockManager().findByGuid("p"), replacement);
    EXPECT_NE(coverAt(rig, 0, 0), nullptr);
}

TEST(EnginePadlockTest, TaskTypesTheEngineDoesNotKnowAreRefusedNamingThePadlock) {
    // The owner is there to lend its guid to the error text, so it needs no cells and no board.
    EnginePadlock owner("g8");
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    store.storeStringID("type", "nonsense");
    store.storeInt("current", 0);
    store.storeInt("target", 1);
    store.finalize();
    // Rewinding is needed because the same buffer was just written; the reader has to start at the
    // first byte.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    try {
        PadlockTask::Read(&owner, reader)->dispose();
        // Reached only if the unknown type was accepted, in which case the task has already been
        // disposed of.
        ADD_FAILURE();
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "unknown_padlock_task_type");
        EXPECT_EQ(e.why(), "Padlock 'g8' has a task of unknown type 'nonsense'");
    }
}

TEST(EnginePadlockTest, ALevelPadlockKeepsItsCellsTasksAndGuid) {
    Padlock* level = Padlock::Make();
    level->guid = "lvl";
    level->add(1, 0);
    level->add(0, 1);
    level->addTask(LevelTask::Make(*LevelTaskType::Find("stone"), 3));
    level->addTask(LevelTask::Make(*LevelTaskType::Find("red"), 7));
    EnginePadlock* padlock = EnginePadlock::FromLevel(*level);
    // The level object goes before the checks, so the engine padlock must hold its own guid, cells
    // and tasks.
    level->dispose();
    EXPECT_EQ(padlock->guid, "lvl");
    ASSERT_EQ(padlock->cells.size(), 2u);
    EXPECT_TRUE(padlock->hasCell(1, 0));
    EXPECT_TRUE(padlock->hasCell(0, 1));
    ASSERT_EQ(padlock->tasks.size(), 2u);
    EXPECT_EQ(padlock->tasks[0]->getTaskType()->id(), "stone");
    EXPECT_EQ(padlock->tasks[0]->getTarget(), 3);
    EXPECT_EQ(padlock->tasks[1]->getTaskType()->id(), "red");
    EXPECT_EQ(padlock->tasks[1]->getTarget(), 7);
    // This padlock was never handed to a manager, so the test has to delete it.
    delete padlock;
}

TEST(EnginePadlockTest, TheManagerAndTheCoversRoundTripAndAnUnknownGuidIsRefused) {
    PieceRig rig(1, 3);
    padlockOver(rig, "a", {{0, 0}, {0, 1}}, {{"stone", 2}, {"red", 4}});
    // The overlap at (0, 1) gives that cell a cover with two padlocks, so the saved list has an
    // order worth checking.
    padlockOver(rig, "b", {{0, 1}}, {});
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    // Padlocks are written ahead of the cover, and read back in that order below, because a cover
    // finds its padlocks among those the manager already holds.
    rig.field.padlockManager().save(store);
    store.storeListBegin("cover");
    store.storeListElementBegin();
    coverAt(rig, 0, 1)->save(store);
    store.storeListElementEnd();
    store.storeListEnd();
    store.finalize();

    PieceRig other(1, 3);
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    other.field.padlockManager().read(reader);
    ASSERT_TRUE(reader.beginReadList("cover"));
    ASSERT_TRUE(reader.beginReadListElement());
    Cover* cover = engine::CoverRegistry::Make(other.field, "padlock", reader);
    reader.endReadListElement();
    reader.endReadList();
    reader.finalize();
    const std::vector<EnginePadlock*>& read = other.field.padlockManager().padlocks();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->guid, "a");
    ASSERT_EQ(read[0]->tasks.size(), 2u);
    EXPECT_EQ(read[0]->tasks[1]->getTaskType()->id(), "red");
    EXPECT_EQ(read[0]->tasks[1]->getTarget(), 4);
    EXPECT_EQ(read[0]->cells.size(), 2u);
    auto* padlockCover = dynamic_cast<CoverPadlock*>(cover);
    ASSERT_NE(padlockCover, nullptr);
    // Pointers are compared, not contents: the loaded cover must refer to the new board's own
    // padlocks, in stacking order, and not to copies.
    EXPECT_EQ(padlockCover->padlocks, (std::vector<EnginePadlock*>{read[0], read[1]}));
    // The cover was never put on a cell, so the test disposes of it.
    cover->dispose();

    // The same bytes are read for a board without padlocks. Skipping the manager's part and going
    // straight to "cover" leaves the saved guids with nothing to match.
    PieceRig empty(1, 1);
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive again;
    again.setData(buffer);
    ASSERT_TRUE(again.beginReadList("cover"));
    ASSERT_TRUE(again.beginReadListElement());
    try {
        engine::CoverRegistry::Make(empty.field, "padlock", again);
        ADD_FAILURE();
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "invalid-padlock-guid");
        EXPECT_EQ(e.why(), "Cannot find matching padlock to load padlock cover");
    }
}

TEST(EnginePadlockTest, ASavedPadlockCoverWithoutPadlocksIsRefused) {
    // An empty "padlocks" list and a missing one must end in the same error, since either would
    // give a cover that belongs to no padlock.
    for (bool withList : {true, false}) {
        SCOPED_TRACE(withList ? "an empty list" : "no list");
        kestrel::ByteArray buffer;
        kestrel::StoreBinaryArchive store;
        store.setData(buffer);
        store.storeListBegin("cover");
        store.storeListElementBegin();
        if (withList) {
            store.storeListBegin("padlocks");
            store.storeListEnd();
        }
        store.storeListElementEnd();
        store.storeListEnd();
        store.finalize();
        PieceRig rig(1, 1);
        buffer.setPosition(0);
        kestrel::ReadBinaryArchive reader;
        reader.setData(buffer);
        ASSERT_TRUE(reader.beginReadList("cover"));
        ASSERT_TRUE(reader.beginReadListElement());
        try {
            engine::CoverRegistry::Make(rig.field, "padlock", reader)->dispose();
            ADD_FAILURE() << "accepted";
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), "invalid-padlock-cover");
            EXPECT_EQ(e.why(), "A padlock cover holds no padlock");
        }
    }
}

TEST(EnginePadlockTest, AGrownTargetIsCountedOnAndTasksDoneFromTheStartNeverUnlock) {
    PieceRig rig(1, 3);
    EnginePadlock* padlock = padlockOver(rig, "grows", {{0, 0}}, {{"stone", 1}});
    // A target of 0 is met from the start, so no event can ever fill it.
    EnginePadlock* done = padlockOver(rig, "done", {{0, 1}}, {{"stone", 0}});
    EnginePadlock* empty = padlockOver(rig, "empty", {{0, 1}}, {});
    CoverBound* stone = CoverBound::Make(rig.field, CoverBound::TYPE_STONE, 1, false);
    rig.cell(0, 2).putCover(rig.field, stone);
    rig.clear();
    // Growth is reported by hand. The active stone task goes from a target of 1 to 2, which
    // matches the two layers this stone was made with.
    rig.field.taskManager().onCoverGrowsForTask(stone);
    EXPECT_EQ(padlock->tasks[0]->getTarget(), 2);
    EXPECT_EQ(rig.transcript(), (Lines{"183 onPadlockTaskIncrease(PadlockTask#1, 1)"}));
    rig.hit(0, 2, HitSource::ID_MATCH, 1);
    rig.hit(0, 2, HitSource::ID_MATCH, 2);
    EXPECT_EQ(padlock->tasks[0]->getCurrent(), 2) << "both layers of the stone";
    // The grown target was reached at 2 of 2; after the first hit the count stood at 1 of 2.
    EXPECT_TRUE(padlock->isUnlockQueued());
    EXPECT_FALSE(done->isUnlockQueued()) << "completion is looked at only when a task fills";
    EXPECT_FALSE(empty->isUnlockQueued());
}

}  // namespace
