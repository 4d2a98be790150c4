/*
 * Pins down a rectangle of cells whose bounds are inclusive at both ends and which has an empty
 * state of its own. One helper builds a frame from two corners, the other sends a frame through a
 * binary archive into a target frame chosen by the case. The tests cover the empty state, growth
 * by points, containment and overlap, and the archive round trip.
 */
#include <gtest/gtest.h>

#include "match3/level/FieldFrame.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

namespace match3 {
namespace {

FieldFrame frame(int32_t r0, int32_t c0, int32_t r1, int32_t c1) {
    FieldFrame f;
    f.setFrom(r0, c0, r1, c1);
    return f;
}

// The target comes in by value, so a case decides what it held before the read and gets the
// changed copy back.
FieldFrame roundTrip(const FieldFrame& in, FieldFrame out) {
    kestrel::ByteArray bytes;
    kestrel::StoreBinaryArchive store;
    store.setData(bytes);
    in.save(store);
    store.finalize();
    // The same array is written and then read, so its position returns to the start in between.
    bytes.setPosition(0);
    kestrel::ReadBinaryArchive read;
    read.setData(bytes);
    out.read(read);
    read.finalize();
    return out;
}

TEST(FieldFrameTest, EmptyFrame) {
    FieldFrame empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.contains(0, 0));
    EXPECT_TRUE(empty.equals(FieldFrame()));
    EXPECT_FALSE(empty.intersects(frame(0, 0, 5, 5)));
    EXPECT_FALSE(frame(0, 0, 5, 5).intersects(empty));
    // An empty frame is contained even in another empty one, yet it intersects nothing, so
    // containment does not imply overlap.
    EXPECT_TRUE(frame(0, 0, 5, 5).containsFrame(empty));
    EXPECT_TRUE(empty.containsFrame(empty));
    EXPECT_FALSE(empty.containsFrame(frame(0, 0, 0, 0)));
    // Equal corners make a frame of one cell, which is not the empty frame.
    EXPECT_FALSE(empty.equals(frame(0, 0, 0, 0)));
    EXPECT_FALSE(frame(0, 0, 0, 0).equals(empty));
}

TEST(FieldFrameTest, ExtendGrowsOutward) {
    FieldFrame f;
    f.extend(3, -2);
    EXPECT_FALSE(f.isEmpty());
    EXPECT_TRUE(f.equals(frame(3, -2, 3, -2)));
    EXPECT_EQ(f.rows(), 1);
    EXPECT_EQ(f.columns(), 1);
    f.extend(-1, 4);
    f.extend(1, 0);
    // The rows run from -1 to 3 and the columns from -2 to 4, so the sizes are 3 + 1 + 1 = 5 and 4
    // + 2 + 1 = 7. The point (1,0) lies inside and changes nothing.
    EXPECT_TRUE(f.equals(frame(-1, -2, 3, 4)));
    EXPECT_EQ(f.rows(), 5);
    EXPECT_EQ(f.columns(), 7);
    f.clear();
    EXPECT_TRUE(f.isEmpty());
    // After a clear, the first point sets all four bounds; the old ones must not widen the result.
    f.extend(9, 9);
    EXPECT_TRUE(f.equals(frame(9, 9, 9, 9)));
}

TEST(FieldFrameTest, ContainmentAndIntersection) {
    const FieldFrame f = frame(0, 0, 4, 4);
    struct Case {
        FieldFrame other;
        bool contained;
        bool intersecting;
    };
    const Case cases[] = {
        {frame(1, 1, 3, 3), true, true},     {frame(0, 0, 4, 4), true, true},
        {frame(4, 4, 6, 6), false, true},     // shares the corner cell
        {frame(5, 0, 6, 4), false, false},    // just below
        {frame(0, -3, 4, -1), false, false},  // just left
        {frame(-1, -1, 5, 5), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.other.minRow << "," << c.other.minColumn << ","
                                        << c.other.maxRow << "," << c.other.maxColumn);
        EXPECT_EQ(f.containsFrame(c.other), c.contained);
        EXPECT_EQ(f.intersects(c.other), c.intersecting);
        EXPECT_EQ(c.other.intersects(f), c.intersecting);
    }
    EXPECT_TRUE(f.contains(4, 0));
    EXPECT_FALSE(f.contains(5, 0));
    EXPECT_FALSE(f.contains(0, -1));
}

TEST(FieldFrameTest, SaveAndReadRoundTrip) {
    const FieldFrame empty = roundTrip(FieldFrame(), frame(1, 2, 3, 4));
    EXPECT_TRUE(empty.isEmpty());
    // Reading an empty frame leaves the old bounds in place.
    EXPECT_EQ(empty.minRow, 1);
    EXPECT_EQ(empty.maxColumn, 4);

    // The target starts out empty here, so the read has to end that state as well as set the
    // bounds.
    FieldFrame stale;
    stale.clear();
    const FieldFrame full = roundTrip(frame(-3, -7, 12, 0), stale);
    EXPECT_FALSE(full.isEmpty());
    EXPECT_TRUE(full.equals(frame(-3, -7, 12, 0)));
}

}  // namespace
}  // namespace match3
