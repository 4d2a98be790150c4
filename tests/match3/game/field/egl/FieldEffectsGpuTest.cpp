// The field of the moving effects (MovingEffectsScene) on llvmpipe, through the field harness
// on EGL: its content node draws the board store's numbered pictures at 0, 0.25 and 0.5 s.
// The frames are compared with images drawn once and checked in under
// tests/data/field-frames/; GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them before
// committing).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/MovingEffectsScene.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

// World pixels from (-120, -120), enough for every object at every frame.
constexpr double kLeft = -120;
constexpr double kTop = -120;
constexpr int kWidth = 320;
constexpr int kHeight = 400;

class FieldEffectsGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        harness.setStageSize(kWidth, kHeight);
        harness.start();
    }

    ::testing::AssertionResult matches(const std::string& name) {
        return testsupport::MatchesFieldGolden(harness.draw(kLeft, kTop), "field-frames/" + name);
    }

    testsupport::FieldHarness harness{testsupport::FieldHarness::Gpu::Egl};
};

TEST_F(FieldEffectsGpuTest, TheStoresPicturesMoveWithTheEffects) {
    ResourceBuilder& builder = *harness.resources().builder;
    const kestrel::DisplayObjectRef pictures[4] = {
        builder.createObject("CellLight"), builder.createObject("CellDark"),
        builder.createObject("DrillBit_1"), builder.createObject("DrillBit_2")};
    testsupport::MovingEffectsScene scene(harness, pictures);
    EXPECT_TRUE(matches("moving-0"));
    scene.toQuarter();
    EXPECT_TRUE(matches("moving-25"));
    scene.toHalf();
    EXPECT_TRUE(matches("moving-50"));
}

}  // namespace
}  // namespace match3
