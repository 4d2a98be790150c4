// Nests and cats baskets on llvmpipe: a horizontal nest with its first bird asleep and its
// second awake, a vertical nest the other way round, and baskets of 0 to 4 cats, one of three
// cats on its own (tests/tools/level_fixtures.py, "views-nests"), played through the field
// harness over the board store with the camera on the whole board. Compared with
// tests/data/views-nests/*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them before
// committing).

#include <gtest/gtest.h>

#include <optional>

#include "match3/engine/Match3Engine.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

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
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::optional<SequenceRandom> random;
};

TEST_F(ViewsNestsGpuTest, NestsWithASleepingAndAnAwakeBirdAndBasketsOfCats) {
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-nests/board"));
}

}  // namespace
}  // namespace match3
