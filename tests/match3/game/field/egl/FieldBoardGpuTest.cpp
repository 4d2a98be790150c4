// A running engine's board through the field harness on llvmpipe: the board level
// (tests/tools/field_board_level.py) with one piece of each kind its cells stream in, and the
// 20 x 20 play level after the camera has moved to its lower right corner and the streaming
// has loaded the new frame. Compared with tests/data/field-board/*.png; GEMVALE_WRITE_GOLDEN=1
// writes them anew (look at them before committing).
//
// In the board's picture the blocker and solid plates and the golden and grass tiles draw
// nothing yet (their networks are not drawn) and the portals' pictures are the store's
// particle effects, which have shown nothing at the first frame; the draw list shows that
// each of them is there, at its place and layer.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/FieldFrame.h"
#include "render/Bitmap.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

constexpr double kCell = 114;

// Whether the draw list holds a view at the layer whose field-space origin is (x, y) cells.
bool HasViewAt(const testsupport::FieldHarness::Frame& frame, int32_t layer, double x, double y) {
    for (const auto& drawn : frame) {
        const kestrel::Matrix2D& m = drawn.view->concatenatedMatrix();
        if (drawn.layer == layer && drawn.visible && std::abs(m.tx - x * kCell) < 0.5 &&
            std::abs(m.ty - y * kCell) < 0.5)
            return true;
    }
    return false;
}

TEST(FieldBoardGpuTest, EveryPieceOfTheBoardLevelOnItsCell) {
    testsupport::FieldHarness harness(testsupport::FieldHarness::Gpu::Egl);
    harness.setStageSize(600, 600);
    harness.start();
    harness.loadLevel(GEMVALE_TEST_DATA "/levels/field-board.match3");
    // One frame pass puts the views on their cells.
    harness.step(0);
    const testsupport::FieldHarness::Frame frame = harness.frame();
    // Column, row (of the cell, or of a border's middle) and layer.
    const struct {
        const char* piece;
        double x, y;
        int32_t layer;
    } pieces[] = {
        {"valve", 0, -0.5, SortLayer::GeneratorValve},
        {"frozen", 1, 1, SortLayer::CoverFrozen},
        {"frozen chip", 1, 1, SortLayer::ChipUnderCover},
        {"honey", 3, 1, SortLayer::CoverHoney},
        {"stone", 5, 1, SortLayer::CoverStone},
        {"bound", 2, 2, SortLayer::CoverBound},
        {"golden 1", 0, 3, SortLayer::TileGolden},
        {"golden 0", 1, 3, SortLayer::TileGolden},
        {"grass", 3, 3, SortLayer::TileGrass},
        {"grass", 4, 3, SortLayer::TileGrass},
        {"blocker plate", 1, 4.5, SortLayer::Plate},
        {"triple blocker", 3.5, 4, SortLayer::TriplePlate},
        {"solid plate", 4, 4.5, SortLayer::Plate},
        {"portal source bottom", 6, 2, SortLayer::PortalBottom},
        {"portal source top", 6, 2, SortLayer::PortalTop},
        {"portal target bottom", 6, 4, SortLayer::PortalBottom},
        {"portal target top", 6, 4, SortLayer::PortalTop},
        {"fall-away arrow", 0, 5, SortLayer::FallAwayArrows},
        {"plain chip", 6, 5, SortLayer::Chip},
    };
    for (const auto& p : pieces)
        EXPECT_TRUE(HasViewAt(frame, p.layer, p.x, p.y)) << p.piece;
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "field-board/pieces"));
}

TEST(FieldBoardGpuTest, TheLargeLevelAfterTheCameraMovedToAnotherFrame) {
    testsupport::FieldHarness harness(testsupport::FieldHarness::Gpu::Egl);
    harness.setStageSize(540, 540);
    harness.start();
    harness.loadLevel(GEMVALE_TEST_DATA "/levels/play-20x20.match3");
    Field& field = harness.engine().field();
    // From the upper left nine by nine cells to the lower right ones: the second move streams
    // the corner's cells in and the first ones out.
    FieldFrame upperLeft;
    upperLeft.setFrom(0, 0, 8, 8);
    FieldFrame lowerRight;
    lowerRight.setFrom(11, 11, 19, 19);
    for (const FieldFrame* target : {&upperLeft, &lowerRight}) {
        harness.camera().startMoveToNewFrame(*target);
        ASSERT_TRUE(harness.camera().isMoving());
        ASSERT_TRUE(harness.stepUntil([&] { return !harness.camera().isMoving(); }, 1.0 / 60, 600));
    }
    harness.step(0);
    const FieldFrame& loaded = harness.camera().loadedFrame();
    EXPECT_TRUE(loaded.containsFrame(lowerRight));
    EXPECT_FALSE(loaded.contains(0, 0));
    EXPECT_NE(harness.field().cells().getCellMapping(*field.getAnyCell(19, 19)), nullptr);
    EXPECT_EQ(harness.field().cells().getCellMapping(*field.getAnyCell(0, 0)), nullptr);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "field-board/moved-20x20"));
}

}  // namespace
}  // namespace match3
