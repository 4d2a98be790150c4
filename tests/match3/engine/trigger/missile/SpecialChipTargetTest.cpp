// The missile evaluation rows and scores of the diamond, frog, water fish and snail chips, and
// the road walk ahead of the character.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/EngineChipWaterFish.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/SnailChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/engine/trigger/missile/MissileRoadWalk.h"
#include "match3/engine/trigger/missile/MissileScanRig.h"
#include "match3/level/TaskTypeID.h"

using namespace match3;
using namespace match3::testing;

namespace {

using L = EvaluationStack;
using Lines = std::vector<std::string>;

std::string text(const EvalScore& s) {
    std::string out = std::to_string(s.tag) + " (";
    for (int32_t i = 0; i < EvalScore::ExtraCount; ++i)
        out += (i ? "," : "") + std::to_string(s.extra(i));
    return out + ")" + (s.targetsChip ? " chip" : "");
}

std::string layersOf(const CellEvaluation& evaluation) {
    std::string out;
    for (const EvaluationStack* l = evaluation.topStack; l; l = l->next)
        out += (out.empty() ? "" : " | ") + std::to_string(l->levels) + " c" +
               std::to_string(l->content) + " b" + std::to_string(l->blocks) +
               (l->passesHit ? " pass" : "");
    return out;
}

TEST(SpecialChipTargetTest, EachChipHasItsRowAndScoreUnderItsGoal) {
    struct Case {
        const char* name;
        std::string_view goal;
        std::function<Chip*(Field&)> make;
        std::string layers;
        std::string score;
    };
    const auto colored = [](Chip* chip, Field& field) {
        chip->colorize(field.colorSet().atIndex(1));
        return chip;
    };
    const std::vector<Case> cases{
        // A hostile chip: it stops jam and energy cubes and takes its two levels.
        {"a frog of two layers", TaskTypeID::Frog,
         [&](Field& f) { return colored(FrogChip::Make(f, 0, 1), f); },
         "2 c" + std::to_string(L::ContentChip | L::ContentGoal | L::ContentChipBadGuy) + " b" +
             std::to_string(L::BlockFall | L::BlockJamSpread | L::BlockEnergycubeSpread),
         "5 (4,0,1,0) chip"},
        {"a water fish", TaskTypeID::WaterFish,
         [&](Field& f) { return colored(EngineChipWaterFish::Make(f), f); },
         "1 c" + std::to_string(L::ContentChip | L::ContentGoal | L::ContentChipFish) + " b4 pass",
         "5 (4,0,1,0) chip"},
        // A container is secondary progress, and the goal chip's progress beats it.
        {"a snail", TaskTypeID::Snail,
         [&](Field& f) { return colored(SnailChip::Make(f, 1, 2), f); },
         "1 c" + std::to_string(L::ContentChip | L::ContentGoal | L::ContentContainer) + " b4 pass",
         "5 (4,0,1,0) chip"},
        // A diamond takes no hit: an unbreakable layer with nothing above it, so no score.
        {"a diamond", TaskTypeID::Diamond, [](Field& f) { return DiamondChip::Make(f); },
         "2147483647 c" + std::to_string(L::ContentUnbreakable) + " b4", "-2147483648 (0,0,0,0)"},
        // The character takes no hit either; while it may be swapped it does not bar the road.
        {"a character", TaskTypeID::Walk, [](Field& f) { return CharacterChip::Make(f); },
         "2147483647 c" + std::to_string(L::ContentUnbreakable) + " b4", "-2147483648 (0,0,0,0)"},
    };
    for (const Case& c : cases) {
        MissileScanRig rig(1, 3);
        rig.engine.taskList().addTask(GoalTask::Make(TaskTypeRegistry::Get(c.goal), 5, 0, false));
        rig.cell(0, 0).putChip(rig.field, c.make(rig.field));
        rig.scan();
        EXPECT_EQ(layersOf(rig.evaluation(0, 0)), c.layers) << c.name;
        EXPECT_EQ(text(rig.evaluation(0, 0).score), c.score) << c.name;
    }
}

TEST(SpecialChipTargetTest, ChipsBelowACountedDiamondAreProgressForIt) {
    // The diamond on top; a plain chip right below it is in its direct way (progress for the
    // diamond goal), the one further down is fed through a chip and is only somewhere on its
    // way: one level is not enough for that rule, so it is plain clear space. The diamond's
    // own cell has no diamond coming in.
    AsciiBoard board(R"(
        x
        a
        b
    )",
                     7, [](Field& field, EngineCell&, int32_t slot) -> Chip* {
                         if (slot < 0)
                             return DiamondChip::Make(field);
                         return NormalChip::Make(field)->withColor(field.colorSet().atIndex(slot));
                     });
    board.engine.taskList().addTask(
        GoalTask::Make(TaskTypeRegistry::Get(TaskTypeID::Diamond), 3, 0, false));
    MissileTargetSearch& search = board.field.missileLauncher().search;
    HitSource* hit =
        HitSource::Make(HitSource::ID_MISSILE, 0, 0, HitSource::FLAG_BYPASS_PROTECTION, nullptr);
    EvalScoreBuilder builder;
    builder.setMode(EvalScoreBuilder::ModeAmbermoor);
    search.scanTargetForSource(*hit, builder);
    Lines states;
    Lines scores;
    for (int32_t r = 0; r < 3; ++r) {
        const CellEvaluation& e = *search.getCellEvaluation(board.cell(r, 0));
        EXPECT_EQ(board.cell(r, 0)->diamondReachType, 10) << r;
        states.push_back(std::to_string(e.diamondState));
        scores.push_back(text(e.score));
    }
    EXPECT_EQ(states, (Lines{"2", "1", "2"}));
    EXPECT_EQ(scores, (Lines{"-2147483648 (0,0,0,0)", "5 (4,0,1,0) chip", "2 (0,0,1,0) chip"}));
    search.clearScan();
    hit->dispose();
}

