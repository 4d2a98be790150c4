// The liquid layers' golden images on llvmpipe: the liquid board (tests/tools/level_fixtures.py,
// "views-liquid": filled cells, a row of filled edge cells with one under a hole, and the dry
// edge cells above them) played through the field harness over the board store with the camera
// on the whole board and the platform random source a fixed sequence, so that the bubbles
// repeat. At rest, each liquid layer alone (the opaque one below the chips, the half-transparent
// one above the tiles), the bubbles after 3 s, and frames 0, 0.5 and 2 s into the engine's rise
// of the liquid by one row. Compared with tests/data/views-liquid/*.png; GEMVALE_WRITE_GOLDEN=1
// writes them anew (look at them before committing).

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/liquid/LiquidManager.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/liquid/LiquidLayers.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/view/ViewContainer.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"
#include "support/SettledBoardCheck.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

constexpr const char* Board = GEMVALE_TEST_DATA "/levels/views-liquid.match3";

class ViewsLiquidGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.setStageSize(640, 560);
        harness.start();
        harness.camera().setMinFieldSize(6, 5);
        random.emplace(SequenceRandom::Golden(97));
        harness.loadGame(Board);
        settle(30);
        // Each chip the frames show stands at its cell.
        EXPECT_EQ(testsupport::SettledBoardFaults(harness.field()), std::vector<std::string>{});
    }

    void settle(int frames) {
        for (int i = 0; i < frames; ++i)
            harness.step(1.0 / 60);
    }

    // Draws only the view given (the draw list is made by a drawing).
    kestrel::Bitmap drawOnly(const ObjectView& only) {
        harness.renderView();
        for (ObjectView* view : harness.field().viewContainer.drawList())
            if (view != nullptr)
                view->setVisible(view == &only);
        return harness.drawView();
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::optional<SequenceRandom> random;
};

TEST_F(ViewsLiquidGpuTest, TheBoardAtRestAndEachLiquidLayerAlone) {
    GameField& field = harness.field();
    ASSERT_GT(field.handlers().liquids().back.recordCount(), 0u);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-liquid/board"));
    EXPECT_TRUE(testsupport::MatchesFieldGolden(drawOnly(field.handlers().liquids().back),
                                                "views-liquid/back"));
    EXPECT_TRUE(testsupport::MatchesFieldGolden(drawOnly(field.handlers().liquids().front),
                                                "views-liquid/front"));
}

TEST_F(ViewsLiquidGpuTest, BubblesDriftAfterThreeSeconds) {
    settle(150);
    ASSERT_FALSE(harness.field().handlers().liquids().bubbles.bubbles().empty());
    EXPECT_TRUE(testsupport::MatchesFieldGolden(
        drawOnly(harness.field().handlers().liquids().bubbles), "views-liquid/bubbles-3s"));
}

TEST_F(ViewsLiquidGpuTest, ARiseMovesTheSurfaceUpByOneRow) {
    ASSERT_TRUE(harness.engine().field().liquidManager().increaseLiquidLevel());
    ASSERT_EQ(harness.field().handlers().liquids().back.advance(), 0);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(drawOnly(harness.field().handlers().liquids().back),
                                                "views-liquid/rise-0"));
    settle(30);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(drawOnly(harness.field().handlers().liquids().back),
                                                "views-liquid/rise-0.5"));
    settle(90);
    EXPECT_EQ(harness.field().handlers().liquids().back.advance(), 1);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(drawOnly(harness.field().handlers().liquids().back),
                                                "views-liquid/rise-2"));
}

}  // namespace
}  // namespace match3
