/*
 * Checks a pooled, reference-counted rectangle of field cells whose four bounds are inclusive.
 * Make hands a zone out with no reference, so a test takes one with addRef before it gives the
 * zone back, and the removeRef that brings the count to 0 returns it to the pool. Make, resize and
 * Read put reversed bounds in order, while move and copyFrom leave them as they come.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "error/Error.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/level/FieldFrame.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

namespace match3 {
namespace {

// A zone's frame: rows from top and bottom, columns from left and right.
TEST(EngineZoneTest, FrameTakesRowsFromTopAndBottom) {
    // Make takes left, top, right, bottom, but setFrom takes top, left, bottom, right, so (2, 3,
    // 4, 5) must come out as (3, 2, 5, 4).
    EngineZone* zone = EngineZone::Make(2, 3, 4, 5);
    zone->addRef();
    // The frame is held by value, so it can still be compared after the zone has gone back to the
    // pool.
    const FieldFrame f = zone->frame();
    zone->removeRef();
    FieldFrame expected;
    expected.setFrom(3, 2, 5, 4);
    EXPECT_TRUE(f.equals(expected));
}

TEST(EngineZoneTest, MakeAndResizeNormalise) {
    // Both axes are reversed: 4 and 2 swap to left 2 and right 4, 5 and 3 to top 3 and bottom 5.
    EngineZone* zone = EngineZone::Make(4, 5, 2, 3);
    zone->addRef();
    EXPECT_EQ(zone->left, 2);
    EXPECT_EQ(zone->top, 3);
    EXPECT_EQ(zone->right, 4);
    EXPECT_EQ(zone->bottom, 5);
    // Bounds are inclusive: (2, 5) is the bottom left corner cell, while x = 5 is one past right
    // 4.
    EXPECT_TRUE(zone->contains(2, 5));
    EXPECT_FALSE(zone->contains(5, 3));
    // A positive amount moves its side outwards and a negative one inwards; the swap on each axis
    // then gives 4..5 and 1..3.
    zone->resize(-3, 0, 0, -4);  // narrowed past each other: left 5 > right 4, bottom 1 < top 3
    EXPECT_EQ(zone->left, 4);
    EXPECT_EQ(zone->right, 5);
    EXPECT_EQ(zone->top, 1);
    EXPECT_EQ(zone->bottom, 3);
    zone->removeRef();
}

TEST(EngineZoneTest, LastReferenceReturnsTheZoneToThePool) {
    EngineZone* first = EngineZone::Make(0, 0, 1, 1);
    first->addRef();
    first->addRef();
    // The generation goes up when the zone is released to the pool, not when a reference merely
    // drops, so it tells the two removeRef calls below apart.
    const uint32_t generation = EngineZone::GenerationOf(first);
    first->removeRef();
    EXPECT_EQ(EngineZone::GenerationOf(first), generation);
    first->removeRef();
    EXPECT_EQ(EngineZone::GenerationOf(first), generation + 1);

    EngineZone* again = EngineZone::Make(7, 8, 9, 10);
    EXPECT_EQ(again, first);  // most recently released first
    EXPECT_EQ(again->refs(), 0);
    EXPECT_EQ(again->left, 7);
    // A fresh zone has count 0, and removeRef on that is an error, so it needs a reference before
    // it can be returned.
    again->addRef();
    again->removeRef();
}

TEST(EngineZoneTest, ReleasingWithoutReferenceIsDoubleFree) {
    EngineZone* zone = EngineZone::Make(0, 0, 0, 0);
    try {
        zone->removeRef();
        ADD_FAILURE() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "double free");
    }
    // The failed release left the count at -1; bring it to 1 and give the zone back.
    zone->addRef();
    // The count goes from -1 to 0 to 1, and the removeRef below then makes an ordinary last
    // release.
    zone->addRef();
    zone->removeRef();
    EngineZone* again = EngineZone::Make(0, 0, 0, 0);
    EXPECT_EQ(again, zone);
    again->addRef();
    again->removeRef();
}

struct Rect {
    int32_t l, t, r, b;
};

TEST(EngineZoneTest, IntersectionNeedsASharedCell) {
    EngineZone* zone = EngineZone::Make(2, 2, 4, 4);
    zone->addRef();
    // The zone covers columns and rows 2 to 4, so a rectangle starting at 5 or ending at 1 is
    // adjacent but shares no cell.
    const struct {
        Rect other;
        bool shares;
    } cases[] = {
        {{4, 4, 6, 6}, true},    // one corner cell
        {{0, 0, 9, 9}, true},    // around it
        {{3, 3, 3, 3}, true},    // inside
        {{5, 2, 6, 4}, false},   // touches the right edge
        {{2, 5, 4, 6}, false},   // touches the bottom edge
        {{0, 0, 1, 1}, false},   // touches the top-left corner diagonally
        {{-1, 2, 1, 4}, false},  // left of it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zone->intersects(c.other.l, c.other.t, c.other.r, c.other.b), c.shares)
            << c.other.l << "," << c.other.t << "," << c.other.r << "," << c.other.b;
        // The same rectangle as a zone must give the same answer as its raw bounds, whichever of
        // the two zones is asked.
        EngineZone* other = EngineZone::Make(c.other.l, c.other.t, c.other.r, c.other.b);
        other->addRef();
        EXPECT_EQ(zone->intersectsZone(*other), c.shares);
        EXPECT_EQ(other->intersectsZone(*zone), c.shares) << "symmetric";
        other->removeRef();
    }
    // Pairs of points on either side of each edge: 2 and 4 are in, 1 and 5 are out. The first
    // element names the tuple type, which the bare braces after it need.
    for (const auto& [x, y, in] : {std::tuple{2, 3, true},
                                   {4, 3, true},
                                   {3, 2, true},
                                   {3, 4, true},
                                   {1, 3, false},
                                   {5, 3, false},
                                   {3, 1, false},
                                   {3, 5, false}}) {
        EXPECT_EQ(zone->contains(x, y), in) << x << "," << y;
    }
    zone->removeRef();
}

TEST(EngineZoneTest, MoveAndCopyKeepTheBoundsAsTheyAre) {
    EngineZone* zone = EngineZone::Make(1, 1, 3, 3);
    zone->addRef();
    zone->move(-10, 2);
    EXPECT_EQ(zone->left, -9);
    EXPECT_EQ(zone->right, -7);
    EXPECT_EQ(zone->top, 3);
    EXPECT_EQ(zone->bottom, 5);
    zone->resize(1, 1, 1, 1);
    EXPECT_EQ(zone->left, -10);
    EXPECT_EQ(zone->bottom, 6);

    EngineZone* reversed = EngineZone::Make(0, 0, 0, 0);
    reversed->addRef();
    // Writing the field directly skips the ordering and leaves right -5 below left 0, which
    // copyFrom then carries over until normalize swaps them.
    reversed->right = -5;  // as a single-bound setter leaves it
    zone->copyFrom(*reversed);
    EXPECT_EQ(zone->right, -5) << "copied without normalising";
    EXPECT_EQ(zone->left, 0);
    zone->normalize();
    EXPECT_EQ(zone->left, -5);
    EXPECT_EQ(zone->right, 0);
    reversed->removeRef();
    zone->removeRef();
}

TEST(EngineZoneTest, ReadTakesMissingBoundsAsZeroAndNormalises) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    // Only two bounds are stored. The missing right reads as 0, so left 6 and right 0 swap to
    // 0..6, while top 0 and bottom 3 are already in order.
    store.storeInt("left", 6);
    store.storeInt("bottom", 3);
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    EngineZone* zone = EngineZone::Read(reader);
    zone->addRef();
    // Count 1 after one addRef shows that Read, like Make, returns a zone without a reference.
    EXPECT_EQ(zone->refs(), 1);
    EXPECT_EQ(zone->left, 0);
    EXPECT_EQ(zone->right, 6);
    EXPECT_EQ(zone->top, 0);
    EXPECT_EQ(zone->bottom, 3);
    zone->removeRef();
}

}  // namespace
}  // namespace match3
