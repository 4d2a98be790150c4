#include "utils/NodePool.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

using namespace kestrel;

TEST(NodePoolTest, AGivenNodeIsTakenAgainAndOtherSizesGoToTheHeap) {
    NodePool pool;
    void* a = pool.take(32);
    void* b = pool.take(32);
    pool.give(a, 32);
    pool.give(b, 32);
    // Last given, first taken.
    EXPECT_EQ(pool.take(32), b);
    EXPECT_EQ(pool.take(32), a);
    // A node of another size goes back to the heap, not to the pool: the next node taken is
    // the one given before it.
    pool.give(a, 32);
    pool.give(pool.take(64), 64);
    EXPECT_EQ(pool.take(32), a);
    pool.give(a, 32);
    pool.give(b, 32);
}

TEST(NodePoolTest, AMapRefilledAfterAClearReusesItsNodes) {
    using Entry = std::pair<const int, int>;
    NodePool pool;
    std::map<int, int, std::less<int>, NodePoolAllocator<Entry>> map{
        NodePoolAllocator<Entry>(pool)};
    for (int i = 0; i < 100; ++i)
        map[i] = i;
    std::set<const void*> first;
    for (const auto& entry : map)
        first.insert(&entry);
    map.clear();
    for (int i = 0; i < 100; ++i)
        map[i * 7] = i;
    for (const auto& entry : map)
        EXPECT_TRUE(first.count(&entry)) << entry.first;
    EXPECT_EQ(map.size(), 100u);
    EXPECT_EQ(map.at(693), 99);
}
