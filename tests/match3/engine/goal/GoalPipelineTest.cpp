// The goal pipeline on a real engine: pieces raise goal events, the task manager routes them
// to goal, padlock and drill tasks, goal tasks count up to their targets and score.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/goal/GoalEvent.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/task/ITaskObject.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/goal/type/instances/TaskTypeBound.h"
#include "match3/engine/support/PieceRig.h"

namespace match3::testing {
namespace {

// Puts a cover in row 0 of the given column. Levels count from 0: a chocolate at level 0 is
// destroyed by one hit, one at level 3 takes four. The cell holds the cover; the pointer is
// returned for tests that raise events with it or change its level.
CoverBound* coverIn(PieceRig& rig, int32_t column, int32_t type, int32_t level) {
    CoverBound* cover = CoverBound::Make(rig.field, type, level, false);
    rig.cell(0, column).putCover(rig.field, cover);
    return cover;
}

// Values every chocolate layer event at a fixed worth.
class WorthType : public TaskTypeBound {
public:
    explicit WorthType(int32_t worth)
        : TaskTypeBound("worth", GoalEventType::CoverLayerDestroyed, CoverBound::TYPE_CHOCOLATE),
          worth_(worth) {}
    // The base type still decides whether an event counts. Its 0 stays 0 when multiplied, so only
    // matching events get the extra worth: with a worth of 3, one layer counts as 3.
    int32_t onCoverGoalEvent(Field& field, const GoalEventType& kind, const Cover* cover) override {
        return TaskTypeBound::onCoverGoalEvent(field, kind, cover) * worth_;
    }

private:
    int32_t worth_;
};

// A padlock or drill task stand-in: counts what it is given, logs it, and may act on it.
class ProbeTask : public ITaskObject {
public:
    // The log is held by reference and shared by the probes of a test, so it records the order of
    // calls across them. It must outlive every probe that writes to it.
    ProbeTask(std::string name, std::string_view typeId, std::vector<std::string>& log)
        : name_(std::move(name)), type_(TaskTypeRegistry::Get(typeId)), log_(log) {}

    // Stays false whatever has been counted, so a probe leaves the manager only when a test
    // unregisters it.
    bool isCompleted() const override { return false; }
    TaskType* getTaskType() const override { return type_; }
    // The line is logged before the hook runs, so whatever the hook sets off, such as a nested
    // raise, appears after it in the log.
    void onScoreGoalEvent(Field& field, GoalEvent& event, int32_t count) override {
        log_.push_back(name_ + " " + std::string(event.type->id) + " " + std::to_string(count));
        if (onScore)
            onScore(field);
    }
    void onTaskTargetGrows(Field&, int32_t count) override {
        log_.push_back(name_ + " grows " + std::to_string(count));
    }
    int32_t getTargetCount() const override { return 5; }
    int32_t getCurrentCount() const override { return 0; }

