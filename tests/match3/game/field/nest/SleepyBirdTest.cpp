#include "match3/game/field/nest/SleepyBird.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "display/atlas/DisplayTemplate.h"
#include "display/render/Render2D.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "fx/props/NumberLayer.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/nest/SleepyBirdGolden.h"
#include "match3/game/field/object/ObjectRig.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/Transform2D.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/SequenceRandom.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

using bird_golden::Action;
using kestrel::Matrix2D;
using kestrel::testing::SequenceRandom;
using objecttesting::BareFieldTest;

// Makes display objects named after the effect.
class NamedTemplate final : public kestrel::DisplayTemplate {
public:
    explicit NamedTemplate(std::string name) : name_(std::move(name)) {}
    kestrel::DisplayObjectRef createInstance() const override {
        kestrel::DisplayObjectRef made = kestrel::DisplayObject::Make();
        made->setName(name_);
        return made;
    }
    void findAtlases(std::vector<kestrel::AtlasPtr>&) const override {}

private:
    std::string name_;
};

// What the birds ride on: a field object with a container and nothing drawn, standing in for
// the nest cover's object.
class NestStandIn final : public FieldObject {
public:
    NestStandIn() { initializeFieldObject(); }
    ~NestStandIn() override {
        if (GameField* owner = field())
            owner->removeObject(*this);
        if (containerTransform())
            FieldObject::destroy();
    }
    // The field removes and disposes it; it stays in the test's hands.
    void dispose() override { FieldObject::destroy(); }
};

bool Near(const Matrix2D& m, const Matrix2D& n) {
    constexpr double e = 1e-9;
    return std::abs(m.a - n.a) < e && std::abs(m.b - n.b) < e && std::abs(m.c - n.c) < e &&
           std::abs(m.d - n.d) < e && std::abs(m.tx - n.tx) < e && std::abs(m.ty - n.ty) < e;
}

void ExpectSame(double expected, double actual) {
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << actual;
    else
        EXPECT_NEAR(expected, actual, 1e-12);
}

class SleepyBirdTest : public BareFieldTest {
protected:
    SleepyBirdTest() {
        resources.chipBirdWakeUpEffect = std::make_shared<NamedTemplate>("BirdWakingUp");
        resources.chipBirdToSleepEffect = std::make_shared<NamedTemplate>("BirdToSleep");
        resources.chipBirdLurkingEffect = std::make_shared<NamedTemplate>("BirdLurking");
        resources.gameConstants.BirdLurkingChance = bird_golden::LurkingChance;
        resources.gameConstants.BirdLurkingDelay = bird_golden::LurkingDelay;
    }

    // A bird on the field riding on the nest, its container scaled and placed as the nest
    // places its two birds.
    static SleepyBird* AddBird(GameField& on, NestStandIn& nest, int32_t status, double dx) {
        SleepyBird* bird = SleepyBird::Make(status);
        bird->containerTransform()->scaleX.setBase(0.8);
        bird->containerTransform()->scaleY.setBase(0.8);
        bird->placeAtPosition(dx, 0);
        on.addObject(*bird);
        bird->attachTo(&nest);
        return bird;
    }
    SleepyBird* addBird(NestStandIn& nest, int32_t status, double dx = 0) {
        return AddBird(*field, nest, status, dx);
    }
    static const std::string& EffectName(const SleepyBird& bird) {
        static const std::string none;
        const EffectObject* effect = bird.activeEffect();
        return effect && effect->displayObject() ? effect->displayObject()->name() : none;
    }
};

