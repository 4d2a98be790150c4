/*
 * Checks the builder functions by the values they lead to. Property interpolators run inside a
 * timescale on an effect list, which the test updates by hand before reading the rendered
 * property. Spline points are compared with a spline solved directly from the same data.
 */
#include "fx/combinators/fxb.h"

#include <gtest/gtest.h>

#include <limits>

#include "fx/combinators/FXWrap.h"
#include "fx/easing/Spline.h"
#include "fx/list/FXList.h"
#include "fx/props/InterpProp.h"
#include "fx/props/NumberProperty.h"
#include "platform/headless/HeadlessHost.h"

namespace kestrel {
namespace {

// Stands for a time or slope that is not given in a spline point.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(fxbTest, PropertyInterpolatorsSetAddAndMultiplyTheirLayer) {
    platform::HeadlessHost host;
    const struct {
        const char* name;
        InterpProp* (*make)(NumberProperty*, EasingPtr, EasingPtr);
        // The property starts at 2 and the easing is 3, so setting gives 3, adding 5 and
        // multiplying 6; the three operations can't be mistaken for one another.
        double end;
    } cases[] = {{"pset", fxb::pset, 3}, {"padd", fxb::padd, 5}, {"pmul", fxb::pmul, 6}};
    for (const auto& c : cases) {
        NumberProperty prop(2);
        FXList list;
        // A call through a function pointer can't use default arguments, so the last easing is
        // passed explicitly.
        list.run(fxb::timescale(1, c.make(&prop, fxb::cons(3), nullptr)));
        list.update(1);
        EXPECT_EQ(c.end, prop.render()) << c.name;
        // The update reaches the full duration and the list drops the effect, yet the value read
        // above remains.
        EXPECT_EQ(0u, list.size());
    }
}

TEST(fxbTest, AnInterruptedTimescaleLeavesItsPropertiesWhereTheyStood) {
    platform::HeadlessHost host;
    NumberProperty prop(0);
    FXList list;
    FXWrap* wrap = list.run(fxb::timescale(1, fxb::pset(&prop, fxb::spline({0.0, 10.0}))));
    list.update(0.5);
    const double midway = prop.render();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 10);
    list.interrupt(wrap);
    // Interrupting must neither jump to the end value 10 nor fall back to 0.
    EXPECT_EQ(midway, prop.render());
}

TEST(fxbTest, SplinePointsAreValuesOrTimeValueAndSlope) {
    const EasingPtr built = fxb::spline({0.0, {0.25, 4.0, NaN}, 1.0});
    // A bare value equals a point without time and slope.
    const auto solved = SplineSolver::Solve({{NaN, 0, NaN}, {0.25, 4, NaN}, {NaN, 1, NaN}});
    for (double t : {0.0, 0.1, 0.25, 0.6, 1.0})
        EXPECT_EQ(solved->getSample(t), built->getSample(nullptr, t)) << t;
}

}  // namespace
}  // namespace kestrel
