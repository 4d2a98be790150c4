// Two line arrows mid-flight on llvmpipe, over the board store with a lent engine and no cells
// shown: one the field spawned for an arrow trigger flying left from cell (1, 9), carrying the
// store's flow effect (its rising sparks, their randomness fixed), and one flying up from cell
// (9, 1) that carries a numbered picture as its flow effect, so that the frame shows the turn
// and the growth. The frame at 0.3 s is compared with tests/data/field-touch/line-arrows.png;
// GEMVALE_WRITE_GOLDEN=1 writes it anew (look at it before committing).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/LineArrow.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

constexpr double kLeft = -120;
constexpr double kTop = -120;
constexpr int kWidth = 840;
constexpr int kHeight = 840;

class LineArrowGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        harness.setStageSize(kWidth, kHeight);
        harness.start();
        harness.field().engine = &board->engine;
        harness.field().reset();
    }
    void TearDown() override {
        harness.field().reset();
        harness.field().engine = nullptr;
    }

    // The sparks' randomness, the same on every run; installed before the field.
    kestrel::testing::SequenceRandom random{kestrel::testing::SequenceRandom::Golden(10007)};
    testsupport::FieldHarness harness{testsupport::FieldHarness::Gpu::Egl};
    std::unique_ptr<testing::AsciiBoard> board = std::make_unique<testing::AsciiBoard>(R"(
        a b c d e f a b c d
        b c d e f a b c d e
        c d e f a b c d e f
        d e f a b c d e f a
        e f a b c d e f a b
        f a b c d e f a b c
        a b c d e f a b c d
        b c d e f a b c d e
        c d e f a b c d e f
        d e f a b c d e f a
    )");
};

TEST_F(LineArrowGpuTest, TwoArrowsMidFlight) {
    GameField& field = harness.field();
    ArrowTrigger* trigger =
        ArrowTrigger::Make(board->cell(1, 9), 0, Side::Left, ArrowTrigger::Normal, 0, false, 0);
    LineArrow* left = field.spawnArrow(trigger);
    ASSERT_NE(left, nullptr);
    LineArrow* up = LineArrow::Make(field, ArrowTrigger::Normal, 9, 1, -1, 0);
    field.addObject(*up);
    EffectObject* picture =
        EffectObject::Make(harness.resources().builder->createObject("DrillBit_1"));
    field.addObject(*picture);
    picture->attachToObject(*up);
    up->setEffect(picture);
    for (int i = 0; i < 15; ++i)
        harness.step(0.02);
    // Seven cells out and a little more, both grown to their full scale.
    EXPECT_GT(left->x(), 1.5 * 114);
    EXPECT_LT(left->x(), 2 * 114.0);
    EXPECT_GT(up->y(), 1.5 * 114);
    EXPECT_LT(up->y(), 2 * 114.0);
    EXPECT_EQ(up->containerTransform()->scaleX.base(), LineArrow::MAX_SCALE);
    EXPECT_TRUE(
        testsupport::MatchesFieldGolden(harness.draw(kLeft, kTop), "field-touch/line-arrows"));
    field.reset();
    trigger->dispose();
}

}  // namespace
}  // namespace match3
