/*
 * Checks an affine matrix that maps x to a * x + b * y + tx and y to c * x + d * y + ty, with the
 * constructor taking the elements in the order a, b, tx, c, d, ty. The tests fix the order in
 * which products apply, allow a result to be written over an operand, and settle what inversion
 * does when there is no inverse. The two ways of rotating have to agree bit for bit.
 */
#include "math/Matrix2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

namespace kestrel {
namespace {

// Takes the values in the constructor's order. EXPECT_DOUBLE_EQ allows 4 units in the last place,
// which leaves room for rounding in a product.
void expectElements(const Matrix2D& m, double a, double b, double tx, double c, double d,
                    double ty) {
    EXPECT_DOUBLE_EQ(m.a, a);
    EXPECT_DOUBLE_EQ(m.b, b);
    EXPECT_DOUBLE_EQ(m.tx, tx);
    EXPECT_DOUBLE_EQ(m.c, c);
    EXPECT_DOUBLE_EQ(m.d, d);
    EXPECT_DOUBLE_EQ(m.ty, ty);
}

TEST(Matrix2DTest, AppendMapsByTheOtherFirst) {
    const Matrix2D scale = Matrix2D::Scale(2, 3);
    const Matrix2D shift(1, 0, 10, 0, 1, 20);
    Matrix2D result;
    // (1, 1) is scaled to (2, 3) and then shifted to (12, 23).
    shift.append(scale, result);  // scale first, then shift
    Point2D p;
    result.transformPoint(1, 1, p);
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 23);
    // (1, 1) is shifted to (11, 21) and then scaled to (22, 63).
    shift.prepend(scale, result);  // shift first, then scale
    result.transformPoint(1, 1, p);
    EXPECT_EQ(p.x, 22);
    EXPECT_EQ(p.y, 63);
}

TEST(Matrix2DTest, ProductsMayWriteIntoEitherOperand) {
    const Matrix2D m(1, 2, 3, 4, 5, 6);
    const Matrix2D n(-1, 0.5, 2, 3, -2, 1);
    Matrix2D separate;
    m.append(n, separate);

    Matrix2D intoThis = m;
    // The output is an operand as well, so the product must read what it needs before it
    // overwrites it. Otherwise later elements would be worked out from new values.
    intoThis.append(n, intoThis);
    EXPECT_TRUE(intoThis.isElementwiseEqual(separate));
    Matrix2D intoOther = n;
    m.append(intoOther, intoOther);
    EXPECT_TRUE(intoOther.isElementwiseEqual(separate));

    Matrix2D prepended;
    // n.prepend(m) and m.append(n) are the same product: both map by n first and then by m.
    n.prepend(m, prepended);
    EXPECT_TRUE(prepended.isElementwiseEqual(separate));
    Matrix2D self = n;
    self.prepend(m, self);
    EXPECT_TRUE(self.isElementwiseEqual(separate));
}

TEST(Matrix2DTest, InvertRoundTripsAndSingularGivesIdentity) {
    // The determinant is 2 * 1 - 1 * 1 = 1, so the inverse has whole-number elements and the round
    // trip loses nothing to division.
    Matrix2D m(2, 1, 5, 1, 1, -3);
    Matrix2D inverse;
    m.invert(inverse);
    Matrix2D product;
    m.append(inverse, product);
    expectElements(product, 1, 0, 0, 0, 1, 0);

    Point2D p;
    m.transformPoint(4, 7, p);
    Point2D back;
    m.invertTransformPoint(p.x, p.y, back);
    EXPECT_DOUBLE_EQ(back.x, 4);
    EXPECT_DOUBLE_EQ(back.y, 7);
    m.transformVector(4, 7, p);
    m.invertTransformVector(p.x, p.y, back);
    EXPECT_DOUBLE_EQ(back.x, 4);
    EXPECT_DOUBLE_EQ(back.y, 7);

    m.invert(m);
    EXPECT_TRUE(m.isElementwiseEqual(inverse));

    // a, b, c and d are all zero, so there is no inverse. invert then overwrites its target with
    // the identity, while the inverse transforms leave their output point as it was.
    Matrix2D singular(0, 0, 5, 0, 0, 6);
    Matrix2D target(9, 9, 9, 9, 9, 9);
    singular.invert(target);
    EXPECT_TRUE(target.isElementwiseEqual(Matrix2D::Identity));
    Point2D untouched(1, 2);
    singular.invertTransformPoint(3, 4, untouched);
    singular.invertTransformVector(3, 4, untouched);
    // The determinant is NaN here, which does not compare equal to zero, so a plain test for zero
    // would let it through.
    const Matrix2D notANumber(std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 1, 0);
    notANumber.invertTransformPoint(3, 4, untouched);
    EXPECT_EQ(untouched.x, 1);
    EXPECT_EQ(untouched.y, 2);
}

TEST(Matrix2DTest, RotateScaleTranslateApplyAfterTheMapping) {
    Matrix2D m;
    // If the calls took effect in the opposite order, (1, 0) would go to (2, 0), (0, 2) and end at
    // (1, 2).
    m.translate(1, 0);
    m.rotate(std::numbers::pi / 2);
    m.scale(2, 3);
    Point2D p;
    m.transformPoint(1, 0, p);  // (2, 0) -> rotated (0, 2) -> scaled (0, 6)
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 6, 1e-12);
}

