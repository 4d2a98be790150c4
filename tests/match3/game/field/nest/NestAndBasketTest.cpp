// Nests and cats baskets on a loaded ASCII board, against a recording effects module: where a
// nest and its birds stand, how hits wake the birds and end the nest, which cats a basket
// shows, how hit cats jump and fly out and line up with the engine's visits, the honey shrink
// and a container's basket coming out with its cats.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lua/LuaState.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverCatsBusket.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/FieldTestWatches.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/nest/CatsBusketObject.h"
#include "match3/game/field/nest/CatsBusketView.h"
#include "match3/game/field/nest/NestPieceObject.h"
#include "match3/game/field/nest/NestPieceView.h"
#include "match3/game/field/nest/SleepyBird.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/IPickupController.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "math/Matrix2D.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testing::AsciiBoard;
using testsupport::FieldHarness;
using testsupport::ReportFailures;
using Lines = std::vector<std::string>;

// The content the harness runs on: empty symbols under the names the nest and basket views may ask
// for, and an effects script that notes each call in place of animating. Tests then compare plain
// lines such as "CatJumps(0)" and never depend on artwork.
FieldHarness::OwnContent Content() {
    const std::vector<std::string> ids = {"CoverNestBirdHit",
                                          "CoverNestHitHor",
                                          "CoverNestHitVer",
                                          "CoverNestDestroyHor",
                                          "CoverNestDestroyVer",
                                          "BirdDestroy",
                                          "CatJumps",
                                          "CatOutBusket",
                                          "CatRemove",
                                          "HideObject",
                                          "ShadowHold",
                                          "ScaleDown",
                                          "ScaleUp",
                                          "BusketShake",
                                          "CatSmallJumps",
                                          "ShortShadowHold",
                                          "CatAppear",
                                          "ShadowHoldAppear",
                                          "BusketSpawnAppear",
                                          "BusketDestroy",
                                          "NestBirdAppear",
                                          "DestroyCatsByWave",
                                          "BirdPickupDestroy",
                                          "HideFlyingCat"};
    kestrel::testing::ResourceBundleWriter writer;
    for (const char* name :
         {"MissingObject", "CoverNest", "Basket", "Basket_Shadow", "Basket_Fence", "Basket_Front",
          "Purple_Cat", "Blue_Cat", "Green_Cat", "Orange_Cat", "Red_Cat", "Yellow_Cat",
          "Purple_Cat_Fly", "Blue_Cat_Fly", "Green_Cat_Fly", "Orange_Cat_Fly", "Red_Cat_Fly",
          "Yellow_Cat_Fly"})
        writer.symbol(std::string("GameField.") + name, writer.compound({}));
    testsupport::RecordedArguments recorded;
    // Lets boolean arguments show in the noted lines; without it "CatOutBusket(true)" and
    // "CatOutBusket(false)" could not be told apart.
    recorded.booleans = true;
    // While the global `stopCats` is set, a cat's small jump ends the cat at once, as an
    // effect script may.
    std::string effects = testsupport::RecordingEffectsModule(ids, recorded);
    const std::string returned = "return effects\n";
    // Lua allows a return only at the end of a block, so the override has to go in before the
    // module's last one; rfind picks that one. If the module did not contain the line, replace()
    // would throw on npos. The override calls the recording function first, so a jump that ends
    // its cat is still noted.
    effects.replace(effects.rfind(returned), returned.size(), R"lua(
local jumps = effects.CatSmallJumps
effects.CatSmallJumps = function(v, ...)
    local recorded = jumps(v, ...)
    if stopCats then return v:stop_immediate() end
    return recorded
end
return effects
)lua");
    return {writer.content(), effects, ""};
}

// Every request as "<id or instant> <score> (<x>,<y>)", then " flag" and " delay N" when set.
class NotedPickups final : public IPickupController {
public:
    // Notes the request and starts no pickup, hence the null result. %g drops trailing zeros, so a
    // bird at 285, 456 is noted as "(285,456)", and 336.3 keeps its fraction.
    PickupInstance* pickup(const PickupInstance::Request& r) override {
        char line[160];
        std::snprintf(line, sizeof line, "%s %d (%g,%g)%s", r.id.empty() ? "instant" : r.id.c_str(),
                      r.score, r.x, r.y, r.flag ? " flag" : "");
        lines.push_back(std::string(line) +
                        (r.extraDelay ? " delay " + std::to_string(r.extraDelay) : ""));
        return nullptr;
    }
    // Hands the lines over and leaves the list empty, so a check sees what was requested since the
    // check before it.
    Lines taken() { return std::exchange(lines, {}); }
    Lines lines;
};

