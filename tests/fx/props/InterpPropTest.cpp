/*
 * Checks an InterpProp through its whole life: made on a property, started, applied and released.
 * Starting draws a seed and adds a layer to the property, applying writes the eased value and
 * weight into that layer, and releasing the last reference freezes it so that its result ends up
 * in the property's base. The tests therefore look at the property's rendered number as well as at
 * the layer and the interpolator. SequenceRandom supplies the random numbers, which makes the
 * seeds predictable.
 */
#include "fx/props/InterpProp.h"

#include <gtest/gtest.h>

#include <memory>

#include "error/KestrelError.h"
#include "fx/props/ErrorText.h"
#include "fx/props/NumberLayer.h"
#include "fx/props/NumberProperty.h"
#include "fx/props/PropsGolden.h"
#include "support/SequenceRandom.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

using testing::SequenceRandom;
using testing_props::ErrorText;

// k * t, with no random draws.
class Linear : public Easing {
public:
    explicit Linear(double k) : k_(k) {}
    double getSample(const ISampler*, double t) const override { return k_ * t; }

private:
    double k_;
};

// The sampler's draw at an offset, whatever t is.
class Draw : public Easing {
public:
    explicit Draw(int32_t offset) : offset_(offset) {}
    // Ignoring t makes the layer's value show which sampler the interpolator passed in.
    double getSample(const ISampler* sampler, double) const override {
        return sampler->getRandomSample(offset_);
    }

private:
    int32_t offset_;
};

EasingPtr Constant(double v) {
    return EasingConstant::Make(v);
}

// Made and counted as a timescale holds it.
InterpProp* Held(NumberProperty& p, int32_t op, EasingPtr value, EasingPtr alpha = nullptr) {
    // Make hands out an interpolator with a count of 0. The incRef makes this the one reference,
    // so a single decRef in a test releases it.
    InterpProp* interp = InterpProp::Make(&p, op, std::move(value), std::move(alpha));
    interp->incRef();
    return interp;
}

TEST(InterpPropTest, DrawsTheGoldenSeedsAndSamples) {
    for (const auto& c : props_golden::Seeds) {
        SequenceRandom random({c.uniform});
        NumberProperty p(0);
        // Starting already samples the easing into the new layer, so the value can be compared
        // below without an apply.
        InterpProp* interp = Held(p, NumberLayer::OP_ADD, std::make_shared<Draw>(2));
        interp->start();
        EXPECT_EQ(c.seed, interp->seed()) << c.uniform;
        for (size_t i = 0; i < props_golden::SampleOffsets.size(); ++i)
            EXPECT_EQ(c.samples[i], interp->getRandomSample(props_golden::SampleOffsets[i]))
                << c.uniform << " at " << props_golden::SampleOffsets[i];
        // The easings sample with the interpolator as their sampler.
        EXPECT_EQ(c.samples[2], interp->layer()->value()) << c.uniform;
        interp->decRef();
    }
}

// Value is 10t and weight is t. At 0.5 that adds 5 * 0.5 to the base 3 and renders 5.5; at 1 it
// adds 10 * 1 and renders 13.
TEST(InterpPropTest, AFinishedRunLeavesItsEndValueInTheBase) {
    SequenceRandom random({0.5});
    NumberProperty x(3);
    InterpProp* interp =
        Held(x, NumberLayer::OP_ADD, std::make_shared<Linear>(10), std::make_shared<Linear>(1));
    interp->start();
    // Weight 0 until the first apply.
    EXPECT_EQ(0, interp->layer()->alpha());
    EXPECT_EQ(3, x.render());
    interp->apply(0.5);
    EXPECT_EQ(0.5, interp->layer()->alpha());
    EXPECT_EQ(5, interp->layer()->value());
    EXPECT_EQ(5.5, x.render());
    interp->apply(1);
    // Fetched before the release, after which the interpolator no longer leads to its layer. The
    // render below comes before the pool check because the frozen layer has to be folded into the
    // base first.
    NumberLayer* layer = interp->layer();
    interp->decRef();
    EXPECT_FALSE(interp->alive());
    EXPECT_EQ(13, x.render());
    EXPECT_EQ(13, x.base());
    EXPECT_FALSE(x.hasLayers());
    EXPECT_FALSE(FreeList<NumberLayer>::isLive(layer));
}

// Setting 5 over a base of 1 at weight 0.25 gives 1 + (5 - 1) * 0.25 = 2. Releasing early keeps
// that 2 and does not jump to the 5 a complete run would reach.
TEST(InterpPropTest, AnInterruptedRunKeepsTheLastStep) {
    SequenceRandom random({0.5});
    NumberProperty x(1);
    InterpProp* interp = Held(x, NumberLayer::OP_SET, Constant(5), std::make_shared<Linear>(1));
    interp->start();
    interp->apply(0.25);
    interp->decRef();
    EXPECT_EQ(2, x.render());
    EXPECT_FALSE(x.hasLayers());
}

TEST(InterpPropTest, WithoutAWeightEasingTheWeightIsOne) {
    SequenceRandom random({0.5});
    NumberProperty x(2);
    InterpProp* interp = Held(x, NumberLayer::OP_MUL, Constant(3));
    interp->start();
    interp->apply(0.1);
    EXPECT_EQ(1, interp->layer()->alpha());
    EXPECT_EQ(6, x.render());
    interp->decRef();
}

