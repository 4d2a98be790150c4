// Roads and energy cubes on llvmpipe: the board of tests/tools/level_fixtures.py
// ("views-cubes") with its road network, a road that joins nothing (drawn as nothing), the
// cubes at rest joined by their tileset, and the lone cube in the middle of a fall, when it
// has given its tile up and its own view draws it, stretched. The platform random source is a
// fixed sequence, so that the roads' debris variants repeat. Compared with
// tests/data/views-cubes/*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them before
// committing).

#include <gtest/gtest.h>

#include <optional>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/subchip/SubchipObject.h"
#include "match3/game/field/subchip/SubchipView.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

constexpr const char* Board = GEMVALE_TEST_DATA "/levels/views-cubes.match3";
constexpr int32_t BoardSize = 6;
// The lone cube's cell.
constexpr int32_t LoneRow = 5;
constexpr int32_t LoneColumn = 3;

class ViewsCubesGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.setStageSize(480, 480);
        harness.start();
        harness.camera().setMinFieldSize(BoardSize, BoardSize);
        random.emplace(SequenceRandom::Golden(97));
        harness.loadLevel(Board);
        for (int i = 0; i < 10; ++i)
            harness.step(1.0 / 60);
    }

    SubchipObject* lone() {
        EngineCell* cell = harness.engine().field().getAnyCell(LoneRow, LoneColumn);
        if (cell == nullptr || cell->subchip == nullptr)
            return nullptr;
        return dynamic_cast<SubchipObject*>(
            harness.field().cells().getObjectMapping(*cell->subchip));
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::optional<SequenceRandom> random;
};

TEST_F(ViewsCubesGpuTest, RoadsAndCubesAtRest) {
    SubchipObject* cube = lone();
    ASSERT_NE(cube, nullptr) << "the fixture's lone cube moved";
    EXPECT_TRUE(cube->getTileStatus());
    EXPECT_FALSE(cube->view()->renderIsolateTile);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-cubes/rest"));
}

TEST_F(ViewsCubesGpuTest, AFallingCubeIsDrawnByItsOwnView) {
    SubchipObject* cube = lone();
    ASSERT_NE(cube, nullptr) << "the fixture's lone cube moved";
    // A gentle stretch along the fall (the store's tunables stretch far more).
    GameConstants& c = harness.resources().gameConstants;
    c.StretchFactor = 0.002;
    c.StretchExp = 0.5;
    c.ChipSizeForStretch = 20;
    // From two cells above into its cell, half way after 0.25 s.
    cube->placeAtCellPosition(LoneRow - 2, LoneColumn);
    cube->movement.fallTo(LoneRow - 2, LoneColumn, LoneRow, LoneColumn, 0, 0.5, 3);
    for (int i = 0; i < 15; ++i)
        harness.step(1.0 / 60);
    ASSERT_TRUE(cube->movement.isFalling());
    EXPECT_FALSE(cube->getTileStatus());
    EXPECT_TRUE(cube->view()->renderIsolateTile);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-cubes/falling"));
}

}  // namespace
}  // namespace match3
