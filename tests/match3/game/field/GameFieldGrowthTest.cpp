// What a field shows for growth, reshuffles and flows: the volcano that feeds a growing cell,
// found in a fixed order among its side neighbours; the causes a growth opens for the chips it
// eats; the reshuffle's shoutout and engine hold and its chips' flights; the objects a flow
// makes in shown cells only.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/moves/Reshuffler.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/game/EventContext.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/DestructionFixture.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/growth/GrowthReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/shoutout/ShoutoutController.h"
#include "match3/game/field/tile/TiledObject.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using namespace destruction_test;

// Drives the field's report methods directly, with hand-made covers, tiles and chips on the
// fixture's board, and checks what comes out: effect lines, object mappings, the current event
// cause, quest events and the engine hold. A growth is a Begin and End pair, and the state between
// the two calls is what a chip destroyed meanwhile sees. Effects and quest events are read through
// draining helpers, so a test first calls takeEffects to drop what its setup produced. The
// table-driven tests reuse one field for all their rows, so each row has to undo what it placed or
// reset the field.
class GameFieldGrowthTest : public DestructionFixture {
protected:
    // A cover put into the cell's stack, with an object when `shown`.
    Cover& put(int32_t row, int32_t column, int32_t type, bool shown, int32_t level = 0) {
        // The cover joins the engine's stack whether or not it is shown. With `shown` false the
        // engine holds a cover that has no object on the field, which is how a case gets a volcano
        // that cannot play.
        Cover* cover = CoverBound::Make(board->field, type, level, false);
        cell(row, column).covers.put(board->field, cover);
        if (shown)
            field().cells().createCoverEntity(cell(row, column), cover);
        return *cover;
    }
    // Takes the cover out again, with its object.
    void take(Cover& cover) {
        // The cell is looked up before the extraction, while the cover still belongs to its stack.
        EngineCell& at = *cover.cell;
        at.covers.extract(board->field, &cover);
        // A cover put with `shown` false has no object, so a null result is a normal case here.
        if (CellLayerObject* object = field().cells().removeCoverEntity(cover))
            object->allowRemove();
        cover.dispose();
        // A step of zero seconds lets the field process the removal without moving any timed
        // effect on.
        field().update(0);
    }
    // The cover goes into looseCovers and not into a cell's stack: the growth report names the
    // cell itself. A test that loops must therefore remove the cover's object on its own, since
    // take() works through the cover's cell.
    CoverBound& growing(int32_t type, int32_t level = 0) {
        CoverBound* cover = CoverBound::Make(board->field, type, level, false);
        looseCovers.push_back(cover);
        return *cover;
    }
};

// Growth.

