/*
 * Checks the integer square root and the missile flight time built on it against fixed tables,
 * without a board or engine. Both tables reach into very large inputs, where the root stops at an
 * upper bound and the flight time stops growing with it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "match3/engine/math/IntegerSqrt.h"
#include "match3/engine/trigger/MissileLauncher.h"

using namespace match3;

namespace {

// From tests/tools/missile_golden.py.
struct Root {
    int64_t x;
    int32_t root;
};
// The entries sit on both sides of a step: 4294705156 is 65534 squared and one less gives 65533.
// Beyond that the root stays at 65534, even for 65535 squared.
constexpr Root kRoots[] = {
    {0LL, 0},
    {1LL, 1},
    {2LL, 1},
    {3LL, 1},
    {4LL, 2},
    {20000LL, 141},
    {250000LL, 500},
    {4294574089LL, 65533},
    {4294705155LL, 65533},
    {4294705156LL, 65534},
    {4294836225LL, 65534},
    {2147483647LL, 46340},
    {4294967296LL, 65534},
    {1099511627776LL, 65534},
    {4611686018427387904LL, 65534},
};

// dr, dc, the first flight with 6000 ticks per cell and 1000 extra, the retarget with 3000
// and 500.
struct Flight {
    int64_t dr;
    int64_t dc;
    int32_t first;
    int32_t retarget;
};
// For (1, 1) the distance is 141 hundredths of a cell: 141 * 6000 / 100 + 1000 = 9460. The last
// three rows reach the root's bound: 65534 * 60 + 1000 = 3933040.
constexpr Flight kFlights[] = {
    {0LL, 0LL, 1000, 500},
    {0LL, 1LL, 7000, 3500},
    {1LL, 1LL, 9460, 4730},
    {3LL, 4LL, 31000, 15500},
    {-3LL, -4LL, 31000, 15500},
    {7LL, 0LL, 43000, 21500},
    {300LL, 400LL, 3001000, 1500500},
    {463LL, 0LL, 2779000, 1389500},
    {464LL, 0LL, 2785000, 1392500},
    {46341LL, 0LL, 3933040, 1966520},
    {2147483647LL, 2147483647LL, 3933040, 1966520},
    {-2147483648LL, 2147483647LL, 3933040, 1966520},
};

TEST(MissileFlightTest, TheIntegerRootIsExactAndStaysBelowItsBound) {
    for (const Root& r : kRoots)
        EXPECT_EQ(IntegerSqrt::ISqrt(r.x), r.root) << r.x;
    EXPECT_EQ(IntegerSqrt::ISqrt(-5), 0);
    EXPECT_EQ(IntegerSqrt::ISqrt(INT64_MAX), 65534);
}

TEST(MissileFlightTest, FlightTimesDivideTheDistanceBeforeAddingAndDoNotWrapOnFarCells) {
    // From 464 cells on the squared distance in hundredths passes 32 bits.
    for (const Flight& k : kFlights) {
        EXPECT_EQ(MissileLauncher::FlightTime(k.dr, k.dc, 6000, 1000), k.first)
            << k.dr << "," << k.dc;
        EXPECT_EQ(MissileLauncher::FlightTime(k.dr, k.dc, 3000, 500), k.retarget)
            << k.dr << "," << k.dc;
    }
}

}  // namespace
