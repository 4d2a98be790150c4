// The target search over real tasks: level goals, padlock tasks and what they make of the
// cells' layers and scores.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/task/ITaskObject.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/trigger/missile/MissileScanRig.h"
#include "match3/level/TaskTypeID.h"

using namespace match3;
using namespace match3::testing;

namespace {

using B = EvalScoreBuilder;

// A padlock task stand-in of a task type, never completed.
class PadlockProbe : public ITaskObject {
public:
    explicit PadlockProbe(std::string_view typeId) : type_(TaskTypeRegistry::Get(typeId)) {}
    bool isCompleted() const override { return false; }
    TaskType* getTaskType() const override { return type_; }
    void onScoreGoalEvent(Field&, GoalEvent&, int32_t) override {}
    void onTaskTargetGrows(Field&, int32_t) override {}
    int32_t getTargetCount() const override { return 5; }
    int32_t getCurrentCount() const override { return 0; }

private:
    TaskType* type_;
};

// Registers the padlock task with the field for the scope.
struct Padlock {
    Padlock(Field& field, std::string_view typeId) : field(field), task(typeId) {
        field.taskManager().registerPadlock(&task);
    }
    ~Padlock() { field.taskManager().unregisterPadlock(&task); }
    Field& field;
    PadlockProbe task;
};

// Red is the exact colour with id 5: engine colour slot 4.
constexpr int32_t RedSlot = 4;

void addGoal(MissileScanRig& rig, std::string_view typeId, int32_t target) {
    rig.engine.taskList().addTask(GoalTask::Make(TaskTypeRegistry::Get(typeId), target, 0, false));
}

TEST(MissileGoalTest, AGoalCoverOverAPlainChipOverIceScoresTheCoverInAmbermoor) {
    MissileScanRig rig(1, 3);
    addGoal(rig, TaskTypeID::Honey, 5);
    rig.bound(0, 0, CoverBound::TYPE_HONEY, 1);
    rig.plainChip(0, 0, 1);
    rig.cell(0, 0).putTile(TileEngineIce::Make(rig.field, 0));
    rig.scan();
    EXPECT_EQ(rig.layers(0, 0),
              (std::vector<std::string>{"2 c3 b57", "1 c64 b4 pass", "1 c512 b2"}));
    // The cover offers (4, 0, 1, 0), the chip clear space with the chip flag, the tile
    // progress (0, 0, 0, 0) with 2 levels above it (the chip passes hits).
    EXPECT_EQ(scoreText(rig.evaluation(0, 0).score), "5 (4,0,1,0)");
}

TEST(MissileGoalTest, AChipOfALevelGoalIsSecondaryProgressInAltAndProgressInAmbermoor) {
    for (int32_t mode : {B::ModeAlt, B::ModeAmbermoor}) {
        MissileScanRig rig(1, 3);
        addGoal(rig, TaskTypeID::Red, 5);
        rig.plainChip(0, 0, RedSlot);
        rig.builder.setMode(mode);
        rig.scan();
        EXPECT_EQ(rig.layers(0, 0), (std::vector<std::string>{"1 c66 b4 pass"})) << mode;
        EXPECT_EQ(scoreText(rig.evaluation(0, 0).score),
                  mode == B::ModeAlt ? "4 (0,4,1,0) chip" : "5 (4,0,1,0) chip");
    }
}

TEST(MissileGoalTest, PadlockTasksMakeSecondaryChipsAndGoalCoversAndTheSplashTags) {
    MissileScanRig rig(1, 3);
    Padlock red(rig.field, TaskTypeID::Red);
    Padlock honey(rig.field, TaskTypeID::Honey);
    rig.plainChip(0, 0, RedSlot);
    rig.plainChip(0, 1, RedSlot);
    rig.bound(0, 1, CoverBound::TYPE_STONE, 0);
    rig.bound(0, 2, CoverBound::TYPE_HONEY, 0);
    rig.builder.setMode(B::ModeValeSplash);
    rig.scan();
    EXPECT_EQ(rig.layers(0, 0), (std::vector<std::string>{"1 c32832 b4 pass"}));
    EXPECT_EQ(rig.layers(0, 2), (std::vector<std::string>{"1 c3 b63"})) << "any task counts";
    // Goal value 2 with nothing above: the blocked splash tag; under a cover: the higher one.
    EXPECT_EQ(scoreText(rig.evaluation(0, 0).score), "7 (0,1,1,0) chip");
    EXPECT_EQ(scoreText(rig.evaluation(0, 1).score), "8 (0,1,0,0) chip");
    // A cover counted by a task (goal value 4) keeps the progress tag and the Ambermoor order.
    EXPECT_EQ(scoreText(rig.evaluation(0, 2).score), "5 (4,0,1,0)");
}

TEST(MissileGoalTest, GoalLevelsAndTheInfiniteAquariumFollowTheTasks) {
    MissileScanRig rig(1, 3);
    MissileTargetSearch& search = rig.search();
    EXPECT_EQ(search.getGoalLevel(TaskTypeID::Aquarium), 0);
    {
        Padlock aquarium(rig.field, TaskTypeID::Aquarium);
        EXPECT_EQ(search.getGoalLevel(TaskTypeID::Aquarium), 1);
    }
    addGoal(rig, TaskTypeID::Aquarium, 3);
    EXPECT_EQ(search.getGoalLevel(TaskTypeID::Aquarium), 2);
    rig.bound(0, 0, CoverBound::TYPE_AQUARIUM, 0)->infiniteFish = true;
    rig.scan();
    EXPECT_EQ(search.context().maxAquariumHits, 3);
    ASSERT_FALSE(rig.layers(0, 0).empty());
    EXPECT_EQ(rig.layers(0, 0).front().find("1073741824"), std::string::npos)
        << "breakable while aquarium units are left";
    rig.locks().pendingAquariumHits = 3;
    rig.scan();
    EXPECT_NE(rig.layers(0, 0).front().find("1073741824"), std::string::npos)
        << "as many aquarium hits on their way as units left";
}

}  // namespace
