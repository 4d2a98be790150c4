// The missile search's view of the obstacle chips: each answers the evaluation's questions for
// itself (levels, goal, time sensitivity, container, food, whether the missile's hit takes).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/trigger/missile/CellEvaluation.h"
#include "match3/engine/trigger/missile/EvaluationStack.h"
#include "match3/engine/trigger/missile/MissileScanRig.h"
#include "match3/level/TaskTypeID.h"

using namespace match3;
using namespace match3::testing;

namespace {

using L = EvaluationStack;
using Lines = std::vector<std::string>;

// Writes the same text as MissileScanRig::layers() but without " pass", so an expected line also
// states that the layer does not pass the hit on.
std::string layer(int32_t levels, int32_t content, int32_t blocks) {
    return std::to_string(levels) + " c" + std::to_string(content) + " b" + std::to_string(blocks);
}

TEST(ObstacleChipEvaluationTest, EachObstacleChipIsOneLayerOfItsLevels) {
    constexpr int32_t Bad = L::ContentChip | L::ContentChipBadGuy;
    constexpr int32_t Blocks = L::BlockFall | L::BlockJamSpread | L::BlockEnergycubeSpread;
    // The chip is made by a function of the field because each case runs on a rig of its own,
    // which does not exist yet when the table is filled.
    struct Case {
        const char* name;
        std::function<Chip*(Field&)> make;
        std::string expected;
    };
    // The level arguments count from zero: a wafer made with 3 has 4 levels, food made with 2 has
    // 3. The bird shows a change of kind as well, since at level 0 it is awake and becomes
    // time-sensitive. A closed clam reports the largest int32_t as its levels, loses the chip
    // flags and blocks only the fall.
    const Case cases[] = {
        {"coin", [](Field& f) { return CoinChip::Make(f); },
         layer(1, Bad, Blocks | L::BlockFossil)},
        {"wafer", [](Field& f) { return WaferChip::Make(f, 3); },
         layer(4, Bad, Blocks | L::BlockFossil)},
        {"cookie", [](Field& f) { return CookieChip::Make(f, 1); },
         layer(2, Bad, Blocks | L::BlockFossil)},
        {"grass ball", [](Field& f) { return GrassBallChip::Make(f, 1, 1); },
         layer(2, Bad, Blocks | L::BlockFossil)},
        {"food", [](Field& f) { return FoodChip::Make(f, 2); },
         layer(3, Bad | L::ContentChipFood, Blocks | L::BlockFossil)},
        {"sleepy bird", [](Field& f) { return EngineChipBird::Make(f, 1); }, layer(2, Bad, Blocks)},
        {"awake bird", [](Field& f) { return EngineChipBird::Make(f, 0); },
         layer(1, Bad | L::ContentTimeSensitive, Blocks)},
        {"open clam", [](Field& f) { return EngineChipClam::Make(f, true); },
         layer(1, Bad, Blocks)},
        {"closed clam", [](Field& f) { return EngineChipClam::Make(f, false); },
         layer(2147483647, L::ContentUnbreakable, L::BlockFall)},
        {"egg", [](Field& f) { return EngineChipEgg::Make(f, 2, 1, 2); },
         layer(3, Bad | L::ContentContainer, Blocks | L::BlockFossil)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissileScanRig rig(1, 3);
        rig.cell(0, 1).putChip(rig.field, c.make(rig.field));
        rig.scan();
        // The whole list is compared, so an extra layer above or below the chip would fail too.
        EXPECT_EQ(rig.layers(0, 1), (Lines{c.expected}));
    }
}

// Tasks pile up in the engine's list and are not taken out again, so a goal added later in a test
// works beside the earlier ones.
void addGoal(MissileScanRig& rig, std::string_view typeId, int32_t target) {
    rig.engine.taskList().addTask(GoalTask::Make(TaskTypeRegistry::Get(typeId), target, 0, false));
}

TEST(ObstacleChipEvaluationTest, TheGoalsOfObstacleChipsMakeThemGoalLayersWithTheirScores) {
    constexpr int32_t Bad = L::ContentChip | L::ContentChipBadGuy;
    MissileScanRig rig(1, 3);
    addGoal(rig, TaskTypeID::Wafer, 5);
    addGoal(rig, TaskTypeID::Food, 3);
    rig.cell(0, 0).putChip(rig.field, WaferChip::Make(rig.field, 1));
    rig.cell(0, 1).putChip(rig.field, FoodChip::Make(rig.field, 0));
    // No goal asks for this chip, which makes it the measure for the two goal chips next to it.
    rig.plainChip(0, 2, 1);
    rig.scan();
    EXPECT_EQ(rig.layers(0, 0), (Lines{layer(2, Bad | L::ContentGoal, 54)}));
    EXPECT_EQ(rig.layers(0, 1), (Lines{layer(1, Bad | L::ContentGoal | L::ContentChipFood, 54)}));
    // A goal chip scores progress (tag 5) over the clear space of a plain chip (tag 2).
    EXPECT_EQ(scoreText(rig.evaluation(0, 0).score), "5 (4,0,1,0) chip");
    // The food has 1 level and the wafer 2, yet both score the same: here the goal sets the score,
    // not the number of levels.
    EXPECT_EQ(scoreText(rig.evaluation(0, 1).score), "5 (4,0,1,0) chip");
    EXPECT_EQ(scoreText(rig.evaluation(0, 2).score), "2 (0,0,1,0) chip");

    // With a walking goal, the character eats the food: no progress of its own.
    addGoal(rig, TaskTypeID::Walk, 4);
    // A second scan is needed because the layers are worked out during the scan, from the tasks
    // present at that time.
    rig.scan();
    // The food task is still in the list, but the goal flag is gone. Level, food flag and blocks
    // stay as they were, so the walking goal takes away only the progress.
    EXPECT_EQ(rig.layers(0, 1), (Lines{layer(1, Bad | L::ContentChipFood, 54)}));
}

}  // namespace
