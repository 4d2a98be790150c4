// The goals of the obstacle chips on real pieces: what their hits add to each goal, and the
// grass ball goals' support tasks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/MagicChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/AlternatePreset.h"
#include "match3/engine/support/PieceRig.h"

namespace match3::testing {
namespace {

// The lookup result is dereferenced without a check, so the id has to be one the registry knows.
// The object returned is the registry's own, not a copy.
TaskType& type(std::string_view id) {
    return *TaskTypeRegistry::Get(id);
}

// Registers the task with the rig's list, so that later hits count towards it, and returns the
// same pointer for reading its counter. The default target of 10 lies above every count expected
// in the first test (2 at most), so no task there fills up halfway.
GoalTask* goal(PieceRig& rig, std::string_view id, int32_t target = 10) {
    GoalTask* task = GoalTask::Make(&type(id), target, 0, false);
    rig.engine.taskList().addTask(task);
    return task;
}

// Each case gets its own rig, the goals it names and a single hit. Entries that expect 0 matter as
// much as the others: they show that a related goal stays untouched by the same hit.
TEST(ObstacleChipGoalsTest, EachGoalCountsWhatItsChipsLoseOrWhenTheyGo) {
    struct Case {
        const char* name;
        // A factory rather than a finished chip, because the chip must be made in the field of the
        // case's own rig, which does not exist yet when the table is built.
        std::function<Chip*(Field&)> make;
        int32_t flags;
        // Goal ids with the units one hit (and what follows it) adds.
        std::vector<std::pair<std::string_view, int32_t>> goals;
    };
    // The first two rows hit the same kind of wafer. Destroyed outright, it gives both its layers
    // to "wafer" (2) and one whole piece to "wafer_x" (1); a plain hit takes one layer, so "wafer"
    // gets 1 and "wafer_x" stays at 0.
    const Case cases[] = {
        {"a wafer with two layers destroyed outright",
         [](Field& f) { return WaferChip::Make(f, 1); },
         HitSource::FLAG_DESTROY,
         {{"wafer", 2}, {"wafer_x", 1}}},
        {"a wafer losing a layer",
         [](Field& f) { return WaferChip::Make(f, 1); },
         0,
         {{"wafer", 1}, {"wafer_x", 0}}},
        {"a coin", [](Field& f) { return CoinChip::Make(f); }, 0, {{"coin", 1}}},
        {"food losing a layer",
         [](Field& f) { return FoodChip::Make(f, 2); },
         0,
         {{"food", 1}, {"road_walk", 0}}},
        {"a grass ball converting",
         [](Field& f) { return GrassBallChip::Make(f, GrassBallChip::TYPE_DOUBLE, 0); },
         0,
         {{"grassball_double", 1}, {"grassball", 0}}},
        {"an awake bird", [](Field& f) { return EngineChipBird::Make(f, 0); }, 0, {{"bird", 1}}},
        {"a sleepy bird waking",
         [](Field& f) { return EngineChipBird::Make(f, 1); },
         0,
         {{"bird", 0}}},
        {"an open clam",
         [](Field& f) { return EngineChipClam::Make(f, true); },
         0,
         {{"pearl", 1}, {"clam", 1}}},
        {"an egg hatching",
         [](Field& f) { return EngineChipEgg::Make(f, 0, 1, 2); },
         0,
         {{"egg", 1}}},
        {"a magic chip",
         [](Field& f) { return MagicChip::Make(f, nullptr); },
         0,
         {{"magicchip", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieceRig rig(1, 3);
        std::vector<GoalTask*> tasks;
        // Tasks are added before the hit and in the order of the case's goals, which lets the
        // check below pair them by index.
        for (const auto& [id, units] : c.goals)
            tasks.push_back(goal(rig, id));
        rig.cell(0, 1).putChip(rig.field, c.make(rig.field));
        rig.at(100, [&] { rig.hit(0, 1, HitSource::ID_MATCH, 1, c.flags); });
        // Runs beyond the hit at 100 by the egg's convert time and 10 more, so that what follows a
        // hit with a delay is counted before the counters are read.
        rig.runUntil(100 + rig.constants.EggConvertTime + 10);
        for (size_t i = 0; i < tasks.size(); ++i)
            EXPECT_EQ(tasks[i]->current, c.goals[i].second) << c.goals[i].first;
    }
}

// Asks the goal types directly what a piece still on the board is worth. In the table above
// "road_walk" got nothing from a lost food layer, yet here the same kind of chip counts 1 for it.
TEST(ObstacleChipGoalsTest, FoodOnTheBoardIsWhatAWalkGoalStillNeeds) {
    PieceRig rig(1, 3);
    FoodChip* food = FoodChip::Make(rig.field, 1);
    EXPECT_EQ(type("road_walk").countGoalsChip(food), 1);
    EXPECT_EQ(type("food").countGoalsChip(food), 1);
    // The chip was never put into a cell, so the test has to dispose of it itself.
    food->dispose();
}

// Registering a grass ball goal brings a second task for the tile goal along. The cases check
// which tile goal that is, that it starts full but held back, and that finishing the ball goal
// releases it.
TEST(ObstacleChipGoalsTest, AGrassBallGoalHoldsBackItsTileGoalUntilItFinishes) {
    struct Case {
        const char* goal;
        bool alternate;
        const char* support;
    };
    // The preset makes no difference to the pink ball: both of its rows expect "grass".
    const Case cases[] = {
        {"grassball", false, "gold_tile"},
        {"grassball_double", true, "gold_tile_x"},
        {"grassball_pink", false, "grass"},
        {"grassball_pink", true, "grass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.goal) + (c.alternate ? " alternate" : ""));
        PieceRig rig(1, 1, c.alternate ? alternatePiecesPreset() : EnginePresetRegistry::Ambermoor);
        GoalTask* ball = goal(rig, c.goal, 1);
        // This call adds the support task: one goal was registered by hand, and two are active
        // afterwards.
        rig.engine.taskList().postRegister();
        const std::vector<GoalTask*>& tasks = rig.engine.taskList().activeTasks;
        // Stops the test here on a wrong size, since the next step reads index 1.
        ASSERT_EQ(tasks.size(), 2u);
        GoalTask* support = tasks[1];
        EXPECT_EQ(support->getTaskType()->id(), c.support);
        EXPECT_EQ(support->target, 1);
        EXPECT_EQ(support->current, 1);
        // The support task stands at 1 of 1 and still may not complete, so a full counter alone
        // does not decide it.
        EXPECT_FALSE(support->isCompletable());
        // The type is told directly that the ball task finished, without any hit, so the release
        // can only come from this call.
        type(c.goal).onTaskFinished(rig.engine, *ball);
        EXPECT_TRUE(support->isCompletable());
    }

    // Two grass ball goals of the golden tiles share one support task.
    PieceRig rig(1, 1);
    goal(rig, "grassball", 1);
    goal(rig, "grassball_double", 1);
    rig.engine.taskList().postRegister();
    // Two goals plus one shared support task make 3; a support task for each goal would make 4.
    EXPECT_EQ(rig.engine.taskList().activeTasks.size(), 3u);
}

}  // namespace
}  // namespace match3::testing