// Points the harness's field at the engine of a separate ASCII board. The tests put covers
// straight into that engine's cells and then call the field's engine callbacks by hand, so each
// reaction is seen on its own, without a game running.
class NestAndBasketTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        // The reports are kept statically and outlive a test, so they are cleared here and again
        // in TearDown(); otherwise one test's report would fail the next one's check.
        CrashHandler::clear();
        field().engine = &board->engine;
        field().reset();
        field().setInteractive(true);
    }
    void TearDown() override {
        // The field lets its objects go while the engine is still set. The engine pointer must be
        // cleared here as well: the board is declared after the harness and so destroyed before
        // it, which would leave the field pointing at an engine that is gone.
        field().reset();
        field().engine = nullptr;
        CrashHandler::clear();
    }

    GameField& field() { return harness.field(); }
    Field& engineField() { return board->field; }
    EngineCell& cell(int32_t row, int32_t column) { return *board->cell(row, column); }
    // Loads every cell and runs one object pass; the effects noted so far are dropped.
    void load() {
        // The ranges match the six by six board below. A cover put into its cell before this call
        // gets its object here; the container and wave tests add theirs afterwards and announce
        // them through a field callback.
        for (int32_t r = 0; r < 6; ++r)
            for (int32_t c = 0; c < 6; ++c)
                field().cells().loadCell(r, c);
        field().update(0);
        takeEffects();
    }
    CoverNestPiece& putNest(int32_t row, int32_t column, const Direction& direction,
                            int32_t firstStatus, int32_t secondStatus) {
        // Half 0 goes into the given cell and half 1 into the next one along the direction: a
        // horizontal nest at (4, 2) also takes (4, 3). Status 1 gives a sleeping bird and 0 an
        // awake one. The first half is returned because the nest's object is mapped to it.
        auto* first = CoverNestPiece::Make(engineField(), &direction, 0, firstStatus);
        cell(row, column).putCover(engineField(), first);
        cell(row + direction.offsetRow, column + direction.offsetColumn)
            .putCover(engineField(),
                      CoverNestPiece::Make(engineField(), &direction, 1, secondStatus));
        return *first;
    }
    CoverNestPiece& secondHalf(CoverNestPiece& first) {
        return *first.getOtherPiece(engineField());
    }
    // A basket at the cell with cats of the colour slots in the given slots.
    CoverCatsBusket& putBasket(int32_t row, int32_t column, const std::vector<int32_t>& slots) {
        CoverCatsBusket* basket = CoverCatsBusket::Make(engineField());
        // The slot number doubles as the colour index, so slot 3 holds colour 3 and a single
        // number names both in a test. The slots are filled before the cover enters the cell.
        for (int32_t slot : slots)
            basket->insertColor(slot, board->engine.colors().atIndex(slot));
        cell(row, column).putCover(engineField(), basket);
        return *basket;
    }
    // The cover must already have its object, so load() or a spawning callback comes first. The
    // dynamic_cast makes an object of another kind count as missing.
    template <class Kind>
    Kind& objectOf(const Cover& cover) {
        auto* object = dynamic_cast<Kind*>(field().cells().getObjectMapping(cover));
        EXPECT_NE(object, nullptr);
        return *object;
    }

    Lines takeEffects() { return harness.takeRecordedEffects(); }

    // Declared first, so it already listens while the harness is built and still does while the
    // harness is torn down.
    testing_support::LogCapture capture;
    FieldHarness harness{Content()};
    // Each row is the one above moved on by one colour, so no two neighbours across or down are
    // alike and the board starts without a match.
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(R"(
        a b c d a b
        b c d a b c
        c d a b c d
        d a b c d a
        a b c d a b
        b c d a b c
    )");
};

// Reads the base position of the object's container. For a bird or cat attached to a target it is
// relative to that target: a bird at -51.3 sits left of the middle of its nest, wherever the nest
// stands.
double ContainerX(FieldObject& object) {
    return object.containerTransform()->x.base();
}
double ContainerY(FieldObject& object) {
    return object.containerTransform()->y.base();
}