// Every scenario of the golden script on a field of its own: the states and their timers, the
// wanted state, the picture, the shown view, the breath layers, the pending lurk, the effect of
// the current state animation (riding on the bird's view), the effect objects on the field and
// the nudge answers; and the bird draws exactly the golden random numbers.
TEST_F(SleepyBirdTest, FollowsTheGoldenTimelineOfItsStates) {
    for (const bird_golden::Scenario& scenario : bird_golden::Scenarios) {
        SCOPED_TRACE(scenario.name);
        SequenceRandom random({scenario.randoms, scenario.randoms + scenario.randomCount});
        GameField on(resources, true, pool);
        NestStandIn nest;
        on.addObject(nest);
        SleepyBird* bird = AddBird(on, nest, scenario.status, -20);
        const size_t without = on.objectCount();
        for (int k = 0; k < scenario.stepCount; ++k) {
            const bird_golden::Step& step = scenario.steps[k];
            SCOPED_TRACE("step " + std::to_string(k));
            double answer = bird_golden::NaN;
            switch (step.action) {
                case Action::Frame:
                    on.update(step.dt);
                    break;
                case Action::Destroyed:
                    bird->onLevelDestroyed();
                    break;
                case Action::Restored:
                    bird->onLevelRestored();
                    break;
                case Action::Nudge:
                    answer = bird->nudge();
                    break;
            }
            EXPECT_EQ(bird->state(), step.state);
            EXPECT_EQ(bird->targetState(), step.targetState);
            EXPECT_EQ(bird->viewState(), step.viewState);
            EXPECT_EQ(bird->view()->visible(), step.shown);
            EXPECT_EQ(bird->breath().breathing(), step.breathing);
            EXPECT_EQ(bird->willLurk(), step.willLurk);
            ExpectSame(step.phase, bird->breath().phase());
            const double scaleX = bird->breath().scaleXLayer()->value();
            const double scaleY = bird->breath().scaleYLayer()->value();
            ExpectSame(step.scaleX, scaleX);
            ExpectSame(step.scaleY, scaleY);
            ExpectSame(step.offsetY, bird->breath().offsetYLayer()->value());
            EXPECT_NEAR(scaleX * scaleY, 1, 1e-15);
            if (!std::isnan(step.timer))
                ExpectSame(step.timer, bird->animationTimer());
            EXPECT_EQ(EffectName(*bird), step.effect);
            EXPECT_EQ(on.objectCount(), without + static_cast<size_t>(step.effects));
            ExpectSame(step.answer, answer);
            if (EffectObject* effect = bird->activeEffect()) {
                EXPECT_EQ(effect->primaryView()->getParent(), bird->view());
                EXPECT_EQ(effect->primaryView()->sortLayer(), SortLayer::AfterParent);
                EXPECT_EQ(effect->containerTransform()->y.base(), SleepyBird::EffectOffsetY);
            }
        }
        EXPECT_EQ(random.draws(), static_cast<size_t>(scenario.randomCount));
    }
}

