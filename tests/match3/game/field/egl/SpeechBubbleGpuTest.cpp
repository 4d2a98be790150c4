// Speech bubbles on llvmpipe: the 9 x 9 play level in the player's field widget under the
// match screen's overlay, a light bubble fully shown above the highlight's shadow, and a
// bubble anchored to a row of the board. Compared with tests/data/speech-bubbles/*.png;
// GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them before committing).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "match3/engine/field/FieldRegion.h"
#include "match3/engine/script/SpeechInfo.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/screen/OverlayRig.h"
#include "match3/game/field/speech/FieldSpeechManager.h"

namespace match3 {
namespace {

class SpeechBubbleGpuTest : public ::testing::Test {
public:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        rig.play();
        GameConstants& c = field().resources.gameConstants;
        c.SpeechAppearTime = 0.25;
        c.SpeechDisappearTime = 0.25;
        c.SpeechPadding = 10;
        c.SpeechOffset = 20;
        rig.frame(0);
    }
    void TearDown() override { field().speech.reset(); }

    GameField& field() { return rig.widget->presenter(); }
    // The manager's step and the tree's, until the bubble has faded in.
    void showFully() {
        for (int i = 0; i < 5; ++i) {
            field().speech.update(0.0625);
            rig.frame(0.0625);
        }
        ASSERT_NE(field().speech.shown(), nullptr);
        ASSERT_EQ(field().speech.shown()->status(), SpeechObject::StatusStay);
    }
    void light(const std::string& message, SpeechPositionBase* position) {
        SpeechInfo* info = SpeechInfo::Make(message, position);
        field().speech.addLight(*info);
        info->dispose();
    }
    ::testing::AssertionResult matches(const char* name) {
        return testsupport::MatchesFieldGolden(rig.picture(),
                                               std::string("speech-bubbles/") + name);
    }

    testsupport::OverlayRig rig{testsupport::FieldHarness::Gpu::Egl};
};

TEST_F(SpeechBubbleGpuTest, ALightBubbleStandsAboveTheShadow) {
    const FieldRegion region = testsupport::OverlayRig::Region({{4, 3}, {4, 4}, {4, 5}});
    rig.overlay->updateHighlight(GameScreenOverlay::PriorityScript, true, &region);
    // Its middle a quarter of the band above the field's centre.
    light("Match the <b>three</b> gems in the light!", SpeechAbsPosition::Make(-0.5, 0));
    showFully();
    ASSERT_EQ(rig.overlay->status(), GameScreenOverlay::StatusStaying);
    EXPECT_TRUE(matches("light-over-shadow"));
}

TEST_F(SpeechBubbleGpuTest, AnAnchoredBubbleStandsBesideItsRows) {
    SpeechAnchor* anchor = SpeechAnchor::Make(SpeechAnchor::AlignUnder);
    anchor->left = 2;
    anchor->right = 6;
    anchor->top = 2;
    anchor->bottom = 3;
    light("Two rows of gems,\nand this bubble below them.", anchor);
    showFully();
    EXPECT_TRUE(matches("anchored-under"));
}

}  // namespace
}  // namespace match3
