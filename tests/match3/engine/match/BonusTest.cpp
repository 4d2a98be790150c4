/*
 * Checks how two bonuses are ranked against each other and what their ids are. GetBestOf picks the
 * heavier one and Greater is the strict comparison, with null ranking below a real bonus in both.
 */
#include "match3/engine/match/Bonus.h"

#include <gtest/gtest.h>

using namespace match3;

namespace {

TEST(BonusTest, BestOfKeepsTheLeftOfEqualWeights) {
    struct Case {
        const Bonus* left;
        const Bonus* right;
        const Bonus* best;
    };
    // Results are compared by address. A strict order is proved only by rows where the right side
    // wins, such as SquareMine below FourLineHorizontal; with EnclaveTint on the left, a tie would
    // pass as well.
    const Case cases[] = {
        {nullptr, nullptr, nullptr},
        {nullptr, &Bonus::SquareMine, &Bonus::SquareMine},
        {&Bonus::SquareMine, nullptr, &Bonus::SquareMine},
        {&Bonus::FourLineVertical, &Bonus::FourLineHorizontal, &Bonus::FourLineVertical},
        {&Bonus::CornerBomb, &Bonus::CrossBomb, &Bonus::CornerBomb},
        {&Bonus::SquareMine, &Bonus::FourLineHorizontal, &Bonus::FourLineHorizontal},
        {&Bonus::CrossBomb, &Bonus::FourLineVertical, &Bonus::CrossBomb},
        {&Bonus::CrossBomb, &Bonus::FiveOmni, &Bonus::FiveOmni},
        {&Bonus::EnclaveTint, &Bonus::FiveOmni, &Bonus::EnclaveTint},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bonus::GetBestOf(c.left, c.right), c.best)
            << (c.left ? c.left->id : "none") << " / " << (c.right ? c.right->id : "none");
}

// Cross and corner are tried both ways round, since a comparison that let equals through would
// make GetBestOf depend on more than the order of its arguments.
TEST(BonusTest, EqualWeightsAreNeverGreater) {
    EXPECT_FALSE(Bonus::Greater(&Bonus::CrossBomb, &Bonus::CornerBomb));
    EXPECT_FALSE(Bonus::Greater(&Bonus::CornerBomb, &Bonus::CrossBomb));
    EXPECT_FALSE(Bonus::Greater(nullptr, &Bonus::SquareMine));
    EXPECT_FALSE(Bonus::Greater(nullptr, nullptr));
    EXPECT_TRUE(Bonus::Greater(&Bonus::SquareMine, nullptr));
}

TEST(BonusTest, Ids) {
    EXPECT_EQ(Bonus::CrossBomb.id, "cross_bomb");
    EXPECT_EQ(Bonus::CornerBomb.id, "corner_bomb");
    EXPECT_EQ(Bonus::FourLineHorizontal.id, "four_lineH");
    EXPECT_EQ(Bonus::FourLineVertical.id, "four_lineV");
    EXPECT_EQ(Bonus::SquareMine.id, "square_mine");
    EXPECT_EQ(Bonus::FiveOmni.id, "five_omni");
    EXPECT_EQ(Bonus::EnclaveTint.id, "enclave_tint");
}

}  // namespace
