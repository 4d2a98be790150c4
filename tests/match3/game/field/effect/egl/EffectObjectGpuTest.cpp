// Painted effect objects on the moving objects of the field of the moving effects
// (MovingEffectsScene) on llvmpipe: one rides on the carrier's container, one on that effect's
// view, and one snapped once to the bouncing object. The frames at 0, 0.25 and 0.5 s are
// compared with images checked in under tests/data/effect-frames/; GEMVALE_WRITE_GOLDEN=1
// writes them anew (look at them before committing).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/MovingEffectsScene.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/level/Color.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

constexpr double kLeft = -240;
constexpr double kTop = -120;
constexpr int kWidth = 480;
constexpr int kHeight = 400;

class EffectObjectGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        harness.setStageSize(kWidth, kHeight);
        harness.start();
        GameConstants& constants = harness.resources().gameConstants;
        constants.ColorsNormal[static_cast<size_t>(Color::Red.id)] = 0xE04030;
        constants.ColorsNormal[static_cast<size_t>(Color::Green.id)] = 0x40C050;
        constants.ColorsBright[static_cast<size_t>(Color::Blue.id)] = 0x60A0FF;
    }

    ::testing::AssertionResult matches(const std::string& name) {
        return testsupport::MatchesFieldGolden(harness.draw(kLeft, kTop), "effect-frames/" + name);
    }

    EffectObject* effect(const char* symbol, const char* name) {
        kestrel::DisplayObjectRef picture = harness.resources().builder->createObject(symbol);
        picture->setName(name);
        EffectObject* made = EffectObject::Make(std::move(picture));
        harness.field().addObject(*made);
        return made;
    }

    testsupport::FieldHarness harness{testsupport::FieldHarness::Gpu::Egl};
};

TEST_F(EffectObjectGpuTest, PaintedEffectsFollowRideAndSnapToMovingObjects) {
    ResourceBuilder& builder = *harness.resources().builder;
    const kestrel::DisplayObjectRef pictures[4] = {
        builder.createObject("CellLight"), builder.createObject("CellDark"),
        builder.createObject("DrillBit_1"), builder.createObject("DrillBit_2")};
    testsupport::MovingEffectsScene scene(harness, pictures);
    EffectObject* riding = effect("DrillBit_1", "bit")
                               ->placeAt(-60, 60)
                               ->attachToObject(*scene.carrier, EffectObject::ATTACH_TO_CONTAINER)
                               ->paint(Color::Red);
    effect("DrillBit_2", "bit")
        ->placeAt(120, 0)
        ->attachToObject(*riding, EffectObject::ATTACH_TO_VIEW)
        ->paint(Color::Green);
    effect("DrillBit_1", "bit-bright")
        ->placeAt(60, -60)
        ->attachToObject(*scene.bouncing, EffectObject::SNAP_TO_CONTAINER)
        ->paint(Color::Blue);
    harness.step(0);
    EXPECT_TRUE(matches("painted-0"));
    scene.toQuarter();
    EXPECT_TRUE(matches("painted-25"));
    scene.toHalf();
    EXPECT_TRUE(matches("painted-50"));
}

}  // namespace
}  // namespace match3
