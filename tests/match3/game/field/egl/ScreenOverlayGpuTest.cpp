// The match screen's highlight overlay on llvmpipe: the 9 x 9 play level in the player's
// field widget, five cells highlighted and a rounded green panel (standing under the overlay,
// like a booster's button) cut out of the shadow, at full strength and a third of the way into
// the fade-in. Compared with tests/data/screen-overlay/*.png; GEMVALE_WRITE_GOLDEN=1 writes
// them anew (look at them before committing).

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "display/shape/RoundRect.h"
#include "match3/engine/field/FieldRegion.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/screen/OverlayRig.h"

namespace match3 {
namespace {

class ScreenOverlayGpuTest : public ::testing::Test {
public:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        rig.play();
        panel->setRadius(16);
        panel->transform().setPosition(40, 620);
        rig.root->addChildBefore(panel.get(), rig.overlay.get());
        rig.frame(0);
    }

    ::testing::AssertionResult matches(const char* name) {
        return testsupport::MatchesFieldGolden(rig.picture(),
                                               std::string("screen-overlay/") + name);
    }

    testsupport::OverlayRig rig{testsupport::FieldHarness::Gpu::Egl};
    kestrel::DisplayRef<kestrel::RoundRect> panel =
        kestrel::DisplayObject::Make<kestrel::RoundRect>(160, 60, 0xff30c040u);
    const FieldRegion region =
        testsupport::OverlayRig::Region({{0, 0}, {0, 1}, {1, 1}, {4, 4}, {7, 6}});
};

TEST_F(ScreenOverlayGpuTest, DimsAllButTheCellsAndTheCutObjectAtFullStrength) {
    const std::vector<kestrel::DisplayObject*> given{panel.get()};
    rig.overlay->updateHighlight(GameScreenOverlay::PriorityScript, true, &region, &given);
    rig.frame(0.2);
    rig.frame(0.2);
    ASSERT_EQ(rig.overlay->status(), GameScreenOverlay::StatusStaying);
    EXPECT_TRUE(matches("full"));
}

TEST_F(ScreenOverlayGpuTest, DimsByAThirdOfTheShadowAThirdIntoTheFadeIn) {
    const std::vector<kestrel::DisplayObject*> given{panel.get()};
    rig.overlay->updateHighlight(GameScreenOverlay::PriorityScript, true, &region, &given);
    rig.frame(0.05);
    ASSERT_EQ(rig.overlay->status(), GameScreenOverlay::StatusAppear);
    ASSERT_NEAR(rig.overlay->strength(), 1.0 / 3, 1e-12);
    EXPECT_TRUE(matches("third"));
}

}  // namespace
}  // namespace match3
