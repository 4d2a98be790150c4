/*
 * Compares how wafer, cookie, coin, food and grass ball chips lose levels and end under hits. A
 * table gives each chip a list of timed hits and the exact transcript expected, which joins the
 * engine's reports and goals with four summary lines built by the test. Two smaller tests check
 * the lock time of the cell after the last hit and the way food consumes hits. Every case builds
 * its own rig, since reports, locks and tiles would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/ObstacleRig.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Maker = std::function<Chip*(Field&)>;

// One scheduled match hit. Two hits in the same tick need different tags to count as separate
// hits.
struct Hit {
    int32_t tick;
    int32_t tag;
    int32_t flags;
};

// One row of the table: the chip to build, its hits and the full expected text.
struct LevelCase {
    const char* name;
    Maker make;
    // Kept in tick order and never empty, because the tick of the final entry sets when the chip
    // is probed and the run stops.
    std::vector<Hit> hits;
    // The engine's reports in order, followed by the lines for consumed hits, chip state, cell
    // lock and tiles.
    std::vector<std::string> transcript;
};

constexpr int32_t Destroy = HitSource::FLAG_DESTROY;

// The tiles of row 0, "-" for a cell without one.
std::string tilesOf(ObstacleRig& rig) {
    std::string out;
    // Covers the three columns a grass ball spreads over here and looks only at the top tile of
    // each cell; an untouched row gives "- - -".
    for (int32_t c = 0; c < 3; ++c) {
        const Tile* tile = rig.cell(0, c).tiles.top;
        out += (out.empty() ? "" : " ") + (tile ? tile->getDescription() : std::string("-"));
    }
    return out;
}

// The whole transcript is compared at once, so an extra, missing or reordered report fails the
// case.
TEST(LevelledChipsTest, HitsTakeOneLevelEachAndTheLastHitEndsTheChip) {
    // A chip of level n has n + 1 layers. A plain hit takes one: the level 1 wafer reports a lost
    // level for tag 1 and is destroyed by tag 2. A destroying hit on level 2 raises three layer
    // goals but no level report. The lock is the last hit's tick plus the destroy time, so 3100 is
    // 100 + 3000 for a wafer and 2600 is 100 + 2500 for food. A food chip that survives leaves the
    // lock at 0.
    const LevelCase cases[] = {
        {"wafer of level 0: one layer, destroyed",
         [](Field& f) { return WaferChip::Make(f, 0); },
         {{100, 1, 0}},
         {
             "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
             "goal chip_layer_destroy wafer",
             "44 onChipDestroyed(Chip#1, match)",
             "goal chip_destroy wafer",
             "43 onChipProcs(Chip#1)",
             "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
             "consumed -",
             "after gone gone ",
             "lock 3100",
             "tiles - - -",
         }},
        {"wafer of level 2, destroying hit: three layers, no level loss",
         [](Field& f) { return WaferChip::Make(f, 2); },
         {{100, 1, Destroy}},
         {
             "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
             "goal chip_layer_destroy wafer",
             "goal chip_layer_destroy wafer",
             "goal chip_layer_destroy wafer",
             "44 onChipDestroyed(Chip#1, match)",
             "goal chip_destroy wafer",
             "43 onChipProcs(Chip#1)",
             "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
             "consumed -",
             "after gone gone ",
             "lock 3100",
             "tiles - - -",
         }},
        {"wafer of level 1, two tags in one cascade",
         [](Field& f) { return WaferChip::Make(f, 1); },
         {{100, 1, 0}, {100, 2, 0}},
         {
             "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
             "goal chip_layer_destroy wafer",
             "141 onChipWaferLevelDestroy(WaferChip#1)",
             "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
             "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
             "goal chip_layer_destroy wafer",
             "44 onChipDestroyed(Chip#1, match)",
             "goal chip_destroy wafer",
             "43 onChipProcs(Chip#1)",
             "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
             "consumed --",
             "after gone gone ",
             "lock 3100",
             "tiles - - -",
         }},
        {"cookie of level 1",
         [](Field& f) { return CookieChip::Make(f, 1); },
         {{100, 1, 0}, {101, 2, 0}},
         {
             "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
             "goal chip_layer_destroy cookie",
             "230 onChipCookieLevelDestroy(CookieChip#1)",
             "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
             "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
             "goal chip_layer_destroy cookie",
             "44 onChipDestroyed(Chip#1, match)",
             "goal chip_destroy cookie",
             "43 onChipProcs(Chip#1)",
             "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
             "consumed --",
             "after gone gone ",
             "lock 3101",
             "tiles - - -",
         }},
        {"coin",
         [](Field& f) { return CoinChip::Make(f); },
         {{100, 1, 0}},
         {
             "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
             "goal chip_layer_destroy coin",
             "44 onChipDestroyed(Chip#1, match)",
             "goal chip_destroy coin",
             "43 onChipProcs(Chip#1)",
             "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
             "consumed -",
             "after gone gone ",
             "lock 3100",
             "tiles - - -",
         }},
        {"food of level 2, destroying hit",
         [](Field& f) { return FoodChip::Make(f, 2); },
         {{100, 1, Destroy}},
         {
             "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
             "goal chip_layer_destroy food",
             "goal chip_layer_destroy food",
             "goal chip_layer_destroy food",
             "44 onChipDestroyed(Chip#1, match)",
             "goal chip_destroy food",
             "43 onChipProcs(Chip#1)",
             "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
             "consumed c",
             "after gone gone ",
             "lock 2600",
             "tiles - - -",
         }},
        {"food of level 1, one level lost",
         [](Field& f) { return FoodChip::Make(f, 1); },
         {{100, 1, 0}},
         {
             "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
             "goal chip_layer_destroy food",
             "142 onChipFoodLevelDestroy(FoodChip#1)",
             "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
             "consumed c",
             "after here here ",
             "lock 0",
             "tiles - - -",
         }},
        {"grass ball: converts a tick later, a hit meanwhile does nothing",
         [](Field& f) { return GrassBallChip::Make(f, GrassBallChip::TYPE_NORMAL, 0); },
         {{100, 1, 0}, {100, 2, 0}},
         {
             "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
             "goal chip_layer_destroy grassball",
             "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
             "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
             "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
             "215 onTileGrowBegin(EngineCell#1, none, Tile#1)",
             "216 onTileGrowEnd(EngineCell#1)",
             "215 onTileGrowBegin(EngineCell#2, none, Tile#2)",
             "216 onTileGrowEnd(EngineCell#2)",
             "215 onTileGrowBegin(EngineCell#3, none, Tile#3)",
             "216 onTileGrowEnd(EngineCell#3)",
             "44 onChipDestroyed(Chip#1, grassball_convert)",
             "goal chip_destroy grassball",
             "43 onChipProcs(Chip#1)",
             "27 onChipDecays(Chip#1)",
             "consumed --",
             "after here gone ",
             "lock 3100",
             "tiles gold gold gold",
         }},
        {"double grass ball of level 1",
         [](Field& f) { return GrassBallChip::Make(f, GrassBallChip::TYPE_DOUBLE, 1); },
         {{100, 1, 0}, {101, 2, 0}},
         {
             "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
             "goal chip_layer_destroy grassball",
             "214 onChipLevelDestroy(Chip#1)",
             "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
             "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
             "goal chip_layer_destroy grassball",
             "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
             "215 onTileGrowBegin(EngineCell#1, none, Tile#1)",
             "216 onTileGrowEnd(EngineCell#1)",
             "215 onTileGrowBegin(EngineCell#2, none, Tile#2)",
             "216 onTileGrowEnd(EngineCell#2)",
             "215 onTileGrowBegin(EngineCell#3, none, Tile#3)",
             "216 onTileGrowEnd(EngineCell#3)",
             "44 onChipDestroyed(Chip#1, grassball_convert)",
             "goal chip_destroy grassball",
             "43 onChipProcs(Chip#1)",
             "27 onChipDecays(Chip#1)",
             "consumed --",
             "after here gone ",
             "lock 3101",
             "tiles gold gold gold",
         }},
        {"pink grass ball",
         [](Field& f) { return GrassBallChip::Make(f, GrassBallChip::TYPE_PINK, 0); },
         {{100, 1, 0}},
         {
             "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
             "goal chip_layer_destroy grassball",
             "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
             "215 onTileGrowBegin(EngineCell#1, none, Tile#1)",
             "216 onTileGrowEnd(EngineCell#1)",
             "215 onTileGrowBegin(EngineCell#2, none, Tile#2)",
             "216 onTileGrowEnd(EngineCell#2)",
             "215 onTileGrowBegin(EngineCell#3, none, Tile#3)",
             "216 onTileGrowEnd(EngineCell#3)",
             "44 onChipDestroyed(Chip#1, grassball_convert)",
             "goal chip_destroy grassball",
             "43 onChipProcs(Chip#1)",
             "27 onChipDecays(Chip#1)",
             "consumed -",
             "after here gone ",
             "lock 3100",
             "tiles grass grass grass",
         }},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig also restarts the numbering in the reports, so each case can speak of Chip#1
        // and HitQueue#1.
        ObstacleRig rig;
        rig.cell(0, 1).putChip(rig.field, c.make(rig.field));
        // Remembered now, because the probes below must tell this chip from an empty cell later
        // on.
        Chip* chip = rig.cell(0, 1).currentChip;
        int32_t last = 0;
        std::string consumed;
        for (const Hit& h : c.hits) {
            // The hit is captured by value, while the rig and the text are captured by reference
            // and outlive the run.
            rig.at(h.tick, [&rig, &consumed, h] {
                // One letter for each hit in order: c if the chip consumed it, a dash if not. Food
                // gives c, the other kinds a dash.
                consumed += rig.hit(0, 1, HitSource::ID_MATCH, h.tag, h.flags) ? "c" : "-";
            });
            last = h.tick;
        }
        // Whether the chip is still in its cell and not decaying at the ticks after the last
        // hit (the actions run before the chip timers of their tick).
        std::string states;
        // Two probes separate an immediate end from a delayed one. A wafer hit at 100 gives "gone
        // gone". A grass ball hit at 100 converts at 101, after that tick's probe, so it reads
        // "here" at 101 and "gone" at 102.
        for (int32_t tick = last + 1; tick <= last + 2; ++tick) {
            rig.at(tick, [&rig, &states, chip] {
                // The cell is compared first, so a chip that has already left is not dereferenced.
                const bool here = rig.cell(0, 1).currentChip == chip && !chip->isDecaying();
                states += here ? "here " : "gone ";
            });
        }
        // One tick past the second probe, so that both probes have run.
        rig.runUntil(last + 3);
        std::vector<std::string> t = rig.transcript();
        // The four summary lines are appended in the order in which every table entry lists them.
        t.push_back("consumed " + consumed);
        t.push_back("after " + states);
        // For a grass ball the lock counts from the last hit and not from the conversion a tick
        // later: hits at 100 and 101 give 3101, although the ball converts at 102.
        t.push_back("lock " + std::to_string(rig.cell(0, 1).releaseTimestamp));
        t.push_back("tiles " + tilesOf(rig));
        EXPECT_EQ(t, c.transcript);
    }
}

// Ties each kind's lock to a named constant, where the table above has only the resulting numbers.
TEST(LevelledChipsTest, TheLastHitLocksTheCellForTheKindsDestroyTime) {
    struct Case {
        Maker make;
        // A pointer to member, so each case names its constant and the value is read from the
        // rig's own set.
        int32_t EngineConstants::*time;
    };
    // Chips that have levels start at 0, so the single hit is also the last one. Wafer and grass
    // ball share the same constant.
    const Case cases[] = {
        {[](Field& f) { return CoinChip::Make(f); }, &EngineConstants::CoinChipDestroyTime},
        {[](Field& f) { return WaferChip::Make(f, 0); }, &EngineConstants::StoneChipDestroyTime},
        {[](Field& f) { return CookieChip::Make(f, 0); }, &EngineConstants::ChipCookieDestroyTime},
        {[](Field& f) { return GrassBallChip::Make(f, GrassBallChip::TYPE_PINK, 0); },
         &EngineConstants::StoneChipDestroyTime},
        {[](Field& f) { return FoodChip::Make(f, 0); }, &EngineConstants::FoodDecayTime},
    };
    for (const Case& c : cases) {
        ObstacleRig rig;
        Chip* chip = c.make(rig.field);
        SCOPED_TRACE(chip->getID());
        rig.cell(0, 1).putChip(rig.field, chip);
        rig.at(100, [&rig] { rig.hit(0, 1); });
        rig.runUntil(101);
        // The lock counts from the hit at 100, not from the tick at which the run stops.
        EXPECT_EQ(rig.cell(0, 1).releaseTimestamp, 100 + rig.constants.*c.time);
    }
}

// Separates two things a hit can do to food: being consumed and taking a level.
TEST(LevelledChipsTest, FoodConsumesEveryHitThatReachesItAlsoOneItsTagsRefuse) {
    ObstacleRig rig;
    FoodChip* food = FoodChip::Make(rig.field, 2);
    rig.cell(0, 1).putChip(rig.field, food);
    rig.at(100, [&] {
        // The first hit with tag 4 takes food from level 2 to 1.
        EXPECT_TRUE(rig.hit(0, 1, HitSource::ID_MATCH, 4));
        EXPECT_EQ(food->level, 1);
        // The same tag in the same tick takes no further level, but the hit still ends here rather
        // than going on past the food.
        EXPECT_TRUE(rig.hit(0, 1, HitSource::ID_MATCH, 4)) << "refused by its tag, still consumed";
        EXPECT_EQ(food->level, 1);
        // The tick of the hit is stored on the chip.
        EXPECT_EQ(food->disarmTick, 100);
    });
    rig.runUntil(101);
}

}  // namespace
