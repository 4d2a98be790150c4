// Blooplet boxes: which blooplets show as the box fills and empties, the pickup start of the
// one taken out against tests/tools/collector_layouts_golden.py, moves acted on after a
// running one, and counts the box cannot show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/tile/CoverObjectTest.h"
#include "match3/game/field/tile/blooplet/BloopletPieceObject.h"
#include "match3/game/field/tile/blooplet/BloopletPieceView.h"
#include "match3/game/field/tile/jewel/CollectorLayoutsGolden.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

namespace golden = collector_layouts_golden;
using Bloop = BloopletPieceView::BloopletBloop;

class BloopletPieceObjectTest
    : public testing::CoverObjectTest<CoverBloopletPiece, BloopletPieceObject> {
protected:
    BloopletPieceObjectTest()
        : CoverObjectTest(R"(
        a b
        b a
    )") {}
    BloopletPieceObject* make(int32_t count) {
        return adopt(
            BloopletPieceObject::Make(*own(CoverBloopletPiece::Make(board.field, 0, count))), 0, 0);
    }
    // The blooplets that are (or are becoming) shown.
    std::vector<int32_t> active() const {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < 4; ++i)
            if (object->bloopletView()->bloop(i).active)
                out.push_back(i);
        return out;
    }
};

TEST_F(BloopletPieceObjectTest, ABoxOfOneGrowsFromTheRightBottomUp) {
    make(1);
    EXPECT_EQ(object->bloopletView()->sortLayer(), SortLayer::CoverBlooplet);
    EXPECT_EQ(active(), std::vector<int32_t>{3});
    EXPECT_EQ(object->bloopletView()->bloop(3).state, Bloop::STATE_UP);
    const std::vector<std::vector<int32_t>> after = {{2, 3}, {1, 2, 3}, {0, 1, 2, 3}};
    for (const auto& want : after) {
        object->grow();
        EXPECT_EQ(active(), want);
    }
    // The next frame starts their appear animations; blooplet 3 stays shown.
    field().update(0.02);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(object->bloopletView()->bloop(i).state, Bloop::STATE_GOING_UP) << i;
        EXPECT_NE(object->bloopletView()->bloop(i).effect.get(), nullptr) << i;
    }
    EXPECT_EQ(object->bloopletView()->bloop(3).state, Bloop::STATE_UP);
}

TEST_F(BloopletPieceObjectTest, AFullBoxLosesTheLeftTopBloopletIntoItsPickup) {
    make(4);
    object->destroyLevel();
    EXPECT_EQ(object->lastCollectedIndex(), 1);
    EXPECT_EQ(active(), (std::vector<int32_t>{1, 2, 3}));
    for (int32_t index = 1; index <= 4; ++index) {
        SCOPED_TRACE(index);
        kestrel::Point2D at;
        object->getPickupPosition(index, at);
        EXPECT_DOUBLE_EQ(at.x, golden::BloopletPickupsAt114[index - 1].x);
        EXPECT_DOUBLE_EQ(at.y, golden::BloopletPickupsAt114[index - 1].y);
    }
    object->destroyLevel();
    EXPECT_EQ(object->lastCollectedIndex(), 2);
}

// A change of wish while a blooplet moves waits for its animation to end.
TEST_F(BloopletPieceObjectTest, AGrowthDuringTheFallWaitsForIt) {
    make(4);
    object->destroyLevel();
    field().update(0.02);
    EXPECT_EQ(object->bloopletView()->bloop(0).state, Bloop::STATE_GOING_DOWN);
    object->grow();
    EXPECT_TRUE(object->bloopletView()->bloop(0).active);
    for (int frame = 0; frame < 3; ++frame)
        field().update(0.02);
    EXPECT_EQ(object->bloopletView()->bloop(0).state, Bloop::STATE_GOING_DOWN);
    // A copy shows the settled blooplets, without animations.
    auto* copy = static_cast<BloopletPieceView*>(object->bloopletView()->clone());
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
            object->grow();
        else
            object->destroyLevel();
        EXPECT_EQ(object->numActives(), c.shown);
        EXPECT_EQ(object->bloopletView()->numActives(), c.shown);
        size_t warned = 0;
        for (const auto& line : log.at("warning"))
            warned += line.sender == "blooplet";
        EXPECT_EQ(warned, c.warnings);
        field().removeObject(*object);
        object = nullptr;
    }
}

}  // namespace
}  // namespace match3