// A nest stands halfway between its two cells, which are 114 wide here. The horizontal one covers
// columns 2 and 3 of row 4, so x = 2.5 × 114 = 285 and y = 4 × 114 = 456; the vertical one covers
// rows 1 and 2, so y = 1.5 × 114 = 171. The birds' offsets are 0.45 of a cell sideways and 0.4 up
// or down.
TEST_F(NestAndBasketTest, ANestStandsBetweenItsCellsWithItsBirdsAlongItsDirection) {
    struct Case {
        const char* name;
        const Direction* direction;
        int32_t row, column;
        double x, y;
        double birdX[2], birdY[2];
    };
    const Case cases[] = {
        {"horizontal", &Direction::Horizontal, 4, 2, 285, 456, {-51.3, 51.3}, {-11.4, -11.4}},
        {"vertical", &Direction::Vertical, 1, 0, 0, 171, {0, 0}, {-45.6, 45.6}},
    };
    // Kept in the order of the cases, since both nests are put down before the single load and
    // checked by index afterwards.
    std::vector<CoverNestPiece*> nests;
    for (const Case& c : cases)
        nests.push_back(&putNest(c.row, c.column, *c.direction, 1, 0));
    load();
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        CoverNestPiece& nest = *nests[k];
        auto& object = objectOf<NestPieceObject>(nest);
        EXPECT_EQ(object.flags(), 0);
        auto* view = dynamic_cast<NestPieceView*>(object.view());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->sortLayer(), 208);
        EXPECT_EQ(view->horizontal(), c.direction == &Direction::Horizontal);
        // The second half has a mere loader object of its own, so the nest is drawn once, through
        // the first half.
        EXPECT_EQ(field().cells().getObjectMapping(secondHalf(nest))->className(),
                  "match3::MultipieceLoaderObject");
        EXPECT_NEAR(ContainerX(object), c.x, 1e-9);
        EXPECT_NEAR(ContainerY(object), c.y, 1e-9);
        ASSERT_EQ(object.birds().size(), 2u);
        for (int32_t i = 0; i < 2; ++i) {
            SleepyBird* bird = object.birds()[static_cast<size_t>(i)];
            ASSERT_NE(bird, nullptr);
            // The bird is attached to the nest, which is why the positions below are offsets and
            // not places on the field.
            EXPECT_EQ(bird->target(), &object);
            EXPECT_NEAR(ContainerX(*bird), c.birdX[i], 1e-9);
            EXPECT_NEAR(ContainerY(*bird), c.birdY[i], 1e-9);
            EXPECT_EQ(bird->containerTransform()->scaleX.base(), 0.8);
            EXPECT_EQ(bird->containerTransform()->scaleY.base(), 0.8);
        }
        // Bird 0 of the asleep first half, bird 1 of the awake second half.
        EXPECT_EQ(object.birds()[0]->state(), SleepyBird::STATE_SLEEPING);
        EXPECT_EQ(object.birds()[1]->state(), SleepyBird::STATE_AWAKE);
    }
}