// A bird starts from its nest piece's status: asleep with the sleeping picture and no breath,
// or awake with the awake picture, breathing from the random phase; either way at the nest
// items' layer, shown, with no effect, its view scaled to 0.9 under three neutral layers.
TEST_F(SleepyBirdTest, StartsFromTheNestPiecesStatus) {
    struct Case {
        int32_t status;
        int32_t state;
        bool breathing;
    };
    const Case cases[] = {
        {SleepyBird::STATUS_ASLEEP, SleepyBird::STATE_SLEEPING, false},
        {SleepyBird::STATUS_AWAKE, SleepyBird::STATE_AWAKE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        SequenceRandom random({0.625});
        NestStandIn nest;
        field->addObject(nest);
        SleepyBird* bird = addBird(nest, c.status);
        EXPECT_EQ(bird->state(), c.state);
        EXPECT_EQ(bird->targetState(), c.status);
        EXPECT_EQ(bird->viewState(), c.status);
        EXPECT_EQ(bird->breath().breathing(), c.breathing);
        EXPECT_EQ(bird->breath().phase(), 0.625);
        EXPECT_EQ(random.draws(), 1u);
        EXPECT_EQ(bird->activeEffect(), nullptr);
        EXPECT_EQ(bird->primaryView(), bird->view());
        EXPECT_EQ(bird->view()->sortLayer(), SortLayer::CoverNestItems);
        EXPECT_EQ(bird->view()->delegate(), bird);
        EXPECT_TRUE(bird->view()->visible());
        PropTransform2DObject& view = *bird->viewTransform();
        EXPECT_EQ(view.scaleX.base(), SleepyBird::ViewScale);
        EXPECT_EQ(view.scaleY.base(), SleepyBird::ViewScale);
        EXPECT_EQ(bird->breath().scaleXLayer()->owner(), &view.scaleX);
        EXPECT_EQ(bird->breath().scaleYLayer()->owner(), &view.scaleY);
        EXPECT_EQ(bird->breath().offsetYLayer()->owner(), &view.y);
        EXPECT_EQ(view.scaleX.render(), SleepyBird::ViewScale);
        EXPECT_EQ(view.y.render(), 0);
        EXPECT_EQ(field->objectCount(), 2u);
        field->removeObject(*bird);
        field->removeObject(nest);
    }
}

TEST_F(SleepyBirdTest, RefusesAStatusOtherThanAsleepOrAwake) {
    for (int32_t status : {-1, 2}) {
        try {
            SleepyBird::Make(status);
            ADD_FAILURE() << "no error for " << status;
        } catch (const kestrel::KestrelError& e) {
            EXPECT_EQ(e.toString(), "bad_bird_status: SleepyBird.Make: unknown status " +
                                        std::to_string(status) + " (0 awake, 1 asleep)");
        }
    }
}

// A state animation needs the field's effect: a bird off a field, or a field without the
// template, refuses it and stays as it was.
TEST_F(SleepyBirdTest, RefusesAStateAnimationWithoutFieldOrTemplate) {
    SequenceRandom random({0.5});
    SleepyBird* loose = SleepyBird::Make(SleepyBird::STATUS_ASLEEP);
    try {
        loose->onLevelDestroyed();
        ADD_FAILURE() << "no error";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.code(), "illegal_state");
        EXPECT_STREQ(e.what(), "SleepyBird: a state animation needs the bird on a field");
    }
    loose->dispose();

    resources.chipBirdWakeUpEffect.reset();
    NestStandIn nest;
    field->addObject(nest);
    SleepyBird* bird = addBird(nest, SleepyBird::STATUS_ASLEEP);
    try {
        bird->onLevelDestroyed();
        ADD_FAILURE() << "no error";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.code(), "empty_effect");
        EXPECT_EQ(e.why(), "Effect on EffectObject is null");
    }
    EXPECT_EQ(bird->state(), SleepyBird::STATE_SLEEPING);
    EXPECT_EQ(bird->viewState(), SleepyBird::STATUS_ASLEEP);
    EXPECT_TRUE(bird->view()->visible());
    EXPECT_EQ(field->objectCount(), 2u);
}

// The next state animation stops the running effect at once: its picture goes, and the next
// object pass removes it; the bird no longer listens to it.
TEST_F(SleepyBirdTest, TheNextStateAnimationCutsTheRunningEffectShort) {
    SequenceRandom random({0.5});
    NestStandIn nest;
    field->addObject(nest);
    SleepyBird* bird = addBird(nest, SleepyBird::STATUS_ASLEEP);
    bird->onLevelDestroyed();
    EffectObject* wakingUp = bird->activeEffect();
    ASSERT_NE(wakingUp, nullptr);
    const uint32_t generation = kestrel::FreeList<EffectObject>::generationOf(wakingUp);
    field->update(0.5);
    EXPECT_EQ(wakingUp->displayObject()->name(), "BirdWakingUp");
    bird->onLevelRestored();
    EXPECT_EQ(wakingUp->displayObject(), nullptr);
    EXPECT_FALSE(wakingUp->alive());
    EXPECT_EQ(EffectName(*bird), "BirdToSleep");
    field->update(0.1);
    EXPECT_NE(kestrel::FreeList<EffectObject>::generationOf(wakingUp), generation);
    EXPECT_EQ(field->objectCount(), 3u);
}

