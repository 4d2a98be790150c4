/*
 * Checks a bounding box that keeps its four edges apart from its empty state. A new box has NaN
 * edges, clear marks a box empty without touching the edges, and the first extendPoint afterwards
 * starts afresh from that point. Slices either move one edge or mark the box empty.
 */
#include "math/AABB.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrel {
namespace {

TEST(AABBTest, EdgesOfANewBoxAreNotNumbersUntilSet) {
    AABB box;
    EXPECT_TRUE(box.empty());
    for (double v : {box.left(), box.top(), box.right(), box.bottom(), box.width(), box.height()})
        EXPECT_TRUE(std::isnan(v));
    box.clear();
    EXPECT_TRUE(std::isnan(box.width()));
    box.extendPoint(2, 5);
    EXPECT_EQ(box.width(), 0);
    AABB copy;
    copy.copyFrom(AABB());
    EXPECT_TRUE(std::isnan(copy.left()));
}

TEST(AABBTest, ExtendFromClearedBox) {
    AABB box;
    box.clear();
    box.extendPoint(3, 4);
    EXPECT_FALSE(box.empty());
    EXPECT_EQ(box.width(), 0);
    EXPECT_EQ(box.height(), 0);
    EXPECT_TRUE(box.contains(3, 4));
    box.extendPoint(-1, 10);
    EXPECT_EQ(box.left(), -1);
    EXPECT_EQ(box.right(), 3);
    EXPECT_EQ(box.top(), 4);
    EXPECT_EQ(box.bottom(), 10);
    // The matrix arguments run a, b, tx, c, d, ty, so x = 2 * 5 + 0 * 0 + 1 = 11 and y = 0, which
    // also pulls top from 4 up to 0.
    box.extendTransformed(Matrix2D(2, 0, 1, 0, 2, 0), 5, 0);  // (11, 0)
    EXPECT_EQ(box.right(), 11);
    EXPECT_EQ(box.top(), 0);

    box.clear();
    EXPECT_FALSE(box.contains(3, 4));
    // The width is 11 - (-1), so a caller has to ask empty() before trusting the size.
    EXPECT_EQ(box.width(), 12);  // edges stay stored
}

TEST(AABBTest, Slices) {
    struct SliceCase {
        void (AABB::*slice)(double);
        double v;
        bool empty;
        double left, top, right, bottom;
    };
    // A slice at or past the opposite edge empties the box and leaves all four edges as they were.
    // A slice beyond its own edge grows the box: sliceLeft at -5 moves left from 0 to -5.
    const SliceCase cases[] = {
        {&AABB::sliceLeft, 10, true, 0, 0, 10, 20},  {&AABB::sliceLeft, 12, true, 0, 0, 10, 20},
        {&AABB::sliceLeft, 4, false, 4, 0, 10, 20},  {&AABB::sliceLeft, -5, false, -5, 0, 10, 20},
        {&AABB::sliceRight, 0, true, 0, 0, 10, 20},  {&AABB::sliceRight, 6, false, 0, 0, 6, 20},
        {&AABB::sliceTop, 20, true, 0, 0, 10, 20},   {&AABB::sliceTop, 5, false, 0, 5, 10, 20},
        {&AABB::sliceBottom, 0, true, 0, 0, 10, 20}, {&AABB::sliceBottom, 30, false, 0, 0, 10, 30},
    };
    for (const SliceCase& c : cases) {
        AABB box;
        box.setFrom(0, 0, 10, 20);
        (box.*c.slice)(c.v);
        EXPECT_EQ(box.empty(), c.empty) << c.v;
        EXPECT_EQ(box.left(), c.left);
        EXPECT_EQ(box.top(), c.top);
        EXPECT_EQ(box.right(), c.right);
        EXPECT_EQ(box.bottom(), c.bottom);
    }
    AABB empty;
    empty.clear();
    empty.sliceLeft(-100);
    EXPECT_TRUE(empty.empty());
}

TEST(AABBTest, SetFromContainsCornersAndCopies) {
    AABB box;
    box.setFrom(1, 2, 3, 4);
    EXPECT_TRUE(box.contains(1, 2));
    EXPECT_TRUE(box.contains(3, 4));
    EXPECT_FALSE(box.contains(3.5, 4));
    AABB copy;
    copy.copyFrom(box);
    EXPECT_TRUE(copy.contains(3, 2));
    box.clear();
    // The copy held a real box until now, so this shows that the empty state is copied too.
    copy.copyFrom(box);
    EXPECT_TRUE(copy.empty());
}

}  // namespace
}  // namespace kestrel