TEST(InterpPropTest, MakeRefusesAMissingValueThenAMissingPropertyThenABadOp) {
    NumberProperty x(0);
    struct Case {
        NumberProperty* prop;
        EasingPtr value;
        int32_t op;
        const char* code;
        const char* message;
    };
    // The first row lacks both the value and the property and is answered for the value, which
    // fixes the order of the checks. The bad ops sit in rows where everything else is valid.
    const Case cases[] = {
        {nullptr, nullptr, 0, "illegal_arg", "InterpProp value is null"},
        {&x, nullptr, 0, "illegal_arg", "InterpProp value is null"},
        {nullptr, Constant(1), 0, "illegal_arg", "InterpProp property is null"},
        {&x, Constant(1), 4, "", "invalid layer op"},
        {&x, Constant(1), -1, "", "invalid layer op"},
    };
    for (const Case& c : cases) {
        std::string code;
        const std::string message = ErrorText([&] {
            // The inner catch reads the code, which ErrorText does not return, then rethrows so
            // that ErrorText still gets the message.
            try {
                InterpProp::Make(c.prop, c.op, c.value, nullptr);
            } catch (const KestrelError& e) {
                code = e.code();
                throw;
            }
        });
        EXPECT_EQ(c.message, message);
        EXPECT_EQ(c.code, code) << c.message;
    }
}

TEST(InterpPropTest, AReleasedInterpolatorIsHandedOutAgainAlive) {
    SequenceRandom random({0.5});
    NumberProperty x(0), y(0);
    InterpProp* first = Held(x, NumberLayer::OP_ADD, Constant(1));
    first->start();
    first->apply(1);
    // Reuse is recognised by this number: the same address comes back with a generation one
    // higher, no references and no layer.
    const uint32_t generation = first->generation();
    first->decRef();
    EXPECT_EQ(nullptr, first->prop());
    EXPECT_EQ(nullptr, first->value());
    InterpProp* again = InterpProp::Make(&y, NumberLayer::OP_SET, Constant(2), Constant(1));
    EXPECT_EQ(first, again);
    EXPECT_TRUE(again->alive());
    EXPECT_EQ(generation + 1, again->generation());
    EXPECT_EQ(0, again->refs());
    EXPECT_EQ(nullptr, again->layer());
    EXPECT_EQ(&y, again->prop());
    again->incRef();
    again->start();
    again->apply(1);
    again->decRef();
    EXPECT_EQ(2, y.render());
    // The second run wrote to y alone; x keeps the 1 that the first run left in it.
    EXPECT_EQ(1, x.render());
}

TEST(InterpPropTest, CloneCopiesTheLayerOfAStartedOneWithANewSeed) {
    SequenceRandom random({0.25, 0.75});
    NumberProperty x(1);
    InterpProp* interp = Held(x, NumberLayer::OP_ADD, Constant(2));
    // Cloned before the start, so there is no layer to copy. It also uses up neither random
    // number: 0.25 goes to the start below and 0.75 to the second clone.
    InterpProp* unstarted = static_cast<InterpProp*>(interp->clone());
    EXPECT_EQ(nullptr, unstarted->layer());
    interp->start();
    interp->apply(0.5);
    auto* copy = static_cast<InterpProp*>(interp->clone());
    copy->incRef();
    EXPECT_EQ(static_cast<int32_t>(0.75 * 16777215), copy->seed());
    EXPECT_NE(interp->seed(), copy->seed());
    ASSERT_NE(nullptr, copy->layer());
    // The copy's layer is linked right behind the original's, and both add 2 to the base: 1 + 2 +
    // 2 = 5.
    EXPECT_EQ(copy->layer(), interp->layer()->next());
    EXPECT_EQ(5, x.render());
    copy->apply(1);
    interp->decRef();
    copy->decRef();
    EXPECT_EQ(5, x.render());
    EXPECT_FALSE(x.hasLayers());
    // A clone comes with a count of 0, so it is counted once and released to give it back.
    unstarted->incRef();
    unstarted->decRef();
}

// The second start adds a new layer, and both add 1, hence 2. If the first stayed active, nothing
// would ever freeze it, and it would keep itself and the layer behind it from folding into the
// base.
TEST(InterpPropTest, StartedAgainItFreezesItsFirstLayer) {
    SequenceRandom random({0.5});
    NumberProperty x(0);
    InterpProp* interp = Held(x, NumberLayer::OP_ADD, Constant(1));
    interp->start();
    NumberLayer* first = interp->layer();
    interp->apply(1);
    interp->start();
    EXPECT_TRUE(first->frozen());
    interp->apply(1);
    interp->decRef();
    EXPECT_EQ(2, x.render());
    EXPECT_FALSE(x.hasLayers());
}

TEST(InterpPropTest, ApplyBeforeStartIsRefused) {
    NumberProperty x(0);
    InterpProp* interp = Held(x, NumberLayer::OP_ADD, Constant(1));
    EXPECT_EQ("InterpProp applied before start", ErrorText([&] { interp->apply(0.5); }));
    // Released without a layer, it leaves the property at 0.
    interp->decRef();
    EXPECT_EQ(0, x.render());
}

TEST(InterpPropTest, AResetPropertyIgnoresTheRestOfTheRun) {
    SequenceRandom random({0.5});
    NumberProperty x(0);
    InterpProp* interp = Held(x, NumberLayer::OP_ADD, std::make_shared<Linear>(4));
    interp->start();
    interp->apply(0.5);
    EXPECT_EQ(2, x.render());
    // The reset detaches the layer but the interpolator keeps writing to it: the apply below puts
    // 4 * 1 = 4 there and the property stays at 10. Releasing the interpolator then sends the
    // layer straight back to the pool, as there is no property left to fold it.
    x.reset(10);
    NumberLayer* layer = interp->layer();
    interp->apply(1);
    EXPECT_EQ(10, x.render());
    interp->decRef();
    EXPECT_FALSE(FreeList<NumberLayer>::isLive(layer));
    EXPECT_EQ(10, x.render());
}

}  // namespace
}  // namespace kestrel
