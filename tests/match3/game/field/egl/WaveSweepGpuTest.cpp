// A level wave's sweep on llvmpipe: every chip of the board of tests/tools/level_fixtures.py
// ("views-wave") replaced by a chip of the colour of its mirror cell across the middle column,
// reported to the field as the engine reports a wave. The board store's chip effects fade the
// old chips out and the new ones in, so that the board changes diagonal by diagonal from the
// top-left corner: drawn in the middle of the third diagonal's step and of the eighth. The
// store's step between diagonals is a played board's 0.05 s, shorter than a diagonal's fades,
// so several diagonals fade at once: at the third the first three are fading out; at the
// eighth the first two hold their new chips, the next ones are empty or fading in and the far
// corner still holds its old chips. Compared with
// tests/data/views-wave/*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them before
// committing).

#include <gtest/gtest.h>

#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

constexpr const char* Board = GEMVALE_TEST_DATA "/levels/views-wave.match3";
constexpr int32_t BoardSize = 6;
constexpr double Frame = 1.0 / 60;

class WaveSweepGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.setStageSize(480, 480);
        harness.start();
        harness.camera().setMinFieldSize(BoardSize, BoardSize);
        harness.loadLevel(Board);
        for (int i = 0; i < 10; ++i)
            harness.step(Frame);
    }
    void TearDown() override {
        for (Chip* chip : replaced)
            chip->dispose();
    }

    // The wave: the engine's chips replaced first, then every replacement reported.
    void wave() {
        Field& board = harness.engine().field();
        struct Replacement {
            EngineCell* cell;
            Chip* old;
            Chip* fresh;
        };
        std::vector<Replacement> pieces;
        for (int32_t r = 0; r < BoardSize; ++r)
            for (int32_t c = 0; c < BoardSize; ++c) {
                EngineCell* cell = board.getActiveCell(r, c);
                EngineCell* mirror = board.getActiveCell(r, BoardSize - 1 - c);
                ASSERT_TRUE(cell && cell->currentChip && mirror && mirror->currentChip)
                    << "the fixture has no chip at " << r << ", " << c;
                pieces.push_back(
                    {cell, cell->currentChip,
                     NormalChip::Make(board)->withColor(mirror->currentChip->getColor())});
            }
        for (Replacement& piece : pieces) {
            piece.cell->extractChip(board);
            piece.cell->putChip(board, piece.fresh);
            replaced.push_back(piece.old);
        }
        GameField& field = harness.field();
        field.onWaveGenerationBegin(nullptr);
        for (Replacement& piece : pieces)
            field.onWaveReplacedChip(piece.cell, piece.old, piece.fresh, false);
        field.onWaveGenerationEnd();
    }
    // Frames up to the given time after the wave, in the middle of a diagonal's step.
    void playTo(double seconds) {
        for (; played_ + Frame / 2 < seconds; played_ += Frame)
            harness.step(Frame);
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::vector<Chip*> replaced;

private:
    double played_ = 0;
};

TEST_F(WaveSweepGpuTest, TheBoardChangesDiagonalByDiagonal) {
    wave();
    ASSERT_FALSE(HasFailure());
    const double step = harness.field().constants.WaveIndexInterval;
    // Each diagonal's old chips fade out at its step's start, the new ones in 0.2 s later;
    // both are done 0.3 s into the step.
    playTo(2 * step + 0.5 * step);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-wave/three"));
    playTo(7 * step + 0.5 * step);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-wave/eight"));
}

}  // namespace
}  // namespace match3