// Turning by a cosine and sine worked out once is the same turn as by their angle, to the bit
// (the sign of a zero included), from any mapping.
TEST(Matrix2DTest, RotateByTheCosineAndSineIsRotateByTheAngle) {
    // Both zeros are listed because the sine of -0.0 is -0.0, whose sign can reach the elements.
    // At 1e-300 the cosine rounds to exactly 1 while the sine stays nonzero.
    const double angles[] = {0.0,
                             -0.0,
                             0.3,
                             -0.3,
                             std::numbers::pi / 2,
                             -std::numbers::pi / 2,
                             std::numbers::pi,
                             -std::numbers::pi,
                             2.9,
                             -2.9,
                             1e-300};
    const Matrix2D starts[] = {Matrix2D(), Matrix2D(1.5, -0.25, 7, 0.5, 2, -3)};
    // Compares bit patterns because == takes 0.0 and -0.0 as equal. memcpy reads the bits without
    // breaking the aliasing rules.
    const auto bits = [](double value) {
        uint64_t out = 0;
        std::memcpy(&out, &value, sizeof out);
        return out;
    };
    for (const Matrix2D& start : starts) {
        for (const double angle : angles) {
            SCOPED_TRACE(angle);
            Matrix2D byAngle = start;
            byAngle.rotate(angle);
            Matrix2D byParts = start;
            byParts.rotateBy(std::cos(angle), std::sin(angle));
            const double want[6] = {byAngle.a, byAngle.b, byAngle.tx,
                                    byAngle.c, byAngle.d, byAngle.ty};
            const double got[6] = {byParts.a, byParts.b, byParts.tx,
                                   byParts.c, byParts.d, byParts.ty};
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(bits(got[k]), bits(want[k])) << k;
        }
    }
}

TEST(Matrix2DTest, PredicatesAndText) {
    Matrix2D m(2, 0, 5, 0, 2, 6);
    EXPECT_TRUE(m.isUniformScaleAndTranslation());
    // a and d still match, so the nonzero b alone has to fail the test.
    m.b = 0.5;
    EXPECT_FALSE(m.isUniformScaleAndTranslation());

    Matrix2D other = m;
    EXPECT_TRUE(other.isElementwiseEqual(m));
    other.tx = 5.5;
    EXPECT_FALSE(other.isElementwiseEqual(m));

    EXPECT_EQ(Matrix2D(1, 0.5, -3, 0.1, 1e21, 0).toString(), "[1 0.5 -3\n0.1 1e+21 0]");
}

}  // namespace
}  // namespace kestrel
