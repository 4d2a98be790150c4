// Belt pieces: the picture slot of each pair of sides, the pieces that join no two sides, and
// the arrows against the independent script.
#include <gtest/gtest.h>

#include "log/Logger.h"
#include "match3/game/field/tile/BeltArrowsGolden.h"
#include "match3/game/field/tile/TileViewBelt.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

// The mask sets one bit per side, so the order of the two does not matter: 2 to 0 and 0 to 2 both
// give 4 + 1 = 5. Equal sides or a side outside 0 to 3 give -1.
TEST(BeltViewsTest, EachPairOfSidesHasItsPictureAndABadPairNone) {
    struct Case {
        int32_t from, to, mask;
    };
    const Case cases[] = {
        {2, 0, 5},  {0, 2, 5},  {2, 1, 6},  {1, 0, 3},  {3, 0, 9},   {3, 1, 10},
        {2, 3, 12}, {0, 0, -1}, {1, 1, -1}, {4, 0, -1}, {0, -1, -1}, {-2147483647 - 1, 3, -1},
    };
    for (const Case& c : cases) {
        testing_support::LogCapture capture;
        TileViewBelt* belt = TileViewBelt::Make(c.from, c.to);
        // Made under the same capture as the belt, so a bad pair must give one warning for the two
        // views together, not one each.
        TileViewBeltArrows* arrows = TileViewBeltArrows::Make(c.from, c.to);
        EXPECT_EQ(belt->pictureMask(), c.mask) << c.from << " to " << c.to;
        EXPECT_EQ(capture.at("warning").size(), c.mask < 0 ? 1u : 0u)
            << "one warning for a piece that joins no two sides";
        belt->dispose();
        arrows->dispose();
    }
}

TEST(BeltViewsTest, TheArrowsMatchTheIndependentScript) {
    for (const belt_golden::Piece& piece : belt_golden::Pieces) {
        SCOPED_TRACE(piece.name);
        TileViewBeltArrows* view = TileViewBeltArrows::Make(piece.dirFrom, piece.dirTo);
        // Set before any arrow is read, since the golden values belong to a piece with these
        // continuations.
        view->setContinuations(piece.startA, piece.endA);
        for (const belt_golden::Arrow& want : piece.arrows) {
            // The 114 is the cell size, so the expected x and y hold for that size alone.
            const TileViewBeltArrows::Arrow got = view->arrow(want.k, want.phase, 114);
            EXPECT_NEAR(got.x, want.x, 1e-9) << want.phase;
            EXPECT_NEAR(got.y, want.y, 1e-9) << want.phase;
            EXPECT_NEAR(got.angle, want.angle, 1e-9) << want.phase;
            EXPECT_NEAR(got.scale, want.scale, 1e-9) << want.phase;
            EXPECT_NEAR(got.alpha, want.alpha, 1e-9) << want.phase;
        }
        view->dispose();
    }
}

TEST(BeltViewsTest, AStraightPieceKeepsItsTurnAndSizeAndACornerShrinksAtTheCentre) {
    TileViewBeltArrows* straight = TileViewBeltArrows::Make(2, 0);
    TileViewBeltArrows* corner = TileViewBeltArrows::Make(2, 1);
    EXPECT_FALSE(straight->corner());
    EXPECT_TRUE(corner->corner());
    // The phases cover the start, the middle and both halves, so a straight piece that turned or
    // shrank on its way would show it.
    for (double phase : {0.0, 0.3, 0.5, 0.9}) {
        EXPECT_DOUBLE_EQ(straight->arrow(0, phase, 114).scale, 1);
        EXPECT_NEAR(straight->arrow(0, phase, 114).angle, straight->arrow(0, 0, 114).angle, 1e-12);
    }
    // The corner's arrow is smallest halfway, at 0.8, and starts at full size.
    EXPECT_DOUBLE_EQ(corner->arrow(0, 0.5, 114).scale, 0.8);
    EXPECT_DOUBLE_EQ(corner->arrow(0, 0, 114).scale, 1);
    straight->dispose();
    corner->dispose();
}

}  // namespace
}  // namespace match3
