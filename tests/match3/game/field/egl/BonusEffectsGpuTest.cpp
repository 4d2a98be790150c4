// The bonus effects' golden images on llvmpipe, through the field harness on EGL over the board
// store (its palette, ring and mask textures and its spark particles), the platform random
// source a fixed sequence: a nuke in its explosion with both rings grown over its windup
// sparks, drawn through the palette program; a meganuke with its three rings; an omni effect
// with four beams to the corners of its cell's neighbourhood; a tint effect with its drops in
// flight. Compared with tests/data/bonus-effects/*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew
// (look at them before committing).

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/NukeEffect.h"
#include "match3/game/field/effect/SingularityEffect.h"
#include "match3/level/Color.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

// World pixels from (-228, -228): two cells about the effects' source at the origin.
constexpr double Left = -228;
constexpr double Top = -228;
constexpr int Size = 456;
constexpr double Frame = 1.0 / 60;

class BonusEffectsGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        harness.setStageSize(Size, Size);
        harness.start();
        random.emplace(SequenceRandom::Golden(97));
        source = made(0, 0);
    }
    void TearDown() override {
        harness.field().reset();
        for (EffectObject* object : objects)
            object->dispose();
        for (SingularityTrigger* singularity : singularities)
            singularity->dispose();
    }

    EffectObject* made(double x, double y) {
        EffectObject* object = EffectObject::Make(kestrel::DisplayObject::Make());
        object->placeAt(x, y);
        objects.push_back(object);
        return object;
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += Frame)
            harness.field().update(Frame);
    }
    ::testing::AssertionResult matches(const std::string& name) {
        return testsupport::MatchesFieldGolden(harness.draw(Left, Top), "bonus-effects/" + name);
    }
    template <class Effect>
    Effect& spawn(int32_t type, const Color* color) {
        singularities.push_back(SingularityTrigger::Make(nullptr, nullptr, type, 0));
        Effect* effect = Effect::Make(*source, *singularities.back(), color);
        harness.field().addObject(*effect);
        effect->startEffect();
        return *effect;
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::optional<SequenceRandom> random;
    std::vector<EffectObject*> objects;
    std::vector<SingularityTrigger*> singularities;
    EffectObject* source = nullptr;
};

TEST_F(BonusEffectsGpuTest, ANukeWithTwoRingsOverItsWindup) {
    NukeEffect* nuke = NukeEffect::Make(*source, Color::Colorless, NukeEffect::Nuke);
    harness.field().addObject(*nuke);
    nuke->startWindup();
    run(0.25);
    nuke->startExplosion();
    run(0.2);
    ASSERT_EQ(nuke->rings().size(), 2u);
    EXPECT_TRUE(matches("nuke"));
}

TEST_F(BonusEffectsGpuTest, AMeganukeWithThreeRings) {
    NukeEffect* nuke = NukeEffect::Make(*source, Color::Red, NukeEffect::Meganuke);
    harness.field().addObject(*nuke);
    nuke->startWindup();
    nuke->startExplosion();
    run(0.25);
    ASSERT_EQ(nuke->rings().size(), 3u);
    EXPECT_TRUE(matches("meganuke"));
}

TEST_F(BonusEffectsGpuTest, AnOmniEffectWithFourBeams) {
    OmniEffect& omni = spawn<OmniEffect>(SingularityTrigger::TYPE_OMNI, &Color::Blue);
    run(0.1);
    for (const auto& [x, y] : {std::pair{-171.0, -171.0}, std::pair{171.0, -114.0},
                               std::pair{171.0, 171.0}, std::pair{-114.0, 171.0}})
        omni.startLink(*made(x, y));
    run(0.4);
    EXPECT_TRUE(matches("omni"));
}

TEST_F(BonusEffectsGpuTest, ATintEffectWithDropsInFlight) {
    TintEffect& tint = spawn<TintEffect>(SingularityTrigger::TYPE_TINT, &Color::Green);
    run(0.1);
    for (const auto& [x, y] :
         {std::pair{-171.0, 114.0}, std::pair{171.0, 57.0}, std::pair{0.0, 171.0}})
        tint.startLink(*made(x, y));
    run(0.2);
    EXPECT_TRUE(matches("tint"));
}

}  // namespace
}  // namespace match3
