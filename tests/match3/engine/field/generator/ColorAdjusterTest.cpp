#include "match3/engine/field/generator/ColorAdjuster.h"

#include <gtest/gtest.h>

using namespace match3;

namespace {

// tests/tools/gravity_golden.py.
const int32_t kAdjusterSeed = 1476693783;
const ColorAdjuster::Weights kShuffleAsWeights = {3, 2, 4, 5, 0, 1, 0, 0};
const ColorAdjuster::Weights kAdjustedFour = {400, 400, 400, 400, 400, 0, 0, 0};
const ColorAdjuster::Weights kAdjustedSixOnes = {408, 408, 408, 408, 408, 408, 0, 0};
const ColorAdjuster::Weights kAdjustedThreeTwo = {528, 301, 301, 188, 188, 0, 0, 0};
const ColorAdjuster::Weights kAdjustedHuge = {335, 661, 0, 173, 0, 0, 335, 0};

TEST(ColorAdjusterTest, TheSeedGivesTheShuffleOfTheExactSlots) {
    ColorAdjuster adjuster;
    adjuster.initialize(kAdjusterSeed);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(adjuster.colorShuffle()[i], kShuffleAsWeights[i]) << i;
}

TEST(ColorAdjusterTest, WorkedExamplesAndScaledDownInput) {
    ColorAdjuster adjuster;
    adjuster.initialize(kAdjusterSeed);
    struct Case {
        ColorAdjuster::Weights in;
        int32_t increase;
        ColorAdjuster::Weights out;
    };
    // Four equal colours plus one gives five at 400; six ones cannot add a seventh and
    // settle at 408; 300/100/100 with two more brings in the first two empty slots of the
    // shuffle (3, then 2 is taken, so 4) at 188. The last row holds weights above 1000, as
    // a pseudo generator's sums do.
    const Case cases[] = {
        {{100, 100, 100, 100, 0, 0, 0, 0}, 1, kAdjustedFour},
        {{1, 1, 1, 1, 1, 1, 0, 0}, 1, kAdjustedSixOnes},
        {{300, 100, 100, 0, 0, 0, 0, 0}, 2, kAdjustedThreeTwo},
        {{100000, 300000, 0, 0, 0, 0, 100000, 0}, 1, kAdjustedHuge},
    };
    for (const Case& c : cases) {
        ColorAdjuster::Weights out{};
        adjuster.adjust(c.in, c.increase, out);
        EXPECT_EQ(out, c.out) << "increase " << c.increase << " first weight " << c.in[0];
    }
}

TEST(ColorAdjusterTest, IncreaseZeroIsTheIdentityAndZeroWeightsStayZero) {
    ColorAdjuster adjuster;
    adjuster.initialize(kAdjusterSeed);
    const ColorAdjuster::Weights odd = {7, 0, 123456, 1, 0, 99, 5, 0};
    ColorAdjuster::Weights out{};
    adjuster.adjust(odd, 0, out);
    EXPECT_EQ(out, odd);
    adjuster.adjust({}, 3, out);
    EXPECT_EQ(out, ColorAdjuster::Weights{});
}

TEST(ColorAdjusterTest, TheLargestAcceptedWeightsAdjustWithoutOverflow) {
    // Every slot at the import bound: the 64-bit intermediates keep the scaling exact, and
    // equal weights stay equal.
    ColorAdjuster adjuster;
    adjuster.initialize(kAdjusterSeed);
    ColorAdjuster::Weights in;
    in.fill(1000000);
    ColorAdjuster::Weights out{};
    adjuster.adjust(in, 6, out);
    for (int32_t w : out)
        EXPECT_EQ(w, out[0]);
    EXPECT_GT(out[0], 0);
}

}  // namespace
