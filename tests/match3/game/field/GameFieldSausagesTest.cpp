// What a field shows for sausage chains and their dog, on an ASCII board whose upper left
// 5 x 5 cells are loaded, against a recording effects module: the hit markers (which link,
// which side, none for missiles and passed-on hits), one shake per link and engine tick, and
// the dog's meal of one and of three links, into and out of the loaded area.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fx/props/PropTransform2D.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/cover/CoverDog.h"
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/tile/dog/DogObject.h"
#include "match3/game/field/tile/dog/DogSausageObject.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testing::AsciiBoard;
using testsupport::FieldHarness;
using Lines = std::vector<std::string>;

FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    writer.symbol("GameField.Effects.SnakeHit", writer.compound({}));
    for (const char* name : {"DogIdleToMouthOpen", "DogMouthOpenToChewing", "DogChewing",
                             "DogChewingToMouthOpen", "DogChewingToIdle"})
        writer.symbol(std::string("GameField.Effects.") + name, writer.compound({}));
    return {
        writer.content(),
        testsupport::RecordingEffectsModule({"SausageShakesHorizontal2", "SausageShakesVertical2",
                                             "SausageShift", "SausageConsumed"}),
        ""};
}

class GameFieldSausagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        harness.showCorner(board->engine, 5, 5);
    }
    void TearDown() override {
        field().reset();
        for (HitSource* hit : hits)
            hit->dispose();
        field().engine = nullptr;
    }

    GameField& field() { return harness.field(); }
    EngineCell& cell(int32_t row, int32_t column) { return *board->cell(row, column); }

    // A cover on the board, shown with its cell's load request when the cell is loaded.
    template <class Kind>
    Kind* put(Kind* cover, int32_t row, int32_t column) {
        cell(row, column).putCover(board->field, cover);
        if (row < 5 && column < 5)
            field().cells().addCoverLoadRequest(cell(row, column), *cover);
        return cover;
    }
    // A dog at the cell and its chain of `length` links on the side, from the dog outward.
    std::vector<CoverSausage*> dogWithChain(int32_t row, int32_t column, const Side& side,
                                            int32_t length) {
        dog = put(CoverDog::Make(board->field), row, column);
        std::vector<CoverSausage*> chain;
        for (int32_t i = 1; i <= length; ++i)
            chain.push_back(put(CoverSausage::Make(board->field, &side), row - side.offsetRow * i,
                                column - side.offsetColumn * i));
        return chain;
    }
    DogSausageObject* objectOf(const CoverSausage& link) {
        return dynamic_cast<DogSausageObject*>(
            field().cells().getObjectMapping(static_cast<const Cover&>(link)));
    }
    ChipObject* chipAt(int32_t row, int32_t column) {
        return field().cells().getObjectMapping(*cell(row, column).currentChip);
    }
    HitSource* hitFrom(int32_t row, int32_t column, int32_t id = HitSource::ID_MATCH,
                       int32_t flags = 0) {
        hits.push_back(HitSource::Make(id, 0, 0, flags, &cell(row, column)));
        return hits.back();
    }

    struct Marker {
        double x, y, degrees;
        bool operator==(const Marker&) const = default;
    };
    // The markers made since the last call: snapped once to their link's place.
    std::vector<Marker> newMarkers() {
        std::vector<Marker> made;
        for (const FieldHarness::DrawnView& drawn : harness.frame()) {
            const auto* proxy = dynamic_cast<const ObjectViewProxy*>(drawn.view);
            auto* effect = proxy ? dynamic_cast<EffectObject*>(proxy->delegate()) : nullptr;
            if (!effect || drawn.layer != SortLayer::Effect || !seen.insert(effect).second)
                continue;
            EXPECT_EQ(effect->target(), nullptr);
            made.push_back({effect->containerTransform()->x.base(),
                            effect->containerTransform()->y.base(),
                            effect->viewTransform()->angle.base()});
        }
        return made;
    }
    Lines effects() { return harness.takeRecordedEffects(); }

    FieldHarness harness{Content()};
    // Row 5 and column 5 stay unloaded.
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(FieldHarness::DiagonalBoard);
    CoverDog* dog = nullptr;
    std::vector<HitSource*> hits;
    std::set<EffectObject*> seen;
};