TEST(SpecialChipTargetTest, TheRoadWalkMarksTheRoadAheadOfTheCharacter) {
    // The character at the left end of a road along row 0, food below it; honey on the road at
    // columns 5 and 8 bars the way.
    AsciiBoard board(
        R"(
        x a b c a b c a b c a b c a b c a b c a
        x . . . . . . . . . . . . . . . . . . .
    )",
        7, [](Field& field, EngineCell& cell, int32_t slot) -> Chip* {
            if (slot >= 0)
                return NormalChip::Make(field)->withColor(field.colorSet().atIndex(slot));
            if (cell.row == 0)
                return CharacterChip::Make(field);
            return FoodChip::Make(field, 0);
        });
    for (int32_t c = 0; c < 20; ++c)
        board.cell(0, c)->putTile(RoadTile::Make(board.field, c == 0 ? 4 : 5));
    for (int32_t c : {5, 8})
        board.cell(0, c)->putCover(board.field,
                                   CoverBound::Make(board.field, CoverBound::TYPE_HONEY, 0, false));
    auto* bear = static_cast<CharacterChip*>(board.cell(0, 0)->currentChip);
    bear->foodLevel = 1;
    bear->pendingFood = 1;
    MissileTargetSearch& search = board.field.missileLauncher().search;
    MissileLockState& locks = board.field.missileLauncher().locks;
    locks.pendingFood = 1;
    HitSource* hit =
        HitSource::Make(HitSource::ID_MISSILE, 0, 0, HitSource::FLAG_BYPASS_PROTECTION, nullptr);
    EvalScoreBuilder builder;
    builder.setMode(EvalScoreBuilder::ModeAmbermoor);
    const auto scan = [&] {
        search.clearScan();
        search.scanTargetForSource(*hit, builder);
    };
    const auto at = [&](int32_t row, int32_t column) -> const CellEvaluation& {
        return *search.getCellEvaluation(board.cell(row, column));
    };
    // "<blocked order>/<food reserve>" of each road cell after the character's.
    const auto road = [&] {
        std::string out;
        for (int32_t c = 1; c < 20; ++c)
            out += (c > 1 ? " " : "") + std::to_string(at(0, c).roadBlockedOrder) + "/" +
                   std::to_string(at(0, c).roadFoodReserve);
        return out;
    };

    scan();
    EXPECT_TRUE(search.context().walks.empty()) << "no walk without a road-walk goal";
    EXPECT_EQ(search.context().characterPath, 0);
    EXPECT_EQ(text(at(0, 5).score), "5 (0,0,1,0)");

    board.engine.taskList().addTask(
        GoalTask::Make(TaskTypeRegistry::Get(TaskTypeID::Walk), 5, 0, false));
    scan();
    const MissileScanContext& x = search.context();
    EXPECT_EQ(x.characterFood, 3) << "eaten, waiting and brought by locked missiles";
    EXPECT_EQ(x.characterPath, 4) << "the free cells before the first blocked one";
    ASSERT_EQ(x.walks.size(), static_cast<size_t>(MissileRoadWalk::MaxWalkSteps));
    EXPECT_EQ(x.walks.front(), board.cell(0, 1));
    EXPECT_EQ(x.walks.back(), board.cell(0, 16));
    EXPECT_EQ(road(),
              "-1/2 -1/1 -1/0 -1/-1 0/-2 -1/-3 -1/-4 1/-5 -1/-6 -1/-7 -1/-8 -1/-9 "
              "-1/-10 -1/-11 -1/-12 -1/-13 -1/-1 -1/-1 -1/-1");
    // Less food than free road: the food is progress for the walk; the first barrier, which
    // the food would not reach, and the second rank below a reachable first one.
    EXPECT_EQ(text(at(1, 0).score), "5 (4,0,1,0) chip");
    EXPECT_EQ(text(at(0, 5).score), "5 (3,0,1,0)");
    EXPECT_EQ(text(at(0, 8).score), "5 (3,0,1,-1)");

    // One more portion on its way covers the free road and reaches the first barrier.
    locks.pendingFood = 2;
    scan();
    EXPECT_EQ(search.context().characterFood, 4);
    EXPECT_EQ(text(at(1, 0).score), "5 (0,0,1,0) chip");
    EXPECT_EQ(text(at(0, 5).score), "5 (4,0,1,0)");
    EXPECT_EQ(text(at(0, 8).score), "5 (3,0,1,-1)");

    search.clearScan();
    locks.clear();
    hit->dispose();
}

