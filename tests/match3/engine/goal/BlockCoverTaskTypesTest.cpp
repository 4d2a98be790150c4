// The goals of the block covers on real pieces: what a hit on an object adds to each goal,
// what its pieces still count on the board, how a blooplet box's growth raises a goal, and
// the bush goal's support task.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/AlternatePreset.h"
#include "match3/engine/support/PieceRig.h"

namespace match3::testing {
namespace {

// The lookup result is dereferenced unchecked, so pass only ids the registry holds.
TaskType& type(std::string_view id) {
    return *TaskTypeRegistry::Get(id);
}

// Adds a goal that starts at 0. The default target of 10 is far above what one hit gives, so a
// goal stays open while its count is read.
GoalTask* goal(PieceRig& rig, std::string_view id, int32_t target = 10) {
    GoalTask* task = GoalTask::Make(&type(id), target, 0, false);
    rig.engine.taskList().addTask(task);
    return task;
}

// Lays a 2 x 2 object, numbering its pieces down each column: piece 0 goes to row 0, piece 1 to
// row 1, and pieces 2 and 3 to the next column. With column 6, piece 3 lands at row 1, column 7.
// The returned vector is indexed by the same piece number.
template <class Make>
std::vector<Cover*> block(PieceRig& rig, int32_t column, Make make) {
    std::vector<Cover*> pieces;
    for (int32_t piece = 0; piece < 4; ++piece) {
        pieces.push_back(make(piece));
        rig.cell(piece % 2, column + piece / 2).putCover(rig.field, pieces.back());
    }
    return pieces;
}

TEST(BlockCoverTaskTypesTest, EachGoalCountsItsObjectsEventsOnceAndItsPiecesOnTheBoard) {
    PieceRig rig(2, 14);
    EngineColor* red = rig.field.colorSet().atIndex(4);
    const auto ducks = block(rig, 0, [&](int32_t p) {
        return CoverDucksPiece::Make(rig.field, p, p ? 0 : 2, p ? 0 : 2);
    });
    const auto cage =
        block(rig, 2, [&](int32_t p) { return CoverCagePiece::Make(rig.field, p, p ? 0 : 1); });
    const auto box =
        block(rig, 4, [&](int32_t p) { return CoverBloopletPiece::Make(rig.field, p, p ? 0 : 1); });
    const auto shelf = block(rig, 6, [&](int32_t p) {
        return CoverBookshelfPiece::Make(rig.field, p, p ? 0 : 2, false);
    });
    // Piece 3 alone gets a null color, which is why it counts 0 below while piece 1 counts 1.
    const auto cream = block(rig, 8, [&](int32_t p) {
        return CoverIceCreamPiece::Make(rig.field, p % 2, p / 2, p == 3 ? nullptr : red, false);
    });
    const auto berry =
        block(rig, 10, [&](int32_t p) { return CoverBoomberryPiece::Make(rig.field, p, 0); });
    const auto jewel = block(rig, 12, [&](int32_t p) {
        return CoverJewelBoxPiece::Make(rig.field, CoverJewelBoxPiece::SMALL, p % 2, p / 2, 2, red);
    });
    // These counts are read before any hit, one piece at a time. A cage counts 1 on each piece
    // asked, while the shelf counts 2 on piece 0 and nothing on piece 2.
    EXPECT_EQ(type("cage").countGoalsCover(cage[3]), 1) << "every piece";
    EXPECT_EQ(type("blooplet_box").countGoalsCover(box[1]), 1);
    EXPECT_EQ(type("book").countGoalsCover(shelf[0]), 2) << "the main piece holds the books";
    EXPECT_EQ(type("book").countGoalsCover(shelf[2]), 0);
    EXPECT_EQ(type("icecream").countGoalsCover(cream[1]), 1);
    EXPECT_EQ(type("icecream").countGoalsCover(cream[3]), 0) << "no ball";
    EXPECT_EQ(type("duck").countGoalsCover(ducks[2]), 1);
    EXPECT_EQ(type("cage").countGoalsCover(ducks[0]), 0);

    const char* ids[] = {"duck", "cage",     "blooplet",  "blooplet_box",
                         "book", "icecream", "boomberry", "jewel"};
    std::vector<GoalTask*> goals;
    for (const char* id : ids)
        goals.push_back(goal(rig, id));
    // Two pieces of every object with one tag: one level each.
    for (int32_t column = 0; column < 14; column += 2) {
        // Piece 0 and piece 3 of the same object are hit under one tag, so the second hit adds
        // nothing to the goal. For column 4 the hits fall at (0, 4) and (1, 5), both with tag 5;
        // the next object uses tag 7.
        rig.hit(0, column, HitSource::ID_DEBUG, 1 + column);
        rig.hit(1, column + 1, HitSource::ID_DEBUG, 1 + column);
    }
    std::vector<int32_t> counts;
    for (GoalTask* task : goals)
        counts.push_back(task->current);
    // Seven objects feed eight goals, because the box at column 4 scores for both blooplet goals.
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(cage[0]->isDestroyed()) << "the cage goal counts the destroyed cage once";
}

TEST(BlockCoverTaskTypesTest, ABloopletBoxRefillingRaisesTheLayerGoalButNotTheBoxGoal) {
    PieceRig rig(2, 2);
    const auto box =
        block(rig, 0, [&](int32_t p) { return CoverBloopletPiece::Make(rig.field, p, p ? 0 : 2); });
    GoalTask* layers = goal(rig, "blooplet");
    GoalTask* boxes = goal(rig, "blooplet_box");
    // The turn begins for all four pieces, with no hit in between, before piece 0 sleeps. After
    // that its count has gone from 2 to 3.
    for (int32_t p = 0; p < 4; ++p)
        rig.cell(p % 2, p / 2).covers.onTurnBegins(rig.field);
    box[0]->sleep(rig.field);
    EXPECT_EQ(static_cast<CoverBloopletPiece*>(box[0])->count, 3);
    // The one new layer raises the layer target from 10 to 11. No box was added, so the box target
    // stays.
    EXPECT_EQ(layers->target, 11);
    EXPECT_EQ(boxes->target, 10);
}

TEST(BlockCoverTaskTypesTest, ABushGoalHoldsBackAGoldenTileGoalRightBehindItUntilItFinishes) {
    // The preset decides which golden tile type the support task gets, so the same steps run under
    // both.
    for (bool alternate : {false, true}) {
        PieceRig rig(1, 1, alternate ? alternatePiecesPreset() : EnginePresetRegistry::Ambermoor);
        GoalTask* bush = goal(rig, "bush", 1);
        GoalTask* red = goal(rig, "red", 5);
        rig.engine.taskList().postRegister();
        // A reference to the live list, so the size checked after the second postRegister is the
        // current one.
        const std::vector<GoalTask*>& tasks = rig.engine.taskList().activeTasks;
        ASSERT_EQ(tasks.size(), 3u);
        EXPECT_EQ(tasks[0], bush);
        EXPECT_EQ(tasks[2], red);
        GoalTask* support = tasks[1];
        EXPECT_EQ(support->getTaskType()->id(), alternate ? "gold_tile_x" : "gold_tile");
        EXPECT_EQ(support->target, 1);
        // The count already equals the target, so only the completable flag keeps this task from
        // finishing.
        EXPECT_EQ(support->current, 1);
        EXPECT_FALSE(support->isCompletable());
        rig.engine.taskList().postRegister();
        EXPECT_EQ(tasks.size(), 3u) << "found again, not made twice";
        // No tick runs here, so the test marks the bush complete and calls its finish hook by
        // hand. The hook is what releases the support task.
        bush->debugComplete();
        type("bush").onTaskFinished(rig.engine, *bush);
        EXPECT_TRUE(support->isCompletable());
        rig.engine.taskList().postRegister();
        EXPECT_TRUE(support->isCompletable()) << "a finished goal holds its support back no more";
    }
}

}  // namespace
}  // namespace match3::testing
