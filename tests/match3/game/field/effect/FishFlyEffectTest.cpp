// The fish's flight from a chip into a liquid: where its fly-up ends, when the dive starts
// and blends in, the splash 50 pixels before the end, a dive too short to reach the splash
// point and one of no length, and its removal by the presenter.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/FishFlyEffect.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

constexpr double Eps = 1e-9;
constexpr double Pi = std::numbers::pi;

FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    writer.symbol("GameField.Effects.Bubble_water_hit2", writer.particleEffect({}));
    return {writer.content(), "return {}", ""};
}

class FishFlyEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        source = EffectObject::Make(kestrel::DisplayObject::Make());
        source->placeAt(400, 600);
    }
    void TearDown() override { source->dispose(); }

    GameField& field() { return harness.field(); }

    FieldHarness harness{Content()};
    EffectObject* source = nullptr;
};

TEST_F(FishFlyEffectTest, TheFlyUpEndsWithinItsBounds) {
    struct Case {
        double a, b, c, time;  // the four draws
        double dx, dy, heading;
    };
    // a, c in [-1, 1) from 2u - 1; b = u; the fly-up time from 0.45 + 0.35 u.
    const Case cases[] = {
        {0.0, 0.0, 0.0, 0.0, -210, -126, -50},
        {0.5, 0.5, 0.5, 0.5, 0, -182, -25},
        {0.999, 0.999, 0.999, 0.999, 210 * 0.998, -(90 + 80 * 0.999) * 1.4, -25 + 25 * 0.998}};
    for (const Case& c : cases) {
        SequenceRandom random({c.a, c.b, c.c, c.time, 0.5});
        FishFlyEffect* fish = FishFlyEffect::Make(field(), *source, {{400, 900, -1, 0}});
        EXPECT_NEAR(fish->flyUpEndX() - 400, c.dx, 1e-9) << c.a;
        EXPECT_NEAR(fish->flyUpEndY() - 600, c.dy, 1e-9) << c.b;
        EXPECT_NEAR(fish->flyUpEndHeading(), c.heading * Pi / 180, 1e-9) << c.c;
        EXPECT_NEAR(fish->flyUpTime(), 0.45 + 0.35 * c.time, Eps);
        EXPECT_NEAR(fish->path().x0, fish->flyUpEndX(), Eps);
        EXPECT_NEAR(fish->path().y0, fish->flyUpEndY(), Eps);
        fish->dispose();
    }
}

TEST_F(FishFlyEffectTest, TheDiveStartsAtFourFifthsOfTheFlyUpAndSplashesBeforeItsEnd) {
    // a = 0, b = 0.5, c = 0, fly-up 0.45 + 0.35 * 0.5 = 0.625 s.
    SequenceRandom random({0.5, 0.5, 0.5, 0.5, 0.5});
    const size_t before = field().objectCount();
    FishFlyEffect* fish = FishFlyEffect::Make(field(), *source, {{400, 1500, -1, 0}});
    field().addObject(*fish);
    const double flyUp = fish->flyUpTime();
    fish->update(flyUp * 0.79);
    EXPECT_EQ(fish->t(), 0);
    EXPECT_NEAR(fish->drawnX(), 400, Eps);
    fish->update(flyUp * 0.02);
    EXPECT_GT(fish->t(), 0);
    EXPECT_NEAR(fish->t(), flyUp * 0.02 / (fish->pathLength() / 1500), 1e-12);
    EXPECT_FALSE(fish->splashed());
    const double e = 1 - 50 / fish->pathLength();
    int frames = 0;
    while (fish->t() < e && frames++ < 1000)
        fish->update(1.0 / 60);
    EXPECT_TRUE(fish->splashed());
    // The splash is an effect object on the field.
    EXPECT_EQ(field().objectCount(), before + 2);
    EXPECT_LT(fish->scale(), 1.35);
    for (int i = 0; i < 600 && field().objectCount() > before; ++i)
        field().update(1.0 / 60);
    EXPECT_EQ(field().objectCount(), before);
}

TEST_F(FishFlyEffectTest, ADiveShorterThanTheSplashDistanceSplashesAtOnce) {
    SequenceRandom random({0.5, 0.5, 0.5, 0.5, 0.5});
    FishFlyEffect* probe = FishFlyEffect::Make(field(), *source, {{0, 0, -1, 0}});
    const double endX = probe->flyUpEndX();
    const double endY = probe->flyUpEndY();
    probe->dispose();

    FishFlyEffect* shortDive = FishFlyEffect::Make(field(), *source, {{endX + 30, endY, -1, 0}});
    ASSERT_LT(shortDive->pathLength(), 50);
    shortDive->update(shortDive->flyUpTime() * 0.85);
    EXPECT_TRUE(shortDive->splashed());
    EXPECT_TRUE(std::isfinite(shortDive->scale()));
    shortDive->dispose();

    // A target on the fly-up's end: the dive loops out along the launch and back, a path of
    // finite length that ends.
    FishFlyEffect* back = FishFlyEffect::Make(field(), *source, {{endX, endY, -1, 0}});
    EXPECT_GT(back->pathLength(), 0);
    EXPECT_TRUE(std::isfinite(back->pathLength()));
    for (int i = 0; i < 600 && back->alive(); ++i)
        back->update(1.0 / 60);
    EXPECT_FALSE(back->alive());
    EXPECT_TRUE(back->splashed());
    EXPECT_TRUE(std::isfinite(back->drawnX()));
    back->dispose();
    EXPECT_THROW(FishFlyEffect::Make(field(), *source, {}), std::exception);
}

}  // namespace
}  // namespace match3