TEST(SpecialChipTargetTest, TheRoadWalkEndsWhereARingRoadComesBackToAWalkedCell) {
    // A ring of four road cells, the character in the top left one; every cell is passable.
    MissileScanRig rig(2, 2);
    const int32_t masks[2][2] = {{4 | 8, 1 | 8}, {2 | 4, 1 | 2}};
    for (int32_t r = 0; r < 2; ++r) {
        for (int32_t c = 0; c < 2; ++c)
            rig.cell(r, c).putTile(RoadTile::Make(rig.field, masks[r][c]));
    }
    rig.cell(0, 0).putChip(rig.field, CharacterChip::Make(rig.field));
    rig.engine.taskList().addTask(
        GoalTask::Make(TaskTypeRegistry::Get(TaskTypeID::Walk), 5, 0, false));
    rig.scan();
    const MissileScanContext& x = rig.search().context();
    // Round the ring and back into the character's own cell; the next step would repeat.
    EXPECT_EQ(x.walks, (std::vector<EngineCell*>{&rig.cell(0, 1), &rig.cell(1, 1), &rig.cell(1, 0),
                                                 &rig.cell(0, 0)}));
    EXPECT_EQ(x.characterPath, 4);
    EXPECT_EQ(rig.evaluation(0, 0).roadFoodReserve, -4);
    EXPECT_EQ(rig.evaluation(0, 0).roadBlockedOrder, -1);
}

}  // namespace
