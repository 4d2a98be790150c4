/*
 * Tests a property that is also a reactive value: listeners and derived values hear of its changes
 * as they happen, without waiting for a render call. Setting a value puts a frozen layer over the
 * animations already there instead of removing them, and layers made later act on top of it.
 */
#include "fx/props/RXFXProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "adaptive/rx/RXOps.h"
#include "adaptive/rx/RXValues.h"
#include "fx/props/NumberLayer.h"

namespace kestrel {
namespace {

// Notes the value it finds after every invalidation.
class Recorder : public IRXListener {
public:
    explicit Recorder(IRXValue* value) : value_(value) {}
    void onValueInvalidated(IRXValue*, RXChain&) override {
        seen.push_back(value_->getValue().asNumber());
    }
    std::vector<double> seen;

private:
    IRXValue* value_;
};

TEST(RXFXPropertyTest, EveryChangeIsRenderedAndPushedAtOnce) {
    RXFXProperty p(2);
    Recorder recorder(&p);
    p.listen(&recorder);
    EXPECT_EQ(2, p.getValue().asNumber());
    NumberLayer* layer = p.makeLayer(NumberLayer::OP_ADD, 3, 0);
    layer->setAlpha(1);
    layer->setAlpha(1);
    p.setBase(4);
    // The layer starts at alpha 0 and pushes nothing. Alpha 1 gives 2 + 3 = 5, repeating it is
    // silent, and base 4 gives 7.
    EXPECT_EQ((std::vector<double>{5, 7}), recorder.seen);
    layer->freeze();
    EXPECT_EQ(7, p.render());
    p.reset(1);
    EXPECT_EQ((std::vector<double>{5, 7, 1}), recorder.seen);
    // The recorder is destroyed before the property, so it leaves the listeners first.
    p.unlisten(&recorder);
}

TEST(RXFXPropertyTest, SetValueOverridesEarlierAnimationsAndLaterOnesActOnTop) {
    RXFXProperty p(0);
    NumberLayer* earlier = p.makeLayer(NumberLayer::OP_ADD, 10, 1);
    p.setValue(5);
    EXPECT_EQ(5, p.render());
    EXPECT_EQ(5, p.getValue().asNumber());
    // The earlier animation still runs under the frozen set layer, which stays in the list.
    earlier->setValue(20);
    EXPECT_EQ(5, p.render());
    NumberLayer* later = p.makeLayer(NumberLayer::OP_ADD, 1, 1);
    EXPECT_EQ(6, p.getValue().asNumber());
    earlier->freeze();
    EXPECT_EQ(6, p.render());
    // With the earlier layer frozen too, nothing live lies under the set layer, so both fold into
    // the base: 5. The later layer stays on top until its own freeze.
    EXPECT_EQ(5, p.base());
    later->freeze();
    EXPECT_EQ(6, p.render());
    EXPECT_FALSE(p.hasLayers());
}

TEST(RXFXPropertyTest, ADerivedValueFollowsTheProperty) {
    auto p = std::make_shared<RXFXProperty>(1);
    RXBinOpConst doubled(p, Value(2.0), BinOp::Mul);
    EXPECT_EQ(2, doubled.getValue().asNumber());
    p->setValue(4);
    EXPECT_EQ(8, doubled.getValue().asNumber());
    EXPECT_EQ(4, p->render());
}

}  // namespace
}  // namespace kestrel
