/*
 * Covers a set of animated properties for position, angle, scale and alpha and its conversions:
 * out to a Transform2D, in from one, and from another set. Angles are degrees on the property side
 * and radians in Transform2D. Values leave as rendered, with layers applied, while resets replace
 * the base and drop the layers. A change count for the whole set equals the sum over its
 * properties.
 */
#include "fx/props/PropTransform2D.h"

#include <gtest/gtest.h>

#include <numbers>

#include "fx/props/NumberLayer.h"
#include "math/Matrix2D.h"
#include "math/Transform2D.h"

namespace kestrel {
namespace {

constexpr double Pi = std::numbers::pi;

TEST(PropTransform2DTest, FillTransformTurnsDegreesIntoRadians) {
    PropTransform2D t;
    t.setPosition(3, -4);
    t.angle.reset(90);
    t.scaleX.reset(2);
    t.scaleY.reset(0.5);
    t.alpha.reset(0.25);
    // x renders as 3 + 10 × 0.5 = 8.
    NumberLayer* slide = t.x.makeLayer(NumberLayer::OP_ADD, 10, 0.5);
    Transform2D out;
    t.fillTransform(out);
    EXPECT_EQ(8, out.x());
    EXPECT_EQ(-4, out.y());
    EXPECT_EQ(Pi / 2, out.rotation());
    EXPECT_EQ(2, out.scaleX());
    EXPECT_EQ(0.5, out.scaleY());
    slide->freeze();
}

TEST(PropTransform2DTest, ResetToTransformTurnsRadiansIntoDegreesAndKeepsAlpha) {
    // A rotation of pi as a matrix gives: the stored rotation wraps it to -pi.
    Transform2D in;
    // Both diagonal entries are negative, which reads as scales 2 and 3 with a half turn, not as
    // two mirrorings.
    in.setMatrix(Matrix2D(-2, 0, 7, 0, -3, 8));
    ASSERT_EQ(Pi, in.rotation());
    PropTransform2D t;
    t.alpha.reset(0.5);
    NumberLayer* layer = t.angle.makeLayer(NumberLayer::OP_ADD, 1, 1);
    t.resetToTransform(in);
    EXPECT_EQ(180, t.angle.render());
    // Had the layer survived, the angle would render as 181.
    EXPECT_FALSE(t.angle.hasLayers());
    EXPECT_EQ(7, t.x.render());
    EXPECT_EQ(8, t.y.render());
    EXPECT_EQ(2, t.scaleX.render());
    EXPECT_EQ(3, t.scaleY.render());
    EXPECT_EQ(0.5, t.alpha.render());
    layer->freeze();
}

TEST(PropTransform2DTest, CopyFromTakesRenderedValuesAsBasesAndKeepsOwnLayers) {
    PropTransform2D from, to;
    from.x.reset(1);
    from.angle.reset(30);
    from.alpha.reset(0.5);
    NumberLayer* moving = from.x.makeLayer(NumberLayer::OP_ADD, 4, 1);
    NumberLayer* own = to.y.makeLayer(NumberLayer::OP_ADD, 2, 1);
    // x renders as 1 + 4 = 5 in the source and arrives as a plain base, while the source's layer
    // stays behind. The target's own y layer goes on acting over the copied base 0, hence 2.
    to.copyFrom(from);
    EXPECT_EQ(5, to.x.base());
    EXPECT_FALSE(to.x.hasLayers());
    EXPECT_EQ(30, to.angle.base());
    EXPECT_EQ(0.5, to.alpha.base());
    EXPECT_EQ(1, to.scaleX.base());
    EXPECT_EQ(0, to.y.base());
    EXPECT_EQ(2, to.y.render());
    to.reset();
    EXPECT_FALSE(to.y.hasLayers());
    EXPECT_EQ(0, to.y.render());
    EXPECT_EQ(0, to.angle.render());
    EXPECT_EQ(1, to.alpha.render());
    moving->freeze();
    own->freeze();
}

// The transform's count of changes follows every property's, whatever changes them.
TEST(PropTransform2DTest, ChangesCountEveryChangeOfEveryProperty) {
    PropTransform2D t;
    PropTransform2D other;
    other.setPosition(5, 6);
    auto sum = [&t] {
        return t.x.changes() + t.y.changes() + t.angle.changes() + t.scaleX.changes() +
               t.scaleY.changes() + t.alpha.changes();
    };
    EXPECT_EQ(t.changes(), 0u);
    t.setPosition(1, 2);
    t.angle.setBase(30);
    t.alpha.reset(0.5);
    NumberLayer* fade = t.alpha.makeLayer(NumberLayer::OP_ADD, 0.25, 1);
    t.alpha.render();
    fade->freeze();
    t.alpha.render();
    t.copyFrom(other);
    t.reset();
    t.scaleY.invalidate();
    EXPECT_GT(t.changes(), 8u);
    EXPECT_EQ(t.changes(), sum());
    const uint32_t before = t.changes();
    // The reset above left scaleX at its default base of 1.
    t.scaleX.setBase(1);  // the same value changes nothing
    t.x.render();
    EXPECT_EQ(t.changes(), before);
}

}  // namespace
}  // namespace kestrel
