// Two line arrows mid-flight on llvmpipe, over the board store with the touch level's engine and
// no cells shown: one the field spawned for an arrow trigger flying left from cell (1, 5),
// carrying the store's flow effect (its rising sparks, their randomness fixed), and one flying
// up from cell (5, 1) that carries a numbered picture as its flow effect, so that the frame shows
// the turn and the growth. The frame at 0.3 s is compared with
// tests/data/field-touch/line-arrows.png; GEMVALE_WRITE_GOLDEN=1 writes it anew (look at it before
// committing).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/LineArrow.h"
#include "match3/game/field/effect/LineArrowReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

constexpr const char* Level = GEMVALE_TEST_DATA "/levels/field-touch.match3";
// World pixels from (-480, -480): the arrows fly past the board's left and top edges.
constexpr double kLeft = -480;
constexpr double kTop = -480;
constexpr int kWidth = 840;
constexpr int kHeight = 840;

class LineArrowGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        harness.setStageSize(kWidth, kHeight);
        harness.start();
        harness.loadLevel(Level);
        // The engine stays, the board goes: only the arrows are drawn.
        harness.field().reset();
    }

    // The sparks' randomness, the same on every run; installed before the field.
    kestrel::testing::SequenceRandom random{kestrel::testing::SequenceRandom::Golden(10007)};
    testsupport::FieldHarness harness{testsupport::FieldHarness::Gpu::Egl};
};

TEST_F(LineArrowGpuTest, TwoArrowsMidFlight) {
    GameField& field = harness.field();
    ArrowTrigger* trigger = ArrowTrigger::Make(harness.engine().field().getActiveCell(1, 5), 0,
                                               Side::Left, ArrowTrigger::Normal, 0, false, 0);
    LineArrow* left = field.handlers().lineArrows().spawnArrow(trigger);
    ASSERT_NE(left, nullptr);
    LineArrow* up = LineArrow::Make(field, ArrowTrigger::Normal, 5, 1, -1, 0);
    field.addObject(*up);
    EffectObject* picture =
        EffectObject::Make(harness.resources().builder->createObject("DrillBit_1"));
    field.addObject(*picture);
    picture->attachToObject(*up);
    up->setEffect(picture);
    for (int i = 0; i < 15; ++i)
        harness.step(0.02);
    // Seven cells out and a little more, both grown to their full scale.
    EXPECT_GT(left->x(), -2.5 * 114);
    EXPECT_LT(left->x(), -2 * 114.0);
    EXPECT_GT(up->y(), -2.5 * 114);
    EXPECT_LT(up->y(), -2 * 114.0);
    EXPECT_EQ(up->containerTransform()->scaleX.base(), LineArrow::MAX_SCALE);
    EXPECT_TRUE(
        testsupport::MatchesFieldGolden(harness.draw(kLeft, kTop), "field-touch/line-arrows"));
    field.reset();
    trigger->dispose();
}

}  // namespace
}  // namespace match3