// The bird rides on its nest's container; attached to another object it first takes the place
// it was drawn at (position, scale, turn, and the nest's alpha folded into its own), and from
// then on its container is read relative to the new object.
TEST_F(SleepyBirdTest, AttachToSnapsInPlaceBeforeRidingOnTheNewObject) {
    SequenceRandom random({0.5});
    NestStandIn first;
    NestStandIn second;
    field->addObject(first);
    field->addObject(second);
    first.placeAtPosition(228, 114);
    first.containerTransform()->angle.setBase(30);
    first.containerTransform()->scaleX.setBase(0.5);
    first.containerTransform()->scaleY.setBase(0.5);
    first.containerTransform()->alpha.setBase(0.8);
    second.placeAtPosition(0, 570);
    second.containerTransform()->angle.setBase(-90);
    SleepyBird* bird = addBird(first, SleepyBird::STATUS_AWAKE, 40);
    bird->containerTransform()->y.setBase(-10);
    bird->containerTransform()->alpha.setBase(0.5);

    Matrix2D nestMatrix;
    first.getConcatenatedContainerMatrix(nestMatrix);
    Matrix2D ownMatrix;
    bird->FieldObject::getConcatenatedContainerMatrix(ownMatrix);
    Matrix2D riding;
    nestMatrix.append(ownMatrix, riding);
    Matrix2D drawn;
    bird->getConcatenatedContainerMatrix(drawn);
    EXPECT_TRUE(Near(drawn, riding)) << drawn.toString();
    EXPECT_NEAR(bird->concatenatedContainerAlpha(), 0.4, 1e-12);

    bird->attachTo(&second);
    EXPECT_EQ(bird->target(), &second);
    Matrix2D snapped;
    bird->FieldObject::getConcatenatedContainerMatrix(snapped);
    EXPECT_TRUE(Near(snapped, riding)) << snapped.toString();
    kestrel::Point2D place;
    nestMatrix.transformPoint(40, -10, place);
    EXPECT_NEAR(bird->x(), place.x, 1e-9);
    EXPECT_NEAR(bird->y(), place.y, 1e-9);
    EXPECT_NEAR(bird->containerTransform()->scaleX.base(), 0.4, 1e-12);
    EXPECT_NEAR(bird->containerTransform()->angle.base(), 30, 1e-9);
    EXPECT_NEAR(bird->containerTransform()->alpha.base(), 0.4, 1e-12);

    Matrix2D secondMatrix;
    second.getConcatenatedContainerMatrix(secondMatrix);
    Matrix2D onSecond;
    secondMatrix.append(snapped, onSecond);
    bird->getConcatenatedContainerMatrix(drawn);
    EXPECT_TRUE(Near(drawn, onSecond)) << drawn.toString();
    // The first nest no longer carries the bird.
    first.placeAtPosition(0, 0);
    bird->getConcatenatedContainerMatrix(drawn);
    EXPECT_TRUE(Near(drawn, onSecond)) << drawn.toString();
}

// The nest disposed under a bird leaves the bird on the field, detached, drawn where it was.
TEST_F(SleepyBirdTest, TheNestDisposedUnderABirdLeavesItWhereItWasDrawn) {
    SequenceRandom random({0.25, 0.75});
    NestStandIn nest;
    field->addObject(nest);
    nest.placeAtPosition(342, 228);
    nest.containerTransform()->angle.setBase(90);
    SleepyBird* left = addBird(nest, SleepyBird::STATUS_ASLEEP, -20);
    SleepyBird* right = addBird(nest, SleepyBird::STATUS_AWAKE, 20);
    field->update(0.1);
    const Matrix2D leftDrawn = left->view()->matrix();
    const Matrix2D rightDrawn = right->view()->matrix();

    field->removeObject(nest);
    EXPECT_EQ(left->target(), nullptr);
    EXPECT_EQ(right->target(), nullptr);
    EXPECT_TRUE(field->hasObject(*left));
    EXPECT_TRUE(field->hasObject(*right));
    left->prerender();
    EXPECT_TRUE(Near(left->view()->matrix(), leftDrawn)) << left->view()->matrix().toString();
    right->prerender();
    EXPECT_TRUE(Near(right->view()->matrix(), rightDrawn)) << right->view()->matrix().toString();
}

