// The field's liquid layers over the liquid board (tests/tools/level_fixtures.py,
// "views-liquid"): records built as the camera loads the cells, the engine's rise reaching both
// layers, the targets in the new dry edge row, and a reload starting again without animation.

#include <gtest/gtest.h>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/liquid/LiquidManager.h"
#include "match3/game/field/FieldTestWatches.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/liquid/LiquidLayers.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

constexpr const char* Board = GEMVALE_TEST_DATA "/levels/views-liquid.match3";

TEST(GameFieldLiquidTest, TheEnginesRiseReachesBothLayersAndTheTargetsMoveUp) {
    testing_support::LogCapture capture;
    kestrel::testing::SequenceRandom random({0.5, 0.5});
    FieldHarness harness;
    harness.setStageSize(640, 560);
    harness.start();
    harness.camera().setMinFieldSize(6, 5);
    harness.loadGame(Board);
    harness.step(1.0 / 60);
    GameField& field = harness.field();
    // Rows 2 (dry edges, bar the hole at (2, 4)) to 4.
    EXPECT_EQ(field.handlers().liquids().back.recordCount(), 17u);
    EXPECT_EQ(field.handlers().liquids().front.recordCount(), 17u);
    const double size = field.constants.CellSize;
    for (const LiquidTarget& t : field.liquidTargets()) {
        EXPECT_EQ(t.side, &Side::Top);
        EXPECT_DOUBLE_EQ(t.y, (2 - 0.25) * size);
    }

    ASSERT_TRUE(harness.engine().field().liquidManager().increaseLiquidLevel());
    EXPECT_EQ(field.handlers().liquids().back.advance(), 0);
    EXPECT_EQ(field.handlers().liquids().front.advance(), 0);
    const LiquidCellData* front = field.handlers().liquids().back.record(2, 0);
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(front->filled);
    EXPECT_EQ(front->d2, 1);
    ASSERT_NE(field.handlers().liquids().back.record(1, 0), nullptr)
        << "the row above is the new dry edge";
    const std::vector<LiquidTarget> targets = field.liquidTargets();
    // The whole of row 1: the liquid record in the hole flows up too, although no cell holds it.
    EXPECT_EQ(targets.size(), 6u);
    for (const LiquidTarget& t : targets)
        EXPECT_DOUBLE_EQ(t.y, (1 - 0.25) * size);
    for (int i = 0; i < 130; ++i)
        harness.step(1.0 / 60);
    EXPECT_EQ(field.handlers().liquids().back.advance(), 1);

    harness.loadGame(Board);
    EXPECT_EQ(field.handlers().liquids().back.advance(), 1);
    ASSERT_NE(field.handlers().liquids().back.record(2, 0), nullptr);
    EXPECT_EQ(field.handlers().liquids().back.record(2, 0)->d2, 0);
    EXPECT_TRUE(testsupport::ReportFailures(capture).empty());
}

}  // namespace
}  // namespace match3
