// The goal pipeline on a real engine: pieces raise goal events, the task manager routes them
// to goal, padlock and drill tasks, goal tasks count up to their targets and score.

#include <gtest/gtest.h>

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
    int32_t onCoverGoalEvent(Field& field, const GoalEventType& kind, const Cover* cover) override {
        return TaskTypeBound::onCoverGoalEvent(field, kind, cover) * worth_;
    }

private:
    int32_t worth_;
};

// A padlock or drill task stand-in: counts what it is given, logs it, and may act on it.
class ProbeTask : public ITaskObject {
public:
    ProbeTask(std::string name, std::string_view typeId, std::vector<std::string>& log)
        : name_(std::move(name)), type_(TaskTypeRegistry::Get(typeId)), log_(log) {}

    bool isCompleted() const override { return false; }
    TaskType* getTaskType() const override { return type_; }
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

    std::function<void(Field&)> onScore;

private:
    std::string name_;
    TaskType* type_;
    std::vector<std::string>& log_;
};

GoalTask* addGoal(PieceRig& rig, TaskType* type, int32_t target, int32_t current = 0) {
    GoalTask* task = GoalTask::Make(type, target, current, false);
    rig.engine.taskList().addTask(task);
    return task;
}

TEST(GoalPipelineTest, ACappedTaskScoresOnlyTheDeltaAndQueuesItsFinishOnTheTaskLayer) {
    PieceRig rig;
    WorthType worth3(3);
    GoalTask* task = addGoal(rig, &worth3, 10, 9);
    coverIn(rig, 0, CoverBound::TYPE_CHOCOLATE, 0);
    rig.clear();
    rig.hit(0, 0);
    EXPECT_EQ(task->current, 10);
    EXPECT_TRUE(task->isCompleted());
    EXPECT_EQ(rig.engine.score(), 1) << "capped at the target: only the delta scores";
    EXPECT_TRUE(task->isRegistered()) << "the finish is queued, not yet run";
    const std::vector<std::string> lines = rig.transcript();
    const std::vector<std::string> expected{
        "goal cover_layer_destroyed chocolate",
        "164 onTaskScoreBegin(GoalTask#1, EngineObject#1, GoalEventType#1)",
        "103 onScoreChanged(EngineObject#1, none, GoalEventType#1, 1)",
        "165 onTaskScoreEnd(GoalTask#1, EngineObject#1, GoalEventType#1)",
        "goal cover_destroyed chocolate"};
    std::vector<std::string> scoring;
    for (const std::string& line : lines) {
        if (line.rfind("goal ", 0) == 0 || line.find("Score") != std::string::npos)
            scoring.push_back(line);
    }
    EXPECT_EQ(scoring, expected);
    rig.runUntil(rig.now() + 1);
    EXPECT_FALSE(task->isRegistered()) << "the finish ran on the task layer at the same tick";
    EXPECT_FALSE(rig.field.taskManager.watcherGoals().hasTask("worth"));
    ASSERT_EQ(rig.engine.taskList().activeTasks.size(), 1u) << "a level goal stays listed";
    EXPECT_TRUE(rig.engine.taskList().isCompleted());
}

}  // namespace
}  // namespace match3::testing