TEST_F(GameFieldSausagesTest, AHitMarksTheNearestLinkUnlessAMissileOrTheDogSentIt) {
    // The dog at (2, 0), links at (2, 1) and (2, 2) pointing left.
    const std::vector<CoverSausage*> chain = dogWithChain(2, 0, Side::Left, 2);
    struct Case {
        const char* name;
        HitSource* hit;
        std::vector<Marker> markers;
    };
    const Case cases[] = {
        {"two rows above the far link", hitFrom(0, 2), {{228, 228, 0}}},
        {"right of the far link", hitFrom(2, 4), {{228, 228, 90}}},
        {"from the dog's cell", hitFrom(2, 0), {{114, 228, 270}}},
        // Diagonal: the row's marker, then the column's.
        {"below and right", hitFrom(3, 3), {{228, 228, 180}, {228, 228, 90}}},
        {"below the near link", hitFrom(3, 1), {{114, 228, 180}}},
        {"a missile", hitFrom(0, 2, HitSource::ID_MISSILE), {}},
        {"passed on by the dog",
         hitFrom(0, 2, HitSource::ID_MATCH, HitSource::FLAG_DISTRIBUTED),
         {}},
        {"from the link's own cell", hitFrom(2, 2), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tick each time, so every hit shakes.
        for (CoverSausage* link : chain)
            objectOf(*link)->shakenAt = -1;
        field().onCoverSausageHit(chain[0], chain, c.hit);
        EXPECT_EQ(newMarkers(), c.markers);
        EXPECT_EQ(effects(), (Lines{"SausageShakesHorizontal2(57,0,3,0)",
                                    "SausageShakesHorizontal2(-57,0,3,0)"}));
    }
    field().onCoverSausageHit(chain[0], chain, nullptr);
    EXPECT_TRUE(newMarkers().empty());
}

TEST_F(GameFieldSausagesTest, HitsOfOneTickShakeEachLinkOnce) {
    // A vertical chain below the dog at (0, 3): (1, 3), (2, 3), (3, 3); centre y 228.
    const std::vector<CoverSausage*> chain = dogWithChain(0, 3, Side::Top, 3);
    const Lines all = {"SausageShakesVertical2(0,114,2,0)", "SausageShakesVertical2(0,0,2,0)",
                       "SausageShakesVertical2(0,-114,2,0)"};
    field().onCoverSausageHit(chain[1], chain, hitFrom(2, 4));
    field().onCoverSausageHit(chain[2], chain, hitFrom(3, 4));
    EXPECT_EQ(effects(), all);
    const int32_t now = board->engine.timestamp();
    for (CoverSausage* link : chain)
        EXPECT_EQ(objectOf(*link)->shakenAt, now);
    // A link that last shook at another tick shakes again, alone.
    objectOf(*chain[1])->shakenAt = now - 1;
    field().onCoverSausageHit(chain[0], chain, hitFrom(2, 4));
    EXPECT_EQ(effects(), (Lines{all[1]}));
}

TEST_F(GameFieldSausagesTest, ALoneLinkIsEatenWithBothCapsAndTheDogStartsItsMeal) {
    const std::vector<CoverSausage*> chain = dogWithChain(1, 1, Side::Left, 1);
    DogSausageObject* eaten = objectOf(*chain[0]);
    field().onCoverDogEatsSausageChain(dog, chain, true, 5000);
    EXPECT_EQ(harness.takeQuestTypes(), (Lines{"sausage_collected"}));
    EXPECT_EQ(effects(), (Lines{"SausageConsumed(114,114,0,0,0.5)"}));
    EXPECT_TRUE(eaten->backEndForced());
    EXPECT_EQ(eaten->backEnd(), DogSausageObject::EndDangling);
    EXPECT_FALSE(eaten->frontEndForced());
    field().update(0);
    EXPECT_TRUE(eaten->sausage()->needFront);
    EXPECT_TRUE(eaten->sausage()->needBack);
    EXPECT_NE(eaten->deadFX(), nullptr);
    EXPECT_EQ(objectOf(*chain[0]), nullptr);
    // The chip of the link's cell keeps it as its cover until it has gone.
    EXPECT_EQ(chipAt(1, 2)->covers(), (std::vector<CellLayerObject*>{eaten}));
    auto* dogObject =
        dynamic_cast<DogObject*>(field().cells().getObjectMapping(static_cast<const Cover&>(*dog)));
    ASSERT_NE(dogObject, nullptr);
    EXPECT_EQ(dogObject->state(), DogObject::StateIdleToMouthOpen);
}

TEST_F(GameFieldSausagesTest, AChainOfThreeMovesOnAndTheEatenLinkJoinsTheNextSmoothly) {
    // The dog at (3, 0), links at (3, 1), (3, 2), (3, 3) pointing left.
    const std::vector<CoverSausage*> chain = dogWithChain(3, 0, Side::Left, 3);
    DogSausageObject* o1 = objectOf(*chain[0]);
    DogSausageObject* o2 = objectOf(*chain[1]);
    DogSausageObject* o3 = objectOf(*chain[2]);
    field().onCoverDogEatsSausageChain(dog, chain, false, 5000);
    EXPECT_EQ(effects(), (Lines{"SausageShift(114,342,0,0,0.5)", "SausageShift(228,342,0,0,0.5)",
                                "SausageConsumed(0,342,0,0,0.5)"}));
    // Each object now shows the engine link of the cell it moves into.
    EXPECT_EQ(objectOf(*chain[0]), o2);
    EXPECT_EQ(objectOf(*chain[1]), o3);
    EXPECT_EQ(objectOf(*chain[2]), nullptr);
    EXPECT_EQ(o2->row(), 3);
    EXPECT_EQ(o2->column(), 1);
    EXPECT_EQ(o3->column(), 2);
    for (DogSausageObject* o : {o2, o3})
        EXPECT_EQ(o->loadRequestCount, 1);
    EXPECT_TRUE(o2->frontEndForced());
    EXPECT_EQ(o2->frontEnd(), DogSausageObject::EndConnector);
    EXPECT_TRUE(o1->backEndForced());
    EXPECT_EQ(o1->backEnd(), DogSausageObject::EndSmooth);
    EXPECT_NE(o1->deadFX(), nullptr);
    // The chips take the links that moved onto them; the farthest keeps the eaten one.
    EXPECT_EQ(chipAt(3, 1)->covers(), (std::vector<CellLayerObject*>{o2}));
    EXPECT_EQ(chipAt(3, 2)->covers(), (std::vector<CellLayerObject*>{o3}));
    EXPECT_EQ(chipAt(3, 3)->covers(), (std::vector<CellLayerObject*>{o1}));
    auto* dogObject =
        dynamic_cast<DogObject*>(field().cells().getObjectMapping(static_cast<const Cover&>(*dog)));
    EXPECT_EQ(dogObject->state(), DogObject::StateMouthOpenToChewing);
}

TEST_F(GameFieldSausagesTest, ALinkFromOutsideSlidesInCutAtTheEdge) {
    // The dog at (3, 3), links at (4, 3) and, unloaded, (5, 3), pointing up.
    const std::vector<CoverSausage*> chain = dogWithChain(3, 3, Side::Top, 2);
    ASSERT_EQ(objectOf(*chain[1]), nullptr);
    field().onCoverDogEatsSausageChain(dog, chain, true, 5000);
    EXPECT_EQ(effects(),
              (Lines{"SausageShift(342,456,0,0,0.5)", "SausageConsumed(342,342,0,0,0.5)"}));
    DogSausageObject* entered = objectOf(*chain[0]);
    ASSERT_NE(entered, nullptr);
    EXPECT_EQ(objectOf(*chain[1]), nullptr);
    EXPECT_EQ(entered->loadRequestCount, 1);
    EXPECT_TRUE(entered->slicingEnabled());
    // Cut at the bottom edge of the cell it enters.
    EXPECT_EQ(entered->sausage()->sliceSide(), &Side::Bottom);
    EXPECT_DOUBLE_EQ(entered->sausage()->sliceX(), 342);
    EXPECT_DOUBLE_EQ(entered->sausage()->sliceY(), 513);
    EXPECT_EQ(entered->frontEnd(), DogSausageObject::EndConnector);
    EXPECT_EQ(chipAt(4, 3)->covers(), (std::vector<CellLayerObject*>{entered}));
}

TEST_F(GameFieldSausagesTest, ALinkLeavingTheLoadedAreaIsCutShiftedOutAndDropped) {
    // The dog at (5, 1), unloaded, links at (4, 1) and (3, 1) pointing down.
    const std::vector<CoverSausage*> chain = dogWithChain(5, 1, Side::Bottom, 2);
    DogSausageObject* leaving = objectOf(*chain[0]);
    DogSausageObject* behind = objectOf(*chain[1]);
    field().onCoverDogEatsSausageChain(dog, chain, true, 5000);
    EXPECT_EQ(effects(), (Lines{"SausageShift(114,570,0,0,0.5)", "SausageShift(114,456,0,0,0.5)"}));
    EXPECT_EQ(harness.takeQuestTypes(), (Lines{"sausage_collected"}));
    EXPECT_EQ(objectOf(*chain[0]), behind);
    EXPECT_EQ(objectOf(*chain[1]), nullptr);
    // Cut at the bottom edge of its own cell, the shift its death.
    EXPECT_TRUE(leaving->slicingEnabled());
    EXPECT_EQ(leaving->sausage()->sliceSide(), &Side::Bottom);
    EXPECT_DOUBLE_EQ(leaving->sausage()->sliceX(), 114);
    EXPECT_DOUBLE_EQ(leaving->sausage()->sliceY(), 513);
    EXPECT_NE(leaving->deadFX(), nullptr);
    EXPECT_FALSE(leaving->frontEndForced()) << "not eaten in view: no end is forced";
    EXPECT_EQ(chipAt(4, 1)->covers(), (std::vector<CellLayerObject*>{behind}));
}

}  // namespace
}  // namespace match3
