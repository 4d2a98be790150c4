// A level's goals on a started engine: the level tasks become goal tasks, levels whose goals
// cannot be counted are refused, and completing the tasks wins only when finishing is allowed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelTask.h"
#include "match3/level/LevelTaskType.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Call it before start, which turns the level's tasks into goal tasks. The id must name a known
// type, since the result of Find is dereferenced; the count goes in unchecked, so a negative one
// reaches the engine's own check.
void addTask(KernelRig& rig, std::string_view id, int32_t count) {
    rig.instance.level->info.tasks().push_back(LevelTask::Make(*LevelTaskType::Find(id), count));
}

// Turns the outcome of a start into one string: the error code and reason, or "started". Only an
// EngineExternalError is caught, so any other exception fails the test.
std::string refusal(KernelRig& rig) {
    try {
        rig.start();
    } catch (const EngineExternalError& e) {
        return e.code() + ": " + e.why();
    }
    return "started";
}

// Compares whole lines, so an entry must carry its parentheses and arguments exactly as logged.
bool logged(const KernelRig& rig, const std::string& entry) {
    for (const std::string& line : rig.log) {
        if (line == entry)
            return true;
    }
    return false;
}

TEST(GoalLevelTest, TheModeGoalAndTheLevelTasksBecomeGoalTasksInOrder) {
    KernelRig rig;
    rig.instance.level->info.mode = &LevelMode::Fishes;
    addTask(rig, "red", 12);
    addTask(rig, "ice", 0);
    rig.start();
    const std::vector<GoalTask*>& tasks = rig.engine.taskList().activeTasks;
    // The mode's goal comes first, then the level's tasks in the order they were added. The ice
    // task is kept although its count is 0, which makes three.
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[0]->getTaskType()->id(), "fish");
    EXPECT_EQ(tasks[0]->target, 0);
    EXPECT_EQ(tasks[1]->getTaskType()->id(), "red");
    EXPECT_EQ(tasks[1]->target, 12);
    EXPECT_FALSE(tasks[1]->needRemove());
    EXPECT_TRUE(rig.engine.field().taskManager().watcherGoals().hasIncompleteTask("red"));
    // The goals with target 0 add nothing, so the sum is the 12 of the red goal.
    EXPECT_EQ(rig.engine.taskList().getTotalTarget(), 12);
}

TEST(GoalLevelTest, AJamLevelCountsItsJamAndANegativeCountIsRefused) {
    KernelRig mode;
    mode.instance.level->info.mode = &LevelMode::Jam;
    addTask(mode, "jam", 1);
    mode.start();
    const std::vector<GoalTask*>& tasks = mode.engine.taskList().activeTasks;
    // The mode brings one jam goal and the level task another; two goals of the same type are not
    // merged.
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->getTaskType()->id(), "jam");
    EXPECT_EQ(tasks[1]->getTaskType()->id(), "jam");
    EXPECT_EQ(tasks[1]->target, 1);

    // The valid red task comes before the bad one, so the empty list at the end shows that a
    // refused start leaves no earlier goal behind.
    KernelRig negative;
    addTask(negative, "red", 3);
    addTask(negative, "stone", -2);
    EXPECT_EQ(refusal(negative),
              "level_task_negative_count: Level task 2 'stone' has count -2; a goal count must "
              "be 0 or more");
    EXPECT_TRUE(negative.engine.taskList().activeTasks.empty());
}

// Counts one chocolate layer through the field's goal watcher at tick 5.
void scoreChocolateAt5(KernelRig& rig) {
    rig.queue(5, "chocolate", Event::LAYER_NORMAL, [](Match3Engine& engine) {
        Field& field = engine.field();
        // This cover is never put into a cell, so no cell owns it: the event disposes it itself,
        // and only after the watcher has finished with it.
        CoverBound* cover = CoverBound::Make(field, CoverBound::TYPE_CHOCOLATE, 0, false);
        field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, cover);
        cover->dispose();
    });
}

TEST(GoalLevelTest, CompletedTasksWinWhenFinishingIsAllowedAndRunningOutOfMovesLoses) {
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow ? "allowFinish" : "defaults");
        KernelRig rig(1);
        rig.env.allowFinish = allow;
        rig.env.allowValeSplash = false;
        addTask(rig, "chocolate", 1);
        rig.start();
        scoreChocolateAt5(rig);
        rig.runToEnd();
        // The task completes in both runs. Only the win depends on allowFinish: without it the
        // engine goes back to waiting for a move.
        EXPECT_TRUE(rig.engine.taskList().isCompleted());
        EXPECT_EQ(rig.engine.isGoalReached(), allow);
        EXPECT_EQ(logged(rig, "onGameOverGoalReached()"), allow);
        EXPECT_EQ(&rig.engine.state(), allow ? &EngineState::GameOver : &EngineState::ReadyForMove);
    }
    // Finishing is allowed here, so the flag cannot explain the loss: one layer is counted against
    // a target of 2, and the game ends out of moves.
    KernelRig lost(0);
    lost.env.allowFinish = true;
    lost.env.allowValeSplash = false;
    addTask(lost, "chocolate", 2);
    lost.start();
    scoreChocolateAt5(lost);
    lost.runToEnd();
    EXPECT_FALSE(lost.engine.taskList().isCompleted());
    EXPECT_TRUE(logged(lost, "onGameOverOutOfMoves()"));
    EXPECT_FALSE(logged(lost, "onGameOverGoalReached()"));
    EXPECT_EQ(&lost.engine.state(), &EngineState::GameOver);
}

TEST(GoalLevelTest, ASavedTaskWritesItsDefaultsOnlyWhereTheyDiffer) {
    KernelRig rig;
    addTask(rig, "red", 4);
    rig.start();
    GoalTask* task = rig.engine.taskList().activeTasks[0];
    // Writes the task afresh on each call, so the same lambda shows its state before and after a
    // change. The JSON is finalized before the bytes are read.
    const auto saved = [task] {
        kestrel::ByteArray bytes;
        kestrel::StorePrettyJSON json;
        json.begin(bytes);
        task->save(json);
        json.finalize();
        return bytes.toString();
    };
    // The two completion fields are left out at their defaults, while a current count of 0 is
    // still written.
    EXPECT_EQ(
        saved(),
        "{\n\t\"type\":\"red\",\n\t\"current\":0,\n\t\"target\":4,\n\t\"need_remove\":false\n}");
    // The two flags are independent: a task forced complete is saved as completed even though it
    // is marked as not completable.
    task->setIncompletable();
    task->debugComplete();
    EXPECT_NE(saved().find("\"completable\":false,\n\t\"completed\":true"), std::string::npos);
}

}  // namespace
