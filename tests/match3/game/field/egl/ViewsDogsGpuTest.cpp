// Dogs and their sausage chains on llvmpipe (tests/tools/level_fixtures.py, "views-dogs"):
// chains from the left and the right of one dog, and from below and above another, the chain
// from below reaching into row 7, outside the loaded rows; played through the field harness
// over the board store with the camera on the whole board. The store draws the dog, the bodies,
// caps and connection pieces as shapes in an atlas of their own (tests/tools/field_store_dogs.py):
// at rest each joint shows its yellow string between two bodies and the link at the loaded edge
// its string cut at the edge; in the meal of the chain from below, the first link slides into
// the dog shrinking away, the others slide one cell up and the link from outside slides in cut
// at the edge. The ends are checked before the pixels. Compared with tests/data/views-dogs/*.png;
// GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them before committing).

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverDog.h"
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/tile/dog/DogSausageObject.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"
#include "support/SettledBoardCheck.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

constexpr const char* Board = GEMVALE_TEST_DATA "/levels/views-dogs.match3";
constexpr int32_t BoardSize = 8;
constexpr int SettleFrames = 30;

class ViewsDogsGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.setStageSize(640, 640);
        harness.start();
        harness.camera().setMinFieldSize(BoardSize, BoardSize);
        random.emplace(SequenceRandom::Golden(67));
        harness.loadGame(Board);
        for (int i = 0; i < SettleFrames; ++i)
            harness.step(1.0 / 60);
        // Each chip the frames show stands at its cell.
        EXPECT_EQ(testsupport::SettledBoardFaults(harness.field()), std::vector<std::string>{});
    }
    Field& engineField() { return harness.field().engine->field(); }
    DogSausageObject* linkAt(int32_t row, int32_t column, const Side& side) {
        CoverSausage* link = DogSausageObject::GetSausage(harness.field(), row, column, side);
        return link ? dynamic_cast<DogSausageObject*>(harness.field().cells().getObjectMapping(
                          static_cast<const Cover&>(*link)))
                    : nullptr;
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::optional<SequenceRandom> random;
};

TEST_F(ViewsDogsGpuTest, ChainsAtRestJoinedOnceAndCutAtTheLoadedEdge) {
    // What the image is said to show.
    DogSausageObject* joined = linkAt(1, 1, Side::Right);
    ASSERT_NE(joined, nullptr);
    EXPECT_TRUE(joined->connectorFront()->visible());
    EXPECT_FALSE(joined->sausage()->needFront);
    DogSausageObject* edge = linkAt(6, 5, Side::Top);
    ASSERT_NE(edge, nullptr);
    EXPECT_TRUE(edge->connectorBack()->visible());
    EXPECT_EQ(edge->sausage()->sliceSide(), &Side::Bottom);
    EXPECT_EQ(linkAt(7, 5, Side::Top), nullptr) << "row 7 is not loaded";
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-dogs/rest"));
}

TEST_F(ViewsDogsGpuTest, TheChainFromBelowMidMeal) {
    CoverDog* dog = CoverSausage::FindDogAt(engineField(), 4, 5, false);
    ASSERT_NE(dog, nullptr);
    std::vector<CoverSausage*> chain;
    dog->getChain(engineField(), chain, Side::Top);
    ASSERT_EQ(chain.size(), 3u);
    // Half a second of meal, framed at 0.15 s and 0.35 s.
    harness.field().onCoverDogEatsSausageChain(dog, chain, true, 5000);
    DogSausageObject* entered = linkAt(6, 5, Side::Top);
    ASSERT_NE(entered, nullptr);
    EXPECT_TRUE(entered->slicingEnabled());
    for (int i = 0; i < 9; ++i)
        harness.step(1.0 / 60);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-dogs/meal-early"));
    for (int i = 0; i < 12; ++i)
        harness.step(1.0 / 60);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-dogs/meal-late"));
}

}  // namespace
}  // namespace match3
