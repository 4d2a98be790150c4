/*
 * Scans small boards where the answer for one cell depends on other cells or on time. Gardens
 * share the best neighbourhood within their group, a butterfly is given up shortly before it
 * wakes, and a snake is judged by what covers its other piece. Each change to the board is
 * followed by a new scan before the results are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/field/cover/CoverGarden.h"
#include "match3/engine/field/cover/CoverSnakePiece.h"
#include "match3/engine/trigger/missile/MissileScanRig.h"
#include "match3/level/Direction.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Column 1 holds three gardens made with group 0, and the one at (1,0) has group 1. It touches the
// column, yet its value must neither raise the others nor be raised by them.
TEST(GardenStoneSnakeScanTest, AGardenCellScoresTheBestNeighbourhoodOfItsGroup) {
    MissileScanRig rig(3, 3);
    for (int32_t r = 0; r < 3; ++r)
        rig.cell(r, 1).putCover(rig.field, CoverGarden::Make(rig.field, 0, true));
    rig.cell(1, 0).putCover(rig.field, CoverGarden::Make(rig.field, 1, true));
    rig.scan();
    int32_t best = -1;
    for (int32_t r = 0; r < 3; ++r)
        best = std::max(best, rig.evaluation(r, 1).selfNeighbourhood);
    for (int32_t r = 0; r < 3; ++r)
        EXPECT_EQ(rig.evaluation(r, 1).neighbourhood, best) << r;
    EXPECT_EQ(rig.evaluation(1, 0).neighbourhood, rig.evaluation(1, 0).selfNeighbourhood)
        << "a garden of another group is a group of its own";
}

TEST(GardenStoneSnakeScanTest, AButterflyAboutToWakeAndASnakeUnderAGardenAreOvertargeted) {
    MissileScanRig rig(1, 3);
    auto* butterfly = CoverButterfly::Make(rig.field, CoverButterfly::TYPE_REDBUTTERFLY, 0);
    rig.cell(0, 0).putCover(rig.field, butterfly);
    rig.scan();
    // Kept as a copy, so the answer from before the wake-up prediction can still be compared after
    // the second scan.
    const std::string open = rig.layers(0, 0).front();
    butterfly->spreadWakeupPrediction(rig.field, rig.now() + 10);
    rig.scan();
    // rfind with position 0 matches at the start only, so this tests the leading level count.
    EXPECT_EQ(rig.layers(0, 0).front().rfind("2147483647", 0), 0u) << rig.layers(0, 0).front();
    EXPECT_NE(open.rfind("2147483647", 0), 0u) << open;

    for (int32_t c = 1; c < 3; ++c) {
        rig.cell(0, c).putCover(
            rig.field,
            CoverSnakePiece::Make(rig.field,
                                  c == 1 ? CoverSnakePiece::TYPE_TAIL : CoverSnakePiece::TYPE_HEAD,
                                  false, false, Direction::Horizontal));
    }
    rig.scan();
    EXPECT_EQ(rig.layers(0, 1).front().rfind("4 ", 0), 0u) << "four stripes to light";
    // The garden goes on the head at (0,2), but the check reads the tail at (0,1), whose own cell
    // has not changed.
    rig.cell(0, 2).putCover(rig.field, CoverGarden::Make(rig.field, 0, true));
    rig.scan();
    EXPECT_EQ(rig.layers(0, 1).front().rfind("2147483647", 0), 0u)
        << "a garden over the other piece keeps the snake out of reach";
}

}  // namespace
