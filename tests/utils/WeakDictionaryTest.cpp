/*
 * Exercises a map from integer keys to weakly held objects through put, tryGet, clear and the
 * size, chunkCount and capacity figures. Size counts puts, not live objects, until a put takes it
 * past the capacity. That put drops the dead entries, and the capacity doubles if one and a half
 * times the survivors still exceeds it. Tests that need live entries therefore hold the objects in
 * a local vector.
 */
#include "utils/WeakDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kestrel {
namespace {

using Dict = WeakDictionary<int>;

TEST(WeakDictionaryTest, HoldsObjectsWithoutKeepingThemAlive) {
    Dict dict;
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    dict.put(10, a);
    dict.put(11, b);
    // A strong reference inside the dictionary would make this 2.
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(dict.tryGet(10), a);
    EXPECT_EQ(dict.tryGet(11), b);
    EXPECT_EQ(dict.tryGet(12), nullptr);
    b.reset();
    EXPECT_EQ(dict.tryGet(11), nullptr);
    // Looking up a negative key just finds nothing, whereas put throws for one.
    EXPECT_EQ(dict.tryGet(-1), nullptr);
}

TEST(WeakDictionaryTest, SameObjectInTheSameChunkTakesTheNewKey) {
    Dict dict;  // one chunk: every key shares it
    auto a = std::make_shared<int>(1);
    dict.put(3, a);
    // Within a chunk an object has one key, so the second put moves it from 3 to 8 instead of
    // adding an alias.
    dict.put(8, a);
    EXPECT_EQ(dict.tryGet(3), nullptr);
    EXPECT_EQ(dict.tryGet(8), a);
    EXPECT_EQ(dict.size(), 2);  // every put counts until the next compaction
}

TEST(WeakDictionaryTest, CompactionDropsDeadEntriesAndGrowsWhenStillFull) {
    Dict dict;
    std::vector<std::shared_ptr<int>> live;
    for (int k = 0; k < 33; ++k) {
        live.push_back(std::make_shared<int>(k));
        dict.put(k, live.back());
    }
    // 33 live entries passed the capacity of 32 and fill more than two thirds of it.
    EXPECT_EQ(dict.chunkCount(), 2u);
    // 33 * 1.5 = 49.5 is more than 32, so the capacity doubles.
    EXPECT_EQ(dict.capacity(), 64);
    EXPECT_EQ(dict.size(), 33);
    for (int k = 0; k < 33; ++k)
        EXPECT_EQ(dict.tryGet(k), live[k]) << k;

    Dict sparse;
    std::vector<std::shared_ptr<int>> kept;
    for (int k = 0; k < 33; ++k) {
        auto object = std::make_shared<int>(k);
        sparse.put(k, object);
        if (k % 3 == 0)
            kept.push_back(object);  // 11 survive
    }
    // Compaction ran at the 33rd put, while the object being put was still alive.
    EXPECT_EQ(sparse.size(), 12);
    EXPECT_EQ(sparse.chunkCount(), 1u);
    // 12 * 1.5 = 18 stays below 32, so dropping the dead entries was enough.
    EXPECT_EQ(sparse.capacity(), 32);
    EXPECT_EQ(sparse.tryGet(30), kept.back());
}

TEST(WeakDictionaryTest, GrowthComparesOneAndAHalfTimesTheSizeExactly) {
    Dict dict;
    std::vector<std::shared_ptr<int>> live;
    for (int k = 0; k < 42; ++k) {
        live.push_back(std::make_shared<int>(k));
        dict.put(k, live.back());
    }
    ASSERT_EQ(dict.capacity(), 64);
    // The 65th put compacts with 43 live entries (the one being put included): 64.5 > 64.
    for (int k = 42; k < 65; ++k)
        dict.put(k, std::make_shared<int>(k));
    // The 42 held objects alone would give 63, which fits in 64. The object being put makes it 43,
    // and rounding 64.5 down would hide the growth.
    EXPECT_EQ(dict.size(), 43);
    EXPECT_EQ(dict.chunkCount(), 4u);
    EXPECT_EQ(dict.capacity(), 128);
}

TEST(WeakDictionaryTest, ClearKeepsChunksAndCapacity) {
    Dict dict;
    std::vector<std::shared_ptr<int>> live;
    for (int k = 0; k < 40; ++k) {
        live.push_back(std::make_shared<int>(k));
        dict.put(k, live.back());
    }
    dict.clear();
    EXPECT_EQ(dict.size(), 0);
    EXPECT_EQ(dict.chunkCount(), 2u);
    EXPECT_EQ(dict.capacity(), 64);
    EXPECT_EQ(dict.tryGet(5), nullptr);
}

TEST(WeakDictionaryTest, NegativeKeyIsRefused) {
    Dict dict;
    try {
        dict.put(-3, std::make_shared<int>(0));
        FAIL() << "no error";
    } catch (const RangeError& e) {
        EXPECT_STREQ(e.what(), "WeakDictionary.put: negative key -3");
    }
    // The key is refused before the put is counted.
    EXPECT_EQ(dict.size(), 0);
}

}  // namespace
}  // namespace kestrel
