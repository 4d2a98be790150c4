// What a field shows when covers, plates and tiles lose a level or go: the level shown on the
// view or the tiled object, the effects a recording module notes with their numbers, the
// objects left mapped or released, the quest events and the refused reports.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match3/debug/CrashHandler.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/field/cover/CoverChest.h"
#include "match3/engine/field/cover/CoverDog.h"
#include "match3/engine/field/cover/CoverGarden.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/plate/TripleBlocker.h"
#include "match3/engine/field/tile/BeltTile.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/game/field/DestructionFixture.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/cover/CoverViewBlocker.h"
#include "match3/game/field/plate/PlateObject.h"
#include "match3/game/field/plate/TripleBlockerObject.h"
#include "match3/game/field/plate/TripleBlockerView.h"
#include "match3/game/field/tile/TileViewRoad.h"
#include "match3/game/field/tile/TiledObject.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using namespace destruction_test;

// Sends reports about covers, plates and tiles straight to the field, with no engine game running,
// and checks what comes of them. A test first has the fixture show an engine object, then empties
// the recorded effects, sends the report and compares the effects, the mapping and the quest
// events. The mapping and the life of an object are separate: a report may unmap the object while
// its death effect still runs, and the field releases it in a later update. Where a report carries
// no level, the test must set the engine's level before sending it.
class GameFieldCoversTest : public DestructionFixture {
protected:
    // Returns the engine's cover and not the object shown for it, so a test can still change the
    // level the engine holds. The object is looked up with objectOf.
    CoverBound& bound(int32_t type, int32_t level) {
        return shownCover(CoverBound::Make(board->field, type, level, false));
    }
    CellLayerObject* objectOf(const Cover& cover) {
        // The mapping answers null for a cover that has no object, and the tests use that to tell
        // that it has left the map. The tile and plate lookups below work the same way.
        return field().cells().getObjectMapping(cover);
    }
    CellLayerObject* objectOf(const Tile& tile) { return field().cells().getObjectMapping(tile); }
    PlateObject* objectOf(const Plate& plate) { return field().cells().getObjectMapping(plate); }
    // The level an object shows: its blocker view's or its tiled object's.
    static int32_t shownLevel(CellLayerObject& object) {
        // A tiled object holds its level itself, so it is asked before the view. An object with
        // neither kind of level gives -1, which matches no expected level and so fails the
        // comparison in the test instead of crashing it.
        if (auto* tiled = dynamic_cast<TiledObject*>(&object))
            return tiled->getLevel();
        if (auto* view = dynamic_cast<CoverViewBlocker*>(object.view()))
            return view->level();
        return -1;
    }
};

// Levels.

