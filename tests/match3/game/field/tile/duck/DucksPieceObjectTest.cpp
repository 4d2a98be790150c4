// Ducks in a bath: the arrangements against tests/tools/collector_layouts_golden.py, a block
// on a field losing its ducks front row first with their fly directions, the shake lock, the
// collected-duck hand-over and saved counts beyond the arrangement.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/CoverObjectTest.h"
#include "match3/game/field/tile/duck/DuckBathObject.h"
#include "match3/game/field/tile/duck/DuckObject.h"
#include "match3/game/field/tile/duck/DuckResources.h"
#include "match3/game/field/tile/duck/DucksPieceObject.h"
#include "match3/game/field/tile/jewel/CollectorLayoutsGolden.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

namespace golden = collector_layouts_golden;

// Checks how ducks are seated in a bath, how they leave it and which effects play on the way. The
// seat tables are compared with golden data directly; the other tests build a ducks piece on a
// two-by-two board through the fixture and drive it by hits and by tags such as the end of the
// shake. Effects are recorded as text and reading them empties the record, so a test that compares
// a whole list must first read off what earlier steps left.
template <size_t N>
void ExpectLayout(const DuckResources::Layout& layout, const golden::DuckSeat (&want)[N]) {
    // A fatal check, since the loop indexes the layout up to N; it ends only this helper, and the
    // calling test goes on to the next table.
    ASSERT_EQ(layout.size(), N);
    for (size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(i);
        const DuckPlacement& p = layout[i];
        EXPECT_EQ(p.x, want[i].x);
        EXPECT_EQ(p.y, want[i].y);
        EXPECT_EQ(p.flyDirection, want[i].flyDirection);
        EXPECT_EQ(p.reflectionMode, want[i].reflectionMode);
        EXPECT_EQ(p.extraShadowSource, want[i].extraShadowSource);
        EXPECT_EQ(p.extraShadowIndex, want[i].extraShadowIndex);
        EXPECT_EQ(p.extraShadowX, want[i].extraShadowX);
        EXPECT_EQ(p.extraShadowY, want[i].extraShadowY);
    }
}

TEST(DuckLayoutTest, ArrangementsMatchTheGolden) {
    ExpectLayout(DuckResources::Layout1, golden::Layout1);
    ExpectLayout(DuckResources::Layout3, golden::Layout3);
    ExpectLayout(DuckResources::Layout4, golden::Layout4);
    ExpectLayout(DuckResources::Layout5, golden::Layout5);
    ExpectLayout(DuckResources::Layout8, golden::Layout8);
    // Maximums 0 to 8 inclusive, so 0 has an arrangement too. Sizes are enough to tell which
    // arrangement was picked, as the seats themselves are compared above.
    for (int32_t m = 0; m <= 8; ++m)
        EXPECT_EQ(DuckResources::LayoutFor(m).size(),
                  static_cast<size_t>(golden::LayoutForMaxDucks[m]))
            << m;
}

const std::vector<std::string> Effects = {
    "DuckRemove",
    "DuckRemoveDiscard",
    "CoverDucks_shake",
    "CoverDucks_bath_shake",
    "CoverDucks_duck_shake_body",
    "CoverDucks_duck_shake_wing",
    "CoverDucks_duck_shake_eye",
    "CoverDucks_duck_shake_shadow",
    "CoverDucks_duck_shake_reflection",
    "CoverDucks_duck_shake_reflection_front",
    "CoverDucks_Destroy",
    "CoverDucks_bath_destroy",
    "CoverDucks_bath_body_destroy",
    "CoverDucks_bath_shadow_destroy",
    "CoverDucks_WaveSpawn",
};

class DucksPieceObjectTest : public testing::CoverObjectTest<CoverDucksPiece, DucksPieceObject> {
protected:
    DucksPieceObjectTest()
        : CoverObjectTest(R"(
        a b
        b a
    )",
                          RecordingContent(Effects)) {}
    // The maximum comes before the count. The piece made here is what the tests then reach through
    // object.
    DucksPieceObject* make(int32_t maxDucks, int32_t count) {
        return adopt(
            DucksPieceObject::Make(*own(CoverDucksPiece::Make(board.field, 0, maxDucks, count))), 0,
            0);
    }
};

TEST_F(DucksPieceObjectTest, ABlockSeatsItsDucksByItsMaximum) {
    struct Case {
        int32_t ducks;
        size_t layout;
    };
    // The seats can outnumber the ducks: 2 ducks take the 3-seat arrangement and 6 the 8-seat one.
    // Duck i still sits on seat i, so the seats left over are the last ones.
    for (const Case& c : {Case{1, 1}, Case{2, 3}, Case{6, 8}}) {
        SCOPED_TRACE(c.ducks);
        make(c.ducks, c.ducks);
        EXPECT_EQ(object->layout().size(), c.layout);
        ASSERT_EQ(object->duckCount(), static_cast<size_t>(c.ducks));
        const double cell = GameConstants::DefaultCellSize;
        EXPECT_EQ(object->x(), 0.5 * cell);
        EXPECT_EQ(object->y(), 0.5 * cell + 15);
        for (size_t i = 0; i < object->duckCount(); ++i) {
            DuckObject* duck = object->duckAt(i);
            ASSERT_NE(duck, nullptr);
            EXPECT_EQ(duck->containerTransform()->x.base(), object->layout()[i].x);
            EXPECT_EQ(duck->containerTransform()->y.base(), object->layout()[i].y);
            EXPECT_EQ(duck->target(), object);
            EXPECT_EQ(duck->getViewByIndex(0)->sortLayer(), SortLayer::CoverDucksItems);
        }
        ASSERT_NE(object->bath(), nullptr);
        EXPECT_EQ(object->bath()->getViewByIndex(0)->sortLayer(), SortLayer::CoverDucksBath);
        EXPECT_EQ(object->bath()->getViewByIndex(1)->sortLayer(), SortLayer::CoverDucksBathFront);
        // The piece leaves the field before the next pass makes its own, and the pointer is
        // cleared so that nothing reaches the removed one.
        field().removeObject(*object);
        object = nullptr;
    }
}

