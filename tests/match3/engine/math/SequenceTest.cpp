/*
 * Checks two small helpers: a Sequence that fills an integer ramp between two values, and
 * CellOffset::Get, which hands out one shared object per row and column pair so that pointers can
 * be compared instead of values.
 */
#include "match3/engine/math/Sequence.h"

#include <gtest/gtest.h>

#include <set>

#include "match3/engine/math/CellOffset.h"

using namespace match3;

namespace {

TEST(SequenceTest, SolvesRampsAndClampsLookups) {
    struct Case {
        int32_t start, end, steps;
        std::vector<int32_t> points;
    };
    // A ramp has one more point than steps, truncated toward zero: -5 to 5 in 4 steps passes -2.5
    // and 2.5, stored as -2 and 2. With no steps or a negative count only the end value remains.
    const Case cases[] = {
        {0, 10, 3, {0, 3, 6, 10}}, {10, 0, 3, {10, 6, 3, 0}},     {7, 9, 0, {9}},
        {7, 9, -4, {9}},           {-5, 5, 4, {-5, -2, 0, 2, 5}},
    };
    for (const Case& c : cases) {
        Sequence s;
        s.solve(c.start, c.end, c.steps);
        EXPECT_EQ(s.points, c.points) << c.start << " " << c.end << " " << c.steps;
    }
    Sequence s;
    s.solve(0, 10, 3);
    EXPECT_EQ(s.getSample(-1), 0);
    EXPECT_EQ(s.getSample(2), 6);
    EXPECT_EQ(s.getSample(99), 10);
    s.solve(4, 8, 2);
    EXPECT_EQ(s.points, (std::vector<int32_t>{4, 6, 8}));
}

TEST(CellOffsetTest, GetInternsEveryPairIncludingCacheBoundariesAndFarOffsets) {
    EXPECT_EQ(CellOffset::Get(0, 0), CellOffset::Get(0, 0));
    EXPECT_NE(CellOffset::Get(0, 1), CellOffset::Get(1, 0));
    // Pairs at the edge of the table of near offsets and just beyond it, in the map.
    std::set<const CellOffset*> seen;
    for (int32_t r : {-32, -31, 0, 31, 32})
        for (int32_t c : {-32, -31, 0, 31, 32}) {
            const CellOffset* o = CellOffset::Get(r, c);
            EXPECT_EQ(o, CellOffset::Get(r, c));
            EXPECT_EQ(o->row, r);
            EXPECT_EQ(o->column, c);
            // A failed insert would mean two different pairs share one object.
            EXPECT_TRUE(seen.insert(o).second) << r << "," << c;
        }
    const CellOffset* far = CellOffset::Get(-40000, 123456);
    EXPECT_EQ(far, CellOffset::Get(-40000, 123456));
    EXPECT_EQ(far->row, -40000);
    EXPECT_EQ(far->column, 123456);
}

}  // namespace
