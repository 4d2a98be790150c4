/*
 * Checks how a NumberProperty computes its number from a base and a linked list of layers, applied
 * in order, and how layers leave that list. A frozen layer at the front is folded into the base,
 * while a frozen one behind an active layer has to wait. A layer returns to its pool after it is
 * frozen, detached from its property and no longer counted, whichever comes last. The remaining
 * tests cover cloning, cached renders with their invalidation hook, and refused calls.
 */
#include "fx/props/NumberProperty.h"

#include <gtest/gtest.h>

#include <vector>

#include "fx/props/ErrorText.h"
#include "fx/props/NumberLayer.h"
#include "fx/props/PropsGolden.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

using testing_props::ErrorText;

// Counts the hook's calls.
class CountingProperty : public NumberProperty {
public:
    using NumberProperty::NumberProperty;
    int invalidations = 0;

protected:
    void onInvalidated() override { ++invalidations; }
};

// Walks the links, so frozen layers that are not folded yet are counted too.
size_t LayerCount(const NumberProperty& p) {
    size_t n = 0;
    for (const NumberLayer* l = p.firstLayer(); l; l = l->next())
        ++n;
    return n;
}

TEST(NumberPropertyTest, CombinesTheGoldenLayersInCreationOrder) {
    for (const auto& c : props_golden::Layers) {
        NumberProperty p(c.base);
        std::vector<NumberLayer*> made;
        for (const auto& l : c.layers)
            made.push_back(p.makeLayer(l.op, l.value, l.alpha));
        EXPECT_EQ(c.rendered, p.render()) << c.name;
        EXPECT_EQ(c.layers.size(), LayerCount(p)) << c.name;
        EXPECT_EQ(c.base, p.base()) << c.name;
        for (NumberLayer* l : made)
            l->freeze();
        // Freezing must not change the number: the same result now comes from the base alone.
        // Rendering comes before the base and the list are read, so that folding has taken place.
        EXPECT_EQ(c.rendered, p.render()) << c.name;
        EXPECT_EQ(c.rendered, p.base()) << c.name;
        EXPECT_FALSE(p.hasLayers()) << c.name;
    }
}

TEST(NumberPropertyTest, FoldsFrozenLayersAtTheFrontIntoTheBase) {
    NumberProperty p(5);
    NumberLayer* add = p.makeLayer(NumberLayer::OP_ADD, 10, 1);
    EXPECT_EQ(15, p.render());
    add->freeze();
    EXPECT_EQ(15, p.render());
    EXPECT_EQ(15, p.base());
    EXPECT_FALSE(p.hasLayers());
    // The tail must be cleared along with the head, or the next layer would be linked behind one
    // that is back in the pool.
    EXPECT_EQ(nullptr, p.lastLayer());
    EXPECT_FALSE(FreeList<NumberLayer>::isLive(add));
}

// Order matters here: (1 + 2) * 3 = 9, while folding the frozen multiplication first would give 1
// * 3 + 2 = 5. With the active layer at 4 the result is (1 + 4) * 3 = 15.
TEST(NumberPropertyTest, AFrozenLayerBehindAnActiveOneKeepsApplyingUntilThatOneFreezes) {
    NumberProperty p(1);
    NumberLayer* active = p.makeLayer(NumberLayer::OP_ADD, 2, 1);
    NumberLayer* behind = p.makeLayer(NumberLayer::OP_MUL, 3, 1);
    behind->freeze();
    EXPECT_EQ(9, p.render());
    EXPECT_EQ(2u, LayerCount(p));
    EXPECT_EQ(1, p.base());
    // The active layer still changes, and the frozen one still applies on top of it.
    active->setValue(4);
    EXPECT_EQ(15, p.render());
    active->freeze();
    EXPECT_EQ(15, p.render());
    EXPECT_FALSE(p.hasLayers());
    EXPECT_EQ(15, p.base());
}

TEST(NumberPropertyTest, ResetCutsARunningAnimationOff) {
    NumberProperty p(3);
    NumberLayer* layer = p.makeLayer(NumberLayer::OP_ADD, 1, 1);
    p.reset(7);
    EXPECT_FALSE(p.hasLayers());
    EXPECT_EQ(nullptr, layer->owner());
    // Its animator still writes to it: nothing reaches the property.
    layer->setValue(100);
    layer->setAlpha(0.5);
    EXPECT_EQ(7, p.render());
    EXPECT_TRUE(FreeList<NumberLayer>::isLive(layer));
    // With no owner left to fold it, freezing is the last condition and returns the layer at once.
    layer->freeze();
    EXPECT_FALSE(FreeList<NumberLayer>::isLive(layer));
    EXPECT_EQ(7, p.render());
}

TEST(NumberPropertyTest, ALayerGoesBackToThePoolWhenTheLastOfFrozenDetachedUncountedComes) {
    // Counted by another holder: folding detaches it, the holder's decRef gives it back.
    NumberProperty p(0);
    NumberLayer* layer = p.makeLayer(NumberLayer::OP_ADD, 2, 1);
    // A second count besides the property's own. Folding drops the property's, so the layer stays
    // out of the pool until the decRef below.
    layer->incRef();
    layer->freeze();
    EXPECT_EQ(2, p.render());
    EXPECT_TRUE(FreeList<NumberLayer>::isLive(layer));
    layer->decRef();
    EXPECT_FALSE(FreeList<NumberLayer>::isLive(layer));
    // Handed out again by the next make.
    EXPECT_EQ(layer, p.makeLayer(NumberLayer::OP_SET, 9, 0.5));
    EXPECT_FALSE(layer->frozen());
    EXPECT_EQ(1, layer->refs());
    EXPECT_EQ(&p, layer->owner());
    // The base is 2 from the folded layer, and setting 9 at half weight gives 2 + (9 - 2) * 0.5 =
    // 5.5.
    EXPECT_EQ(5.5, p.render());
    layer->freeze();
}