// A bird leaving the field while an effect rides on its view: the effect hides and goes at the
// next pass, and the pooled bird hears nothing of it; the bird is reused clean.
TEST_F(SleepyBirdTest, ABirdThatGoesLetsItsEffectEndAndIsReusedClean) {
    SequenceRandom random({0.5, 0.125});
    NestStandIn nest;
    field->addObject(nest);
    SleepyBird* bird = addBird(nest, SleepyBird::STATUS_ASLEEP);
    bird->onLevelDestroyed();
    EffectObject* effect = bird->activeEffect();
    field->removeObject(*bird);
    EXPECT_FALSE(kestrel::FreeList<SleepyBird>::isLive(bird));
    EXPECT_FALSE(effect->alive());
    EXPECT_EQ(effect->primaryView()->getParent(), nullptr);
    field->update(0.1);
    EXPECT_EQ(field->objectCount(), 1u);

    SleepyBird* again = addBird(nest, SleepyBird::STATUS_AWAKE);
    EXPECT_EQ(again->state(), SleepyBird::STATE_AWAKE);
    EXPECT_EQ(again->activeEffect(), nullptr);
    EXPECT_EQ(again->breath().phase(), 0.125);
    EXPECT_FALSE(again->willLurk());
    EXPECT_EQ(again->target(), &nest);
    EXPECT_TRUE(again->view()->visible());
    field->removeObject(*again);
#if !defined(GEMVALE_ASAN)
    // Sanitizer builds report the call itself: the idle bird is poisoned.
    try {
        again->dispose();
        ADD_FAILURE() << "disposed twice";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "double free");
    }
#endif
}

TEST_F(SleepyBirdTest, RefusesToRideOnItselfOrOnWhatRidesOnIt) {
    SequenceRandom random({0.5});
    testing_support::LogCapture log;
    NestStandIn nest;
    field->addObject(nest);
    SleepyBird* bird = addBird(nest, SleepyBird::STATUS_ASLEEP);
    SleepyBird* rider = addBird(nest, SleepyBird::STATUS_ASLEEP);
    rider->attachTo(bird);
    ASSERT_EQ(rider->target(), bird);
    bird->attachTo(bird);
    EXPECT_EQ(bird->target(), nullptr);
    bird->attachTo(&nest);
    bird->attachTo(rider);
    EXPECT_EQ(bird->target(), nullptr);
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].text,
              "match3::SleepyBird can't be attached to itself or to an object "
              "riding on it");
}

// The bird draws the awake or the sleeping picture of the resources by its picture index.
TEST(SleepyBirdDrawing, DrawsThePictureOfItsViewState) {
    class NotingPicture final : public kestrel::DisplayObject {
    public:
        void doOwnRender(kestrel::Render2D&) override { ++draws; }
        int draws = 0;
    };
    SequenceRandom random({0.5});
    testsupport::FieldHarness harness;
    harness.start();
    GameField& field = harness.field();
    auto awake = kestrel::DisplayObject::Make<NotingPicture>();
    auto asleep = kestrel::DisplayObject::Make<NotingPicture>();
    field.resources.chip_birds = {awake, asleep};
    SleepyBird* bird = SleepyBird::Make(SleepyBird::STATUS_ASLEEP);
    field.addObject(*bird);
    harness.context().render_device().begin();
    kestrel::Render2D& render = harness.scene().renderer();
    ASSERT_TRUE(render.begin());
    render.setOrtho2D(0, 0, 64, 64);
    bird->render(*bird->view(), &field, render);
    EXPECT_EQ(asleep->draws, 1);
    EXPECT_EQ(awake->draws, 0);
    bird->onLevelDestroyed();
    bird->render(*bird->view(), &field, render);
    EXPECT_EQ(awake->draws, 1);
    render.end();
    field.removeObject(*bird);
}

}  // namespace
}  // namespace match3
