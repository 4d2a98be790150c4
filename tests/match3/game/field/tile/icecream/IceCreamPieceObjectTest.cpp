// Ice creams on a field: ball places against tests/tools/collector_layouts_golden.py, the door
// opening onto the engine's balls, the shake lock, the particles and shakes by place, the ball
// that left handed to every counter, and places outside the block (a ball made for one is
// refused).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/Error.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/tile/icecream/IceCreamPieceObject.h"
#include "match3/game/field/tile/icecream/IceCreamPieceView.h"
#include "match3/game/field/tile/jewel/CollectorLayoutsGolden.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

namespace golden = collector_layouts_golden;
using testsupport::FieldHarness;
using Cream = IceCreamPieceObject;

// Checks an ice cream block from its closed door to its removal: where its balls sit, what a hit
// takes away, and which effects and particles follow. The fixture lays four cover pieces on a
// two-by-two board, makes one field object from the first, and ties the field to the board's
// engine. Places are numbered row * 2 + column, and hits name a row and a column. Expected effects
// are put together from small list builders in the exact order they play, and reading the record
// empties it, so each comparison covers only what came since the last read.
TEST(IceCreamLayoutTest, BallAndParticlePlacesMatchTheGolden) {
    for (const auto& place : golden::IceCreamPlaces) {
        SCOPED_TRACE(place.place);
        EXPECT_EQ(place.row * 2 + place.column, place.place);
        EXPECT_EQ(Cream::BallOffset[static_cast<size_t>(place.place)].x, place.x);
        EXPECT_EQ(Cream::BallOffset[static_cast<size_t>(place.place)].y, place.y);
        EXPECT_EQ(Cream::ParticleOffset[static_cast<size_t>(place.column)].x, place.particleX);
        EXPECT_EQ(Cream::ParticleOffset[static_cast<size_t>(place.column)].y, place.particleY);
    }
}

// The numbered names must cover the counts the shake builders below use: 4 balls with their
// shadows, then 4 back, 6 middle and 5 front pieces of ice.
std::vector<std::string> EffectNames() {
    std::vector<std::string> names = {
        "IceCream_top_destroy",
        "IceCream_collect_base",
        "IceCream_collect_base_shadow",
        "IceCream_base_hit",
        "IceCream_base_destroy",
        "IceCream_flyout_ball_left",
        "IceCream_flyout_ball_right",
        "IceCream_flyout_ball_left_shadow",
        "IceCream_flyout_ball_right_shadow",
        "IceCream_flyout_ball_base",
        "IceCream_flyout_ball_discard",
        "CoverIceCream_WaveSpawn",
    };
    for (int32_t n = 1; n <= 4; ++n) {
        names.push_back("IceCream_hit_ball_" + std::to_string(n));
        names.push_back("IceCream_hit_ball_shadow_" + std::to_string(n));
        names.push_back("IceCream_collect_ice_back_" + std::to_string(n));
    }
    for (int32_t n = 1; n <= 6; ++n)
        names.push_back("IceCream_collect_ice_middle_" + std::to_string(n));
    for (int32_t n = 1; n <= 5; ++n)
        names.push_back("IceCream_collect_ice_front_" + std::to_string(n));
    return names;
}

FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    // The three names without a number are empty compounds in the bundle itself, apart from the
    // numbered effects, which go to the recording module.
    for (const char* name :
         {"IceCream_collect_ice_front", "IceCream_collect_ice_middle", "IceCream_collect_ice_back"})
        writer.symbol(std::string("GameField.Effects.") + name, writer.compound({}));
    return {writer.content(), testsupport::RecordingEffectsModule(EffectNames(), {true, false, 10}),
            ""};
}

// The base's shake: the base, its shadow and the fifteen pieces of ice.
std::vector<std::string> BaseShake() {
    // The order counts, since the tests compare whole lists: base, shadow, then ice from back to
    // front, 17 calls in all.
    std::vector<std::string> out = {"IceCream_collect_base()", "IceCream_collect_base_shadow()"};
    for (int32_t n = 1; n <= 4; ++n)
        out.push_back("IceCream_collect_ice_back_" + std::to_string(n) + "()");
    for (int32_t n = 1; n <= 6; ++n)
        out.push_back("IceCream_collect_ice_middle_" + std::to_string(n) + "()");
    for (int32_t n = 1; n <= 5; ++n)
        out.push_back("IceCream_collect_ice_front_" + std::to_string(n) + "()");
    return out;
}

