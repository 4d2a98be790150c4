/*
 * Checks how liquids wet the cells of a board, rise from level to level, turn the gravity edges
 * and are saved and read back. LiquidRig builds a level from text rows; liquid records, portals
 * and zones are added to it, and start() then hands it to the engine, so anything added later is
 * not part of that start. After that the tests drive the field's LiquidManager and look at wet
 * cells, linked edges, recorded events and the generator state. The generator is watched closely
 * because a rise may draw from it only when there is a real choice.
 */
#include "match3/engine/field/liquid/LiquidManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/portal/PortalNodes.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/BareLevel.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/engine/trigger/missile/EvalScoreBuilder.h"
#include "match3/engine/trigger/missile/MissileTargetSearch.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/Portal.h"
#include "match3/level/Side.h"
#include "match3/level/Zone.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// A level of rows (makeRowsLevel), with liquid records added before the engine starts on it.
class LiquidRig {
public:
    // Prepares engine and level but does not start them, which leaves room to add liquids, portals
    // and zones first.
    explicit LiquidRig(std::initializer_list<std::string_view> rows, int32_t seed = 7) {
        engine.setListener(&listener);
        engine.setConstants(&gameConstants());
        instance.level = makeRowsLevel(rows);
        instance.seed = seed;
    }

    Level& level() { return *instance.level; }
    // Writes one liquid record into the level and returns the rig, so calls can be chained. It has
    // to come before start(), which reads the level.
    LiquidRig& liquid(int32_t row, int32_t column, int32_t type, int32_t level) {
        // The parameter named level hides the method, hence the explicit this.
        LiquidCell& cell = this->level().field.liquid.getCell(row, column);
        cell.type = type;
        cell.level = level;
        return *this;
    }
    void start() {
        engine.initializeFromLevel(instance, EnginePresetRegistry::Ambermoor, nullptr);
        // Drops whatever was recorded during the start, so that the event lists in the tests hold
        // only what the test itself caused.
        listener.clear();
    }
    Field& field() { return engine.field(); }
    LiquidManager& manager() { return field().liquidManager(); }
    // The cell is dereferenced unchecked, so ask only about places where the board has one.
    bool wet(int32_t row, int32_t column) { return field().getAnyCell(row, column)->waterlogged; }
    std::string rngState() { return engine.rng().stateToString(); }

