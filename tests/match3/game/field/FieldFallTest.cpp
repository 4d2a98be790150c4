// A swap played through the engine on a loaded board: the chips above the match fall into it,
// the refills come in from above the board, and every one of them is drawn on its way and at
// its cell once the turn has ended.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "match3/debug/CrashHandler.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

constexpr const char* Level = GEMVALE_TEST_DATA "/levels/field-play.match3";

// The board store's tunables give the motion stand-in numbers (a stretch to the power of 4,
// rebounds faster than the landing, a squash of 4.25 s) that draw a falling chip thousands of
// times its length; these are a played board's: a short squash, a quarter of the speed back
// and a slight stretch.
void SetPlayedMotion(GameConstants& c) {
    constexpr double Cell = GameConstants::DefaultCellSize;
    c.BounceMin = 1.5 * Cell;
    c.BounceAccel = 60 * Cell;
    c.BounceFactor = 0.25;
    c.ChipSizeForStretch = 0.5 * Cell;
    c.StretchFactor = 0.02 / Cell;
    c.StretchExp = 1;
    c.SquashTime = 0.06;
}

struct Drawn {
    double x = 0;
    double y = 0;
    // The lengths the picture's unit axes are drawn at.
    double scaleX = 0;
    double scaleY = 0;
    bool shown = false;
};

class FieldFallTest : public ::testing::Test {
protected:
    void SetUp() override {
        CrashHandler::clear();
        harness.start();
        SetPlayedMotion(harness.resources().gameConstants);
        harness.loadGame(Level, 3);
        ASSERT_TRUE(harness.stepUntil([this] { return ready(); }));
    }
    void TearDown() override { CrashHandler::clear(); }

    bool ready() { return harness.field().state() == GameField::StateReadyForMove; }
    EngineCell& cell(int32_t row, int32_t column) {
        EngineCell* found = harness.engine().field().getActiveCell(row, column);
        EXPECT_NE(found, nullptr) << row << "," << column;
        return *found;
    }
    // How the chip of the cell, or a chip object, is drawn this frame: shown when its view is
    // in the draw list, visible, on a drawn layer and opaque.
    Drawn drawnChip(int32_t row, int32_t column) {
        const Chip* chip = cell(row, column).currentChip;
        const ChipObject* object = chip ? harness.field().cells().getObjectMapping(*chip) : nullptr;
        return object ? drawnOf(*object) : Drawn{};
    }
    Drawn drawnOf(const ChipObject& object) {
        Drawn out;
        const ObjectView* view = object.primaryView();
        if (view == nullptr)
            return out;
        for (const FieldHarness::DrawnView& drawn : harness.frame()) {
            if (drawn.view != view)
                continue;
            const double* m = drawn.matrix;
            out.x = m[4];
            out.y = m[5];
            out.scaleX = std::hypot(m[0], m[1]);
            out.scaleY = std::hypot(m[2], m[3]);
            out.shown = drawn.visible && drawn.layer != SortLayer::Hide && drawn.alpha > 0.99;
        }
        return out;
    }

    FieldHarness harness;
};

TEST_F(FieldFallTest, TheFallenChipsAndTheRefillsAreDrawnOnTheirWayAndAtTheirCells) {
    // A chip far from the match, at rest: where the cells are drawn and how big.
    const Drawn corner = drawnChip(8, 8);
    const Drawn left = drawnChip(8, 7);
    ASSERT_TRUE(corner.shown && left.shown);
    const double pitch = corner.x - left.x;
    ASSERT_GT(pitch, 0);
    const auto atCell = [&](double row, double column, double& x, double& y) {
        x = corner.x + (column - 8) * pitch;
        y = corner.y + (row - 8) * pitch;
    };

    // Swapping (0,4) and (1,4) lines up three in row 1, columns 2 to 4.
    ASSERT_TRUE(harness.field().handlers().moves().trySwap(cell(0, 4), cell(1, 4)));
    const int32_t rows[] = {0, 1};
    const int32_t columns[] = {2, 3, 4};
    int fallFrames = 0;
    for (int frame = 0; frame < 600 && !ready(); ++frame) {
        harness.step(1.0 / 60);
        for (const int32_t column : columns) {
            for (const int32_t row : rows) {
                const EngineCell& here = cell(row, column);
                for (const Chip* chip : {here.currentChip, here.incomingChip}) {
                    const ChipObject* object =
                        chip ? harness.field().cells().getObjectMapping(*chip) : nullptr;
                    if (object == nullptr || !object->movement.isFalling())
                        continue;
                    ++fallFrames;
                    SCOPED_TRACE("frame " + std::to_string(frame) + " cell " + std::to_string(row) +
                                 "," + std::to_string(column));
                    const Drawn drawn = drawnOf(*object);
                    double x = 0;
                    double top = 0;
                    double bottom = 0;
                    atCell(-1, column, x, top);
                    atCell(1, column, x, bottom);
                    // On its way down its column, from a cell above the board at most to the
                    // match's row, stretched a little at most.
                    EXPECT_TRUE(drawn.shown);
                    EXPECT_NEAR(drawn.x, x, pitch * 0.25);
                    EXPECT_GE(drawn.y, top - pitch * 0.25);
                    EXPECT_LE(drawn.y, bottom + pitch * 0.25);
                    EXPECT_NEAR(drawn.scaleX, corner.scaleX, corner.scaleX * 0.5);
                    EXPECT_NEAR(drawn.scaleY, corner.scaleY, corner.scaleY * 0.5);
                    if (HasFailure())
                        return;
                }
            }
        }
    }
    ASSERT_TRUE(ready());
    EXPECT_GT(fallFrames, 0);
    // The landings' squashes and hops, a few of them, end within a second.
    harness.run(1, 1.0 / 60);

    for (const int32_t column : columns) {
        for (const int32_t row : rows) {
            SCOPED_TRACE("cell " + std::to_string(row) + "," + std::to_string(column));
            const Drawn drawn = drawnChip(row, column);
            double x = 0;
            double y = 0;
            atCell(row, column, x, y);
            EXPECT_TRUE(drawn.shown);
            EXPECT_NEAR(drawn.x, x, 1e-6);
            EXPECT_NEAR(drawn.y, y, 1e-6);
            EXPECT_NEAR(drawn.scaleX, corner.scaleX, 1e-9);
            EXPECT_NEAR(drawn.scaleY, corner.scaleY, 1e-9);
        }
    }
}

}  // namespace
}  // namespace match3
