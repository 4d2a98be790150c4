// The hammer aimed on screen through the field harness on llvmpipe: the touch level
// (tests/tools/field_touch_level.py) over the board store, the player's field in the scene,
// the hammer selected and a finger held on a cell, then slid to another one. The highlight is
// the store's cell highlight (rising sparks, a particle effect). Frames compared with
// tests/data/field-touch/hammer-*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them
// before committing).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "display/scene/ISceneInput.h"
#include "display/scene/SceneContainer.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/interaction/GameFieldInteraction.h"
#include "match3/game/field/interaction/PointBoosterInteraction.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "math/Point2D.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

constexpr const char* Level = GEMVALE_TEST_DATA "/levels/field-touch.match3";
constexpr double Cell = 114;
// Frames of 20 ms, so that the platform clock (whole milliseconds) keeps pace with the field.
constexpr int32_t FrameMs = 20;

class BoosterHighlightGpuTest : public ::testing::Test {
public:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        harness.setStageSize(720, 720);
        harness.start();
        harness.loadGame(Level, 1);
        field().setInteractive(true);
        ASSERT_TRUE(
            harness.stepUntil([this] { return field().state() == GameField::StateReadyForMove; },
                              FrameMs / 1000.0, 500));
        // Touches on the player's field keep a selected booster.
        harness.view().setName(GameFieldInteraction::PrimaryFieldName);
        harness.scene().scene().appendChild(&harness.view());
        frames(FrameMs);
    }
    void TearDown() override { harness.view().removeFromParent(); }

    GameField& field() { return harness.field(); }
    void frames(int32_t ms) {
        for (int32_t t = 0; t < ms; t += FrameMs) {
            harness.host().clock().advance(FrameMs);
            harness.step(FrameMs / 1000.0);
        }
    }
    kestrel::Point2D stage(double boardX, double boardY) {
        kestrel::Point2D p(boardX, boardY);
        harness.view().content().localToGlobal(p);
        return p;
    }
    kestrel::ISceneInput& input() { return harness.scene().input(); }
    ::testing::AssertionResult matches(const std::string& name) {
        return testsupport::MatchesFieldGolden(harness.drawView(), "field-touch/" + name);
    }

    // The sparks' randomness, known in advance and the same on every run; installed before
    // the field and taken away after it.
    kestrel::testing::SequenceRandom random{kestrel::testing::SequenceRandom::Golden(10007)};
    testsupport::FieldHarness harness{testsupport::FieldHarness::Gpu::Egl};
};

TEST_F(BoosterHighlightGpuTest, TheHammersHighlightFollowsTheFinger) {
    field().interaction.clickBooster("hammer");
    auto* hammer = dynamic_cast<HammerInteraction*>(field().interaction.activeInteraction());
    ASSERT_NE(hammer, nullptr);
    kestrel::Point2D p = stage(1 * Cell, 2 * Cell);
    const int32_t id = input().beginInput();
    input().moveTouch(id, p.x, p.y);
    input().beginTouch(id);
    input().process();
    ASSERT_EQ(hammer->highlightedCell(), harness.engine().field().getActiveCell(2, 1));
    frames(800);
    EXPECT_TRUE(matches("hammer-held"));
    p = stage(4 * Cell, 3 * Cell);
    input().moveTouch(id, p.x, p.y);
    input().process();
    ASSERT_EQ(hammer->highlightedCell(), harness.engine().field().getActiveCell(3, 4));
    frames(800);
    EXPECT_TRUE(matches("hammer-moved"));
    // A cancelled touch takes the highlight away and keeps the hammer.
    input().cancelTouch(id);
    input().endInput(id);
    input().process();
    EXPECT_EQ(hammer->highlightedCell(), nullptr);
    EXPECT_EQ(field().interaction.activeBooster(), "hammer");
}

}  // namespace
}  // namespace match3
