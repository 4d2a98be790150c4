/*
 * Checks how BordersCache numbers the borders between cells and counts their loads. A golden table
 * pins the static BorderIndex, then two tests drive load, unload, count and reset on a fresh
 * cache. Both parts rest on one rule: a left or top side is renamed to the right or bottom side of
 * the neighbouring cell, so both cells of a border reach the same index and the same count.
 */
#include "match3/game/field/plate/BordersCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "error/Error.h"
#include "match3/level/Side.h"

namespace match3 {
namespace {

struct IndexCase {
    int32_t row;
    int32_t column;
    const char* side;
    // Needs 64 bits: the table goes up to 4294605841, past the int32_t range, although row and
    // column stay small.
    int64_t index;  // -1: none
};

// tests/tools/border_index_golden.py
constexpr IndexCase kIndexes[] = {
    {0, 0, "left", 5},
    {0, 0, "top", 8},
    {0, 0, "right", 1},
    {0, 0, "bottom", 0},
    {0, 1, "left", 1},
    {0, 1, "top", 12},
    {0, 1, "right", 15},
    {0, 1, "bottom", 14},
    {1, 0, "left", 7},
    {1, 0, "top", 0},
    {1, 0, "right", 11},
    {1, 0, "bottom", 10},
    {2, 3, "left", 49},
    {2, 3, "top", 92},
    {2, 3, "right", 95},
    {2, 3, "bottom", 94},
    {-1, -4, "left", 171},
    {-1, -4, "top", 102},
    {-1, -4, "right", 105},
    {-1, -4, "bottom", 104},
    {5, -2, "left", 191},
    {5, -2, "top", 122},
    {5, -2, "right", 195},
    {5, -2, "bottom", 194},
    {23169, 23169, "left", 4294513163},
    {23169, 23169, "top", 4294605838},
    {23169, 23169, "right", 4294605841},
    {23169, 23169, "bottom", 4294605840},
    {-23169, -23169, "left", -1},
    {-23169, -23169, "top", -1},
    {-23169, -23169, "right", 4294235139},
    {-23169, -23169, "bottom", 4294235138},
    {0, -23169, "left", -1},
    {0, -23169, "top", 4294281474},
    {0, -23169, "right", 4294281477},
    {0, -23169, "bottom", 4294281476},
    {-23169, 7, "left", 4294420513},
    {-23169, 7, "top", -1},
    {-23169, 7, "right", 4294420517},
    {-23169, 7, "bottom", 4294420516},
};

// Odd is vertical, even is horizontal. The left of (0, 0) is the right of (0, -1), spiral index 2,
// so 2 * 2 + 1 = 5. Its top is the bottom of (-1, 0), spiral index 4, so 2 * 4 = 8.
TEST(BordersCacheTest, TheBorderIndexIsTheNamingCellsSpiralIndexTwiceAndOneForVertical) {
    for (const IndexCase& c : kIndexes) {
        const std::optional<int64_t> index =
            BordersCache::BorderIndex(c.row, c.column, *Side::Find(c.side));
        EXPECT_EQ(index.value_or(-1), c.index) << c.row << "," << c.column << " " << c.side;
    }
}

// load answers true when the count goes from 0 to 1, unload when it goes from 1 to 0.
TEST(BordersCacheTest, TheTwoCellsOfABorderShareOneCount) {
    BordersCache cache;
    EXPECT_TRUE(cache.load(2, 3, Side::Right));
    EXPECT_FALSE(cache.load(2, 4, Side::Left)) << "the same border from its other cell";
    EXPECT_TRUE(cache.load(2, 3, Side::Bottom)) << "another border of the same cell";
    EXPECT_EQ(cache.count(2, 4, Side::Left), 2);
    EXPECT_FALSE(cache.unload(2, 3, Side::Right));
    EXPECT_TRUE(cache.unload(2, 4, Side::Left));
    EXPECT_EQ(cache.count(2, 3, Side::Right), 0);
    EXPECT_FALSE(cache.unload(2, 3, Side::Right)) << "no count left";
    EXPECT_EQ(cache.count(2, 3, Side::Right), 0);
    EXPECT_TRUE(cache.load(2, 3, Side::Right)) << "a count that went below zero would not be 1";
    cache.reset();
    EXPECT_TRUE(cache.empty());
    // This is the bottom of (2, 3), counted above, so without the reset the answer would be false.
    EXPECT_TRUE(cache.load(3, 3, Side::Top)) << "forgotten by the reset";
}

TEST(BordersCacheTest, ABorderOutsideTheSpiralRangeHasNoCountAndADiagonalIsNoBorder) {
    BordersCache cache;
    // The naming cell would be (0, -23170), one column past the range, so there is no index; both
    // calls answer false instead of throwing.
    EXPECT_FALSE(cache.load(0, -23169, Side::Left));
    EXPECT_FALSE(cache.unload(0, -23169, Side::Left));
    EXPECT_TRUE(cache.empty());
    try {
        cache.load(0, 0, Side::RightBottom);
        ADD_FAILURE() << "a diagonal side was counted";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "not a border side: rightbottom");
    }
}

}  // namespace
}  // namespace match3