TEST(NumberPropertyTest, RefusesAnUnknownOpAndAddsNothing) {
    NumberProperty p(4);
    for (int32_t op : {-1, 4, 1000}) {
        EXPECT_EQ("invalid layer op", ErrorText([&] { p.makeLayer(op, 1, 1); })) << op;
        EXPECT_EQ("invalid layer op", ErrorText([&] { NumberLayer::Make(&p, op, 1, 1); })) << op;
    }
    // A refused op must fail before anything is linked, or a half-made layer would stay in the
    // list.
    EXPECT_FALSE(p.hasLayers());
    EXPECT_EQ(4, p.render());
}

TEST(NumberPropertyTest, CloneLinksTheCopyRightBehindAndRefusesAFrozenLayer) {
    NumberProperty p(1);
    NumberLayer* first = p.makeLayer(NumberLayer::OP_ADD, 2, 1);
    NumberLayer* last = p.makeLayer(NumberLayer::OP_MUL, 10, 1);
    EXPECT_EQ(30, p.render());
    NumberLayer* copy = first->clone();
    EXPECT_EQ(copy, first->next());
    EXPECT_EQ(last, copy->next());
    // (1 + 2 + 2) * 10 = 50. A copy put at the end of the list would give (1 + 2) * 10 + 2 = 32
    // instead.
    EXPECT_EQ(50, p.render());
    NumberLayer* copyOfLast = last->clone();
    EXPECT_EQ(copyOfLast, p.lastLayer());
    EXPECT_EQ(500, p.render());
    last->freeze();
    EXPECT_EQ("can't copy frozen layer", ErrorText([&] { last->clone(); }));
    // The frozen layer still counts, because active ones stand before it, and the refused clone
    // added nothing.
    EXPECT_EQ(4u, LayerCount(p));
    for (NumberLayer* l : {first, copy, copyOfLast})
        l->freeze();
}

// The copy of a detached layer has no owner and a count of 0, so freezing is all it takes to send
// it back.
TEST(NumberPropertyTest, TheCopyOfADetachedLayerGoesBackWhenFrozen) {
    NumberProperty p(1);
    NumberLayer* layer = p.makeLayer(NumberLayer::OP_ADD, 2, 1);
    p.reset(1);
    NumberLayer* copy = layer->clone();
    EXPECT_EQ(nullptr, copy->owner());
    EXPECT_EQ(0, copy->refs());
    copy->freeze();
    layer->freeze();
    EXPECT_FALSE(FreeList<NumberLayer>::isLive(copy));
    EXPECT_FALSE(FreeList<NumberLayer>::isLive(layer));
}

// The hook reports that a cached number went stale, so it fires at the first change after a render
// and stays silent until the next one. Four changes in a row make one call.
TEST(NumberPropertyTest, InvalidationReachesTheHookOnceBetweenRenders) {
    CountingProperty p(1);
    NumberLayer* layer = p.makeLayer(NumberLayer::OP_ADD, 1, 1);
    // Never rendered: nothing cached, nothing to report.
    layer->setValue(2);
    EXPECT_EQ(0, p.invalidations);
    EXPECT_EQ(3, p.render());
    layer->setValue(3);
    layer->setAlpha(0.5);
    p.setBase(2);
    NumberLayer* mul = p.makeLayer(NumberLayer::OP_MUL, 2, 1);
    EXPECT_EQ(1, p.invalidations);
    // Base 2 plus 3 * 0.5 is 3.5, and doubled that is 7. Folding the first layer later moves the
    // 3.5 into the base, and the result is still 7.
    EXPECT_EQ(7, p.render());
    // Same values change nothing.
    layer->setValue(3);
    p.setBase(2);
    EXPECT_EQ(1, p.invalidations);
    // Folding a frozen front layer changes no value and reports nothing.
    layer->freeze();
    EXPECT_EQ(7, p.render());
    EXPECT_EQ(1, p.invalidations);
    p.reset(0);
    EXPECT_EQ(2, p.invalidations);
    // The reset detached this layer while it was active, so it needs the freeze to go back to the
    // pool.
    mul->freeze();
}

TEST(NumberPropertyTest, InsertAfterRefusesLayersOfOtherPropertiesAndLinkedOnes) {
    NumberProperty p(0), q(0);
    NumberLayer* a = p.makeLayer(NumberLayer::OP_ADD, 1, 1);
    NumberLayer* b = q.makeLayer(NumberLayer::OP_ADD, 1, 1);
    EXPECT_EQ("insertAfter needs two layers of this property",
              ErrorText([&] { p.insertAfter(b, a); }));
    EXPECT_EQ("insertAfter of a layer already in the list",
              ErrorText([&] { p.insertAfter(a, a); }));
    // Both refusals come before any link is changed, so the list still holds its one layer.
    EXPECT_EQ(1u, LayerCount(p));
    a->freeze();
    b->freeze();
}

TEST(NumberPropertyTest, ADecRefBelowZeroIsADoubleFree) {
    NumberProperty p(0);
    NumberLayer* layer = p.makeLayer(NumberLayer::OP_ADD, 1, 1);
    // The reset gives up the property's count, which was the layer's last, so one more decRef
    // would go below zero. The layer is not frozen yet and stays out of the pool until the freeze
    // below.
    p.reset(0);
    EXPECT_EQ("double free", ErrorText([&] { layer->decRef(); }));
    layer->freeze();
}

}  // namespace
}  // namespace kestrel
