/*
 * Follows an animator from FreeList through its life: Make reads a display object's position,
 * rotation, scale and alpha into properties, layers and bases change these, and prerender writes
 * the rendered values back to the object. The ObjectAnimatorTest cases drive the animator by hand.
 * The container tests leave this to AnimationContainer, whose animator is written during
 * Render2D's prerender pass and given back when the container is disposed or freed. A disposed
 * animator returns to the pool, so a later Make can hand out the same address.
 */
#include "fx/props/ObjectAnimator.h"

#include <gtest/gtest.h>

#include <numbers>

#include "display/render/Render2D.h"
#include "display/tree/DisplayObject.h"
#include "fx/props/AnimationContainer.h"
#include "fx/props/ErrorText.h"
#include "fx/props/NumberLayer.h"
#include "render/RenderDevice.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

using testing_props::ErrorText;

TEST(ObjectAnimatorTest, StartsFromTheObjectAndWritesItBack) {
    DisplayObjectRef node = DisplayObject::Make();
    node->transform().setPosition(5, 6);
    node->transform().setRotation(std::numbers::pi / 2);
    node->transform().setScaleX(3);
    node->setAlpha(0.5);
    ObjectAnimator* animator = ObjectAnimator::Make(node.get());
    EXPECT_EQ(5, animator->x.render());
    EXPECT_EQ(6, animator->y.render());
    // The object stores radians, the animator degrees: pi / 2 reads as 90.
    EXPECT_EQ(90, animator->angle.render());
    EXPECT_EQ(3, animator->scaleX.render());
    EXPECT_EQ(1, animator->scaleY.render());
    EXPECT_EQ(0.5, animator->alpha.render());
    EXPECT_FALSE(animator->isAlive());
    NumberLayer* fade = animator->alpha.makeLayer(NumberLayer::OP_MUL, 0.5, 1);
    EXPECT_TRUE(animator->isAlive());
    animator->x.setBase(9);
    animator->prerender();
    EXPECT_EQ(9, node->transform().x());
    // The base 0.5 taken from the node times the layer's 0.5 at full layer alpha gives 0.25.
    EXPECT_EQ(0.25, node->alpha());
    fade->freeze();
    animator->dispose();
}

TEST(ObjectAnimatorTest, DisposeResetsAndPoolsAndRefusesASecondDispose) {
    DisplayObjectRef a = DisplayObject::Make();
    ObjectAnimator* animator = ObjectAnimator::Make(a.get());
    NumberLayer* layer = animator->y.makeLayer(NumberLayer::OP_ADD, 1, 1);
    const uint32_t generation = FreeList<ObjectAnimator>::generationOf(animator);
    animator->dispose();
    // Dispose cuts the layer from its property, yet the holder still has the layer and freezes it
    // afterwards.
    EXPECT_EQ(nullptr, layer->owner());
    layer->freeze();
    EXPECT_FALSE(FreeList<ObjectAnimator>::isLive(animator));
#if !defined(GEMVALE_ASAN)
    // Sanitizer builds report the call itself: the idle animator is poisoned.
    EXPECT_EQ("double free", ErrorText([&] { animator->dispose(); }));
#endif
    DisplayObjectRef b = DisplayObject::Make();
    b->transform().setX(4);
    ObjectAnimator* again = ObjectAnimator::Make(b.get());
    EXPECT_EQ(animator, again);
    // One step for the dispose and one for the reuse; the refused second dispose adds none. The
    // address alone cannot tell the two uses apart.
    EXPECT_EQ(generation + 2, FreeList<ObjectAnimator>::generationOf(again));
    EXPECT_EQ(b.get(), again->object());
    EXPECT_EQ(4, again->x.render());
    EXPECT_FALSE(again->isAlive());
    again->dispose();
}

TEST(ObjectAnimatorTest, RefusesAMissingOrDisposedObject) {
    EXPECT_EQ("ObjectAnimator object is null", ErrorText([] { ObjectAnimator::Make(nullptr); }));
    DisplayObjectRef node = DisplayObject::Make();
    ObjectAnimator* animator = ObjectAnimator::Make(node.get());
    node->dispose();
    EXPECT_EQ("ObjectAnimator object is disposed",
              ErrorText([&] { ObjectAnimator::Make(node.get()); }));
    // Its transform is gone: the animator refuses to write it.
    EXPECT_EQ("ObjectAnimator object is disposed", ErrorText([&] { animator->prerender(); }));
    // The animator outlives its disposed object and stays live until it is given back here.
    animator->dispose();
}

class AnimationContainerTest : public ::testing::Test {
protected:
    RenderDevice device;
    Render2D render{device};
};

TEST_F(AnimationContainerTest, ThePrerenderPassRewritesTransformAndAlphaFromTheAnimator) {
    DisplayObjectRef root = DisplayObject::Make();
    DisplayRef<AnimationContainer> box = DisplayObject::Make<AnimationContainer>();
    root->appendChild(box.get());
    ObjectAnimator* animator = box->getAnimator();
    EXPECT_EQ(0, animator->x.render());
    EXPECT_EQ(1, animator->scaleX.render());
    EXPECT_EQ(1, animator->alpha.render());
    EXPECT_TRUE(box->hasUpdate());
    // Half strength: 0 + 20 × 0.5 puts x at 10.
    NumberLayer* slide = animator->x.makeLayer(NumberLayer::OP_ADD, 20, 0.5);
    animator->angle.setBase(180);
    animator->alpha.setBase(0.75);
    // Direct changes do not last past the next prerender.
    box->transform().setY(99);
    box->setAlpha(0.1);
    render.prerender(root.get());
    EXPECT_EQ(10, box->transform().x());
    EXPECT_EQ(0, box->transform().y());
    // 180 degrees is pi, which the stored rotation wraps to -pi.
    EXPECT_EQ(-std::numbers::pi, box->transform().rotation());
    EXPECT_EQ(0.75, box->alpha());
    slide->freeze();
    box->dispose();
    EXPECT_EQ(nullptr, box->getAnimator());
    EXPECT_FALSE(FreeList<ObjectAnimator>::isLive(animator));
}

TEST_F(AnimationContainerTest, AContainerFreedWithoutDisposeGivesItsAnimatorBack) {
    ObjectAnimator* animator;
    {
        DisplayRef<AnimationContainer> box = DisplayObject::Make<AnimationContainer>();
        animator = box->getAnimator();
        EXPECT_TRUE(FreeList<ObjectAnimator>::isLive(animator));
    }
    // Leaving the block dropped the only reference to the box. The pointer now serves just as a
    // key for isLive and must not be used as an animator.
    EXPECT_FALSE(FreeList<ObjectAnimator>::isLive(animator));
}

}  // namespace
}  // namespace kestrel
