// A magic box shot on llvmpipe: the board level (tests/tools/level_fixtures.py, "field-board")
// with one shot from the plain chip's cell (5, 6) to the frozen cell (1, 1), half way through
// its flight: the magic chip drawn above the board, 312.5 px above the straight line between
// the two cells. Compared with tests/data/magicbox-shots/*.png; GEMVALE_WRITE_GOLDEN=1 writes
// it anew (look at it before committing).

#include <gtest/gtest.h>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/trigger/MagicBoxTrigger.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/trigger/MagicBoxTriggerManager.h"
#include "match3/game/field/trigger/MagicBoxTriggerObject.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

TEST(MagicBoxShotGpuTest, AShotAtMidFlight) {
    testsupport::FieldHarness harness(testsupport::FieldHarness::Gpu::Egl);
    harness.setStageSize(600, 600);
    harness.start();
    harness.loadLevel(GEMVALE_TEST_DATA "/levels/field-board.match3");
    harness.step(0);
    GameField& field = harness.field();
    EngineCell* box = field.cells().getVisibleCell(5, 6);
    EngineCell* target = field.cells().getVisibleCell(1, 1);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(target, nullptr);
    const int32_t now = harness.engine().timestamp();
    MagicBoxTrigger* shot = MagicBoxTrigger::Make(box, target, now + 6000);
    field.onMagicBoxSpawnsTrigger(nullptr, shot);
    ASSERT_EQ(field.magicBoxManager.triggers().size(), 1u);
    // The board waits for a move, so the engine's clock stands: the flight is set to have
    // started half its length ago.
    MagicBoxTriggerObject& flight = *field.magicBoxManager.triggers()[0];
    flight.timestampBegin = now - 6000;
    harness.step(0);
    ASSERT_NE(flight.flyingChip, nullptr);
    EXPECT_DOUBLE_EQ(flight.flyingChip->x(), (6 + 1) * 114.0 / 2);
    EXPECT_DOUBLE_EQ(flight.flyingChip->y(), (5 + 1) * 114.0 / 2 - 312.5);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "magicbox-shots/mid-flight"));
    field.reset();
    shot->dispose();
}

}  // namespace
}  // namespace match3
