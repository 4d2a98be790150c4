// The single-cell blockers on llvmpipe: stones, statues, bounds, gum, frozen, honey over chips
// and over empty cells, honey with its bee, purple and blue fizz at their levels, a row of
// stones of one level, a finite aquarium with its label and an endless one, and snakes both
// ways, mirrored and flipped, with 0 to 2 stripes lit (tests/tools/level_fixtures.py,
// "views-covers"), played through the field harness over the board store with the camera on
// the whole board. The store's families hold two levels of one picture each, so the levels
// past them draw the missing object. Also: the board after the stone at (0, 1) lost a layer.
// Compared with tests/data/views-covers/*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew (look
// at them before committing).

#include <gtest/gtest.h>

#include <optional>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/level/cover/CoverLayer.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"
#include "support/SettledBoardCheck.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

constexpr const char* Board = GEMVALE_TEST_DATA "/levels/views-covers.match3";
constexpr int32_t BoardSize = 12;
constexpr int SettleFrames = 30;

class ViewsCoversGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.setStageSize(640, 640);
        harness.start();
        harness.camera().setMinFieldSize(BoardSize, BoardSize);
        random.emplace(SequenceRandom::Golden(62));
        harness.loadGame(Board);
        settle(SettleFrames);
        // Each chip the frames show stands at its cell.
        EXPECT_EQ(testsupport::SettledBoardFaults(harness.field()), std::vector<std::string>{});
    }

    void settle(int frames) {
        for (int i = 0; i < frames; ++i)
            harness.step(1.0 / 60);
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::optional<SequenceRandom> random;
};

TEST_F(ViewsCoversGpuTest, EveryBlockerKindOnTheBoard) {
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-covers/board"));
}

TEST_F(ViewsCoversGpuTest, AStoneLosingALayerShowsTheLowerLevel) {
    EngineCell* cell = harness.field().cells().getVisibleCell(0, 1);
    ASSERT_NE(cell, nullptr);
    auto* stone = dynamic_cast<CoverBound*>(cell->covers.find(CoverLayer::Stone));
    ASSERT_NE(stone, nullptr);
    ASSERT_EQ(stone->level, 1);
    // The engine reports the loss with the level the stone had, then lowers it.
    harness.field().onCoverBoundLevelDestroyed(stone);
    stone->level = 0;
    settle(SettleFrames);
    EXPECT_TRUE(
        testsupport::MatchesFieldGolden(harness.drawView(), "views-covers/stone-lost-layer"));
}

}  // namespace
}  // namespace match3
