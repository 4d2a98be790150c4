// The valves of the valves level (tests/tools/field_valves_level.py) on llvmpipe over the
// board store: each drawn on its cell edge and turned by its side, its bottom picture, its
// icons (three at (-15, -5), (0, -13) and (15, -5), two at (-12.5, -5) and (12.5, -5), one at
// (0, -5)) and its top picture; the finite valve without content left is not drawn, and the
// fall-away cell shows its arrow. The icons are board pictures registered under the icons'
// names; the top picture is a small board picture below the icons' middle (the store's plain
// tiles would cover them whole), so that it shows over the single icon's lower edge. Compared with
// tests/data/field-valves/valves.png; GEMVALE_WRITE_GOLDEN=1 writes it anew (look at it before
// committing).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "display/atlas/DisplayCollection.h"
#include "display/tree/DisplayObject.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/game/TaskIconMapping.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

constexpr double kLeft = -120;
constexpr double kTop = -120;
constexpr int kWidth = 480;
constexpr int kHeight = 480;

TEST(ValveGpuTest, ValvesDrawTheirIconsOnTheirEdgesTurnedByTheirSides) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    testsupport::FieldHarness harness(testsupport::FieldHarness::Gpu::Egl);
    harness.setStageSize(kWidth, kHeight);
    harness.start();
    harness.loadLevel(GEMVALE_TEST_DATA "/levels/field-valves.match3");
    kestrel::DisplayCollection& display = *harness.context().display();
    ColorSet& colors = harness.engine().colors();
    const struct {
        std::string task;
        const char* picture;
    } icons[] = {
        {"bomb", "GameField.ChipBear"},     {"red", "GameField.ChipDiamond"},
        {"line", "GameField.Energycube"},   {"ice", "GameField.BeltArrow"},
        {"purple", "GameField.HoneyBee_2"}, {"blue", "GameField.CellDark"},
    };
    for (const auto& icon : icons) {
        kestrel::DisplayTemplatePtr picture = display.findTemplate(icon.picture);
        ASSERT_NE(picture, nullptr) << icon.picture;
        display.addTemplate(TaskIconMapping::Find(colors, icon.task).value(), picture);
    }
    kestrel::DisplayObjectRef top = kestrel::DisplayObject::Make();
    kestrel::DisplayObjectRef marker =
        display.findTemplate("GameField.CellLight")->createInstance();
    marker->transform().setUniformScale(0.2);
    marker->transform().setPosition(0, 12);
    top->appendChild(marker.get());
    harness.resources().valve_top = top;
    harness.step(0);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.draw(kLeft, kTop), "field-valves/valves"));
}

}  // namespace
}  // namespace match3
