/*
 * Checks highestBit, which counts from 0, against fixed answers and std::countl_zero.
 */
#include "utils/HighestBit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace kestrel {
namespace {

TEST(HighestBitTest, GivesTheIndexOfTheTopSetBit) {
    struct Case {
        uint64_t bits;
        size_t index;
    };
    const Case cases[] = {
        {1, 0},
        {2, 1},
        {3, 1},
        {uint64_t{1} << 31, 31},
        {uint64_t{1} << 32, 32},
        {(uint64_t{1} << 40) | 0xFF, 40},
        {uint64_t{1} << 63, 63},
        {~uint64_t{0}, 63},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(highestBit(c.bits), c.index) << c.bits;
        // For 3, countl_zero gives 62, and 63 - 62 is 1. Zero has no set bit, so it is not a case.
        EXPECT_EQ(highestBit(c.bits), static_cast<size_t>(63 - std::countl_zero(c.bits))) << c.bits;
    }
}

}  // namespace
}  // namespace kestrel