TEST_F(GameFieldCoversTest, ACoverBoundShowsItsLostLevelOnItsViewOrItsTiles) {
    struct Case {
        int32_t type;
        const char* effect;
    };
    // The names stand here without their number. The check below adds "(1)", because a cover going
    // from level 2 to 1 passes the level it has left to its effect, not the level it lost.
    const Case cases[] = {
        {CoverBound::TYPE_BOUND, "BoundsLevelDestroy"},
        {CoverBound::TYPE_HONEY, "HoneyLevelDestroy"},
        {CoverBound::TYPE_CHOCOLATE, "ChocolateLevelDestroy"},
        {CoverBound::TYPE_STONE, "StoneLevelDestroy"},
        {CoverBound::TYPE_HOTLAVA, "HotlavaLevelDestroy"},
        {CoverBound::TYPE_FROZEN, "FrozenLevelDestroy"},
        {CoverBound::TYPE_FIZZPURPLE, "FizzPurpleLevelDestroy"},
        {CoverBound::TYPE_FIZZBLUE, "FizzBlueLevelDestroy"},
        {CoverBound::TYPE_GUM, "GumLevelDestroy"},
        {CoverBound::TYPE_STATUE, "StatueLevelDestroy"},
        {CoverBound::TYPE_LEAF, "LeafLevelDestroy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        CoverBound& cover = bound(c.type, 2);
        CellLayerObject* object = objectOf(cover);
        ASSERT_NE(object, nullptr);
        // Starting from a confirmed 2 proves that the 1 seen later comes from the report and was
        // not shown all along.
        ASSERT_EQ(shownLevel(*object), 2);
        // Drops whatever was recorded while the cover was made and shown, so that the exact list
        // compared below holds the effects of the report alone.
        takeEffects();
        // The engine lowers its level, then reports.
        cover.level = 1;
        // The report passes no level, so the field has to read it from the cover. Sent before the
        // level was lowered, it would find 2 and not 1.
        field().onCoverBoundLevelDestroyed(&cover);
        EXPECT_EQ(shownLevel(*object), 1);
        EXPECT_EQ(takeEffects(), (Lines{std::string(c.effect) + "(1)"}));
        // Losing a level is not a death. A death effect set here would mark a cover that is still
        // on the board as leaving.
        EXPECT_EQ(object->deadFX(), nullptr);
        EXPECT_TRUE(harness.takeCalls().empty()) << "no quest event";
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldCoversTest, AGoldenTileShowsItsLostLevelWithTheLevelItHad) {
    // The test does not lower this tile's level before reporting, unlike that of a bound cover.
    // The tile is made with 2, its effect gets 2, and the object then shows 1.
    auto& gold = shownTile(TileEngineGold::Make(board->field, 2));
    // Placed on a cell of its own, so that the golden tile and the grass do not share one.
    auto& grass = shownTile(TileEngineGrass::Make(board->field), 1, 2);
    auto* tiled = dynamic_cast<TiledObject*>(objectOf(gold));
    ASSERT_NE(tiled, nullptr);
    takeEffects();
    field().onTileLevelDestroyed(&cell(1, 1), &gold);
    EXPECT_EQ(takeEffects(), (Lines{"TileGoldenLevelDestroy(2)"}));
    EXPECT_EQ(tiled->getLevel(), 1);
    // A level report for a tile without a level effect is passed over quietly. It is not refused
    // as an error, as the empty crash reports below confirm.
    field().onTileLevelDestroyed(&cell(1, 2), &grass);
    EXPECT_TRUE(takeEffects().empty()) << "other tiles show nothing";
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldCoversTest, ATripleBlockerShowsEachLostLayer) {
    auto& triple = shownPlate(TripleBlocker::Make(2));
    auto& plain = shownPlate(PlateBlocker::Make(), 1);
    auto* object = dynamic_cast<TripleBlockerObject*>(objectOf(triple));
    ASSERT_NE(object, nullptr);
    takeEffects();
    // As with bound covers, the engine's level goes down first: from 2 to 1, and both the effect
    // and the view then show 1.
    triple.level = 1;
    field().onPlateLevelDestroyed(&triple);
    EXPECT_EQ(takeEffects(), (Lines{"TripleBorderLevelDestroy(1)"}));
    EXPECT_EQ(object->tripleView()->level(), 1);
    EXPECT_EQ(object->deadFX(), nullptr);
    field().onPlateLevelDestroyed(&plain);
    EXPECT_TRUE(takeEffects().empty()) << "a plain plate has no layers";
}

// Covers destroyed.

TEST_F(GameFieldCoversTest, ADestroyedCoverGetsTheDeathOfItsKindAndStaysMappedUntilItDecays) {
    Field& f = board->field;
    struct Case {
        const char* name;
        // A maker and not a finished cover, so that a cover is made in its own round, after the
        // one before it has been released.
        std::function<Cover&()> cover;
        Lines effects;
    };
    // The type is captured by value because the returned lambda runs long after this call has
    // ended. The stated return type matters too: without it the lambda would return a copy of the
    // cover, not the cover on the board.
    const auto of = [this](int32_t type) {
        return [this, type]() -> Cover& { return bound(type, 0); };
    };
    // Gum is the one kind with two effects, its own and one for the chip it frees. Magnet and
    // track have no effect of their own and share the general "CoverDestroy".
    const Case cases[] = {
        {"bounds", of(CoverBound::TYPE_BOUND), {"BoundsDestroy"}},
        {"honey", of(CoverBound::TYPE_HONEY), {"HoneyDestroy"}},
        {"chocolate", of(CoverBound::TYPE_CHOCOLATE), {"ChocolateDestroy"}},
        {"stone", of(CoverBound::TYPE_STONE), {"StoneDestroy"}},
        {"hot lava", of(CoverBound::TYPE_HOTLAVA), {"HotlavaDestroy"}},
        {"frozen", of(CoverBound::TYPE_FROZEN), {"FrozenDestroy"}},
        {"purple fizz", of(CoverBound::TYPE_FIZZPURPLE), {"FizzpurpleDestroy"}},
        {"blue fizz", of(CoverBound::TYPE_FIZZBLUE), {"FizzblueDestroy"}},
        {"gum leaves its chip ungummed",
         of(CoverBound::TYPE_GUM),
         {"CoverGumDestroy", "UngumChip"}},
        {"leaf", of(CoverBound::TYPE_LEAF), {"LeafDestroy"}},
        {"garden",
         [&]() -> Cover& { return shownCover(CoverGarden::Make(f, 0, true)); },
         {"CoverGardenDestroy(0)"}},
        {"dog", [&]() -> Cover& { return shownCover(CoverDog::Make(f)); }, {"CoverDogDisappear"}},
        {"chest",
         [&]() -> Cover& { return shownCover(CoverChest::Make(f)); },
         {"CoverChestDestroy"}},
        {"magnet",
         [&]() -> Cover& { return shownCover(CoverMagnet::Make(f, &Side::Left)); },
         {"CoverDestroy"}},
        {"track",
         [&]() -> Cover& { return shownCover(CoverTrack::Make(f, &Side::Left, &Side::Top)); },
         {"CoverDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cover& cover = c.cover();
        CellLayerObject* object = objectOf(cover);
        ASSERT_NE(object, nullptr);
        // Must be set up while the object still exists. After the updates below the raw pointer
        // may no longer be used, so the object's end is asked of this watcher.
        Gone gone(*object);
        takeEffects();
        // Clears calls made before the report, so that exactly one quest event is expected after
        // it.
        harness.takeCalls();
        field().onCoverDestroyed(&cover, 0);
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_NE(object->deadFX(), nullptr);
        EXPECT_EQ(objectOf(cover), object) << "mapped until the cover decays";
        EXPECT_EQ(questTypes(), (Lines{"cover_destroy"}));
        // Release needs two things: the cover has decayed, and the death effect has ended. The
        // decay alone takes the object off the map but leaves it alive.
        field().onCoverDecays(&cover);
        EXPECT_EQ(objectOf(cover), nullptr);
        field().update(0);
        EXPECT_FALSE(gone.gone()) << "while its death effect runs";
        // The 0.2 s outlast the death effect. The step of zero length after it gives the field one
        // more pass in which to release the object.
        field().update(0.2);
        field().update(0);
        EXPECT_TRUE(gone.gone());
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldCoversTest, AStatueBreaksOverItsLastLayerUnlessItWasScored) {
    for (const bool scored : {false, true}) {
        SCOPED_TRACE(scored ? "scored" : "not scored");
        CoverBound& statue = bound(CoverBound::TYPE_STATUE, 0);
        // Set before the report, since the field chooses between the two deaths while handling it.
        statue.added_to_score = scored;
        CellLayerObject* object = objectOf(statue);
        // Counted afresh in each round, after the statue is shown, because objects of the first
        // round may still be there. With n objects before the report, the unscored statue gives n
        // + 1 and the scored one stays at n.
        const size_t objects = field().objectCount();
        takeEffects();
        field().onCoverDestroyed(&statue, 0);
        EXPECT_EQ(takeEffects(), (Lines{scored ? "StatueHide" : "StatueDestroy"}));
        EXPECT_NE(object->deadFX(), nullptr);
        // The last layer is an effect object of its own, riding on the statue.
        EXPECT_EQ(field().objectCount(), objects + (scored ? 0 : 1));
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldCoversTest, AKindOnItsWayOutKeepsTheDeathItHas) {
    Cover& dog = shownCover(CoverDog::Make(board->field));
    CellLayerObject* object = objectOf(dog);
    kestrel::FXWrap* earlier = object->runFX("Earlier");
    // Stands for a death begun before the destruction was reported. The dog's usual
    // "CoverDogDisappear" must then neither play nor take the place of this effect.
    object->setDeadFX(earlier);
    takeEffects();
    field().onCoverDestroyed(&dog, 0);
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(object->deadFX(), earlier);
}

TEST_F(GameFieldCoversTest, ACoverWithoutAnObjectRaisesItsQuestEventOnly) {
    // Made directly and not through shownCover, so the field has no object for it. It goes to the
    // fixture's looseCovers since no cell holds it.
    Cover* cover = CoverBound::Make(board->field, CoverBound::TYPE_STONE, 0, false);
    looseCovers.push_back(cover);
    field().onCoverDestroyed(cover, 0);
    // The decay must cope with a missing object too, and it adds no second quest event to the one
    // raised by the destruction.
    field().onCoverDecays(cover);
    EXPECT_EQ(questTypes(), (Lines{"cover_destroy"}));
    EXPECT_TRUE(takeEffects().empty());
}

TEST_F(GameFieldCoversTest, ACoverThatDecaysWithoutADeathLeavesAtOnce) {
    CoverBound& cover = bound(CoverBound::TYPE_BOUND, 0);
    Gone gone(*objectOf(cover));
    // No destruction was reported, so there is no death effect to wait for, and one update of zero
    // length is enough to release the object.
    field().onCoverDecays(&cover);
    field().update(0);
    EXPECT_TRUE(gone.gone());
}

// Plates.

TEST_F(GameFieldCoversTest, APlateDestroyedOrRemovedDiesOnceWithTheEffectOfItsKind) {
    struct Case {
        const char* name;
        bool triple;
        bool destroyedFirst;
        Lines effects;
        Lines quests;
    };
    // The effect is the same with or without a destroy report, since the removal supplies a death
    // that is missing. The quest event comes from the destroy report alone, so the cases that skip
    // it expect none.
    const Case cases[] = {
        {"triple blocker destroyed",
         true,
         true,
         {"TripleBorderLevelDestroy(0)"},
         {"plate_destroy"}},
        {"triple blocker removed without a destroy report",
         true,
         false,
         {"TripleBorderLevelDestroy(0)"},
         {}},
        {"plate destroyed", false, true, {"PlateDestroy"}, {"plate_destroy"}},
        {"plate removed without a destroy report", false, false, {"PlateDestroy"}, {}},
    };
    int32_t column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The casts give both branches one type, which the conditional needs for two different
        // plate classes. Just the chosen branch runs, so a round makes a single plate, and a
        // column of its own keeps it apart from plates of earlier rounds.
        Plate& plate = c.triple ? static_cast<Plate&>(shownPlate(TripleBlocker::Make(0), column))
                                : static_cast<Plate&>(shownPlate(PlateBlocker::Make(), column));
        ++column;
        PlateObject* object = objectOf(plate);
        ASSERT_NE(object, nullptr);
        // Makes sure that the object is of the kind the case is about, so that the effect is not
        // checked against the wrong class.
        ASSERT_EQ(dynamic_cast<TripleBlockerObject*>(object) != nullptr, c.triple);
        Gone gone(*object);
        takeEffects();
        harness.takeCalls();
        if (c.destroyedFirst) {
            field().onPlateDestroyed(&plate);
            EXPECT_EQ(objectOf(plate), object) << "mapped until removed";
        }
        // Sent in all four cases. After a destroy report it must add no second effect, which the
        // one-entry lists check, and it is this report that takes the plate off the map.
        field().onPlateRemoved(&plate);
        // A plate that dies already keeps its death.
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_EQ(questTypes(), c.quests);
        EXPECT_EQ(objectOf(plate), nullptr);
        EXPECT_NE(object->deadFX(), nullptr);
        field().update(0.2);
        field().update(0);
        EXPECT_TRUE(gone.gone());
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// Tiles.

TEST_F(GameFieldCoversTest, ADestroyedTileLeavesTheMapAtOnceWithTheDeathOfItsKind) {
    Field& f = board->field;
    struct Case {
        const char* name;
        std::function<Tile&()> tile;
        const char* effect;
    };
    // Golden, grass, ice and gum tiles have effects of their own. Jam, road and belt fall back to
    // the general "TileDestroy".
    const Case cases[] = {
        {"golden", [&]() -> Tile& { return shownTile(TileEngineGold::Make(f, 0)); },
         "GoldTileDestroy"},
        {"grass", [&]() -> Tile& { return shownTile(TileEngineGrass::Make(f)); },
         "GrassTileDestroy"},
        {"ice", [&]() -> Tile& { return shownTile(TileEngineIce::Make(f, 0)); }, "IceTileDestroy"},
        {"gum", [&]() -> Tile& { return shownTile(TileEngineGum::Make(f)); }, "TileGumDestroy"},
        {"jam", [&]() -> Tile& { return shownTile(TileEngineJam::Make(f)); }, "TileDestroy"},
        {"road", [&]() -> Tile& { return shownTile(RoadTile::Make(f, 5)); }, "TileDestroy"},
        {"belt", [&]() -> Tile& { return shownTile(BeltTile::Make(f, 0, 2)); }, "TileDestroy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tile& tile = c.tile();
        CellLayerObject* object = objectOf(tile);
        ASSERT_NE(object, nullptr);
        Gone gone(*object);
        takeEffects();
        harness.takeCalls();
        field().onTileDestroyed(&tile);
        EXPECT_EQ(takeEffects(), (Lines{c.effect}));
        // A tile has no later decay or removal report as covers and plates do, so the destruction
        // itself unmaps it. The object lives on unmapped until its effect ends.
        EXPECT_EQ(objectOf(tile), nullptr);
        EXPECT_EQ(questTypes(), (Lines{"tile_destroy"}));
        field().update(0.2);
        field().update(0);
        EXPECT_TRUE(gone.gone()) << "gone once its death has ended";
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldCoversTest, ARoadRepairFliesFromTheGoldenTileAndTheRoadIsThenBuilt) {
    auto& road = shownTile(RoadTile::Make(board->field, 5), 0, 1);
    auto& gold = shownTile(TileEngineGold::Make(board->field, 0), 2, 1);
    auto* view = dynamic_cast<TileViewRoad*>(objectOf(road)->view());
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->built());
    const size_t objects = field().objectCount();
    takeEffects();
    // Positions are (row, column), but the projectile takes x before y. The golden tile in row 2,
    // column 1 gives 114, 228, and the road in row 0, column 1 gives 114, 0.
    field().onRoadTileRepairStarted(&road, &gold, 5000);
    // From the golden tile at (2, 1) to the road at (0, 1), 114 pixels a cell.
    EXPECT_EQ(takeEffects(), (Lines{"RoadRepair", "RoadRepairProjectile(114, 228, 114, 0)",
                                    "GoldTileUsedForRoadRepair"}));
    EXPECT_EQ(field().objectCount(), objects + 1) << "the projectile";
    field().onRoadTileRepaired(&road);
    EXPECT_TRUE(view->built());

    // Without the golden tile's object only the road plays.
    Tile* hidden = TileEngineGold::Make(board->field, 0);
    // The tile is never shown, so the field finds no object from which a projectile could start.
    // The road's own effect must play all the same.
    looseTiles.push_back(hidden);
    field().onRoadTileRepairStarted(&road, static_cast<TileEngineGold*>(hidden), 5000);
    EXPECT_EQ(takeEffects(), (Lines{"RoadRepair"}));
    // Still one more than at the start: no update has run, so the first projectile is there, and
    // the second report has added none.
    EXPECT_EQ(field().objectCount(), objects + 1);
}

// Errors.

TEST_F(GameFieldCoversTest, AReportTheFieldCannotShowIsRefusedByName) {
    Field& f = board->field;
    struct Case {
        const char* name;
        std::function<void()> report;
        const char* failure;
    };
    // Returns the report without sending it, so that the cover is made and reported inside the
    // loop, after the reset and while the log is captured.
    const auto level = [this](int32_t type) {
        return [this, type] { field().onCoverBoundLevelDestroyed(&bound(type, 1)); };
    };
    const Case cases[] = {
        {"chocolate volcano level", level(CoverBound::TYPE_VOLCANO),
         "onCoverBoundLevelDestroyed failed: unknown cover bound"},
        {"hot lava volcano level", level(CoverBound::TYPE_HOTVOLCANO),
         "onCoverBoundLevelDestroyed failed: unknown cover bound"},
        {"aquarium level", level(CoverBound::TYPE_AQUARIUM),
         "onCoverBoundLevelDestroyed failed: unknown cover bound"},
        {"volcano destroyed",
         [&] { field().onCoverDestroyed(&bound(CoverBound::TYPE_VOLCANO, 0), 0); },
         "onCoverDestroyed failed: unknown cover destroyed"},
        {"receiver of an unknown type destroyed",
         [&] {
             // Made with a valid type so that it can be shown as usual, then changed. Thus the
             // unknown type is first met by the destruction, not by the creation of the object.
             auto& receiver = shownCover(CoverReciever::Make(f, CoverReciever::TYPE_JAM));
             receiver.type = 4;
             field().onCoverDestroyed(&receiver, 0);
         },
         "onCoverDestroyed failed: unknown CoverReciever type destroyed"},
        {"no cover", [&] { field().onCoverDestroyed(nullptr, 0); },
         "onCoverDestroyed failed: a cover destruction reported without its cover"},
        {"no plate", [&] { field().onPlateRemoved(nullptr); },
         "onPlateRemoved failed: a plate removal reported without its plate"},
        {"no tile", [&] { field().onTileDestroyed(nullptr); },
         "onTileDestroyed failed: a tile destruction reported without its tile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first engine error after a reset is reported.
        field().reset();
        // The reset comes first, so the cells that the covers are shown on have to be loaded again
        // before the report is sent.
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t col = 0; col < 3; ++col)
                field().cells().loadCell(r, col);
        takeEffects();
        // Must exist before the report is sent to catch its log line, and ends with the round, so
        // that the next case starts with an empty capture.
        testing_support::LogCapture capture;
        c.report();
        EXPECT_EQ(ReportFailures(capture),
                  (Lines{std::string("Match3 engine error 'report_failed'[null]: ") + c.failure}));
        EXPECT_TRUE(takeEffects().empty());
    }
}

}  // namespace
}  // namespace match3
