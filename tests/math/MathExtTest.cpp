/*
 * Checks the scalar helpers, points and line intersection mostly where implementations tend to
 * differ: ties, reversed bounds, NaN, zero and the ends of the int range. The random helpers draw
 * from the installed platform services, so the last test puts in a source with a chosen value and
 * restores the previous services at its end.
 */
#include "math/MathExt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "math/Line.h"
#include "math/Point2D.h"
#include "platform/Platform.h"

namespace kestrel {
namespace {

constexpr double Pi = std::numbers::pi;
const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(MathExtTest, ComparisonsTieAndBoundRules) {
    EXPECT_EQ(MathExt::Sat(5, 10, 0), 10);  // the lower bound is tested first
    EXPECT_EQ(MathExt::ISat(-3, -2, 4), -2);
    EXPECT_EQ(MathExt::ISat(9, -2, 4), 4);
    EXPECT_EQ(MathExt::AbsMax(-3, 3), 3);  // y on equal magnitudes
    EXPECT_EQ(MathExt::AbsMin(-3, 3), 3);
    EXPECT_EQ(MathExt::AbsMax(-4, 3), -4);
    EXPECT_EQ(MathExt::AbsMin(-4, 3), 3);
    // NaN is neither above nor below zero, so it falls through to 0.
    EXPECT_EQ(MathExt::Sign(NaN), 0);
    EXPECT_EQ(MathExt::Sign(-0.5), -1);
    EXPECT_EQ(MathExt::ISign(0), 0);
    // The magnitude 2^31 does not fit int32_t, so the result is still negative.
    EXPECT_EQ(MathExt::IAbs(INT32_MIN), INT32_MIN);
    EXPECT_EQ(MathExt::IAbs(-7), 7);
}

TEST(MathExtTest, IntegerBitHelpers) {
    const std::pair<int32_t, int32_t> pot[] = {
        {-5, 1}, {0, 1}, {1, 1}, {2, 2}, {5, 8}, {8, 8}, {1 << 30, 1 << 30}};
    for (const auto& [value, expected] : pot)
        EXPECT_EQ(MathExt::NextPowerOfTwo(value), expected);
    // The next power is 2^31, which reads as INT32_MIN in 32 signed bits.
    EXPECT_EQ(MathExt::NextPowerOfTwo((1 << 30) + 1), INT32_MIN);

    EXPECT_TRUE(MathExt::IsPoT(1));
    EXPECT_TRUE(MathExt::IsPoT(64));
    // Only the sign bit is set, and the test is about a single set bit, not about the sign.
    EXPECT_TRUE(MathExt::IsPoT(INT32_MIN));
    EXPECT_FALSE(MathExt::IsPoT(0));
    EXPECT_FALSE(MathExt::IsPoT(6));

    EXPECT_EQ(MathExt::ArrayToMask({0, 3, 31}), static_cast<int32_t>(0x80000009u));
    EXPECT_EQ(MathExt::ArrayToMask(std::vector<int32_t>{}), 0);
    // Bit numbers wrap at 32, so 33 sets bit 1, which has the value 2.
    EXPECT_EQ(MathExt::ArrayToMask({33}), 2);

    const std::pair<int32_t, int32_t> digits[] = {{0, 1},    {9, 1},          {10, 2},
                                                  {-123, 3}, {INT32_MAX, 10}, {INT32_MIN, 10}};
    for (const auto& [value, expected] : digits)
        EXPECT_EQ(MathExt::Digits10Count(value), expected);
}

TEST(MathExtTest, Angles) {
    // The result runs from the first angle to the second by the shorter way, here backwards across
    // zero.
    EXPECT_NEAR(MathExt::DeltaAngle(0.1, 2 * Pi - 0.1), -0.2, 1e-12);
    EXPECT_NEAR(MathExt::DeltaAngle(2 * Pi - 0.1, 0.1), 0.2, 1e-12);
    EXPECT_NEAR(MathExt::NormalizeAngle(-0.5), 2 * Pi - 0.5, 1e-12);
    EXPECT_NEAR(MathExt::NormalizeAngle(7), 7 - 2 * Pi, 1e-12);
    // The result can be 2 pi itself, so callers must not count on a value below it.
    EXPECT_EQ(MathExt::NormalizeAngle(-2 * Pi), 2 * Pi);
    EXPECT_NEAR(MathExt::NormalizeAnglePI_TO_PI(3 * Pi / 2), -Pi / 2, 1e-12);
    // Pi stays pi here, while Transform2D::setRotation stores it as -pi.
    EXPECT_EQ(MathExt::NormalizeAnglePI_TO_PI(Pi), Pi);
    EXPECT_EQ(MathExt::DegToRad(180), Pi);
}

TEST(MathExtTest, PowersAndVectors) {
    // The sign of the base is kept, so -3 with exponent 2 gives -9. A zero base gives 0 here,
    // where std::pow would return infinity for -2 and 1 for 0.
    EXPECT_EQ(MathExt::PowMag(0, -2), 0);
    EXPECT_EQ(MathExt::PowMag(0, 0), 0);
    EXPECT_EQ(MathExt::PowMag(-3, 2), -9);
    EXPECT_TRUE(std::isnan(MathExt::SignPow(0, -1)));  // 0 * infinity: no special case for 0
    EXPECT_EQ(MathExt::SignPow(-2, 3), -8);
    // Unlike std::cbrt, which returns -2 here, this gives no real root for a negative input.
    EXPECT_TRUE(std::isnan(MathExt::Cbrt(-8)));
    EXPECT_NEAR(MathExt::Cbrt(27), 3, 1e-12);
    EXPECT_EQ(MathExt::Sine(1), 1);
    EXPECT_EQ(MathExt::Distance(0, 0, 3, 4), 5);
    EXPECT_EQ(MathExt::DistanceSquared(1, 1, 4, 5), 25);
    EXPECT_EQ(MathExt::Distance3(0, 0, 0, 2, 3, 6), 7);
    EXPECT_EQ(MathExt::RcpLength(0, 0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(MathExt::Lerp(0.25, 4, 8), 5);
}

TEST(MathExtTest, PointAndLine) {
    Point2D p(0, 0);
    p.normalize();
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    p.setXY(3, 4).normalize();
    EXPECT_EQ(p.x, 0.6);
    EXPECT_EQ(p.y, 0.8);
    Point2D q;
    q.fromLerp(0.5, Point2D(2, 2), Point2D(4, 6));
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, 4);
    EXPECT_EQ(q.distanceTo(Point2D(0, 0)), 5);

    Point2D hit(9, 9);
    // x - 1 = 0 and y - 2 = 0 meet at (1, 2).
    EXPECT_TRUE(Line::Intersects(1, 0, -1, 0, 1, -2, hit));
    EXPECT_EQ(hit.x, 1);
    EXPECT_EQ(hit.y, 2);
    hit.setXY(9, 9);
    // x + y = 0 and 2x + 2y + 5 = 0 have the determinant 1 * 2 - 1 * 2 = 0. The next pair has
    // about 1e-7, which still counts as parallel. Neither call may write to hit.
    EXPECT_FALSE(Line::Intersects(1, 1, 0, 2, 2, 5, hit));
    EXPECT_FALSE(Line::Intersects(1, 1, 0, 1, 1.0000001, 5, hit));
    EXPECT_EQ(hit.x, 9);
    EXPECT_EQ(hit.y, 9);
}

class FixedRandom : public platform::IRandomSource {
public:
    double value = 0;
    double uniform() override { return value; }
    std::vector<uint8_t> secureBytes(size_t count) override { return std::vector<uint8_t>(count); }
};

TEST(MathExtTest, PlatformDrawsCoverTheirRanges) {
    FixedRandom random;
    // The installed pointer refers to a local object, so the old services must be back before this
    // test returns. The checks in between are all EXPECT, which lets a failing one still reach the
    // restore.
    const platform::Services previous =
        platform::Platform::install({nullptr, nullptr, nullptr, &random});
    random.value = 0;
    EXPECT_EQ(MathExt::IRandom(-3, 3), -3);
    EXPECT_EQ(MathExt::Random(2, 4), 2);
    // Seven values lie in -3 to 3, and 0.9999999999 * 7 rounds down to 6, which gives -3 + 6 = 3:
    // both ends can be drawn.
    random.value = 0.9999999999;
    EXPECT_EQ(MathExt::IRandom(-3, 3), 3);
    EXPECT_LT(MathExt::Random(2, 4), 4);
    random.value = 0.5;
    // The span is 2^32 values, too many for int32_t. Half of it added to INT32_MIN gives 0.
    EXPECT_EQ(MathExt::IRandom(INT32_MIN, INT32_MAX), 0);
    platform::Platform::install(previous);
}

}  // namespace
}  // namespace kestrel