TEST_F(GameFieldGrowthTest, TheFirstSideNeighbourHoldingAVolcanoFeedsTheGrowingChocolate) {
    // The pairs below show the search order: above, left, right, below. Each lists the expected
    // loser first, so the order of placing cannot explain the result.
    struct Volcano {
        int32_t row;
        int32_t column;
        int32_t type;
        bool shown;
    };
    constexpr int32_t V = CoverBound::TYPE_VOLCANO;
    struct Case {
        const char* name;
        std::vector<Volcano> volcanoes;
        Lines effects;
    };
    // A cell is 114 units wide and high, and a position is (column * 114, row * 114). The
    // particle's first pair is the volcano and its second the growing cell (1, 1): a volcano at
    // row 2, column 1 gives (114, 228) to (114, 114).
    const Case cases[] = {
        {"no volcano", {}, {"ChocolateGrow"}},
        {"below",
         {{2, 1, V, true}},
         {"VolcanoChocolateActive", "VolcanoParticalSpawn(114, 228, 114, 114)",
          "ChocolateGrowWithDelay"}},
        {"above before left",
         {{1, 0, V, true}, {0, 1, V, true}},
         {"VolcanoChocolateActive", "VolcanoParticalSpawn(114, 0, 114, 114)",
          "ChocolateGrowWithDelay"}},
        {"left before right",
         {{1, 2, V, true}, {1, 0, V, true}},
         {"VolcanoChocolateActive", "VolcanoParticalSpawn(0, 114, 114, 114)",
          "ChocolateGrowWithDelay"}},
        {"right before below",
         {{2, 1, V, true}, {1, 2, V, true}},
         {"VolcanoChocolateActive", "VolcanoParticalSpawn(228, 114, 114, 114)",
          "ChocolateGrowWithDelay"}},
        {"a first volcano without an object ends the search",
         {{1, 0, V, false}, {2, 1, V, true}},
         {"ChocolateGrow"}},
        {"a hot lava volcano feeds no chocolate",
         {{0, 1, CoverBound::TYPE_HOTVOLCANO, true}},
         {"ChocolateGrow"}},
        {"chocolate is no volcano", {{0, 1, CoverBound::TYPE_CHOCOLATE, true}}, {"ChocolateGrow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Cover*> placed;
        for (const Volcano& v : c.volcanoes)
            placed.push_back(&put(v.row, v.column, v.type, v.shown));
        CoverBound& chocolate = growing(CoverBound::TYPE_CHOCOLATE);
        // Drops whatever placing the volcanoes produced, so that the comparison below sees the
        // growth alone.
        takeEffects();
        field().onChocolateGrowBegin(&cell(1, 1), &chocolate);
        EXPECT_EQ(takeEffects(), c.effects);
        CellLayerObject* grown = field().cells().getObjectMapping(chocolate);
        ASSERT_NE(grown, nullptr);
        // The growing cover started with no object and no request. The growth must count exactly
        // one.
        EXPECT_EQ(field().cells().coverLoadRequests(chocolate), 1);
        EXPECT_EQ(field().eventContext.current(), EventContext::CHOCOLATE_GROW);
        // A row fed by a volcano expects three effects and any other row one, so the size of the
        // list tells whether the flag should be up.
        EXPECT_EQ(field().handlers().growth().growsFromVolcano, c.effects.size() > 1);
        // The end must lower the flag and close the cause together. A flag left up would give
        // chips destroyed later the treatment of volcano-fed growth.
        field().onChocolateGrowEnd(&cell(1, 1));
        EXPECT_FALSE(field().handlers().growth().growsFromVolcano);
        EXPECT_EQ(field().eventContext.current(), 0);
        // Without this the grown object would stay on the field for the following rows. The
        // pointer cannot be null here, as the mapping was asserted above.
        field().cells().removeCoverEntity(chocolate)->allowRemove();
        for (Cover* cover : placed)
            take(*cover);
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// The chip is destroyed between Begin and End, while growsFromVolcano is up. That flag is what
// separates this case from chocolate growing without a volcano.
TEST_F(GameFieldGrowthTest, AChipEatenByVolcanoFedChocolateRaisesNoQuestAndDiesLater) {
    put(1, 0, CoverBound::TYPE_VOLCANO, true);
    Chip& chip = normal();
    Gone gone(*objectOf(chip));
    field().onChocolateGrowBegin(&cell(1, 1), &growing(CoverBound::TYPE_CHOCOLATE));
    takeEffects();
    // Clears the script calls made so far, so the empty quest list below speaks for the chip's
    // destruction only.
    harness.takeCalls();
    field().onChipDestroyed(&chip, &ChipDestroyReason::EatenByChocolate);
    field().onChocolateGrowEnd(&cell(1, 1));
    EXPECT_EQ(takeEffects(), (Lines{"ChipEatenByChocolate"}));
    EXPECT_TRUE(questTypes().empty());
    // The decay is reported after the growth has ended, when the flag is already down, and the
    // long wait must still apply.
    field().onChipDecays(&chip);
    field().update(0.5);
    field().update(0);
    EXPECT_FALSE(gone.gone()) << "0.8 s wait before its 0.1 s death";
    // The total is now 1.0 s, past the 0.8 s wait plus the 0.1 s death. After the first half
    // second the chip was still waiting.
    field().update(0.5);
    field().update(0);
    EXPECT_TRUE(gone.gone());
}

TEST_F(GameFieldGrowthTest, HotLavaGrowsFromItsVolcanoAtLevelZeroAndRegrowsItsLevelAbove) {
    struct Case {
        const char* name;
        int32_t level;
        bool volcano;
        Lines effects;
    };
    const Case cases[] = {
        {"level 0", 0, false, {"HotlavaGrow"}},
        {"level 0 beside its volcano",
         0,
         true,
         {"VolcanoHotlavaActive", "VolcanoParticalSpawn(114, 0, 114, 114)",
          "HotlavaGrowWithDelay"}},
        {"a level above 0 looks for no volcano", 1, true, {"HotlavaLevelGrow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cover* volcano = c.volcano ? &put(0, 1, CoverBound::TYPE_HOTVOLCANO, true) : nullptr;
        // The cover grows in its own cell: it has its object already, counted by the cell's
        // load.
        CoverBound& lava = growing(CoverBound::TYPE_HOTLAVA, 0);
        field().cells().addCoverLoadRequest(cell(1, 1), lava);
        // The level changes only after the object was made at level 0, so the row with level 1
        // passes only if the growth report itself brings the object up to date.
        lava.level = c.level;
        takeEffects();
        field().onHotlavaGrowBegin(&cell(1, 1), &lava);
        EXPECT_EQ(takeEffects(), c.effects);
        auto* tiled = dynamic_cast<TiledObject*>(field().cells().getObjectMapping(lava));
        ASSERT_NE(tiled, nullptr);
        EXPECT_EQ(tiled->getLevel(), c.level);
        // One request was counted before the growth and one must remain. A second would keep the
        // object alive after the cell's single unload.
        EXPECT_EQ(field().cells().coverLoadRequests(lava), 1)
            << "the cell's unload still releases it";
        EXPECT_EQ(field().eventContext.current(), EventContext::HOTLAVA_GROW);
        // The level 1 row has a shown volcano beside it, yet expects a single effect and a lowered
        // flag.
        EXPECT_EQ(field().handlers().growth().growsFromVolcano, c.effects.size() > 1);
        field().onHotlavaGrowEnd(&cell(1, 1));
        EXPECT_FALSE(field().handlers().growth().growsFromVolcano);
        EXPECT_EQ(field().eventContext.current(), 0);
        field().cells().removeCoverEntity(lava)->allowRemove();
        if (volcano)
            take(*volcano);
    }
}

TEST_F(GameFieldGrowthTest, GrassGrowsUnderItsOwnCause) {
    auto* grass = TileEngineGrass::Make(board->field);
    looseTiles.push_back(grass);
    field().onGrassGrowBegin(&cell(1, 1), grass);
    EXPECT_EQ(takeEffects(), (Lines{"GrassGrow"}));
    EXPECT_NE(field().cells().getObjectMapping(*grass), nullptr);
    EXPECT_EQ(field().eventContext.current(), EventContext::GRASS_GROW);
    field().onGrassGrowEnd(&cell(1, 1));
    EXPECT_EQ(field().eventContext.current(), 0);
}

TEST_F(GameFieldGrowthTest, GrowthInACellOutOfViewMakesNoObjectButOpensItsCause) {
    for (const bool volcano : {false, true}) {
        SCOPED_TRACE(volcano ? "a shown volcano beside it" : "no volcano");
        // The volcano at the edge of the view still plays.
        Cover* shown = volcano ? &put(1, 2, CoverBound::TYPE_VOLCANO, true) : nullptr;
        CoverBound& chocolate = growing(CoverBound::TYPE_CHOCOLATE);
        // Counted after the volcano is placed, so any difference at the end comes from the growth.
        const size_t objects = field().objectCount();
        takeEffects();
        field().onChocolateGrowBegin(&cell(1, 3), &chocolate);
        EXPECT_EQ(field().eventContext.current(), EventContext::CHOCOLATE_GROW);
        // The flag follows the volcano and not the view: a growth that shows nothing still counts
        // as volcano-fed.
        EXPECT_EQ(field().handlers().growth().growsFromVolcano, volcano);
        field().onChocolateGrowEnd(&cell(1, 3));
        EXPECT_EQ(field().cells().getObjectMapping(chocolate), nullptr);
        EXPECT_EQ(field().objectCount(), objects) << "no particle without a target";
        EXPECT_EQ(takeEffects(), volcano ? Lines{"VolcanoChocolateActive"} : Lines{});
        if (shown)
            take(*shown);
    }
}

TEST_F(GameFieldGrowthTest, AFailedGrowthBeginStillPairsWithItsEnd) {
    // An outer cause is opened first to expose a missing pair. If the failed begin opened none of
    // its own, the end would close MATCH instead.
    field().eventContext.begin(EventContext::MATCH);
    testing_support::LogCapture capture;
    field().onChocolateGrowBegin(&cell(1, 1), nullptr);
    EXPECT_EQ(ReportFailures(capture),
              (Lines{"Match3 engine error 'report_failed'[null]: onChocolateGrowBegin failed: a "
                     "chocolate growth reported without its cell or cover"}));
    field().onChocolateGrowEnd(&cell(1, 1));
    EXPECT_EQ(field().eventContext.current(), EventContext::MATCH) << "the outer cause stays";
    field().eventContext.end();
}

// Reshuffles.

TEST_F(GameFieldGrowthTest, OnlyATurnsFirstReshuffleOnThePrimaryFieldShoutsAndHolds) {
    GameConstants& constants = harness.resources().gameConstants;
    constants.ReshuffleDelay = 1.5;
    constants.ReshuffleTime = 0.7;
    // This field shares the engine and the shoutout template and is interactive too, so its
    // silence can only come from not being primary.
    FieldHarness secondary{Content(), FieldHarness::Gpu::Headless, false};
    secondary.start();
    // The own content configures no shoutouts: the reshuffle's is given here.
    for (FieldHarness* h : {&harness, &secondary})
        h->resources().shoutouts.shoutouts["Reshuffling"] =
            ShoutoutTemplate{"Reshuffling", true, false, {}};
    secondary.field().engine = &board->engine;
    secondary.field().reset();
    secondary.field().setInteractive(true);
    struct Case {
        const char* name;
        bool turnBegun;
        int32_t number;
        bool primary;
        bool shouts;
    };
    // The order of rows matters: they share one engine, and once its turn has begun no row takes
    // it back, so the row before the first turn must run first.
    const Case cases[] = {
        {"before the first turn", false, 0, true, false},
        {"a turn's first", true, 0, true, true},
        {"a turn's second", true, 1, true, false},
        {"on the secondary field", true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.turnBegun && board->engine.turn() == 0)
            board->engine.beginNextTurn();
        GameField& f = c.primary ? field() : secondary.field();
        // Clears the hold left by the row before, which would otherwise be read as this row's.
        f.reset();
        const size_t started = f.shoutouts().started().size();
        f.onReshuffleBegin(c.number);
        EXPECT_EQ(f.shoutouts().started().size(), started + (c.shouts ? 1 : 0));
        if (c.shouts) {
            EXPECT_EQ(f.shoutouts().started().back(), "Reshuffling");
        }
        // The hold is ReshuffleDelay, 1.5, and not the 0.7 of ReshuffleTime, which belongs to the
        // chips' flights.
        EXPECT_EQ(f.clock().engineDelay(), c.shouts ? 1.5 : 0);
    }
    // The engine is only lent by the board, so the field lets go of it before being destroyed.
    secondary.field().engine = nullptr;
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldGrowthTest, ReshuffledChipsFlyBetweenTheirCellsAndTheHoldIsSetToTheReshuffleTime) {
    GameConstants& constants = harness.resources().gameConstants;
    constants.ReshuffleTime = 0.7;
    // A pending hold longer than the reshuffle tells setting from raising: keeping the larger
    // value would leave 5 and not 0.7.
    field().clock().addDelay(5);
    std::vector<ReshuffleAction*> actions = {
        ReshuffleAction::Make(&cell(0, 0), &chipAt(0, 0), &cell(0, 1)),
        ReshuffleAction::Make(&cell(0, 1), &chipAt(0, 1), &cell(0, 0)),
        // From a cell out of view: no flight.
        ReshuffleAction::Make(&cell(1, 3), &chipAt(1, 3), &cell(1, 2)),
    };
    field().onReshuffleActions(actions);
    EXPECT_EQ(takeEffects(), (Lines{"Reshuffle", "ChipMoveReshuffle(0, 0, 114, 0)",
                                    "ChipMoveReshuffle(114, 0, 0, 0)"}));
    EXPECT_EQ(field().clock().engineDelay(), 0.7) << "set, not raised";
    // The field only reads the actions during the report; the test made them and disposes of them.
    for (ReshuffleAction* action : actions)
        action->dispose();
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldGrowthTest, WithoutItsFlightAReshuffledChipStandsAtOnceAtItsNewCell) {
    kestrel::LuaState& lua = *harness.resources().lua;
    // Removes the flight from the loaded effects module. The rebuild below is needed for the
    // field's effects to pick up the change.
    lua.loadString("package.loaded['fx.effects'].ChipMoveReshuffle = nil");
    lua.call(0, 0);
    harness.resources().fx.build(lua);
    ChipObject* first = objectOf(chipAt(0, 0));
    ChipObject* second = objectOf(chipAt(0, 1));
    ASSERT_TRUE(first && second);
    std::vector<ReshuffleAction*> actions = {
        ReshuffleAction::Make(&cell(0, 0), &chipAt(0, 0), &cell(0, 1)),
        ReshuffleAction::Make(&cell(0, 1), &chipAt(0, 1), &cell(0, 0)),
    };
    field().onReshuffleActions(actions);
    field().update(0.5);
    EXPECT_EQ(takeEffects(), Lines{"Reshuffle"});
    // The two chips swapped columns: the first now stands at 1 * 114 and the second at 0, with no
    // flight to carry them.
    EXPECT_EQ(first->containerTransform()->x.base(), 114);
    EXPECT_EQ(second->containerTransform()->x.base(), 0);
    EXPECT_EQ(first->containerTransform()->y.base(), 0);
    for (ReshuffleAction* action : actions)
        action->dispose();
}

// Flows.

TEST_F(GameFieldGrowthTest, AFlowShowsItsPieceInAShownCellAndRaisesItsQuestEventEverywhere) {
    struct Case {
        const char* name;
        int32_t column;
        bool receiver;
        bool jam;
        Lines effects;
        const char* quest;
    };
    // Column 3 lies out of view. Its rows expect no effect and no object, but the same quest event
    // as the shown ones. A receiver changes only which effect plays.
    const Case cases[] = {
        {"jam", 0, false, true, {"JamFlows"}, "jam_flow"},
        {"jam from a receiver", 1, true, true, {"HiddenJamFlows"}, "jam_flow"},
        {"jam out of view", 3, false, true, {}, "jam_flow"},
        {"energy cube", 0, false, false, {"EnergycubeFlows"}, "energycube_flow"},
        {"energy cube from a receiver",
         1,
         true,
         false,
         {"HiddenEnergycubeFlows"},
         "energycube_flow"},
        {"energy cube out of view", 3, false, false, {}, "energycube_flow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineCell& at = cell(1, c.column);
        bool shown = false;
        if (c.jam) {
            auto* jam = TileEngineJam::Make(board->field);
            looseTiles.push_back(jam);
            field().onJamFlows(&at, jam, c.receiver);
            shown = field().cells().getObjectMapping(*jam) != nullptr;
        } else {
            auto* cube = SubchipEnergycube::Make();
            looseSubchips.push_back(cube);
            field().onEnergycubeSpreads(&at, cube, c.receiver);
            shown = field().cells().getObjectMapping(*cube) != nullptr;
        }
        EXPECT_EQ(takeEffects(), c.effects);
        // An object must exist exactly when an effect is expected, so a piece out of view may not
        // leave a mapping behind.
        EXPECT_EQ(shown, !c.effects.empty());
        EXPECT_EQ(questTypes(), (Lines{c.quest}));
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

}  // namespace
}  // namespace match3
