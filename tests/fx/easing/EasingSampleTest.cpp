/*
 * Checks that an easing over a number property returns the property's rendered value for different
 * t, and that it can't be made without a property.
 */
#include "fx/easing/EasingSample.h"

#include <gtest/gtest.h>

#include "error/Error.h"
#include "fx/props/NumberLayer.h"
#include "fx/props/NumberProperty.h"

namespace kestrel {
namespace {

TEST(EasingSampleTest, ReadsThePropertyAsItsLayersRenderItWhateverT) {
    NumberProperty p(2);
    const auto easing = EasingSample::Make(&p);
    EXPECT_EQ(2, easing->getSample(nullptr, 0.7));
    NumberLayer* layer = p.makeLayer(NumberLayer::OP_MUL, 3, 0.5);
    // Multiplying 2 by 3 would give 6; at 0.5 the layer goes halfway, to 4.
    EXPECT_EQ(4, easing->getSample(nullptr, -5));
    layer->freeze();
    EXPECT_THROW(EasingSample::Make(nullptr), Error);
}

}  // namespace
}  // namespace kestrel
