// A level's board through the field harness on llvmpipe, as the field tool shows it: the
// three-zone fixture level standing in its "Start" zone, drawn from the background cache, and
// the camera's flight from there through "East" and "South", drawn directly and clipped to the
// window with its frame, at 0, 0.5 and 1 s.

#include <gtest/gtest.h>

#include <string>

#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/background/FieldBackground.h"
#include "render/Bitmap.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

constexpr const char* Level = GEMVALE_TEST_DATA "/levels/field-zones.match3";

TEST(FieldLevelGpuTest, StartZoneOfTheThreeZoneLevel) {
    testsupport::FieldHarness harness(testsupport::FieldHarness::Gpu::Egl);
    harness.setStageSize(540, 960);
    harness.start();
    harness.loadLevel(Level);
    // One frame pass puts the chips' views on their cells.
    harness.step(0);
    const kestrel::Bitmap shot = harness.drawView();
    EXPECT_TRUE(harness.view().fieldBackground().valid());
    EXPECT_TRUE(testsupport::MatchesFieldGolden(shot, "render/field-level/start"));
}

TEST(FieldLevelGpuTest, FlightThroughTheZones) {
    testsupport::FieldHarness harness(testsupport::FieldHarness::Gpu::Egl);
    harness.setStageSize(540, 960);
    harness.start();
    harness.loadLevel(Level);
    harness.camera().setUnlocked(true);
    harness.camera().startMoveOnPath(harness.zones({"East", "South"}));
    ASSERT_TRUE(harness.camera().isMoving());
    for (const char* at : {"0", "0.5", "1"}) {
        if (std::string(at) != "0")
            harness.run(0.5, 1.0 / 60);
        const kestrel::Bitmap shot = harness.drawView();
        EXPECT_FALSE(harness.view().fieldBackground().valid()) << at;
        EXPECT_TRUE(
            testsupport::MatchesFieldGolden(shot, std::string("render/field-level/flight-") + at))
            << at;
    }
}

}  // namespace
}  // namespace match3
