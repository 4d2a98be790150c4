/*
 * Checks that the keys of a map come out as a sorted vector, whatever the map type and whatever
 * the values hold. Index returns a reference to one list that the next call refills, so a result
 * must be used or copied before then. IndexInto fills a list that the caller owns instead.
 */
#include "match3/utils/IndexedSet.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace match3 {
namespace {

TEST(IndexedSetTest, KeysComeOutAscendingIncludingClearedValues) {
    std::unordered_map<int32_t, std::shared_ptr<std::string>> cells;
    cells[24] = std::make_shared<std::string>("a");
    cells[0] = std::make_shared<std::string>("b");
    cells[9] = nullptr;  // cleared without removing the key
    cells[5] = std::make_shared<std::string>("c");
    EXPECT_EQ(IndexedSet::Index(cells), (std::vector<int32_t>{0, 5, 9, 24}));

    std::unordered_map<int32_t, int> none;
    EXPECT_TRUE(IndexedSet::Index(none).empty());
}

TEST(IndexedSetTest, IndexRefillsOneSharedList) {
    const std::map<int32_t, int> first{{3, 0}, {1, 0}};
    const std::map<int32_t, int> second{{-2, 0}, {100, 0}, {7, 0}};
    const std::vector<int32_t>& a = IndexedSet::Index(first);
    const std::vector<int32_t>& b = IndexedSet::Index(second);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a, (std::vector<int32_t>{-2, 7, 100}));

    // A nested visit uses a list of its own and leaves the shared one alone.
    std::vector<int32_t> own{42};
    // The old content is replaced: 42 is gone afterwards and does not stay in front of 1 and 3.
    IndexedSet::IndexInto(first, own);
    EXPECT_EQ(own, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(a, (std::vector<int32_t>{-2, 7, 100}));
}

TEST(IndexedSetTest, ManyKeysSortCorrectly) {
    std::unordered_map<int32_t, int> map;
    // 1009 is prime and does not divide 7919, so the 500 keys are distinct, and subtracting 300
    // makes some of them negative.
    for (int32_t i = 0; i < 500; ++i)
        map[(i * 7919) % 1009 - 300] = i;
    const std::vector<int32_t>& keys = IndexedSet::Index(map);
    ASSERT_EQ(keys.size(), 500u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

}  // namespace
}  // namespace match3