    // Every linked edge, sorted: "r,c>r,c out>in", then " water", " disabled" and " portal N"
    // when they apply.
    Lines edges() {
        // Walks the outgoing list of each cell, so a linked edge is listed once, at its source,
        // and an edge taken out of the lists does not appear.
        Lines out;
        for (EngineCell* cell : field().allCells()) {
            for (CellEdge* e = cell->outgoingFirst; e; e = e->nextOutgoing) {
                std::string line =
                    std::to_string(e->source->row) + "," + std::to_string(e->source->column) + ">" +
                    std::to_string(e->target->row) + "," + std::to_string(e->target->column) + " " +
                    std::string(e->outSide->id) + ">" + std::string(e->inSide->id);
                if (e->waterlogged)
                    line += " water";
                if (e->waterdisabled)
                    line += " disabled";
                if (e->portal != CellEdge::PORTAL_NONE)
                    line += " portal " + std::to_string(e->portal);
                out.push_back(line);
            }
        }
        // Sorting frees the expected lists from the order of cells and of the edges within a cell.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Must stay above engine: members are destroyed in reverse order, and the engine is given a
    // pointer to the listener.
    RecordingListener listener;
    Match3Engine engine;
    LevelInstance instance;
};

// A rise goes to the next level that some cell of the liquid has, not up by one: with records at
// 0, 3 and 5 the steps are 0 to 3 and 3 to 5. A cell is wet once the liquid has reached its level.
TEST(LiquidManagerTest, ALiquidRisesFromZeroToThreeToFiveAndThenNoMore) {
    LiquidRig rig({".", ".", "."});
    rig.liquid(2, 0, 0, 0).liquid(1, 0, 0, 3).liquid(0, 0, 0, 5);
    rig.start();
    EXPECT_TRUE(rig.wet(2, 0));
    EXPECT_FALSE(rig.wet(1, 0));
    EXPECT_TRUE(rig.manager().hasIncreaseTarget());

    const std::string before = rig.rngState();
    EXPECT_TRUE(rig.manager().increaseLiquidLevel());
    EXPECT_EQ(rig.rngState(), before) << "one candidate: a draw of bound 1 takes nothing";
    EXPECT_EQ(rig.manager().getLiquidLevel(0), 3);
    EXPECT_TRUE(rig.wet(1, 0));
    EXPECT_FALSE(rig.wet(0, 0));
    EXPECT_TRUE(rig.manager().increaseLiquidLevel());
    EXPECT_TRUE(rig.wet(0, 0));
    // The values in brackets are the liquid's id, its old level and its new one.
    EXPECT_EQ(rig.listener.lines(),
              (Lines{"177 onLiquidIncreased(0, 0, 3)", "177 onLiquidIncreased(0, 3, 5)"}));

    EXPECT_FALSE(rig.manager().hasIncreaseTarget());
    // With nothing left to reach, the call returns false, draws nothing and records no event, as
    // the next two checks confirm.
    EXPECT_FALSE(rig.manager().increaseLiquidLevel());
    EXPECT_EQ(rig.rngState(), before);
    EXPECT_EQ(rig.listener.lines().size(), 2u);
}

// The cell set's change count moves with every change a count of wet cells could see: a cell
// made, a field reset, a cell under water; a rise or a re-application that wets nothing
// leaves it.
TEST(LiquidManagerTest, TheCellSetsChangeCountFollowsEveryChangeOfTheWetCells) {
    LiquidRig rig({".", ".", "."});
    rig.liquid(2, 0, 0, 0).liquid(1, 0, 0, 3);
    rig.start();
    struct Step {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // rig as its argument.
        void (*run)(LiquidRig&);
        bool changes;
    };
    // The steps share one rig and build on each other, so their order matters. The first rise
    // takes the liquid to 3 and wets (1,0). That leaves nothing new for the second step and no
    // level for the third, while (0,0) is still dry for the fourth.
    const Step steps[] = {
        {"a rise wets a cell", [](LiquidRig& r) { r.manager().increaseLiquidLevel(); }, true},
        {"applying again wets nothing", [](LiquidRig& r) { r.manager().applyLiquids(); }, false},
        {"a rise to no level", [](LiquidRig& r) { r.manager().increaseLiquidLevel(); }, false},
        {"a cell under water",
         [](LiquidRig& r) { r.manager().waterlog(*r.field().getAnyCell(0, 0)); }, true},
        {"a cell made", [](LiquidRig& r) { r.field().makeCell(5, 5); }, true},
        {"the field reset", [](LiquidRig& r) { r.field().reset(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const uint64_t before = rig.field().cellSet.changes();
        step.run(rig);
        // Only whether the count moved is compared, not by how much.
        EXPECT_EQ(rig.field().cellSet.changes() != before, step.changes);
    }
}

// Inside the water the edge between two wet cells is reversed and the edge across the surface
// disabled; a hard portal from a dry cell into the water is reversed too, one from the water
// to a dry cell keeps carrying chips.
TEST(LiquidManagerTest, WaterReversesGravityInsideAndCutsItAtTheSurface) {
    // A dash is a place without a cell. Column 0 is a full shaft, dry at the top and wet in its
    // lower two cells, while columns 2 and 3 have a gap that only the portals bridge.
    LiquidRig rig({". . . .", ". - - -", ". - . ."});
    rig.liquid(1, 0, 0, 0).liquid(2, 0, 0, 0).liquid(2, 2, 0, 0).liquid(2, 3, 0, 0);
    // Source row and column come first, then the target's. This portal leads from dry (0,2) into
    // wet (2,2), and the next one from wet (2,3) to dry (0,3).
    rig.level().field.portals.add(
        Portal::Make(Portal::TYPE_NORMAL, 0, 2, 2, 2, Side::Bottom, Side::Top));
    rig.level().field.portals.add(
        Portal::Make(Portal::TYPE_NORMAL, 2, 3, 0, 3, Side::Bottom, Side::Top));
    rig.start();
    // The weak diagonal from (0,1) into the water crosses the surface as well.
    const Lines expected{"0,0>1,0 bottom>top disabled", "0,1>1,0 leftbottom>righttop disabled",
                         "2,0>1,0 top>bottom water", "2,2>0,2 top>bottom water portal 2",
                         "2,3>0,3 bottom>top portal 2"};
    // Within the water, the edge from (1,0) down to (2,0) now reads 2,0>1,0. The edge from (0,0)
    // keeps its direction and is merely disabled, and the portal out of the water has neither
    // mark.
    EXPECT_EQ(rig.edges(), expected);

    EngineCell* bottom = rig.field().getAnyCell(2, 0);
    CellEdge* water = bottom->outgoingFirst;
    ASSERT_NE(water, nullptr);
    // The reversed edge keeps a link to the edge it replaced, which is marked disabled and belongs
    // to no cell's list any more.
    ASSERT_NE(water->waterLink(), nullptr);
    EXPECT_TRUE(water->waterLink()->waterdisabled);
    EXPECT_FALSE(water->waterLink()->isLinked()) << "the replaced edge left both cells' lists";
    // Both of these edges lead into (1,0), one from below and one from above; they must not be
    // active together.
    EXPECT_FALSE(water->isActive(rig.field()) &&
                 rig.field().getAnyCell(0, 0)->outgoingFirst->isActive(rig.field()));

    // A second pass must skip cells that are already wet, since reversing their edges again would
    // undo the first reversal.
    rig.manager().initialize();
    EXPECT_EQ(rig.edges(), expected) << "cells already wet are left alone";
}

// A missile's search weighs liquid goals while some liquid can still rise, and asks without a
// draw.
TEST(LiquidManagerTest, TheMissileSearchWeighsLiquidGoalsWhileALiquidCanRise) {
    // The liquid starts at 0 and has one level left, 4, so a single rise uses up all it can do.
    LiquidRig rig({".", "."});
    rig.liquid(1, 0, 0, 0).liquid(0, 0, 0, 4);
    rig.start();
    HitSource* hit = HitSource::Make(HitSource::ID_MISSILE, 0, 0, 0, nullptr);
    EvalScoreBuilder builder;
    builder.setMode(EvalScoreBuilder::ModeAmbermoor);
    MissileTargetSearch& search = rig.field().missileLauncher().search;
    // Clears the previous scan first, so each call reports the weight for the liquids as they
    // stand now.
    const auto goalLevel = [&] {
        search.clearScan();
        search.scanTargetForSource(*hit, builder);
        return search.context().liquidGoalLevel;
    };
    const std::string before = rig.rngState();
    EXPECT_EQ(goalLevel(), 2);
    EXPECT_EQ(rig.rngState(), before);
    // The liquid is now at 4 with no higher cell, so the weight of liquid goals falls from 2 to 0.
    EXPECT_TRUE(rig.manager().increaseLiquidLevel());
    EXPECT_EQ(goalLevel(), 0);
    // The scan is cleared while its hit source still exists; the source is given back afterwards.
    search.clearScan();
    hit->dispose();
}

// Both liquids start at 0 and have one cell at level 1, so either can rise. The test predicts the
// choice for each seed and checks the winner, the loser, the event and the generator.
TEST(LiquidManagerTest, TwoLiquidsAbleToRiseAreChosenByOneDrawInTheOrderFirstMet) {
    bool sawEach[2] = {false, false};
    for (int32_t seed = 1; seed <= 12; ++seed) {
        LiquidRig rig({". ."}, seed);
        // (0,0) comes first in the level's order, so liquid 1 is the first candidate.
        rig.liquid(0, 0, 1, 1).liquid(0, 1, 0, 1);
        rig.start();
        // A copy by value, so drawing from it leaves the engine's generator untouched. If the rise
        // makes exactly one draw with bound 2, both end in the same state.
        EngineRNG copy = rig.engine.rng();
        const int32_t r = copy.nextInt(2);
        EXPECT_TRUE(rig.manager().increaseLiquidLevel());
        EXPECT_EQ(rig.rngState(), copy.stateToString()) << seed;
        // Candidates are numbered in the order met, not by id: a draw of 0 picks liquid 1, a draw
        // of 1 picks liquid 0.
        const int32_t risen = r == 0 ? 1 : 0;
        EXPECT_EQ(rig.manager().getLiquidLevel(risen), 1) << seed;
        EXPECT_EQ(rig.manager().getLiquidLevel(1 - risen), 0) << seed;
        EXPECT_EQ(rig.listener.lines(),
                  Lines{"177 onLiquidIncreased(" + std::to_string(risen) + ", 0, 1)"});
        sawEach[risen] = true;
    }
    // Guards the test itself: if the twelve seeds all gave the same draw, one of the two outcomes
    // would never have been checked.
    EXPECT_TRUE(sawEach[0] && sawEach[1]);
}

TEST(LiquidManagerTest, ALiquidOutsideTheFrameOrAboveNoCellCannotRise) {
    {
        LiquidRig rig({"."});
        rig.start();
        EXPECT_FALSE(rig.manager().hasIncreaseTarget()) << "no liquid at all";
        // Even a call that cannot do anything must leave the generator as it was.
        const std::string started = rig.rngState();
        EXPECT_FALSE(rig.manager().increaseLiquidLevel());
        EXPECT_EQ(rig.rngState(), started);
    }
    {
        // Liquid 0 lies only outside the start frame; liquid 1 inside it rises alone.
        LiquidRig rig({". ."});
        rig.liquid(0, 0, 0, 3).liquid(0, 1, 1, 2);
        // The frame takes in column 1 and leaves out (0,0), where liquid 0 has its sole record.
        rig.level().appendZone(Zone::Make("Start", 0, 1, 0, 1));
        rig.start();
        EXPECT_TRUE(rig.manager().increaseLiquidLevel());
        EXPECT_EQ(rig.listener.lines(), Lines{"177 onLiquidIncreased(1, 0, 2)"});
        // Liquid 1 has reached its top level 2, and the record of liquid 0 at level 3 still does
        // not count.
        EXPECT_FALSE(rig.manager().hasIncreaseTarget());
        EXPECT_FALSE(rig.wet(0, 0));
    }
    {
        // The higher liquid cell stands where the board has no cell.
        LiquidRig rig({". -"});
        // The record at (0,1) is above the current level but has no cell to wet, so it is no
        // target for a rise.
        rig.liquid(0, 0, 0, 0).liquid(0, 1, 0, 3);
        rig.start();
        EXPECT_TRUE(rig.wet(0, 0));
        EXPECT_FALSE(rig.manager().hasIncreaseTarget());
    }
}

// Levels are kept by id. Setting id 3 leaves lower ids at 0, and an id that was never set, such as
// 40, reads as 0 too.
TEST(LiquidManagerTest, LevelsAreSavedOnePerIdAndReadBack) {
    LiquidRig rig({"."});
    rig.start();
    rig.manager().reset();
    rig.manager().setLiquidLevel(3, 2);
    EXPECT_EQ(rig.manager().getLiquidLevel(0), 0);
    EXPECT_EQ(rig.manager().getLiquidLevel(3), 2);
    EXPECT_EQ(rig.manager().getLiquidLevel(40), 0);

    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    rig.manager().save(store);
    store.finalize();
    // Writing leaves the position at the end of the buffer, so it is moved back before reading.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    LiquidRig other({"."});
    other.start();
    // Clears what the start put there, so the levels compared below come from the archive.
    other.manager().reset();
    other.manager().read(reader);
    reader.finalize();
    // Goes one id past the saved list, whose last entry is id 3, to show that id 4 reads as 0.
    for (int32_t id = 0; id < 5; ++id)
        EXPECT_EQ(other.manager().getLiquidLevel(id), id == 3 ? 2 : 0) << id;
    kestrel::ByteArray json;
    kestrel::StorePrettyJSON pretty;
    pretty.begin(json);
    // Saves the second rig, so the text also proves what was read. Ids are not written; an
    // element's place in the list is its id, which is why the zeros for 0 to 2 have to be there.
    other.manager().save(pretty);
    pretty.finalize();
    EXPECT_EQ(json.toString(),
              "{\n\t\"levels\":[\n"
              "\t\t{\n\t\t\t\"level\":0\n\t\t},\n"
              "\t\t{\n\t\t\t\"level\":0\n\t\t},\n"
              "\t\t{\n\t\t\t\"level\":0\n\t\t},\n"
              "\t\t{\n\t\t\t\"level\":2\n\t\t}\n"
              "\t]\n}")
        << "one element per id up to the highest set";
    EXPECT_EQ(other.manager().getLiquidDirection(5, 5).id, Side::Top.id)
        << "no level data there: Top";
}

// Valid ids run from 0 to MaxLiquids - 1. The first id above, 64, and the first below, -1, are
// refused when set, and an overlong saved list is refused when read.
TEST(LiquidManagerTest, LiquidIdsOutOfRangeAreRefusedByName) {
    LiquidRig rig({"."});
    rig.start();
    try {
        rig.manager().setLiquidLevel(LiquidManager::MaxLiquids, 1);
        ADD_FAILURE();
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code() + ": " + e.why(),
                  "invalid_liquid_id: Liquid id 64 (set to level 1) is outside 0 to 63");
    }
    EXPECT_THROW(rig.manager().setLiquidLevel(-1, 1), EngineExternalError);

    // Builds the archive by hand in the layout that save uses, because the manager cannot be
    // brought to hold that many ids itself.
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    store.storeListBegin("levels");
    // The bound is inclusive on purpose: it writes 65 elements, ids 0 to 64, one more than
    // allowed.
    for (int32_t i = 0; i <= LiquidManager::MaxLiquids; ++i) {
        store.storeListElementBegin();
        store.storeInt("level", 1);
        store.storeListElementEnd();
    }
    store.storeListEnd();
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    // Puts all levels at 0 first. The list holds 1 for every id, so any element taken over before
    // the refusal would show in the last check.
    rig.manager().reset();
    try {
        rig.manager().read(reader);
        ADD_FAILURE();
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code() + ": " + e.why(),
                  "invalid_liquid_id: Liquid id 64 in the saved levels is outside 0 to 63");
    }
    EXPECT_EQ(rig.manager().getLiquidLevel(0), 0) << "a refused list changes no level";
}

}  // namespace