// Follows one nest through its life: a hit on one half, the hit taken back, a bird taken out, and
// the nest's end. Both birds start asleep, so a change of state can be traced to the half that was
// hit.
TEST_F(NestAndBasketTest, HitsWakeTheBirdOfTheHitHalfAndTheNestEndsFreeingItsBirds) {
    CoverNestPiece& nest = putNest(4, 2, Direction::Horizontal, 1, 1);
    load();
    auto& object = objectOf<NestPieceObject>(nest);
    SleepyBird* bird0 = object.birds()[0];
    SleepyBird* bird1 = object.birds()[1];
    // The second half's report reaches the first half's object and wakes bird 1.
    field().onCoverNestLevelDestroyed(&secondHalf(nest));
    EXPECT_EQ(takeEffects(),
              (Lines{"CoverNestHitHor()", "CoverNestBirdHit()", "CoverNestBirdHit()"}));
    EXPECT_EQ(bird1->state(), SleepyBird::STATE_WAKING_UP);
    EXPECT_EQ(bird0->state(), SleepyBird::STATE_SLEEPING);
    field().onCoverNestLevelRestored(&secondHalf(nest));
    // The bird was still waking up when the level came back, so what is checked is the state it
    // now heads for and not the one it is in.
    EXPECT_EQ(bird1->targetState(), SleepyBird::STATUS_ASLEEP);

    // Bird 1 taken out: it no longer rides on the nest, which forgets it.
    EXPECT_EQ(object.extractBird(1), bird1);
    EXPECT_EQ(bird1->target(), nullptr);
    // Asking again for a bird already taken, or for index 5 of two, gives null. Waking the emptied
    // slot 1 or the index -1 below plays no effect either.
    EXPECT_EQ(object.extractBird(1), nullptr);
    EXPECT_EQ(object.extractBird(5), nullptr);
    object.wakeUpBird(1);
    object.wakeUpBird(-1);
    EXPECT_TRUE(takeEffects().empty());
    object.wakeUpBird(0);
    EXPECT_EQ(takeEffects(), (Lines{"CoverNestBirdHit()"}));
    // Once extracted, the bird is no longer the nest's to end, so the test removes it from the
    // field itself.
    field().removeObject(*bird1);

    // The watch is set while the bird is still there, before the nest's end starts its removal.
    testsupport::Gone gone(*bird0);
    object.destroyNest();
    // One BirdDestroy and not two: bird 1 left the nest earlier, so bird 0 is the one bird still
    // to be ended.
    EXPECT_EQ(takeEffects(), (Lines{"BirdDestroy()", "CoverNestDestroyHor()"}));
    EXPECT_TRUE(object.birds().empty());
    EXPECT_EQ(bird0->target(), nullptr);
    // The freed bird goes with its own destroy.
    for (int i = 0; i < 4; ++i) {
        // Four rounds let 0.2 s pass. The update of 0 after each step runs one more object pass
        // without moving time on.
        field().update(0.05);
        field().update(0);
    }
    EXPECT_TRUE(gone.gone());
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// Slots 0 and 3 give one cat in each row, the back one at y = -37 and the front one at y = 3,
// while the empty slots 1 and 2 must stay null. The positions are relative to the basket, which
// the cats and the shadow have as their target.
TEST_F(NestAndBasketTest, ABasketShowsTheCatsOfItsSlotsWithTheFenceBetweenItsRows) {
    CoverCatsBusket& basket = putBasket(1, 1, {0, 3});
    load();
    auto& object = objectOf<CatsBusketObject>(basket);
    auto* view = dynamic_cast<CatsBusketView*>(object.view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sortLayer(), 222);
    ASSERT_NE(object.busket_shadow(), nullptr);
    ASSERT_NE(object.fence(), nullptr);
    ASSERT_NE(object.front(), nullptr);
    EXPECT_EQ(object.cats()[1], nullptr);
    EXPECT_EQ(object.cats()[2], nullptr);
    ASSERT_NE(object.cats()[0], nullptr);
    ASSERT_NE(object.cats()[3], nullptr);
    EffectObject& cat0 = *object.cats()[0];
    EffectObject& cat3 = *object.cats()[3];
    EXPECT_EQ(cat0.containerTransform()->scaleX.base(), 1);
    EXPECT_EQ(cat3.containerTransform()->scaleX.base(), -1) << "slot 3 is mirrored";
    EXPECT_EQ(ContainerX(cat0), -20);
    EXPECT_EQ(ContainerY(cat0), -37);
    EXPECT_EQ(ContainerX(cat3), 19);
    EXPECT_EQ(ContainerY(cat3), 3);
    EXPECT_EQ(cat0.target(), &object);
    EXPECT_EQ(object.busket_shadow()->target(), &object);
    // The shadow first, then the back row, the fence, the front row and the front piece.
    EXPECT_EQ(object.busket_shadow()->primaryView()->sortLayer(), 221);
    EXPECT_TRUE(field().hasObject(*object.fence()));

    // Removing the basket takes its parts with it.
    testsupport::Gone fence(*object.fence());
    testsupport::Gone cat(cat0);
    // Takes back the cover's load request; the update of 0 then gives the field a pass to drop the
    // object with its parts before they are checked.
    field().cells().removeCoverLoadRequest(basket);
    field().update(0);
    EXPECT_TRUE(fence.gone());
    EXPECT_TRUE(cat.gone());
    EXPECT_TRUE(ReportFailures(capture).empty());
}

TEST_F(NestAndBasketTest, HitCatsFlyOutAndTheOthersJumpWithNumbersCountingOverTheHit) {
    CoverCatsBusket& basket = putBasket(1, 1, {0, 1, 2, 3});
    load();
    auto& object = objectOf<CatsBusketObject>(basket);
    // Kept now because the hit empties slot 3, while the sitting cat itself is still checked
    // afterwards.
    EffectObject* sitting3 = object.cats()[3];
    field().onCoverCatsBusketCatsDestroyedBegin(&basket, {3, 0});
    // For each hit the basket goes over its slots in order: the hit cat is hidden and flies, the
    // others jump. Hit 3 makes cats 0, 1 and 2 jump with the numbers 0 to 2. Hit 0 then finds cats
    // 1 and 2, which go on with 3 and 4; starting again from 0 would give two jumps the same
    // number.
    EXPECT_EQ(takeEffects(),
              (Lines{"CatJumps(0)", "CatJumps(1)", "CatJumps(2)", "HideObject()", "CatRemove(0)",
                     "CatOutBusket(false)", "ShadowHold()", "HideObject()", "CatRemove(0)",
                     "CatJumps(3)", "CatJumps(4)", "CatOutBusket(false)", "ShadowHold()"}));
    EXPECT_EQ(object.cats()[0], nullptr);
    EXPECT_EQ(object.cats()[3], nullptr);
    // One record for each hit cat, kept until the hit ends so that the engine's visits and the
    // scoring can find the cat.
    ASSERT_EQ(object.scoreCats().size(), 2u);
    EXPECT_EQ(sitting3->target(), nullptr) << "the hidden cat stays where it was";

    // The visits take the records in hit order: cat 3, then cat 0.
    field().onCoverCatsBusketCatDestroyedVisit(&basket, 0);
    // The visit's index counts along the hit list {3, 0} and is not a slot: visit 0 is the cat of
    // slot 3, hence colour 3 and the mirror.
    EXPECT_EQ(object.detache_cat_color(), board->engine.colors().atIndex(3));
    EXPECT_TRUE(object.cat_mirrored());
    EffectObject* flying = object.extract_detached_cat();
    ASSERT_NE(flying, nullptr);
    // Snapped once to the basket, it keeps its slot's place and its mirror.
    kestrel::Matrix2D placed;
    // The flying cat has its own place on the field, so the whole matrix is read: a = -1 is the
    // mirror, and the translation is the basket's position plus the offset (19, 3) of slot 3.
    flying->getConcatenatedContainerMatrix(placed);
    EXPECT_NEAR(placed.a, -1, 1e-9);
    EXPECT_NEAR(placed.tx, ContainerX(object) + 19, 1e-9);
    EXPECT_NEAR(placed.ty, ContainerY(object) + 3, 1e-9);
    EXPECT_EQ(object.extract_detached_cat(), nullptr) << "a flying cat is handed out once";
    field().onCoverCatsBusketCatDestroyedVisit(&basket, 1);
    EXPECT_EQ(object.detache_cat_color(), board->engine.colors().atIndex(0));
    EXPECT_FALSE(object.cat_mirrored());
    // Both visits are taken together here, one "cat_collected" for each.
    EXPECT_EQ(harness.takeQuestTypes(), (Lines{"cat_collected", "cat_collected"}));
    field().onCoverCatsBusketCatsDestroyedEnd(&basket, {3, 0});
    // The end of the hit drops the records, so the next hit's visits count from 0 again.
    EXPECT_TRUE(object.scoreCats().empty());

    // The last two together, then nothing left.
    field().onCoverCatsBusketCatsDestroyedBegin(&basket, {1, 2});
    Lines lastTwo = takeEffects();
    // Both fly with false although no cat remains afterwards; the true of the next test goes with
    // a single last cat.
    EXPECT_EQ(std::count(lastTwo.begin(), lastTwo.end(), "CatOutBusket(false)"), 2);
    EXPECT_EQ(object.delay_timer(), 0);
    EXPECT_TRUE(ReportFailures(capture).empty());
}

// With no other cat in the basket there is nobody to jump, so no CatJumps is noted, and
// CatOutBusket gets true because this hit empties the basket.
TEST_F(NestAndBasketTest, TheLastCatHitAloneLeavesTheBasketEmpty) {
    CoverCatsBusket& basket = putBasket(1, 1, {2});
    load();
    field().onCoverCatsBusketCatsDestroyedBegin(&basket, {2});
    EXPECT_EQ(takeEffects(),
              (Lines{"HideObject()", "CatRemove(0)", "CatOutBusket(true)", "ShadowHold()"}));
}

// Level data may put a colour without an exact look in a slot, or name a slot the basket does
// not have: the first flies no cat but keeps its record, so that visits stay aligned; the
// second is left out.
TEST_F(NestAndBasketTest, SlotsOutsideTheBasketAreLeftOutAndInexactColoursKeepTheirRecord) {
    // Built by hand because putBasket() ties the colour to the slot number, and here slot 1 must
    // hold the super colour, which has no cat of its own.
    CoverCatsBusket* basket = CoverCatsBusket::Make(engineField());
    basket->insertColor(0, board->engine.colors().atIndex(0));
    basket->insertColor(1, board->engine.colors().atIndex(EngineColor::SuperIndex));
    cell(1, 1).putCover(engineField(), basket);
    load();
    auto& object = objectOf<CatsBusketObject>(*basket);
    EXPECT_EQ(object.cats()[1], nullptr) << "no exact look, no cat shown";
    field().onCoverCatsBusketCatsDestroyedBegin(basket, {7, -1, 1, 0});
    // Of the four hits, 7 and -1 name no slot and leave no record. The records of slots 1 and 0
    // remain in that order, so visit 0 means slot 1 and visit 1 means slot 0.
    ASSERT_EQ(object.scoreCats().size(), 2u);
    field().onCoverCatsBusketCatDestroyedVisit(basket, 0);
    EXPECT_EQ(object.extract_detached_cat(), nullptr);
    // The colour is known even though no cat flies; without this record the next visit would take
    // the wrong one.
    EXPECT_EQ(object.detache_cat_color(), board->engine.colors().atIndex(EngineColor::SuperIndex));
    field().onCoverCatsBusketCatDestroyedVisit(basket, 1);
    EXPECT_NE(object.extract_detached_cat(), nullptr);
    EXPECT_EQ(object.detache_cat_color(), board->engine.colors().atIndex(0));
    // A visit past the records selects nothing.
    field().onCoverCatsBusketCatDestroyedVisit(basket, 2);
    // The selection of the visit before must not linger, or a score arriving now would be credited
    // to the cat of slot 0.
    EXPECT_EQ(object.detache_cat_color(), nullptr);
    EXPECT_EQ(object.extract_detached_cat(), nullptr);
    EXPECT_TRUE(ReportFailures(capture).empty());
}

TEST_F(NestAndBasketTest, HoneyShrinksTheBasketAndItsEndGrowsItBack) {
    // Honey there before the first drawing: shrunk at once.
    CoverCatsBusket& first = putBasket(1, 1, {0});
    cell(1, 1).putCover(engineField(),
                        CoverBound::Make(engineField(), CoverBound::TYPE_HONEY, 1, false));
    // A second basket without honey, so the later change can be watched on an object that was
    // loaded at full size.
    CoverCatsBusket& second = putBasket(2, 2, {0});
    load();
    EXPECT_TRUE(objectOf<CatsBusketObject>(first).reduced());
    auto& later = objectOf<CatsBusketObject>(second);
    EXPECT_FALSE(later.reduced());
    // Honey later: the shrinking runs.
    CoverBound* honey = CoverBound::Make(engineField(), CoverBound::TYPE_HONEY, 1, false);
    // Putting the honey into the engine cell does not tell the field here, so the test calls
    // updateTile() itself.
    cell(2, 2).putCover(engineField(), honey);
    later.updateTile(2, 2);
    EXPECT_EQ(takeEffects(), (Lines{"ScaleDown()"}));
    EXPECT_TRUE(later.reduced());
    later.updateTile(2, 2);
    EXPECT_TRUE(takeEffects().empty()) << "no change, no effect";
    // The honey stays in its cell. A destroy timestamp already makes it count as gone, so the
    // basket grows back without waiting for the cover to be taken out.
    honey->destroyTimestamp = 0;
    later.updateTile(2, 2);
    EXPECT_EQ(takeEffects(), (Lines{"ScaleUp()"}));
    EXPECT_FALSE(later.reduced());
}

// Covers the two events that concern the basket as a whole, on a basket with two cats in slots 0
// and 2.
TEST_F(NestAndBasketTest, AShakeAndTheBasketsEndRunOnItsPartsAndCats) {
    CoverCatsBusket& basket = putBasket(1, 1, {0, 2});
    load();
    field().onCoverCatsBusketShake(&basket);
    // The shadow and the basket play one effect each, then each of the two cats makes its small
    // jump; the empty slots add nothing.
    EXPECT_EQ(takeEffects(),
              (Lines{"ShortShadowHold()", "BusketShake()", "CatSmallJumps()", "CatSmallJumps()"}));
    // Looked up before the cover is destroyed, since the object is still read afterwards for its
    // end effect.
    auto& object = objectOf<CatsBusketObject>(basket);
    field().onCoverDestroyed(&basket, 0);
    Lines ended = takeEffects();
    // Searched for and not compared as a whole list, so the effects the parts and cats play at the
    // end are left open.
    EXPECT_NE(std::find(ended.begin(), ended.end(), "BusketDestroy()"), ended.end());
    EXPECT_NE(object.deadFX(), nullptr);
}

// The basket enters after the load, as a container would leave it, so its object comes from the
// spawn callback and not from loading a cell.
TEST_F(NestAndBasketTest, AContainersBasketHidesItsCatsAndBringsThemOutOneAfterAnother) {
    load();
    CoverCatsBusket* basket = CoverCatsBusket::Make(engineField());
    for (int32_t slot : {0, 2, 3})
        basket->insertColor(slot, board->engine.colors().atIndex(slot));
    cell(1, 1).putCover(engineField(), basket);
    field().onChipContainerSpawnsCover(&cell(1, 1), nullptr, basket);
    // The cats come out 0.07 apart: 0.3, 0.37 and 0.44. The step counts cats and not slots: the
    // empty slot 1 takes no turn, or slot 2 would start at 0.44. The shadow and the basket itself
    // follow after the cats.
    EXPECT_EQ(takeEffects(),
              (Lines{"HideObject()", "HideObject()", "HideObject()", "CatAppear(0.3)",
                     "HideObject()", "CatAppear(0.37)", "HideObject()", "CatAppear(0.44)",
                     "ShadowHoldAppear(0)", "BusketSpawnAppear()"}));
    EXPECT_TRUE(ReportFailures(capture).empty());
}

// Replacements are reported between the begin and the end of a wave, and the effects are read
// after the end. Cats and birds share the same delays, 0.3 for the first and 0.37 for the second.
TEST_F(NestAndBasketTest, AWaveBringsOutTheBasketsCatsAndTheNestsBirdsAfterTheirCover) {
    load();
    CoverCatsBusket* basket = CoverCatsBusket::Make(engineField());
    for (int32_t slot : {1, 3})
        basket->insertColor(slot, board->engine.colors().atIndex(slot));
    cell(1, 1).putCover(engineField(), basket);
    CoverNestPiece& nest = putNest(3, 3, Direction::Vertical, 0, 0);
    field().onWaveGenerationBegin(nullptr);
    // The second argument is the cover that leaves and the third the one that arrives: null first
    // when something appears, as here, and null last when the basket is taken away below.
    field().onWaveReplacedCover(&cell(1, 1), nullptr, basket, false);
    field().onWaveReplacedCover(&cell(3, 3), nullptr, &nest, false);
    field().onWaveGenerationEnd();
    Lines noted = takeEffects();
    for (const char* line : {"CatAppear(0.3)", "CatAppear(0.37)", "ShadowHoldAppear(0.3)",
                             "NestBirdAppear(0.3)", "NestBirdAppear(0.37)"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(std::count(noted.begin(), noted.end(), line), 1);
    }
    EXPECT_EQ(std::count(noted.begin(), noted.end(), "CatAppear(0.44)"), 0) << "two cats only";
    // Wave removes the basket: it leaves with its shadow.
    field().onWaveGenerationBegin(nullptr);
    // The basket is now the leaving cover, with nothing in its place, and one effect takes its
    // cats away.
    field().onWaveReplacedCover(&cell(1, 1), basket, nullptr, false);
    field().onWaveGenerationEnd();
    noted = takeEffects();
    EXPECT_EQ(std::count(noted.begin(), noted.end(), "DestroyCatsByWave()"), 1);
    EXPECT_TRUE(ReportFailures(capture).empty());
}

// A scored nest piece flies the bird of its half from where it sat, the first half's as
// "BirdAlt"; a scored basket cat flies as its colour's pickup from where its flying cat is,
// mirrored as it was; each leaves with its pickup effect. A piece whose animal is already
// gone flies from its own object.
TEST_F(NestAndBasketTest, ScoredBirdsAndCatsFlyFromWhereTheyLeftTheirCover) {
    NotedPickups pickups;
    field().setPickup(&pickups);
    CoverNestPiece& nest = putNest(4, 2, Direction::Horizontal, 1, 1);
    CoverCatsBusket& basket = putBasket(1, 1, {0, 3});
    // The board shows its colours 0 and 3 as orange and purple.
    ASSERT_EQ(board->engine.colors().atIndex(0)->visualColor, &Color::Orange);
    // The requests below name the cats by these looks, as in "CatsBusketPurple". If the board gave
    // other colours, the cases would fail for a reason that has nothing to do with the flight, so
    // the test stops here.
    ASSERT_EQ(board->engine.colors().atIndex(3)->visualColor, &Color::Purple);
    load();
    auto& nestObject = objectOf<NestPieceObject>(nest);
    // Reports the destroyed cover to the field as the engine would. The final 1 comes back as the
    // number in the noted request, as in "Bird 1".
    const auto score = [this](const Cover& cover) {
        field().onScoreChanged(reinterpret_cast<const EngineObject*>(&cover), nullptr,
                               &GoalEventType::CoverDestroyed, 1);
    };
    // The watches are held by pointer, so they stay at their address when the vector grows.
    std::vector<std::unique_ptr<testsupport::Gone>> leaving;
    // Has to run before the score is reported, because scoring empties the slot through which the
    // animal is found.
    const auto leaves = [&leaving](FieldObject* object) {
        ASSERT_NE(object, nullptr);
        leaving.push_back(std::make_unique<testsupport::Gone>(*object));
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* request;
        Lines effects;
    };
    // The cases run in this order and build on each other: the third needs the first half's bird
    // to have flown already. The nest stands at (285, 456), so bird 1 leaves from 285 + 51.3 =
    // 336.3 and 456 - 11.4 = 444.6, and bird 0 from 285 - 51.3 = 233.7. With no bird left, the
    // nest's own place and the plain "Bird" are used.
    const Case cases[] = {
        {"the second half's bird",
         [&] {
             leaves(nestObject.birds()[1]);
             score(secondHalf(nest));
         },
         "Bird 1 (336.3,444.6)",
         {"BirdPickupDestroy()"}},
        {"the first half's bird",
         [&] {
             leaves(nestObject.birds()[0]);
             score(nest);
         },
         "BirdAlt 1 (233.7,444.6)",
         {"BirdPickupDestroy()"}},
        {"a half whose bird has gone", [&] { score(nest); }, "Bird 1 (285,456)", {}},
        {"the mirrored cat of slot 3",
         [&] {
             field().onCoverCatsBusketCatsDestroyedBegin(&basket, {3});
             // Drops the effects of the hit itself, so the case's list holds just the pickup
             // effect.
             takeEffects();
             // The visit selects the record that the score then uses. The basket stands at (114,
             // 114) and slot 3 lies at (19, 3), hence (133, 117); the flag tells that the cat is
             // mirrored.
             field().onCoverCatsBusketCatDestroyedVisit(&basket, 0);
             leaves(objectOf<CatsBusketObject>(basket).scoreCats()[0].detached_cat);
             score(basket);
         },
         "CatsBusketPurple 1 (133,117) flag",
         {"HideFlyingCat(0)"}},
        // The visit's flying cat was handed out already.
        {"a cat that flew already",
         [&] { score(basket); },
         "CatsBusketPurple 1 (114,114) flag",
         {}},
        {"the cat of slot 0",
         [&] {
             // Ends the hit on slot 3 first. Its record would otherwise still be there, and visit
             // 0 would not mean the cat of slot 0, which leaves from 114 - 20 = 94 and 114 - 37 =
             // 77 without the flag.
             field().onCoverCatsBusketCatsDestroyedEnd(&basket, {3});
             field().onCoverCatsBusketCatsDestroyedBegin(&basket, {0});
             takeEffects();
             field().onCoverCatsBusketCatDestroyedVisit(&basket, 0);
             score(basket);
         },
         "CatsBusketOrange 1 (94,77)",
         {"HideFlyingCat(0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(pickups.taken(), Lines{c.request});
        EXPECT_EQ(takeEffects(), c.effects);
    }
    // The nest itself is still there, but it has given up both birds and must not reach them
    // again.
    EXPECT_EQ(nestObject.birds()[0], nullptr);
    EXPECT_EQ(nestObject.birds()[1], nullptr);
    // Each goes when its pickup effect ends.
    for (int i = 0; i < 4; ++i) {
        field().update(0.05);
        field().update(0);
    }
    for (const auto& gone : leaving)
        EXPECT_TRUE(gone->gone());
    EXPECT_TRUE(ReportFailures(capture).empty());
    EXPECT_TRUE(CrashHandler::reports().empty());
    // The field holds the address of a local object, so it is taken back before that object goes
    // out of scope; TearDown() still uses the field afterwards.
    field().setPickup(nullptr);
}

// A cat whose colour has none of the six looks is reported, and its count still arrives.
TEST_F(NestAndBasketTest, ABasketCatOfAnotherColourIsReportedAndCountsAtOnce) {
    NotedPickups pickups;
    field().setPickup(&pickups);
    CoverCatsBusket* basket = CoverCatsBusket::Make(engineField());
    // The super colour has no cat look, so neither a cat nor a pickup of its own can be picked for
    // it.
    basket->insertColor(0, board->engine.colors().atIndex(EngineColor::SuperIndex));
    cell(1, 1).putCover(engineField(), basket);
    load();
    field().onCoverCatsBusketCatsDestroyedBegin(basket, {0});
    field().onCoverCatsBusketCatDestroyedVisit(basket, 0);
    field().onScoreChanged(reinterpret_cast<const EngineObject*>(basket), nullptr,
                           &GoalEventType::CoverDestroyed, 2);
    // An empty id is noted as "instant". The count of 2 goes through whole, without a flight and
    // so without a place, which leaves (0,0).
    EXPECT_EQ(pickups.taken(), Lines{"instant 2 (0,0)"});
    EXPECT_EQ(CrashHandler::reports(),
              std::vector<std::string>{"Match3 engine error 'color index in catsBusket'"});
    field().setPickup(nullptr);
}

// An effect may end a cat the basket shows: the basket forgets it, so later shakes, hits and
// the basket's end do not reach the object gone back to its pool; its emptied slot flies no
// cat but keeps its record for the engine's visits.
TEST_F(NestAndBasketTest, ACatEndedByAnEffectIsForgottenByItsBasket) {
    // All four slots are filled, so the shake has several cats to end one after another while the
    // basket is going through them.
    CoverCatsBusket& basket = putBasket(1, 1, {0, 1, 2, 3});
    load();
    auto& object = objectOf<CatsBusketObject>(basket);
    kestrel::LuaState& lua = *harness.resources().lua;
    // Set for the first shake alone. It is cleared right afterwards, so a jump missing from the
    // later shake means that the cat is forgotten, not that the script stopped it.
    lua.pushBoolean(true);
    lua.setGlobal("stopCats");
    field().onCoverCatsBusketShake(&basket);
    lua.pushBoolean(false);
    lua.setGlobal("stopCats");
    for (int i = 0; i < 4; ++i) {
        // Lets the stopped cats leave the field before the slots are read.
        field().update(0.05);
        field().update(0);
    }
    for (EffectObject* cat : object.cats())
        EXPECT_EQ(cat, nullptr);
    takeEffects();
    field().onCoverCatsBusketShake(&basket);
    // The shadow and the basket still shake, but no CatSmallJumps follows, since no cat is left to
    // jump.
    EXPECT_EQ(takeEffects(), (Lines{"ShortShadowHold()", "BusketShake()"}));
    field().onCoverCatsBusketCatsDestroyedBegin(&basket, {2});
    // A seated cat would first play HideObject and CatRemove, as in the test of the last cat. Here
    // slot 2 is empty, so just the basket's own effects run, with true because nothing is left in
    // it.
    EXPECT_EQ(takeEffects(), (Lines{"CatOutBusket(true)", "ShadowHold()"}));
    ASSERT_EQ(object.scoreCats().size(), 1u);
    // The record exists without a cat, so a visit with index 0 would still find its entry.
    EXPECT_EQ(object.scoreCats()[0].detached_cat, nullptr);
    field().onCoverCatsBusketCatsDestroyedEnd(&basket, {2});
    // Removing the basket must not reach for the four cats that have already gone; the checks
    // below would show a report if it did.
    field().cells().removeCoverLoadRequest(basket);
    field().update(0);
    EXPECT_TRUE(ReportFailures(capture).empty());
    EXPECT_TRUE(CrashHandler::reports().empty());
}

}  // namespace
}  // namespace match3