std::vector<std::string> BallShake(int32_t place) {
    // The effects are numbered against the places: place 0 plays number 4 and place 3 number 1.
    const std::string n = std::to_string(4 - place);
    return {"IceCream_hit_ball_" + n + "()", "IceCream_hit_ball_shadow_" + n + "()"};
}

// The first list is taken by value, so a list such as the flight calls can be extended and still
// be used unchanged afterwards.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class IceCreamPieceObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        // The engine is set before the reset, so the field is reset with the board's engine
        // already in place.
        field().engine = &board.engine;
        field().reset();
        color = board.engine.colors().atIndex(0);
        // Fatal, because the name is read through this pointer next; when it fails in the set-up,
        // the test body does not run.
        ASSERT_NE(color->visualColor, nullptr);
        colorName = std::string(color->visualColor->getName());
    }
    void TearDown() override {
        // A test that stopped before making a block leaves this null, and then there is nothing to
        // remove.
        if (cream)
            field().removeObject(*cream);
        field().reset();
        // The board is declared after the harness and so is destroyed first. Clearing the pointer
        // here keeps the field from holding an engine that is already gone.
        field().engine = nullptr;
    }
    GameField& field() { return harness.field(); }
    std::vector<std::string> calls() { return harness.takeRecordedEffects(); }
    // A block on the board's four cells, a ball at each place listed; the board owns the pieces.
    Cream* make(const std::vector<int32_t>& ballPlaces, bool closed) {
        // Pieces run down the columns while places run along the rows: piece 1 is row 1, column 0,
        // which is place 2, and piece 2 is row 0, column 1, which is place 1.
        for (int32_t piece = 0; piece < 4; ++piece) {
            const int32_t row = piece % 2;
            const int32_t column = piece / 2;
            bool ball = false;
            for (int32_t p : ballPlaces)
                ball = ball || p == row * 2 + column;
            // A piece without a ball gets a null colour. Only piece 0 carries the closed door, and
            // it is also the one the field object is made from.
            auto* cover = CoverIceCreamPiece::Make(board.field, row, column, ball ? color : nullptr,
                                                   closed && piece == 0);
            board.cell(row, column)->putCover(board.field, cover);
            if (piece == 0)
                main = cover;
        }
        cream = Cream::Make(*main);
        field().addObject(*cream);
        cream->placeAtCellPosition(0, 0);
        // Drops whatever was recorded while the block was set up, so a test's first read holds
        // only its own effects.
        calls();
        return cream;
    }
    // Places come out in rising order, so the result can be compared with a plain sorted list. A
    // block must have been made first.
    std::vector<int32_t> balls() const {
        std::vector<int32_t> out;
        for (int32_t p = 0; p < Cream::Places; ++p)
            if (cream->ball(p))
                out.push_back(p);
        return out;
    }

    FieldHarness harness{Content()};
    testing::AsciiBoard board{R"(
        a b
        b a
    )"};
    EngineColor* color = nullptr;
    // The discard effect is expected with this name as its argument. All balls made by the fixture
    // share the one colour.
    std::string colorName;
    CoverIceCreamPiece* main = nullptr;
    Cream* cream = nullptr;
};

