// The bubble's flight from a chip to a liquid point: its curve, the splash 3 ms before the
// flight ends, its life until both effects have ended, its reuse from the pool and its
// removal by the presenter.

#include <gtest/gtest.h>

#include <string>

#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/BubbleObject.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

constexpr double Eps = 1e-9;

FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    // Particle effects without systems: dead from the start, so the bubble's own rule shows.
    writer.symbol("GameField.Effects.Bubbles_drop", writer.particleEffect({}));
    writer.symbol("GameField.Effects.Bubble_water_hit2", writer.particleEffect({}));
    return {writer.content(), "return {}", ""};
}

class BubbleObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        ASSERT_EQ(field().constants.CellSize, 114);
        source = EffectObject::Make(kestrel::DisplayObject::Make());
        source->placeAt(0, 0);
    }
    void TearDown() override { source->dispose(); }

    GameField& field() { return harness.field(); }
    BubbleObject& made(double x, double y) { return *BubbleObject::Make(field(), *source, x, y); }

    FieldHarness harness{Content()};
    EffectObject* source = nullptr;
};

TEST_F(BubbleObjectTest, TheTrailFliesTheArcAndTheSplashComesJustBeforeItEnds) {
    BubbleObject& bubble = made(228, 0);
    ASSERT_NE(bubble.flying(), nullptr);
    EXPECT_EQ(bubble.hit(), nullptr);
    bubble.update(0.2);
    // The update shows the position reached before its own step of the flight.
    EXPECT_NEAR(bubble.trailX(), 0, Eps);
    EXPECT_NEAR(bubble.flyTime(), 0.5, Eps);
    bubble.prerender();
    EXPECT_NEAR(bubble.trailX(), 114, Eps);
    EXPECT_NEAR(bubble.trailY(), -171, Eps);
    EXPECT_FALSE(bubble.wasHit());
    EXPECT_TRUE(bubble.alive());
    bubble.dispose();

    BubbleObject& timed = made(228, 0);
    timed.update(BubbleObject::HitTime);
    EXPECT_TRUE(timed.wasHit());
    EXPECT_NE(timed.hit(), nullptr);
    EXPECT_TRUE(timed.flyingAlive());
    EXPECT_TRUE(timed.alive());
    timed.update(0.01);
    EXPECT_FALSE(timed.flyingAlive());
    EXPECT_EQ(timed.flyTime(), 1);
    // Both effects have no particles left: the bubble is done.
    EXPECT_FALSE(timed.alive());
    timed.prerender();
    EXPECT_NEAR(timed.trailX(), 228, Eps);
    EXPECT_NEAR(timed.trailY(), 0, Eps);
    timed.dispose();
}

TEST_F(BubbleObjectTest, OneLongUpdateStartsTheSplashAndEndsTheFlightTogether) {
    BubbleObject& bubble = made(228, 0);
    bubble.update(0.5);
    EXPECT_TRUE(bubble.wasHit());
    EXPECT_FALSE(bubble.flyingAlive());
    EXPECT_FALSE(bubble.alive());
    bubble.dispose();
}

TEST_F(BubbleObjectTest, APooledBubbleStartsWithoutASplash) {
    BubbleObject& first = made(228, 0);
    first.update(0.5);
    ASSERT_TRUE(first.wasHit());
    first.dispose();
    BubbleObject& again = made(0, 342);
    EXPECT_EQ(&again, &first);
    EXPECT_FALSE(again.wasHit());
    EXPECT_EQ(again.hit(), nullptr);
    EXPECT_EQ(again.flyTime(), 0);
    again.update(0.3);
    EXPECT_FALSE(again.wasHit());
    EXPECT_EQ(again.hit(), nullptr);
    again.update(0.1);
    EXPECT_TRUE(again.wasHit());
#if !defined(GEMVALE_ASAN)
    again.dispose();
    EXPECT_THROW(again.dispose(), std::exception);
#else
    again.dispose();
#endif
}

TEST_F(BubbleObjectTest, ThePresenterRemovesTheBubbleOnceItsEffectsHaveEnded) {
    const size_t before = field().objectCount();
    BubbleObject& bubble = made(228, 114);
    field().addObject(bubble);
    EXPECT_EQ(field().objectCount(), before + 1);
    for (int i = 0; i < 30 && field().objectCount() > before; ++i)
        field().update(1.0 / 60);
    EXPECT_EQ(field().objectCount(), before);
}

}  // namespace
}  // namespace match3
