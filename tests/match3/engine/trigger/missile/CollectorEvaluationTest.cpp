// The missile search's view of nests, chests and banks, receivers and padlock covers: each
// answers the evaluation's questions for itself.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverChest.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/engine/field/cover/CoverPadlock.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/engine/trigger/missile/CellEvaluation.h"
#include "match3/engine/trigger/missile/EvaluationStack.h"
#include "match3/engine/trigger/missile/MissileScanRig.h"
#include "match3/level/Direction.h"

using namespace match3;
using namespace match3::testing;

namespace {

using L = EvaluationStack;
using Lines = std::vector<std::string>;

// The leading space and the "c" fit the content field of a printed layer, "<levels> c<content>
// b<number>". The flag is OR-ed in, so unbreakable(0) is the flag alone and a receiver's own bit
// shares the same number.
std::string unbreakable(int32_t content) {
    return " c" + std::to_string(L::ContentUnbreakable | content);
}

// Two pieces side by side make one nest. With both intact the layer at (0,0) has 3 levels; once
// the second piece has status 0, the layer at (0,1) has 2 and carries the time-sensitive bit as
// well. The scan is repeated after the write so that the layers reflect the new status.
TEST(CollectorEvaluationTest, ANestThatLostABirdIsTimeSensitive) {
    MissileScanRig rig(1, 3);
    auto* first = CoverNestPiece::Make(rig.field, &Direction::Horizontal, 0, 1);
    auto* second = CoverNestPiece::Make(rig.field, &Direction::Horizontal, 1, 1);
    rig.cell(0, 0).putCover(rig.field, first);
    rig.cell(0, 1).putCover(rig.field, second);
    rig.scan();
    EXPECT_EQ(rig.layers(0, 0), (Lines{"3 c1 b63"}));
    second->status = 0;
    rig.scan();
    EXPECT_EQ(rig.layers(0, 1),
              (Lines{"2 c" + std::to_string(L::ContentCover | L::ContentTimeSensitive) + " b63"}));
}

TEST(CollectorEvaluationTest, AChestIsBreakableOnlyWhileABankIsOnTopOfAnActiveCell) {
    MissileScanRig rig(1, 3);
    rig.cell(0, 0).putCover(rig.field, CoverChest::Make(rig.field));
    rig.scan();
    // The fatal form matters: the next line indexes element 0, which must not be read from an
    // empty vector.
    ASSERT_EQ(rig.layers(0, 0).size(), 1u);
    EXPECT_NE(rig.layers(0, 0)[0].find(unbreakable(0)), std::string::npos) << rig.layers(0, 0)[0];
    rig.cell(0, 2).putCover(rig.field, CoverBank::Make(rig.field, 2));
    rig.scan();
    // The level count is INT32_MAX, the number an overtargeted layer also has, so the content
    // field without the unbreakable bit is what shows that the chest can be hit. The bank stands
    // two cells away, so the two need not touch.
    EXPECT_EQ(rig.layers(0, 0), (Lines{"2147483647 c1 b63"}));
    ASSERT_EQ(rig.layers(0, 2).size(), 1u);
    EXPECT_NE(rig.layers(0, 2)[0].find(unbreakable(0)), std::string::npos) << "a bank takes no hit";
}

TEST(CollectorEvaluationTest, AnEnergycubeReceiverOnTopMarksItsNeighboursForCubes) {
    MissileScanRig rig(2, 3);
    rig.cell(0, 1).putCover(rig.field,
                            CoverReciever::Make(rig.field, CoverReciever::TYPE_ENERGYCUBE));
    rig.scan();
    ASSERT_EQ(rig.layers(0, 1).size(), 1u);
    EXPECT_NE(rig.layers(0, 1)[0].find(unbreakable(L::ContentEnergycubeReceiver)),
              std::string::npos)
        << rig.layers(0, 1)[0];
    // Only cells sharing a side with (0,1) are marked: left, right and below. The diagonal (1,0)
    // and the receiver's own cell stay unmarked.
    for (const auto& [r, c, marked] :
         {std::tuple{0, 0, true}, std::tuple{0, 2, true}, std::tuple{1, 1, true},
          std::tuple{1, 0, false}, std::tuple{0, 1, false}}) {
        EXPECT_EQ(rig.evaluation(r, c).hasFlag(CellEvaluation::FlagHasNearbyOpenEnergycubeReceiver),
                  marked)
            << r << "," << c;
        EXPECT_FALSE(rig.evaluation(r, c).hasFlag(CellEvaluation::FlagHasNearbyOpenJamReceiver));
    }
}

TEST(CollectorEvaluationTest, AJamReceiverOnTopMarksItsNeighboursAndAPadlockHidesItsCell) {
    MissileScanRig rig(1, 3);
    rig.cell(0, 1).putCover(rig.field, CoverReciever::Make(rig.field, CoverReciever::TYPE_JAM));
    rig.scan();
    ASSERT_EQ(rig.layers(0, 1).size(), 1u);
    EXPECT_NE(rig.layers(0, 1)[0].find(unbreakable(L::ContentJamReceiver)), std::string::npos)
        << rig.layers(0, 1)[0];
    EXPECT_TRUE(rig.evaluation(0, 0).hasFlag(CellEvaluation::FlagHasNearbyOpenJamReceiver));
    EXPECT_TRUE(rig.evaluation(0, 2).hasFlag(CellEvaluation::FlagHasNearbyOpenJamReceiver));

    // The receiver stays in the cell as the cover below the padlock. It no longer adds its content
    // bit to the printed layers or a flag to its neighbours.
    rig.cell(0, 1).putCover(rig.field, CoverPadlock::Make(rig.field));
    rig.scan();
    // A padlock cover has no levels: the cell counts as overtargeted, and nothing below the
    // padlock is looked at.
    EXPECT_EQ(rig.layers(0, 1), (Lines{"2147483647" + unbreakable(0) + " b-64",
                                       "2147483647" + unbreakable(0) + " b63"}));
    EXPECT_FALSE(rig.evaluation(0, 0).hasFlag(CellEvaluation::FlagHasNearbyOpenJamReceiver))
        << "a receiver under another cover marks nothing";
    // The argument is the receiver, reached as the cover after the top one, so the question is
    // whether something indestructible lies above it.
    EXPECT_TRUE(rig.cell(0, 1).hasIndestructibleCoverOnTop(rig.cell(0, 1).covers.top->next));
}

}  // namespace