TEST_F(IceCreamPieceObjectTest, AClosedBlockShowsItsTopUntilTheDoorOpensOntoItsBalls) {
    // Place 2 is left empty, so the opened block must show a gap and not simply the first three
    // places.
    make({0, 1, 3}, true);
    EXPECT_EQ(cream->primaryView()->sortLayer(), IceCreamPieceView::Layer);
    EXPECT_EQ(cream->x(), 57);
    EXPECT_EQ(cream->y(), 57);
    ASSERT_NE(cream->top(), nullptr);
    ASSERT_NE(cream->base(), nullptr);
    EXPECT_EQ(cream->base()->getViewByIndex(2)->sortLayer(), SortLayer::CoverIceCreamFront);
    EXPECT_EQ(cream->top()->getViewByIndex(0)->sortLayer(), SortLayer::CoverIceCreamTop);
    // The pieces already hold three balls, but the closed block offers none of them.
    EXPECT_TRUE(balls().empty());
    // Kept before the door opens, since the block then forgets its top while the detached object
    // is still looked at.
    IceCreamTopObject* top = cream->top();
    cream->destroyDoor();
    EXPECT_FALSE(cream->doorClosed());
    EXPECT_EQ(cream->top(), nullptr);
    EXPECT_EQ(top->getAttachType(), BaseFieldObject::ATTACH_TYPE_DETACHED);
    EXPECT_FALSE(top->engineHoldsRef());
    EXPECT_EQ(balls(), (std::vector<int32_t>{0, 1, 3}));
    for (int32_t p : balls()) {
        SCOPED_TRACE(p);
        IceCreamBallObject* ball = cream->ball(p);
        EXPECT_EQ(ball->color(), color->visualColor);
        EXPECT_EQ(ball->containerTransform()->x.base(), golden::IceCreamPlaces[p].x);
        EXPECT_EQ(ball->containerTransform()->y.base(), golden::IceCreamPlaces[p].y);
        EXPECT_EQ(ball->target(), cream);
        EXPECT_EQ(ball->getViewByIndex(1)->sortLayer(),
                  p < 2 ? SortLayer::CoverIceCreamBallBack : SortLayer::CoverIceCreamBallFront);
    }
    // The top's own effect comes first, then the base with its ice, then the balls by rising
    // place; the empty place 2 adds nothing.
    std::vector<std::string> want = Join({"IceCream_top_destroy()"}, BaseShake());
    for (int32_t p : {0, 1, 3})
        want = Join(want, BallShake(p));
    EXPECT_EQ(calls(), want) << "the top does not shake; place 0 uses 4, place 3 uses 1";
}

TEST_F(IceCreamPieceObjectTest, ASecondHitInsideTheShakeLockTakesItsBallWithoutAShake) {
    make({0, 1, 2, 3}, false);
    cream->destroyBall(0, 0);
    // Column 0 flies out to the left and column 1 to the right, as the second hit shows. The other
    // three calls are the same for both.
    const std::vector<std::string> flyLeft = {
        "IceCream_flyout_ball_left()", "IceCream_flyout_ball_left_shadow()",
        "IceCream_flyout_ball_base()", "IceCream_flyout_ball_discard(" + colorName + ")",
        "IceCream_base_hit()"};
    std::vector<std::string> want = Join(flyLeft, BaseShake());
    // The ball that was hit has left its place and does not shake; the other three do.
    for (int32_t p : {1, 2, 3})
        want = Join(want, BallShake(p));
    EXPECT_EQ(calls(), want);
    // At 0.3 the lock from the first hit still holds, so the next hit gives its five calls and no
    // shake.
    field().update(0.3);
    cream->destroyBall(0, 1);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{
                  "IceCream_flyout_ball_right()", "IceCream_flyout_ball_right_shadow()",
                  "IceCream_flyout_ball_base()", "IceCream_flyout_ball_discard(" + colorName + ")",
                  "IceCream_base_hit()"}));
    EXPECT_EQ(balls(), (std::vector<int32_t>{2, 3}));
    // Now 0.55 has passed since the first hit but only 0.25 since the second. A lock that the
    // second hit had started anew would still hold, so this also shows that a hit inside the lock
    // does not prolong it.
    field().update(0.25);
    cream->destroyBall(1, 0);
    // 5 calls for the flight, 17 for the base and 2 for the one ball left, at place 3, make 24.
    EXPECT_EQ(calls().size(), 5u + BaseShake().size() + 2u) << "shakes again after the lock";
}

TEST_F(IceCreamPieceObjectTest, AFrontBallMakesFrontParticlesTooABackOneOnlyMiddleAndBack) {
    make({0, 3}, false);
    size_t before = field().objectCount();
    cream->destroyBall(1, 1);
    // The ball stays on the field as it flies out; the particles are new.
    EXPECT_EQ(field().objectCount(), before + 3);
    // Counted again, because the three particles of the first hit are now part of the total; no
    // time passes between the hits.
    before = field().objectCount();
    // Place 0 is in the back row, so it adds two particles where place 3 added three.
    cream->destroyBall(0, 0);
    EXPECT_EQ(field().objectCount(), before + 2);
}

