// A running engine's board through the field harness on llvmpipe: the board level
// (tests/tools/field_board_level.py) with one piece of each kind its cells stream in, and the
// 20 x 20 play level after the camera has moved to its lower right corner and the streaming
// has loaded the new frame. Compared with tests/data/field-board/*.png; GEMVALE_WRITE_GOLDEN=1
// writes them anew (look at them before committing).

#include <gtest/gtest.h>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/level/FieldFrame.h"
#include "render/Bitmap.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

TEST(FieldBoardGpuTest, EveryPieceOfTheBoardLevelOnItsCell) {
    testsupport::FieldHarness harness(testsupport::FieldHarness::Gpu::Egl);
    harness.setStageSize(600, 600);
    harness.start();
    harness.loadLevel(GEMVALE_TEST_DATA "/levels/field-board.match3");
    // One frame pass puts the views on their cells.
    harness.step(0);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "field-board/pieces"));
}

TEST(FieldBoardGpuTest, TheLargeLevelAfterTheCameraMovedToAnotherFrame) {
    testsupport::FieldHarness harness(testsupport::FieldHarness::Gpu::Egl);
    harness.setStageSize(540, 540);
    harness.start();
    harness.loadLevel(GEMVALE_TEST_DATA "/levels/play-20x20.match3");
    FieldFrame corner;
    corner.setFrom(11, 11, 19, 19);
    ASSERT_FALSE(harness.camera().loadedFrame().containsFrame(corner));
    harness.camera().startMoveToNewFrame(corner);
    ASSERT_TRUE(harness.camera().isMoving());
    ASSERT_TRUE(harness.stepUntil([&] { return !harness.camera().isMoving(); }, 1.0 / 60, 600));
    harness.step(0);
    EXPECT_TRUE(harness.camera().loadedFrame().containsFrame(corner));
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "field-board/moved-20x20"));
}

}  // namespace
}  // namespace match3