    // May be empty. When set, it runs in the middle of a raise and may unregister tasks, its own
    // probe included, or raise another event.
    std::function<void(Field&)> onScore;

private:
    std::string name_;
    TaskType* type_;
    std::vector<std::string>& log_;
};

// Adds a level goal, one that stays listed after its finish. A current count above 0 starts it
// close to its target.
GoalTask* addGoal(PieceRig& rig, TaskType* type, int32_t target, int32_t current = 0) {
    GoalTask* task = GoalTask::Make(type, target, current, false);
    rig.engine.taskList().addTask(task);
    return task;
}

TEST(GoalPipelineTest, ACappedTaskScoresOnlyTheDeltaAndQueuesItsFinishOnTheTaskLayer) {
    PieceRig rig;
    WorthType worth3(3);
    // The goal starts at 9 of 10 and one layer is worth 3. The sum of 12 is capped at 10, so the
    // goal moves by 1 and the score rises by 1, not 3.
    GoalTask* task = addGoal(rig, &worth3, 10, 9);
    coverIn(rig, 0, CoverBound::TYPE_CHOCOLATE, 0);
    // Clears what placing the cover reported, so the transcript holds only the effects of the hit.
    rig.clear();
    rig.hit(0, 0);
    EXPECT_EQ(task->current, 10);
    EXPECT_TRUE(task->isCompleted());
    EXPECT_EQ(rig.engine.score(), 1) << "capped at the target: only the delta scores";
    EXPECT_TRUE(task->isRegistered()) << "the finish is queued, not yet run";
    const std::vector<std::string> lines = rig.transcript();
    // The score reports sit between the two goal events: the layer event is counted and scored in
    // full before the destroyed event is raised.
    const std::vector<std::string> expected{
        "goal cover_layer_destroyed chocolate",
        "164 onTaskScoreBegin(GoalTask#1, EngineObject#1, GoalEventType#1)",
        "103 onScoreChanged(EngineObject#1, none, GoalEventType#1, 1)",
        "165 onTaskScoreEnd(GoalTask#1, EngineObject#1, GoalEventType#1)",
        "goal cover_destroyed chocolate"};
    std::vector<std::string> scoring;
    for (const std::string& line : lines) {
        // Keeps lines that start with "goal " and lines that mention a score, so other reports of
        // the hit do not affect the comparison.
        if (line.rfind("goal ", 0) == 0 || line.find("Score") != std::string::npos)
            scoring.push_back(line);
    }
    EXPECT_EQ(scoring, expected);
    // Running up to the next tick lets the finish queued at the current tick take place.
    rig.runUntil(rig.now() + 1);
    EXPECT_FALSE(task->isRegistered()) << "the finish ran on the task layer at the same tick";
    EXPECT_FALSE(rig.field.taskManager().watcherGoals().hasTask("worth"));
    ASSERT_EQ(rig.engine.taskList().activeTasks.size(), 1u) << "a level goal stays listed";
    EXPECT_TRUE(rig.engine.taskList().isCompleted());
}

// Two tasks of each kind share one type, so the log shows who was asked. Both goals go from 0 to
// 1, while pad2 and drill2, registered second, get nothing.
TEST(GoalPipelineTest, EveryGoalSeesAnEventWhileOnlyTheFirstPadlockAndTheFirstDrillTakeIt) {
    PieceRig rig;
    std::vector<std::string> log;
    TaskType* chocolate = TaskTypeRegistry::Get("chocolate");
    GoalTask* first = addGoal(rig, chocolate, 5);
    GoalTask* second = addGoal(rig, chocolate, 5);
    ProbeTask pad1("pad1", "chocolate", log), pad2("pad2", "chocolate", log);
    ProbeTask drill1("drill1", "chocolate", log), drill2("drill2", "chocolate", log);
    TaskManager& manager = rig.field.taskManager();
    manager.registerPadlock(&pad1);
    manager.registerPadlock(&pad2);
    manager.registerDrill(&drill1);
    manager.registerDrill(&drill2);
    // Level 1 means two layers, so the hit takes one and the cover stays on the board.
    coverIn(rig, 0, CoverBound::TYPE_CHOCOLATE, 1);
    rig.hit(0, 0);
    EXPECT_EQ(first->current, 1);
    EXPECT_EQ(second->current, 1);
    EXPECT_EQ(rig.engine.score(), 2) << "one point per unit of each goal task";
    EXPECT_EQ(log, (std::vector<std::string>{"pad1 cover_layer_destroyed 1",
                                             "drill1 cover_layer_destroyed 1"}));
    EXPECT_TRUE(manager.hasPadlockTasks());
    // The manager holds plain pointers to the probes. They are locals declared after the rig and
    // so are destroyed before it, which is why they must be taken out here.
    manager.unregisterPadlock(&pad1);
    manager.unregisterPadlock(&pad2);
    EXPECT_FALSE(manager.hasPadlockTasks());
    manager.unregisterDrill(&drill1);
    manager.unregisterDrill(&drill2);
}

TEST(GoalPipelineTest, RegistrationsChangedDuringARaiseAreSafeAndNewTasksMissTheCurrentEvent) {
    PieceRig rig;
    std::vector<std::string> log;
    TaskManager& manager = rig.field.taskManager();
    CoverBound* cover = coverIn(rig, 0, CoverBound::TYPE_CHOCOLATE, 3);
    GoalTask* added = nullptr;
    // The first padlock takes the event, creates a goal (as a level script may) and leaves;
    // the goal probe after it is removed by the one before it, and never asked.
    ProbeTask pad("pad", "chocolate", log);
    ProbeTask remover("remover", "chocolate", log), removed("removed", "chocolate", log);
    // Runs in the outer and in the nested raise. The second unregister of the same probe has no
    // effect, and the check on added keeps the nested call from making another goal.
    remover.onScore = [&](Field&) {
        manager.unregisterGoal(&removed);
        if (!added)
            added = addGoal(rig, TaskTypeRegistry::Get("chocolate"), 10);
    };
    // The padlock leaves while its own event is being handled, so the nested raise finds no
    // padlock and logs no second line for it.
    pad.onScore = [&](Field&) { manager.unregisterPadlock(&pad); };
    manager.registerGoal(&remover);
    manager.registerGoal(&removed);
    manager.registerPadlock(&pad);
    // A drill that raises a nested event: it passes all watchers before the outer one goes on.
    ProbeTask drill("drill", "chocolate", log);
    // The nested raise reaches this same drill again. Without the flag each call would raise
    // another event and the recursion would not end.
    bool nested = false;
    drill.onScore = [&](Field& field) {
        if (nested)
            return;
        nested = true;
        log.push_back("nested begin");
        field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, cover);
        log.push_back("nested end");
    };
    manager.registerDrill(&drill);
    rig.hit(0, 0);
    ASSERT_NE(added, nullptr);
    // The outer event goes to the goal, the padlock and then the drill, whose hook raises the
    // nested one. That one passes the remover and the drill before the outer raise returns. The
    // removed probe appears nowhere.
    EXPECT_EQ(
        log, (std::vector<std::string>{
                 "remover cover_layer_destroyed 1", "pad cover_layer_destroyed 1",
                 "drill cover_layer_destroyed 1", "nested begin", "remover cover_layer_destroyed 1",
                 "drill cover_layer_destroyed 1", "nested end"}));
    EXPECT_EQ(added->current, 1) << "the goal made during the raise sees only the nested event";
    // A new tag makes this a separate hit. The cover began with four layers, so it is still there
    // to lose another, and the added goal now counts an ordinary event.
    rig.hit(0, 0, HitSource::ID_MATCH, 2);
    EXPECT_EQ(added->current, 2);
    manager.unregisterGoal(&remover);
    manager.unregisterDrill(&drill);
}

TEST(GoalPipelineTest, GrowthRaisesGoalTargetsWithATargetAndOnlyTheFirstPadlockTask) {
    PieceRig rig;
    std::vector<std::string> log;
    GoalTask* lava = addGoal(rig, TaskTypeRegistry::Get("hotlava"), 4);
    GoalTask* lavaX = addGoal(rig, TaskTypeRegistry::Get("hotlava_x"), 2);
    // A target of 0 stands for no target, so growth must leave it at 0; raising it to 1 would turn
    // an endless goal into one that can be finished.
    GoalTask* endless = addGoal(rig, TaskTypeRegistry::Get("hotlava"), 0);
    ProbeTask pad1("pad1", "hotlava", log), pad2("pad2", "hotlava", log);
    rig.field.taskManager().registerPadlock(&pad1);
    rig.field.taskManager().registerPadlock(&pad2);
    CoverBound* fresh = coverIn(rig, 0, CoverBound::TYPE_HOTLAVA, 0);
    // Placing the cover may report to the listener too, so its lines are dropped before the
    // growths are counted.
    rig.listener.clear();
    rig.field.taskManager().onCoverGrowsForTask(fresh);
    EXPECT_EQ(lava->target, 5);
    EXPECT_EQ(lavaX->target, 3) << "a new single-level blocker grows the whole-cover goal";
    EXPECT_EQ(endless->target, 0) << "a goal without a target never grows";
    // The level is changed by hand, so the second call sees a cover of two layers. The layer goal
    // goes from 5 to 6 and the whole-cover goal stays at 3.
    fresh->level = 1;
    rig.field.taskManager().onCoverGrowsForTask(fresh);
    EXPECT_EQ(lava->target, 6);
    EXPECT_EQ(lavaX->target, 3) << "a thickened blocker grows only the layer goal";
    EXPECT_EQ(log, (std::vector<std::string>{"pad1 grows 1", "pad1 grows 1"}));
    // The three lines are two changes of the layer goal and one of the whole-cover goal. The
    // endless goal and the padlocks add none.
    EXPECT_EQ(rig.listener.lines().size(), 3u) << "one target change report per growth";
    rig.field.taskManager().unregisterPadlock(&pad1);
    rig.field.taskManager().unregisterPadlock(&pad2);
}

TEST(GoalPipelineTest, CountTotalTasksSumsWhatIncompleteTasksStillNeed) {
    PieceRig rig;
    const GoalWatcher& goals = rig.field.taskManager().watcherGoals();
    EXPECT_EQ(goals.countTotalTasks("aquarium"), 0);
    TaskType* aquarium = TaskTypeRegistry::Get("aquarium");
    addGoal(rig, aquarium, 10, 3);
    GoalTask* done = addGoal(rig, aquarium, 5, 4);
    // Counts one unit directly, with no piece behind it, taking the goal from 4 to its target of
    // 5.
    done->countEvent(&GoalEventType::CoverLayerDestroyed, nullptr, nullptr, 1);
    ASSERT_TRUE(done->isCompleted());
    EXPECT_TRUE(goals.hasTask("aquarium"));
    // The open goal needs 10 - 3 = 7 more, and the completed one adds nothing.
    EXPECT_EQ(goals.countTotalTasks("aquarium"), 7);
    EXPECT_EQ(goals.countTotalTasks("stone"), 0);
    // A goal without a target never has enough, so the total becomes the largest int32_t. Adding
    // that to the 7 would overflow, so callers must take this value as no limit, not as a sum.
    addGoal(rig, aquarium, 0);
    EXPECT_EQ(goals.countTotalTasks("aquarium"), std::numeric_limits<int32_t>::max());
}

TEST(GoalPipelineTest, CountersFileTypesByMaskAndCountOncePerRegistration) {
    PieceRig rig;
    std::vector<std::string> log;
    TaskManager& manager = rig.field.taskManager();
    CoverBound* cover = coverIn(rig, 0, CoverBound::TYPE_CHOCOLATE, 0);
    TaskType* chocolate = TaskTypeRegistry::Get("chocolate");
    addGoal(rig, chocolate, 5);
    addGoal(rig, chocolate, 5);
    // A goal of another type, which adds nothing when a chocolate cover is counted.
    addGoal(rig, TaskTypeRegistry::Get("mine_line"), 1);
    ProbeTask pad("pad", "chocolate", log);
    manager.registerPadlock(&pad);
    rig.engine.taskList().addTrackingTask(chocolate);
    EXPECT_EQ(manager.counterPrimary().countGoalsCover(cover), 2);
    EXPECT_EQ(manager.counterAll().countGoalsCover(cover), 3);
    // The two chocolate goals and the tracking task make 3. The padlock is not part of this
    // counter: it is still registered when the count falls to 2 below.
    EXPECT_EQ(manager.counterHasGoal().countGoalsCover(cover), 3);
    EXPECT_EQ(manager.counterSecondary().countGoalsCover(cover), 2);
    EXPECT_TRUE(rig.field.hasGoals());
    rig.engine.taskList().removeTrackingTask(chocolate);
    // The second removal finds no tracking task left. It must not use up a goal's registration, so
    // the count stops at 2.
    rig.engine.taskList().removeTrackingTask(chocolate);
    EXPECT_EQ(manager.counterHasGoal().countGoalsCover(cover), 2);
    manager.unregisterPadlock(&pad);
    EXPECT_EQ(manager.counterAll().countGoalsCover(cover), 2);
}

TEST(GoalPipelineTest, AScriptTaskLeavesTheListAtItsFinishAndALevelGoalStays) {
    PieceRig rig;
    TaskType* chocolate = TaskTypeRegistry::Get("chocolate");
    // The last argument makes this a script task, removed from the list at its finish; the level
    // goal beside it differs only in that flag.
    GoalTask* script = GoalTask::Make(chocolate, 1, 0, true);
    rig.engine.taskList().addTask(script);
    GoalTask* level = addGoal(rig, chocolate, 1);
    coverIn(rig, 0, CoverBound::TYPE_CHOCOLATE, 0);
    rig.listener.clear();
    rig.hit(0, 0);
    // The hit completes both tasks but only queues their finishes, so the list changes only once
    // the tick has run.
    rig.runUntil(rig.now() + 1);
    ASSERT_EQ(rig.engine.taskList().activeTasks, std::vector<GoalTask*>{level});
    EXPECT_TRUE(level->isCompleted());
    // The level goal is still listed, yet the manager no longer has it: finishing unregisters both
    // kinds of task.
    EXPECT_FALSE(rig.field.taskManager().hasTask("chocolate"));
    int removed = 0;
    // Each comparison adds 0 or 1. A total of 1 means that the script task was reported as removed
    // and the level goal was not.
    for (const std::string& line : rig.listener.lines())
        removed += line.find("onTaskRemoved") != std::string::npos;
    EXPECT_EQ(removed, 1);
}
}  // namespace
}  // namespace match3::testing