TEST_F(IceCreamPieceObjectTest, TheBallThatLeftStaysForEveryCounterOfItsCollection) {
    make({2}, false);
    // No ball has left yet, so there is none to hand over.
    EXPECT_EQ(cream->extractDetachedBall(), nullptr);
    // Taken before the hit, as the block gives up the ball at place 2 when it flies out.
    IceCreamBallObject* ball = cream->ball(2);
    cream->destroyBall(1, 0);
    EXPECT_EQ(cream->extractDetachedBall(), ball);
    EXPECT_EQ(cream->extractDetachedBall(), ball) << "it stays set";
    EXPECT_EQ(cream->getLastCollectedColor(), color->visualColor);
    EXPECT_EQ(ball->getAttachType(), BaseFieldObject::ATTACH_TYPE_DETACHED);
    // The pickup name follows the column: this ball comes from column 0.
    EXPECT_EQ(ball->getPickupName(), "IceCream_left");
    EXPECT_NE(ball->createPickupView().get(), nullptr);
    // Only the ball's own view is lifted; its shadow, view 0, stays on the front shadow layer.
    ball->notifyTag("ball", "elevate");
    EXPECT_EQ(ball->getViewByIndex(1)->sortLayer(), SortLayer::CoverIceCreamBallElevated);
    EXPECT_EQ(ball->getViewByIndex(0)->sortLayer(), SortLayer::CoverIceCreamBallFrontShadow);
    // An empty place takes nothing and keeps the last ball.
    calls();
    cream->destroyBall(1, 0);
    EXPECT_EQ(cream->extractDetachedBall(), ball);
    // Once the field let the ball go, it reads as none.
    field().removeObject(*ball);
    EXPECT_EQ(cream->extractDetachedBall(), nullptr);
}

// The engine names the place of the piece that lost its ball; one outside the block is not a
// place of the four.
TEST_F(IceCreamPieceObjectTest, APlaceOutsideTheBlockIsIgnoredWithAWarning) {
    make({0, 1, 2, 3}, false);
    // By row * 2 + column these come to 4, -1, -1 and 4, each just outside the places 0 to 3.
    for (const auto& [row, column] :
         std::vector<std::pair<int32_t, int32_t>>{{2, 0}, {0, -1}, {-1, 1}, {1, 2}}) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
        // A new capture for each pass, so that the single warning expected below belongs to this
        // call alone.
        testing_support::LogCapture log;
        cream->destroyBall(row, column);
        EXPECT_EQ(calls(), std::vector<std::string>{});
        // Fatal, as the next line reads the first warning.
        ASSERT_EQ(log.at("warning").size(), 1u);
        EXPECT_EQ(log.at("warning")[0].sender, "icecream");
        EXPECT_EQ(balls().size(), 4u);
    }
}

// Here the bad place is refused with an error when the ball is made, while a hit on such a place
// only warns. No board or engine is needed, so the test uses a plain harness of its own.
TEST(IceCreamBallObjectTest, ABallOutsideTheBlocksPlacesIsRefused) {
    FieldHarness harness;
    harness.start();
    for (const auto& [row, column] :
         std::vector<std::pair<int32_t, int32_t>>{{2, 0}, {0, -1}, {-1, 1}, {1, 2}}) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
        try {
            IceCreamBallObject::Make(harness.field(), &Color::Purple, row, column);
            // Reached only if the ball was made after all; without it, a pass with no error would
            // go unnoticed.
            ADD_FAILURE() << "made";
        } catch (const kestrel::Error& e) {
            // The message must carry the row and column as given, signs included, such as "0, -1".
            EXPECT_EQ(std::string(e.what()), "an ice cream has no ball place " +
                                                 std::to_string(row) + ", " +
                                                 std::to_string(column));
        }
    }
}

TEST_F(IceCreamPieceObjectTest, AHiddenWaveBlockSpawnsAndGoesByItsEffects) {
    make({0}, false);
    cream->hideWaveSpawn();
    // Hiding sets the alpha of the block's own container; the ball's combined alpha then comes to
    // 0 through it.
    EXPECT_EQ(cream->containerTransform()->alpha.base(), 0);
    EXPECT_EQ(cream->ball(0)->concatenatedContainerAlpha(), 0) << "the parts follow";
    EXPECT_NE(cream->spawn(), nullptr);
    EXPECT_EQ(calls(), std::vector<std::string>{"CoverIceCream_WaveSpawn()"});
    // Kept before the block is destroyed, so that the base's effect can be checked on the same
    // object afterwards.
    IceCreamBaseObject* base = cream->base();
    cream->runDestroy();
    // The base's effect is the only one recorded, and the ball still in its place adds none.
    EXPECT_EQ(calls(), std::vector<std::string>{"IceCream_base_destroy()"});
    EXPECT_NE(base->deadFX(), nullptr);
    EXPECT_NE(cream->deadFX(), nullptr);
}

}  // namespace
}  // namespace match3
