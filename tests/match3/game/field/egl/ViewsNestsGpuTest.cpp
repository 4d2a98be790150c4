// Nests and cats baskets on llvmpipe: a horizontal nest with its first bird asleep and its
// second awake, a vertical nest the other way round, and baskets of 0 to 4 cats, one of three
// cats on its own (tests/tools/level_fixtures.py, "views-nests"), played through the field
// harness over the board store with the camera on the whole board; the birds' states and the
// baskets' cats are checked before the pixels. The store draws the basket's pieces and cats as
// shapes (tests/tools/field_store_nests.py), so each shows where it lies. Compared with
// tests/data/views-nests/*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them before
// committing).

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/nest/CatsBusketObject.h"
#include "match3/game/field/nest/NestPieceObject.h"
#include "match3/game/field/nest/SleepyBird.h"
#include "match3/level/cover/CoverLayer.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"
#include "support/SettledBoardCheck.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

constexpr const char* Board = GEMVALE_TEST_DATA "/levels/views-nests.match3";
constexpr int32_t BoardSize = 8;
constexpr int SettleFrames = 30;

class ViewsNestsGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.setStageSize(640, 640);
        harness.start();
        harness.camera().setMinFieldSize(BoardSize, BoardSize);
        random.emplace(SequenceRandom::Golden(61));
        harness.loadGame(Board);
        for (int i = 0; i < SettleFrames; ++i)
            harness.step(1.0 / 60);
        // Each chip the frames show stands at its cell.
        EXPECT_EQ(testsupport::SettledBoardFaults(harness.field()), std::vector<std::string>{});
    }

    template <class Kind>
    Kind* objectAt(int32_t row, int32_t column, int32_t layer) {
        EngineCell* cell = harness.field().cells().getVisibleCell(row, column);
        if (!cell || !cell->covers.find(layer))
            return nullptr;
        return dynamic_cast<Kind*>(
            harness.field().cells().getObjectMapping(*cell->covers.find(layer)));
    }
    // The view state of each bird of the nest at the cell: 1 asleep, 0 awake.
    std::vector<int32_t> birdsAt(int32_t row, int32_t column) {
        std::vector<int32_t> states;
        if (auto* nest = objectAt<NestPieceObject>(row, column, CoverLayer::Nest))
            for (SleepyBird* bird : nest->birds())
                states.push_back(bird ? bird->viewState() : -1);
        return states;
    }
    int cats(int32_t row, int32_t column) {
        auto* basket = objectAt<CatsBusketObject>(row, column, CoverLayer::CatsBusket);
        if (!basket)
            return -1;
        return static_cast<int>(std::count_if(basket->cats().begin(), basket->cats().end(),
                                              [](const auto* cat) { return cat != nullptr; }));
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::optional<SequenceRandom> random;
};

TEST_F(ViewsNestsGpuTest, NestsWithASleepingAndAnAwakeBirdAndBasketsOfCats) {
    // What the image is said to show.
    EXPECT_EQ(birdsAt(1, 1), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(birdsAt(3, 1), (std::vector<int32_t>{0, 1}));
    for (int32_t count = 0; count <= 4; ++count)
        EXPECT_EQ(cats(6, count), count) << "basket at (6, " << count << ")";
    EXPECT_EQ(cats(3, 5), 3);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-nests/board"));
}

}  // namespace
}  // namespace match3
