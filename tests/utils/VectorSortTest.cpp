/*
 * Holds VectorSort to exact results: the order it gives to elements with equal keys and the number
 * of comparisons it makes, both matched against tables of expected values. makeItems builds a
 * sequence from a key pattern, ByKey compares keys and counts, and idsOf reads back which original
 * element stands where. Small inputs are compared id by id, large ones through a hash of the ids.
 * Later tests cover ranges, inputs too short to compare, and comparators that return NaN or never
 * return zero. A changed algorithm that still sorts correctly can fail here, since ties and call
 * counts are fixed.
 */
#include "utils/VectorSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "error/Error.h"

namespace kestrel {
namespace {

// Only key takes part in comparisons; id records the starting position, so the order of ties stays
// visible after sorting.
struct Item {
    int32_t key;
    int32_t id;
};

enum class Pattern { KeyHashed, KeyFewKeys, KeyDescending, KeyAllEqual };
using enum Pattern;

// The inputs: item i of n has id i and a key with many ties, as in tests/tools/sort_golden.py.
int32_t keyOf(Pattern p, uint32_t i, uint32_t n) {
    switch (p) {
        case KeyHashed:
            // The product wraps modulo 2^32 and the shift keeps its top three bits, so keys run
            // from 0 to 7: i = 1 gives 4, i = 5 gives 0.
            return static_cast<int32_t>((i * 2654435761u) >> 29);
        case KeyFewKeys:
            // Gives keys 0 to 2; for i = 4, 28 + 1 = 29 leaves 2.
            return static_cast<int32_t>((i * 7 + i / 3) % 3);
        case KeyDescending:
            // Keys fall in steps of four items: with n = 29, item 0 has key 7 and items 26 to 28
            // have key 0.
            return static_cast<int32_t>((n - i) / 4);
        case KeyAllEqual:
            return 0;
    }
    return 0;
}

std::vector<Item> makeItems(Pattern p, uint32_t n) {
    std::vector<Item> items;
    for (uint32_t i = 0; i < n; ++i)
        items.push_back({keyOf(p, i, n), static_cast<int32_t>(i)});
    return items;
}

// Compares keys only and counts its calls.
struct ByKey {
    // A pointer, so copies of the comparator made during a sort add to the same counter; the int
    // must outlive the sort.
    int* calls;
    int operator()(const Item& x, const Item& y) const {
        ++*calls;
        // Comparing instead of subtracting cannot overflow, whatever the two keys are.
        return x.key < y.key ? -1 : (x.key > y.key ? 1 : 0);
    }
};

std::vector<int32_t> idsOf(const std::vector<Item>& items) {
    std::vector<int32_t> ids;
    for (const Item& item : items)
        ids.push_back(item.id);
    return ids;
}

struct FullCase {
    Pattern pattern;
    uint32_t n;
    int calls;
    std::vector<int32_t> ids;
};

// Comparator calls and the resulting id order, from tests/tools/sort_golden.py. Below 30
// elements the insertion sort keeps equal keys in id order; from 30 on they are reordered.
const FullCase FullCases[] = {
    {KeyHashed, 29, 203, {0, 5, 13, 18, 26, 2,  10, 23, 7, 15, 20, 28, 4,  12, 25,
                          1, 9, 17, 22, 6,  14, 19, 27, 3, 11, 24, 8,  16, 21}},
    {KeyHashed, 30, 94, {0, 26, 5, 18, 13, 2,  23, 10, 28, 15, 20, 7,  12, 4,  25,
                         1, 17, 9, 22, 6,  19, 27, 14, 24, 3,  11, 21, 29, 16, 8}},
    {KeyHashed, 31, 97, {0,  26, 5,  18, 13, 2, 23, 10, 28, 15, 20, 7, 12, 4,  25, 1,
                         17, 9,  30, 22, 14, 6, 27, 19, 3,  11, 24, 8, 29, 16, 21}},
    {KeyHashed, 45, 132, {0,  39, 5, 34, 26, 18, 13, 31, 36, 23, 10, 2,  44, 15, 28,
                          41, 20, 7, 38, 25, 33, 4,  12, 17, 1,  9,  22, 43, 30, 14,
                          27, 35, 6, 40, 19, 37, 24, 11, 3,  32, 42, 21, 16, 29, 8}},
    {KeyHashed, 100, 314, {0,  94, 5,  89, 81, 73, 68, 13, 60, 18, 47, 39, 34, 26, 65, 91, 57,
                           52, 78, 10, 44, 2,  36, 23, 99, 31, 86, 28, 96, 15, 62, 70, 54, 75,
                           7,  41, 49, 83, 20, 46, 80, 88, 38, 12, 72, 59, 93, 67, 4,  25, 33,
                           77, 43, 85, 98, 56, 17, 22, 1,  9,  30, 90, 51, 64, 14, 69, 61, 74,
                           19, 82, 48, 40, 6,  95, 35, 27, 45, 87, 11, 79, 92, 37, 24, 58, 66,
                           32, 3,  53, 55, 50, 76, 16, 84, 63, 8,  97, 71, 21, 42, 29}},
    {KeyFewKeys, 29, 175, {0,  5,  7,  9,  14, 16, 18, 23, 25, 27, 1,  3,  8,  10, 12,
                           17, 19, 21, 26, 28, 2,  4,  6,  11, 13, 15, 20, 22, 24}},
    {KeyFewKeys, 30, 68, {0, 27, 25, 5,  7, 23, 9, 18, 16, 14, 17, 12, 19, 21, 10,
                          8, 26, 3,  28, 1, 20, 6, 22, 15, 24, 4,  11, 2,  13, 29}},
    {KeyFewKeys, 31, 58, {0, 5,  27, 7,  9,  25, 14, 23, 16, 18, 10, 26, 12, 1, 30, 3,
                          8, 17, 28, 19, 21, 22, 20, 24, 15, 13, 11, 6,  29, 4, 2}},
    {KeyFewKeys, 45, 82, {0,  43, 5,  41, 7,  9,  14, 36, 16, 18, 34, 23, 32, 25, 27,
                          1,  8,  17, 44, 19, 35, 21, 10, 39, 12, 37, 26, 3,  28, 30,
                          31, 29, 33, 24, 22, 20, 15, 38, 13, 40, 11, 42, 6,  4,  2}},
    {KeyFewKeys, 100, 205, {0,  99, 97, 95, 90, 5,  88, 7,  86, 9,  81, 79, 77, 72, 14, 70, 16,
                            68, 18, 63, 61, 59, 54, 23, 52, 25, 50, 27, 45, 43, 41, 36, 32, 34,
                            35, 1,  37, 98, 39, 3,  93, 91, 30, 44, 89, 46, 8,  48, 10, 28, 84,
                            26, 53, 82, 55, 80, 57, 12, 75, 73, 21, 62, 71, 64, 17, 66, 19, 69,
                            67, 65, 15, 20, 74, 60, 76, 13, 78, 22, 58, 11, 56, 83, 24, 85, 51,
                            87, 49, 47, 6,  29, 92, 42, 94, 4,  96, 31, 40, 2,  38, 33}},
    {KeyDescending, 29, 387, {26, 27, 28, 22, 23, 24, 25, 18, 19, 20, 21, 14, 15, 16, 17,
                              10, 11, 12, 13, 6,  7,  8,  9,  2,  3,  4,  5,  0,  1}},
    {KeyDescending, 30, 79, {29, 28, 27, 26, 25, 24, 23, 21, 20, 19, 22, 18, 17, 16, 15,
                             14, 13, 12, 11, 10, 9,  8,  7,  5,  4,  3,  6,  2,  1,  0}},
    {KeyDescending, 31, 79, {30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 16, 17, 18, 19, 15,
                             12, 13, 14, 11, 10, 9,  8,  7,  6,  5,  4,  2,  1,  0,  3}},
    {KeyDescending, 45, 138, {44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 32, 31, 30, 33,
                              29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
                              14, 13, 12, 11, 10, 8,  7,  6,  9,  3,  2,  4,  5,  1,  0}},
    {KeyDescending, 100, 467, {99, 98, 97, 96, 95, 94, 93, 91, 90, 89, 92, 88, 87, 86, 85, 83, 82,
                               81, 84, 80, 79, 78, 77, 76, 75, 74, 73, 71, 70, 69, 72, 66, 65, 68,
                               67, 61, 64, 63, 62, 57, 58, 59, 60, 56, 55, 54, 53, 52, 51, 49, 50,
                               48, 47, 46, 45, 44, 43, 42, 41, 39, 38, 37, 40, 36, 35, 34, 33, 31,
                               30, 29, 32, 28, 27, 26, 25, 24, 23, 22, 21, 19, 18, 17, 20, 14, 13,
                               16, 15, 9,  12, 11, 10, 8,  5,  6,  7,  4,  3,  2,  1,  0}},
    {KeyAllEqual, 29, 28, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                           15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}},
    {KeyAllEqual, 30, 32, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                           15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
    {KeyAllEqual, 31, 33, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                           16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
    {KeyAllEqual, 45, 47, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                           15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                           30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44}},
    {KeyAllEqual, 100, 102, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                             17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
                             34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50,
                             51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67,
                             68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84,
                             85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99}},
};

TEST(VectorSortTest, OrderOfTiesAndComparisonCountMatchGolden) {
    for (const FullCase& c : FullCases) {
        SCOPED_TRACE(testing::Message()
                     << "pattern " << static_cast<int>(c.pattern) << ", n " << c.n);
        std::vector<Item> items = makeItems(c.pattern, c.n);
        int calls = 0;
        VectorSort::Sort(items, ByKey{&calls});
        EXPECT_EQ(idsOf(items), c.ids);
        // For 29 equal keys the insertion sort needs 28 calls, one for each element after the
        // first; 30 equal keys take 32, which shows the switch to the other method.
        EXPECT_EQ(calls, c.calls);
    }
}

// Like FullCase, with the id order folded into one number in place of a list of up to 5000 ids.
struct HashCase {
    Pattern pattern;
    uint32_t n;
    int calls;
    uint32_t idHash;
};

// Large inputs: the id order as h = h * 31 + id (mod 2^32), from tests/tools/sort_golden.py.
const HashCase HashCases[] = {
    {KeyHashed, 1000, 3397, 3058520158u},      {KeyHashed, 5000, 16265, 1954756272u},
    {KeyFewKeys, 1000, 2005, 1328511874u},     {KeyFewKeys, 5000, 10008, 3393961902u},
    {KeyDescending, 1000, 13160, 1586740402u}, {KeyDescending, 5000, 141335, 845284092u},
    {KeyAllEqual, 1000, 1002, 562641396u},     {KeyAllEqual, 5000, 5002, 1826922948u},
};

TEST(VectorSortTest, LargeInputsMatchGolden) {
    for (const HashCase& c : HashCases) {
        SCOPED_TRACE(testing::Message()
                     << "pattern " << static_cast<int>(c.pattern) << ", n " << c.n);
        std::vector<Item> items = makeItems(c.pattern, c.n);
        int calls = 0;
        VectorSort::Sort(items, ByKey{&calls});
        // The hash depends on order: ids 1, 2 give 1 * 31 + 2 = 33, while 2, 1 give 63. Unsigned
        // arithmetic wraps, which supplies the modulo.
        uint32_t h = 0;
        for (const Item& item : items)
            h = h * 31 + static_cast<uint32_t>(item.id);
        EXPECT_EQ(h, c.idHash);
        EXPECT_EQ(calls, c.calls);
        // A wrong hash does not tell whether the keys are out of order or only the ties differ;
        // this loop does, and stops at the first bad pair.
        for (size_t i = 1; i < items.size(); ++i)
            ASSERT_LE(items[i - 1].key, items[i].key);
    }
}

TEST(VectorSortTest, SortRangeTouchesOnlyTheRange) {
    std::vector<Item> items = makeItems(KeyHashed, 60);
    int calls = 0;
    // Start 5 is included and end 45 is not: ids 0 to 4 and 45 to 59 stay put. The 40 elements
    // inside exceed the insertion sort's limit, so ties are reordered, with 39 ahead of 34.
    VectorSort::SortRange(items, ByKey{&calls}, 5, 45);
    // tests/tools/sort_golden.py
    const std::vector<int32_t> expected = {
        0,  1,  2,  3,  4,  5,  39, 34, 26, 13, 18, 31, 36, 44, 23, 10, 7,  20, 41, 15,
        28, 25, 33, 38, 12, 9,  17, 43, 22, 30, 6,  19, 35, 27, 40, 14, 24, 37, 11, 32,
        42, 21, 29, 8,  16, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59};
    EXPECT_EQ(idsOf(items), expected);
    EXPECT_EQ(calls, 129);
}

TEST(VectorSortTest, SortRangeOutsideTheSequenceFails) {
    std::vector<int> v{3, 1, 2};
    try {
        // Indexes run from 0 to 2, so an exclusive end of 4 reaches past the last element.
        VectorSort::SortRange(v, VectorSort::NumericAscending, 1, 4);
        FAIL() << "no error";
    } catch (const RangeError& e) {
        EXPECT_STREQ(e.what(),
                     "VectorSort.SortRange: range 1 to 4 lies outside a sequence of 3 elements");
    }
    // Both bounds lie inside the sequence here, but the start comes after the end.
    EXPECT_THROW(VectorSort::SortRange(v, VectorSort::NumericAscending, 2, 1), RangeError);
    // Neither failed call has moved an element.
    EXPECT_EQ(v, (std::vector<int>{3, 1, 2}));
}

TEST(VectorSortTest, EmptyAndSingleNeverCompare) {
    int calls = 0;
    std::vector<Item> none;
    VectorSort::Sort(none, ByKey{&calls});
    std::vector<Item> one{{4, 0}};
    VectorSort::Sort(one, ByKey{&calls});
    // One counter serves both sorts, so zero covers the empty and the single-element case.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(one[0].key, 4);
}

TEST(VectorSortTest, NumericComparators) {
    std::vector<double> v{1, 3, 2};
    VectorSort::Sort(v, VectorSort::NumericDescending);
    EXPECT_EQ(v, (std::vector<double>{3, 2, 1}));
    // Sorts the descending result of the call above, so this one has to reverse it.
    VectorSort::Sort(v, VectorSort::NumericAscending);
    EXPECT_EQ(v, (std::vector<double>{1, 2, 3}));
}

TEST(VectorSortTest, NaNResultCountsAsEqual) {
    // A comparator giving NaN for every pair leaves all elements where they are.
    std::vector<int> v;
    // Forty distinct values in falling order: long enough to leave the insertion sort, and any
    // move would show.
    for (int i = 0; i < 40; ++i)
        v.push_back(40 - i);
    const std::vector<int> before = v;
    // NaN is neither below nor above zero, so tests on the sign of the result see no difference
    // between the elements.
    VectorSort::Sort(v, [](int, int) { return std::numeric_limits<double>::quiet_NaN(); });
    EXPECT_EQ(v, before);
}

TEST(VectorSortTest, ComparatorThatNeverGivesZeroStillEnds) {
    // Such a comparator breaks the sort's contract; the order is then unspecified, but the
    // sort must finish rather than loop on a part that no longer shrinks.
    std::vector<int> v(200, 7);
    // Equal values give 1 in both directions, so with 200 equal elements each comparison
    // contradicts its mirror image.
    VectorSort::Sort(v, [](int x, int y) { return x < y ? -1 : 1; });
    // All elements are equal, so this checks only that none was lost or overwritten, not their
    // order.
    EXPECT_EQ(v, std::vector<int>(200, 7));
}

TEST(VectorSortTest, SortsElementsThatOwnMemory) {
    std::vector<std::string> v;
    // 37 and 50 share no factor, so the numbers 0 to 49 each occur once, starting 0, 37, 24, 11.
    for (int i = 0; i < 50; ++i)
        v.push_back("item " + std::to_string((i * 37) % 50));
    VectorSort::Sort(v, [](const std::string& a, const std::string& b) { return a.compare(b); });
    // The order is that of text, not of numbers: item 10 comes before item 2.
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    EXPECT_EQ(v.front(), "item 0");
}

}  // namespace
}  // namespace kestrel
