// Blooplet boxes: which blooplets show as the box fills and empties, the pickup start of the
// one taken out against tests/tools/collector_layouts_golden.py, moves acted on after a
// running one, and counts the box cannot show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/tile/blooplet/BloopletPieceObject.h"
#include "match3/game/field/tile/blooplet/BloopletPieceView.h"
#include "match3/game/field/tile/jewel/CollectorLayoutsGolden.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

namespace golden = collector_layouts_golden;
using testsupport::FieldHarness;
using Bloop = BloopletPieceView::BloopletBloop;

class BloopletPieceObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        field().engine = &board.engine;
        field().reset();
    }
    void TearDown() override {
        if (box)
            field().removeObject(*box);
        field().reset();
        field().engine = nullptr;
        for (CoverBloopletPiece* piece : pieces)
            piece->dispose();
    }
    GameField& field() { return harness.field(); }
    BloopletPieceObject* make(int32_t count) {
        CoverBloopletPiece* piece = CoverBloopletPiece::Make(board.field, 0, count);
        pieces.push_back(piece);
        box = BloopletPieceObject::Make(*piece);
        field().addObject(*box);
        box->placeAtCellPosition(0, 0);
        return box;
    }
    // The blooplets that are (or are becoming) shown.
    std::vector<int32_t> active() const {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < 4; ++i)
            if (box->bloopletView()->bloop(i).active)
                out.push_back(i);
        return out;
    }

    FieldHarness harness;
    testing::AsciiBoard board{R"(
        a b
        b a
    )"};
    std::vector<CoverBloopletPiece*> pieces;
    BloopletPieceObject* box = nullptr;
};

TEST_F(BloopletPieceObjectTest, ABoxOfOneGrowsFromTheRightBottomUp) {
    make(1);
    EXPECT_EQ(box->bloopletView()->sortLayer(), SortLayer::CoverBlooplet);
    EXPECT_EQ(active(), std::vector<int32_t>{3});
    EXPECT_EQ(box->bloopletView()->bloop(3).state, Bloop::STATE_UP);
    const std::vector<std::vector<int32_t>> after = {{2, 3}, {1, 2, 3}, {0, 1, 2, 3}};
    for (const auto& want : after) {
        box->grow();
        EXPECT_EQ(active(), want);
    }
    // The next frame starts their appear animations; blooplet 3 stays shown.
    field().update(0.02);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(box->bloopletView()->bloop(i).state, Bloop::STATE_GOING_UP) << i;
        EXPECT_NE(box->bloopletView()->bloop(i).effect.get(), nullptr) << i;
    }
    EXPECT_EQ(box->bloopletView()->bloop(3).state, Bloop::STATE_UP);
}

TEST_F(BloopletPieceObjectTest, AFullBoxLosesTheLeftTopBloopletIntoItsPickup) {
    make(4);
    box->destroyLevel();
    EXPECT_EQ(box->lastCollectedIndex(), 1);
    EXPECT_EQ(active(), (std::vector<int32_t>{1, 2, 3}));
    for (int32_t index = 1; index <= 4; ++index) {
        SCOPED_TRACE(index);
        kestrel::Point2D at;
        box->getPickupPosition(index, at);
        EXPECT_DOUBLE_EQ(at.x, golden::BloopletPickupsAt114[index - 1].x);
        EXPECT_DOUBLE_EQ(at.y, golden::BloopletPickupsAt114[index - 1].y);
    }
    box->destroyLevel();
    EXPECT_EQ(box->lastCollectedIndex(), 2);
}

// A change of wish while a blooplet moves waits for its animation to end.
TEST_F(BloopletPieceObjectTest, AGrowthDuringTheFallWaitsForIt) {
    make(4);
    box->destroyLevel();
    field().update(0.02);
    EXPECT_EQ(box->bloopletView()->bloop(0).state, Bloop::STATE_GOING_DOWN);
    box->grow();
    EXPECT_TRUE(box->bloopletView()->bloop(0).active);
    for (int frame = 0; frame < 3; ++frame)
        field().update(0.02);
    EXPECT_EQ(box->bloopletView()->bloop(0).state, Bloop::STATE_GOING_DOWN);
    // A copy shows the settled blooplets, without animations.
    auto* copy = static_cast<BloopletPieceView*>(box->bloopletView()->clone());
    EXPECT_EQ(copy->numActives(), 4);
    EXPECT_EQ(copy->bloop(0).state, Bloop::STATE_UP);
    EXPECT_EQ(copy->bloop(0).effect.get(), nullptr);
    copy->dispose();
}

// A full box does not grow and an empty one loses nothing: blooplet 4 - n would lie outside
// the four. Counts outside 0 to 4 are clamped when the object is made.
TEST_F(BloopletPieceObjectTest, CountsOutsideTheBoxAreClampedOrIgnoredWithAWarning) {
    struct Case {
        int32_t count;
        bool grow;
        int32_t shown;
        size_t warnings;
    };
    for (const Case& c :
         {Case{4, true, 4, 1}, Case{0, false, 0, 1}, Case{9, false, 3, 1}, Case{-1, true, 1, 1}}) {
        SCOPED_TRACE(c.count);
        testing_support::LogCapture log;
        make(c.count);
        if (c.grow)
            box->grow();
        else
            box->destroyLevel();
        EXPECT_EQ(box->numActives(), c.shown);
        EXPECT_EQ(box->bloopletView()->numActives(), c.shown);
        size_t warned = 0;
        for (const auto& line : log.at("warning"))
            warned += line.sender == "blooplet";
        EXPECT_EQ(warned, c.warnings);
        field().removeObject(*box);
        box = nullptr;
    }
}

}  // namespace
}  // namespace match3