TEST_F(DucksPieceObjectTest, FiveDucksLeaveFrontRowFirstWithTheirFlyDirections) {
    make(5, 5);
    struct Hit {
        int32_t direction;
    };
    for (const Hit& hit : {Hit{1}, Hit{2}, Hit{3}}) {
        SCOPED_TRACE(hit.direction);
        // Ends the shake of the hit before, so that this hit does not fall inside its lock. On the
        // first pass no hit has come yet.
        object->notifyTag("shake", "ends");
        object->destroyDuck();
        EXPECT_EQ(object->getFlyDirection(), hit.direction);
        const std::vector<std::string> got = calls();
        ASSERT_FALSE(got.empty());
        // Only the first call is compared, because a hit outside the lock also records shakes
        // after the flight.
        EXPECT_EQ(got[0], "DuckRemove(" + std::to_string(hit.direction) + ")");
    }
    // Three hits on five ducks leave two, both in the piece's number and in the duck objects it
    // still shows.
    EXPECT_EQ(object->numDucks(), 2);
    EXPECT_EQ(object->duckCount(), 2u);
}

TEST_F(DucksPieceObjectTest, AHitInsideTheShakeRemovesADuckWithoutShakingAgain) {
    make(3, 3);
    object->destroyDuck();
    const std::vector<std::string> first = calls();
    // The duck's flight, then the bath, the piece and the two ducks left (last one first).
    ASSERT_EQ(first.size(), 1u + 2u + 2u * 5u);
    EXPECT_EQ(first[1], "CoverDucks_bath_shake()");
    EXPECT_EQ(first[2], "CoverDucks_shake()");
    EXPECT_TRUE(object->shaking());
    object->destroyDuck();
    // The shake of the first hit has not ended, so the record holds the flight alone. The duck is
    // taken all the same: the count goes from 2 to 1 here.
    EXPECT_EQ(calls(), std::vector<std::string>{"DuckRemove(2)"});
    object->notifyTag("shake", "ends");
    EXPECT_FALSE(object->shaking());
    object->destroyDuck();
    object->notifyTag("shake", "ends");
    // Drops the record of the third hit, which took the last duck, so that the next comparison
    // sees the fourth hit alone.
    calls();
    // No duck left: only the shake.
    object->destroyDuck();
    EXPECT_EQ(calls(), (std::vector<std::string>{"CoverDucks_bath_shake()", "CoverDucks_shake()"}));
    // The fourth hit found no duck and the count stays at 0 rather than going to -1.
    EXPECT_EQ(object->numDucks(), 0);
}

// A saved block with more ducks than its maximum seats takes the larger count's arrangement,
// capped at 8; counts below 0 show none. Each is warned once.
TEST_F(DucksPieceObjectTest, SavedCountsBeyondTheArrangementAreSeatedOrClamped) {
    struct Case {
        int32_t maxDucks;
        int32_t ducks;
        size_t layout;
        size_t shown;
    };
    // With a maximum of 1, 4 ducks take the 4-seat arrangement; 12 ducks are cut to 8. A count of
    // -2 does not shrink the arrangement: the maximum of 5 still gives its 5 seats, all empty.
    for (const Case& c : {Case{1, 4, 4, 4}, Case{3, 12, 8, 8}, Case{5, -2, 5, 0}}) {
        SCOPED_TRACE(c.ducks);
        // The capture must start before the piece is made, as the warning comes while it is being
        // made.
        testing_support::LogCapture log;
        make(c.maxDucks, c.ducks);
        EXPECT_EQ(object->layout().size(), c.layout);
        EXPECT_EQ(object->duckCount(), c.shown);
        size_t warned = 0;
        // Counts the lines sent by the ducks only, so a warning from elsewhere does not upset the
        // count.
        for (const auto& line : log.at("warning"))
            warned += line.sender == "ducks";
        EXPECT_EQ(warned, 1u);
        field().removeObject(*object);
        object = nullptr;
    }
}

TEST_F(DucksPieceObjectTest, RunDestroyPlaysThePieceAndTheBath) {
    make(2, 2);
    object->runDestroy();
    // The piece comes before the bath here, the other way round from the shake. The two seated
    // ducks add no call of their own.
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "CoverDucks_Destroy()", "CoverDucks_bath_destroy()",
                           "CoverDucks_bath_body_destroy()", "CoverDucks_bath_shadow_destroy()"}));
    // The tag lifts both views of the bath, which started on separate layers, onto one shared
    // layer.
    object->bath()->notifyTag("bath", "elevate");
    EXPECT_EQ(object->bath()->getViewByIndex(0)->sortLayer(), SortLayer::CoverDucksBathElevated);
    EXPECT_EQ(object->bath()->getViewByIndex(1)->sortLayer(), SortLayer::CoverDucksBathElevated);
}

TEST_F(DucksPieceObjectTest, WithoutACollectEffectNoDuckIsHandedOver) {
    make(2, 2);
    object->destroyDuck();
    EXPECT_EQ(object->extractDetachedDuck(), nullptr) << "the test theme has no collect effect";
    object->hideWaveSpawn();
    EXPECT_EQ(object->containerTransform()->alpha.base(), 0);
    EXPECT_NE(object->spawn(), nullptr);
}

}  // namespace
}  // namespace match3
