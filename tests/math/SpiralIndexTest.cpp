/*
 * Checks the numbering of grid positions ring by ring around (0, 0), in both directions. Ring n
 * holds the positions whose larger absolute coordinate is n, and for n above 0 it takes the
 * indices from (2n - 1)^2 to (2n + 1)^2 - 1. NormalToSpiral and SpiralToNormal undo each other,
 * and both throw RangeError outside the rings whose indices all fit int32_t.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "error/Error.h"
#include "math/IPair.h"
#include "math/MathExt.h"

namespace kestrel {
namespace {

// Within a ring the index rises by column and then by row. Ring 1 takes column -1 as 1 to 3, the
// two ends of column 0 as 4 and 5, and column 1 as 6 to 8.
struct SpiralCell {
    int32_t index;
    int32_t row;
    int32_t column;
};

// Every position of rings 0 to 3, in index order (tests/tools/spiral_golden.py).
const SpiralCell Rings0To3[] = {
    {0, 0, 0},    {1, -1, -1}, {2, 0, -1},  {3, 1, -1},   {4, -1, 0},   {5, 1, 0},    {6, -1, 1},
    {7, 0, 1},    {8, 1, 1},   {9, -2, -2}, {10, -1, -2}, {11, 0, -2},  {12, 1, -2},  {13, 2, -2},
    {14, -2, -1}, {15, 2, -1}, {16, -2, 0}, {17, 2, 0},   {18, -2, 1},  {19, 2, 1},   {20, -2, 2},
    {21, -1, 2},  {22, 0, 2},  {23, 1, 2},  {24, 2, 2},   {25, -3, -3}, {26, -2, -3}, {27, -1, -3},
    {28, 0, -3},  {29, 1, -3}, {30, 2, -3}, {31, 3, -3},  {32, -3, -2}, {33, 3, -2},  {34, -3, -1},
    {35, 3, -1},  {36, -3, 0}, {37, 3, 0},  {38, -3, 1},  {39, 3, 1},   {40, -3, 2},  {41, 3, 2},
    {42, -3, 3},  {43, -2, 3}, {44, -1, 3}, {45, 0, 3},   {46, 1, 3},   {47, 2, 3},   {48, 3, 3},
};

// Positions on and inside the outermost ring whose indices all fit 32 bits
// (tests/tools/spiral_golden.py).
const SpiralCell LargeCells[] = {
    {2147302920, 23169, 23169},  {2147117569, -23169, -23169}, {2147163907, 23169, -23169},
    {2147256582, -23169, 23169}, {2147279751, 0, 23169},       {2147140738, 0, -23169},
    {2147210245, 23169, 0},      {2147210244, -23169, 0},      {2115999967, 23000, -17},
    {2147267406, -12345, 23169}, {2147094440, 40, 23168},
};

TEST(SpiralIndexTest, RingsZeroToThreeMatchGolden) {
    IPair out;
    for (const SpiralCell& c : Rings0To3) {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        EXPECT_EQ(MathExt::NormalToSpiral(c.row, c.column), c.index);
        MathExt::SpiralToNormal(c.index, out);
        EXPECT_EQ(out, IPair(c.row, c.column));
    }
}

TEST(SpiralIndexTest, SquareOfSide61RoundTripsAndCoversZeroTo3720) {
    IPair out;
    std::set<int32_t> seen;
    for (int32_t r = -30; r <= 30; ++r) {
        for (int32_t c = -30; c <= 30; ++c) {
            const int32_t index = MathExt::NormalToSpiral(r, c);
            seen.insert(index);
            MathExt::SpiralToNormal(index, out);
            ASSERT_EQ(out, IPair(r, c)) << "index " << index;
        }
    }
    // 3721 different indices with 0 as the lowest and 3720 as the highest leave no room for a gap.
    ASSERT_EQ(seen.size(), 61u * 61u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 61 * 61 - 1);
}

TEST(SpiralIndexTest, LargeCoordinatesInsideTheRangeAreExact) {
    IPair out;
    for (const SpiralCell& c : LargeCells) {
        SCOPED_TRACE(testing::Message() << "(" << c.row << ", " << c.column << ")");
        EXPECT_TRUE(MathExt::IsInSpiralRange(c.row, c.column));
        EXPECT_EQ(MathExt::NormalToSpiral(c.row, c.column), c.index);
        MathExt::SpiralToNormal(c.index, out);
        EXPECT_EQ(out, IPair(c.row, c.column));
    }
    // The last index is 46339 * 46339 - 1 = 2147302920. One ring more would end at 46341 * 46341 -
    // 1 = 2147488280, which is past INT32_MAX.
    EXPECT_EQ(MathExt::NormalToSpiral(MathExt::SpiralMaxCoordinate, MathExt::SpiralMaxCoordinate),
              MathExt::SpiralMaxIndex);
}

TEST(SpiralIndexTest, PositionsBeyondTheRangeAreRejected) {
    const int32_t limit = MathExt::SpiralMaxCoordinate;
    // One coordinate inside the range does not make up for the other. INT32_MIN is listed because
    // its absolute value does not fit int32_t, which a check built on negation would trip over.
    const std::pair<int32_t, int32_t> outside[] = {
        {limit + 1, 0}, {0, -limit - 1}, {-limit - 1, limit}, {INT32_MIN, 0}, {0, INT32_MAX}};
    for (const auto& [row, column] : outside) {
        SCOPED_TRACE(testing::Message() << "(" << row << ", " << column << ")");
        EXPECT_FALSE(MathExt::IsInSpiralRange(row, column));
        EXPECT_THROW(MathExt::NormalToSpiral(row, column), RangeError);
    }
    try {
        // Ring 23170 starts at 2147302921, and the index of this position would still fit int32_t.
        // It is refused all the same, because a ring is accepted only as a whole.
        MathExt::NormalToSpiral(23170, -4);
        FAIL() << "no error";
    } catch (const RangeError& e) {
        EXPECT_STREQ(e.what(),
                     "Spiral index out of range for row 23170, column -4 (coordinates are "
                     "limited to -23169 to 23169)");
    }
}

TEST(SpiralIndexTest, IndicesOutsideTheRangeAreRejectedAndLeaveTheOutput) {
    // The pair starts at a known value, so a write made before the range check would show.
    IPair out(7, 8);
    // SpiralMaxIndex + 1 is a valid positive int32_t, so a check for negative input alone would
    // not stop it.
    for (int32_t index : {-1, INT32_MIN, MathExt::SpiralMaxIndex + 1, INT32_MAX}) {
        EXPECT_THROW(MathExt::SpiralToNormal(index, out), RangeError) << index;
        EXPECT_EQ(out, IPair(7, 8));
    }
    try {
        MathExt::SpiralToNormal(-5, out);
        FAIL() << "no error";
    } catch (const RangeError& e) {
        EXPECT_STREQ(e.what(), "Spiral index out of range: -5 (indices are 0 to 2147302920)");
    }
}

}  // namespace
}  // namespace kestrel
