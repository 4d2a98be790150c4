// The bonus effects' golden images on llvmpipe, through the field harness on EGL over the board
// store (its palette, ring and mask textures and its spark particles), the platform random
// source a fixed sequence: a nuke in its explosion with both rings grown over its windup
// sparks, drawn through the palette program; a meganuke with its three rings; an omni effect
// with four beams to the corners of its cell's neighbourhood; a tint effect with its drops in
// flight; three alternate missiles with their bonuses swinging on their flights from a cell of a
// small board to three others; a fish jumping from its chip and diving toward a liquid's surface.
// Compared with tests/data/bonus-effects/*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew (look at
// them before committing).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/trigger/MissileTrigger.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipLook.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/FishFlyEffect.h"
#include "match3/game/field/effect/NukeEffect.h"
#include "match3/game/field/effect/SingularityEffect.h"
#include "match3/game/field/effect/missile/Missile.h"
#include "match3/game/field/effect/missile/MissileView.h"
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
        for (MissileTrigger* trigger : triggers)
            trigger->dispose();
        if (hit)
            hit->dispose();
        harness.field().engine = nullptr;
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
    ::testing::AssertionResult matches(const std::string& name, double left = Left,
                                       double top = Top) {
        return testsupport::MatchesFieldGolden(harness.draw(left, top), "bonus-effects/" + name);
    }
    // The field over a 5 x 5 board of plain chips: the cells' objects, no chips drawn.
    void loadBoard() {
        board = std::make_unique<testing::AsciiBoard>(R"(
            a b c a b
            b c a b c
            c a b c a
            a b c a b
            b c a b c
        )");
        harness.field().engine = &board->engine;
        harness.field().reset();
        for (int32_t r = 0; r < 5; ++r)
            for (int32_t c = 0; c < 5; ++c)
                harness.field().cells().loadCell(r, c);
        harness.field().update(0);
        hit = HitSource::Make(HitSource::ID_DEBUG, 0, 1, 0, board->cell(2, 2));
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
    std::unique_ptr<testing::AsciiBoard> board;
    std::vector<MissileTrigger*> triggers;
    HitSource* hit = nullptr;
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

TEST_F(BonusEffectsGpuTest, ThreeAlternateBonusMissilesSwingingInFlight) {
    loadBoard();
    GameField& field = harness.field();
    // The store's tunables are distinct numbers for the reading tests; these are a played
    // board's (a rise of 0.2 s, a hover of 0.2 s, 0.1 s before the flight).
    GameConstants& c = harness.resources().gameConstants;
    c.MissileStartDelay = 0.1;
    c.MissileReadyTime = 0.2;
    c.MissileOrbitRadius = 57;
    c.MissileOrbitTrajectoryOffset = 0.5;
    c.MissileOrbitTrajectoryAccel = 2;
    c.MissileFlyStartDelay = 0.1;
    c.MissileFlySpeedHalf = 0.25;
    c.MissileHitOffset = 0.05;
    c.MissileBezierRadius = 114;
    c.MissileBezierMinRadius = 0.5;
    c.MissileBezierMaxRadius = 1;
    // From the centre cell to two corners and the middle of the bottom row, a line of each
    // direction and a bomb, the engine's flights a second long.
    struct Aim {
        int32_t type, row, column;
    };
    const Aim aims[] = {{MissileTrigger::TYPE_ALT_LINE_H, 0, 0},
                        {MissileTrigger::TYPE_ALT_LINE_V, 0, 4},
                        {MissileTrigger::TYPE_ALT_BOMB, 4, 2}};
    std::vector<Missile*> missiles;
    for (const Aim& aim : aims) {
        triggers.push_back(
            MissileTrigger::Make(board->cell(2, 2), aim.type, nullptr, 1, *hit, false, 0, 1));
        MissileTrigger& trigger = *triggers.back();
        Missile* missile = Missile::Make(field, trigger,
                                         *field.cells().getCellMapping(*board->cell(2, 2)), 0.0001);
        field.addObject(*missile);
        trigger.target = board->cell(aim.row, aim.column);
        trigger.targetChip = trigger.target->currentChip;
        trigger.flyTime = 10000;
        missile->launch();
        missiles.push_back(missile);
    }
    const auto flying = [&missiles] {
        return std::all_of(missiles.begin(), missiles.end(),
                           [](const Missile* m) { return m->phase() == Missile::PhaseFly; });
    };
    for (int i = 0; i < 120 && !flying(); ++i)
        field.update(Frame);
    // Half way along their flights.
    run(0.45);
    for (Missile* missile : missiles) {
        ASSERT_EQ(missile->phase(), Missile::PhaseFly);
        EXPECT_NE(missile->view().state(), MissileView::StateDiverge);
    }
    EXPECT_TRUE(matches("alt-missiles", 0, 0));
}

TEST_F(BonusEffectsGpuTest, AFishMidFlight) {
    ChipObject* chip =
        ChipFactory::createChipFromLook(ChipLook{ChipLook::Kind::Normal, &Color::Red, true, 0});
    harness.field().addObject(*chip);
    chip->placeAtPosition(-114, 114);
    FishFlyEffect* fish =
        FishFlyEffect::Make(harness.field(), *chip, {{171, 171, -1, 0}, {-171, 200, -1, 0}});
    harness.field().addObject(*fish);
    for (int i = 0; i < 600 && fish->phase1() < 1; ++i)
        harness.field().update(Frame);
    run(0.05);
    ASSERT_TRUE(fish->alive());
    ASSERT_FALSE(fish->splashed());
    EXPECT_TRUE(matches("fish"));
}

}  // namespace
}  // namespace match3
