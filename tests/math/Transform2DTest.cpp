/*
 * Checks a transform that keeps a matrix and its parts (rotation, shear and two scales) side by
 * side, with flags that tell which form is up to date. Writing a part makes the matrix stale until
 * matrix() rebuilds it, and setting a matrix makes the parts stale until one of them is read. The
 * position is not part of this exchange and survives it.
 */
#include "math/Transform2D.h"

#include <gtest/gtest.h>

#include <numbers>

namespace kestrel {
namespace {

constexpr double Pi = std::numbers::pi;
// The cosine of pi / 2 is about 6e-17 in doubles and not 0, so most results are compared with this
// tolerance.
constexpr double Eps = 1e-12;

TEST(Transform2DTest, DecompositionWritesRecomposeTheMatrixLazily) {
    Transform2D t;
    t.setRotation(Pi / 2);
    t.setScaleX(2);
    t.setScaleY(3);
    EXPECT_EQ(t.validity(), Transform2D::DecompositionValid);
    EXPECT_EQ(t.a, 1);  // not recomputed before the matrix is read
    // With rotation pi / 2 and scales 2 and 3, a = 2 * cos = 0, b = -3 * sin = -3, c = 2 * sin = 2
    // and d = 3 * cos = 0.
    const Matrix2D& m = t.matrix();
    EXPECT_EQ(t.validity(), Transform2D::DecompositionValid | Transform2D::MatrixValid);
    EXPECT_NEAR(m.a, 0, Eps);
    EXPECT_NEAR(m.b, -3, Eps);
    EXPECT_NEAR(m.c, 2, Eps);
    EXPECT_NEAR(m.d, 0, Eps);

    // A second object is needed, as t still holds the parts that were written and would not have
    // to derive them.
    Transform2D fresh;
    fresh.setMatrix(m);
    EXPECT_EQ(fresh.validity(), Transform2D::MatrixValid);
    EXPECT_NEAR(fresh.rotation(), Pi / 2, Eps);
    EXPECT_NEAR(fresh.scaleX(), 2, Eps);
    EXPECT_NEAR(fresh.scaleY(), 3, Eps);
    EXPECT_NEAR(fresh.shear(), 0, Eps);
}

TEST(Transform2DTest, ShearRoundTripsThroughTheMatrix) {
    Transform2D t;
    t.setRotation(0.7);
    t.setShear(0.4);
    t.setScaleX(1.5);
    t.setScaleY(-0.5);
    Transform2D back;
    back.copyFrom(t.matrix());
    EXPECT_NEAR(back.rotation(), 0.7, Eps);
    EXPECT_NEAR(back.shear(), 0.4, Eps);
    EXPECT_NEAR(back.scaleX(), 1.5, Eps);
    EXPECT_NEAR(back.scaleY(), -0.5, Eps);
}

TEST(Transform2DTest, MirroredMatrixHasNegativeScaleY) {
    Transform2D t;
    // Rotation 0 with scaleX -1 would describe the same matrix. The decomposition puts the
    // mirroring into scaleY instead and makes up for it with a half turn.
    t.copyFrom(Matrix2D(-1, 0, 0, 0, 1, 0));
    EXPECT_NEAR(t.rotation(), Pi, Eps);
    EXPECT_NEAR(t.scaleX(), 1, Eps);
    EXPECT_NEAR(t.scaleY(), -1, Eps);
    t.invalidateMatrix();
    const Matrix2D& m = t.matrix();
    EXPECT_NEAR(m.a, -1, Eps);
    EXPECT_NEAR(m.b, 0, Eps);
    EXPECT_NEAR(m.c, 0, Eps);
    EXPECT_NEAR(m.d, 1, Eps);
}

TEST(Transform2DTest, RotationIsStoredWrapped) {
    // The stored range includes -pi but not pi: 3 pi / 2 - 2 pi = -pi / 2, and 7 pi + 0.25 - 8 pi
    // = -pi + 0.25.
    const std::pair<double, double> cases[] = {
        {3 * Pi / 2, -Pi / 2},      {-3 * Pi / 2, Pi / 2}, {Pi, -Pi}, {-Pi, -Pi}, {0.5, 0.5},
        {7 * Pi + 0.25, -Pi + 0.25}};
    for (const auto& [written, expected] : cases) {
        Transform2D t;
        t.setRotation(written);
        EXPECT_NEAR(t.rotation(), expected, Eps) << written;
    }
    Transform2D exact;
    exact.setRotation(-Pi);
    EXPECT_EQ(exact.rotation(), -Pi);
}

TEST(Transform2DTest, InterpolateWeighsThisByP) {
    Transform2D a;
    a.setScaleX(2);
    a.setRotation(1);
    a.setPosition(10, 20);
    Transform2D b;
    b.setScaleY(4);
    b.setShear(0.5);
    b.setPosition(-10, 0);

    Transform2D keep;
    keep.copyFromTransform(a);
    // p is the weight of this transform, so 1 keeps it and 0 turns it into the other one.
    keep.interpolate(b, 1);
    EXPECT_EQ(keep.scaleX(), 2);
    EXPECT_EQ(keep.rotation(), 1);
    EXPECT_EQ(keep.x(), 10);

    Transform2D become;
    become.copyFromTransform(a);
    become.interpolate(b, 0);
    EXPECT_EQ(become.scaleX(), 1);
    EXPECT_EQ(become.scaleY(), 4);
    EXPECT_EQ(become.shear(), 0.5);
    EXPECT_EQ(become.rotation(), 0);
    EXPECT_EQ(become.x(), -10);
    EXPECT_EQ(become.y(), 0);

    Transform2D half;
    half.copyFromTransform(a);
    half.interpolate(b, 0.5);
    // The parts are blended, not the matrix elements, so the matrix is left stale. scaleX is 0.5 *
    // 2 + 0.5 * 1 = 1.5.
    EXPECT_EQ(half.validity(), Transform2D::DecompositionValid);
    EXPECT_EQ(half.scaleX(), 1.5);
    EXPECT_EQ(half.rotation(), 0.5);
    EXPECT_EQ(half.y(), 10);
}

TEST(Transform2DTest, PositionAndUniformScale) {
    Transform2D t;
    t.setRotation(0.3);
    t.setX(5);  // brings the matrix up to date first
    EXPECT_EQ(t.validity(), Transform2D::DecompositionValid | Transform2D::MatrixValid);
    EXPECT_EQ(t.tx, 5);
    t.setUniformScale(2);
    EXPECT_EQ(t.scaleX(), 2);
    EXPECT_EQ(t.scaleY(), 2);
    EXPECT_EQ(t.x(), 5);
}

TEST(Transform2DTest, PoolHandsOutResetTransforms) {
    Transform2D* t = Transform2D::Take();
    t->setRotation(1);
    t->setPosition(3, 4);
    t->dispose();
    // The pool may hand back the object just disposed of, so rotation 1 or position (3, 4) would
    // show up here if it were not reset. t must not be used after its dispose.
    Transform2D* again = Transform2D::Take();
    EXPECT_TRUE(again->isElementwiseEqual(Matrix2D::Identity));
    EXPECT_EQ(again->rotation(), 0);
    EXPECT_EQ(again->scaleX(), 1);
    again->dispose();
}

}  // namespace
}  // namespace kestrel
