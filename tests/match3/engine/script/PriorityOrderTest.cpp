/*
 * Checks PriorityOrder against a plain reference sort that lives in this test. Both take a list of
 * priorities and give back indices, highest priority first, and the two index lists must agree
 * exactly, order among equal priorities included. One test runs a fixed table of edge cases, the
 * other 400 lists drawn from a fixed seed, so a failure repeats on each run.
 */
#include "match3/engine/script/PriorityOrder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "random/SplitMix32.h"

using namespace match3;

namespace {

// The quadratic exchange sort whose order saved runs depend on.
std::vector<size_t> exchangeSort(const std::vector<int32_t>& priorities) {
    // The sort is not stable: {0, 1, 0, 1} gives 1, 3, 2, 0, with the later zero ahead of the
    // first.
    std::vector<size_t> order(priorities.size());
    std::iota(order.begin(), order.end(), size_t{0});
    for (size_t i = 0; i < order.size(); ++i) {
        for (size_t j = i + 1; j < order.size(); ++j) {
            if (priorities[order[i]] < priorities[order[j]])
                std::swap(order[i], order[j]);
        }
    }
    return order;
}

TEST(PriorityOrderTest, GivesTheExchangeSortsOrderOnATable) {
    const std::vector<std::vector<int32_t>> cases = {
        {},
        {5},
        {0, 0, 0, 0},
        {0, 1, 0, 1},
        {2, 1, 0, 2, 2, 0, 1, 2, 2, 1},
        {0, 0, 1, 0, 2, 1, 0, 0, 1, 0},
        {1, 2, 3, 4, 5, 6},
        {6, 5, 4, 3, 2, 1},
        {-3, 7, -3, 0, 7, -3, 0, 0, 7},
        {INT32_MIN, INT32_MAX, 0, INT32_MIN, INT32_MAX},
    };
    for (const std::vector<int32_t>& priorities : cases) {
        SCOPED_TRACE(::testing::PrintToString(priorities));
        EXPECT_EQ(PriorityOrder(priorities), exchangeSort(priorities));
    }
}

TEST(PriorityOrderTest, GivesTheExchangeSortsOrderOnDrawnLists) {
    kestrel::SplitMix32 random;
    random.seed(7);
    const auto draw = [&random](uint32_t bound) {
        return static_cast<int32_t>(static_cast<uint32_t>(random.next()) % bound);
    };
    for (int round = 0; round < 400; ++round) {
        const int32_t size = draw(60);
        // One to six levels over at most 59 entries make ties common.
        const uint32_t levels = static_cast<uint32_t>(draw(6)) + 1;
        std::vector<int32_t> priorities;
        for (int32_t i = 0; i < size; ++i)
            priorities.push_back(draw(levels));
        SCOPED_TRACE(::testing::PrintToString(priorities));
        ASSERT_EQ(PriorityOrder(priorities), exchangeSort(priorities));
    }
}

}  // namespace
