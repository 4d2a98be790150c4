/*
 * Drives CoverBound in its many kinds with hits on small boards and checks its level, its
 * destroyed state, its timestamps and the listener and goal events it raises. Most tests put a
 * cover on row 0 with coverIn, strike it through the rig and read the recorded transcript. Where
 * time matters, steps are queued with rig.at and happen only once runUntil moves the clock, so a
 * check inside such a step counts only if the run gets that far. Expected times are built from the
 * engine constants, not written as numbers. The last test saves covers and reads them back through
 * the registry.
 */
#include "match3/engine/field/cover/CoverBound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/support/AlternatePreset.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// The cell takes the cover over, so callers keep the pointer only to look at it. For the layered
// kinds, level counts the layers beneath the top one: level 0 goes with one hit, level 2 needs
// three.
CoverBound* coverIn(PieceRig& rig, int32_t column, int32_t type, int32_t level, bool bee = false) {
    CoverBound* cover = CoverBound::Make(rig.field, type, level, bee);
    rig.cell(0, column).putCover(rig.field, cover);
    return cover;
}

// The last argument of each hit is its tag, which marks the blast. Tag 1 twice takes the level
// from 2 to 1 only once, tag 2 takes it to 0, and tag 3 destroys the cover while the level stays
// at 0.
TEST(CoverBoundTest, PlainHitsTakeOneLayerEachAndTheLastDestroysWithItsDecay) {
    PieceRig rig;
    CoverBound* bound = coverIn(rig, 1, CoverBound::TYPE_BOUND, 2);
    rig.hit(0, 1, HitSource::ID_MATCH, 1);
    rig.hit(0, 1, HitSource::ID_MATCH, 1);
    EXPECT_EQ(bound->level, 1) << "a second hit of the same blast takes nothing";
    rig.hit(0, 1, HitSource::ID_MATCH, 2);
    rig.hit(0, 1, HitSource::ID_MATCH, 3);
    // The clock has not moved from 0, so the decay timestamp equals the bare destroy time.
    const std::string decay = std::to_string(rig.constants.BoundDestroyTime);
    EXPECT_EQ(
        rig.transcript(),
        (Lines{"goal cover_layer_destroyed bound", "57 onCoverBoundLevelDestroyed(CoverBound#1)",
               "goal cover_layer_destroyed bound", "57 onCoverBoundLevelDestroyed(CoverBound#1)",
               "goal cover_layer_destroyed bound", "goal cover_destroyed bound",
               "58 onCoverDestroyed(Cover#1, " + decay + ")"}));
    EXPECT_EQ(bound->level, 0);
    EXPECT_TRUE(bound->isDestroyed());
    EXPECT_FALSE(bound->isBlocker());
    EXPECT_EQ(rig.cell(0, 1).releaseTimestamp, rig.constants.BoundDestroyTime);
}

// Level 3 means four layers, so a single destroying hit gives four layer events and then one
// destroyed event. Goals count layers, so they must get the same number as from four plain hits,
// while the listener hears only of the end.
TEST(CoverBoundTest, ADestroyingHitRaisesEveryLayerLeftThenTheDestroyedEvent) {
    PieceRig rig;
    coverIn(rig, 0, CoverBound::TYPE_STONE, 3);
    rig.hit(0, 0, HitSource::ID_DEBUG, 1, HitSource::FLAG_DESTROY);
    EXPECT_EQ(rig.goals.texts(),
              (Lines{"goal cover_layer_destroyed stone", "goal cover_layer_destroyed stone",
                     "goal cover_layer_destroyed stone", "goal cover_layer_destroyed stone",
                     "goal cover_destroyed stone"}));
    EXPECT_EQ(rig.listener.lines(), (Lines{"58 onCoverDestroyed(Cover#1, " +
                                           std::to_string(rig.constants.StoneDestroyTime) + ")"}))
        << "no level report on the way";
}

TEST(CoverBoundTest, EachKindLeavesWithItsDecayTimeAndStopsItsGrowth) {
    PieceRig rig;
    const EngineConstants& k = rig.constants;
    struct Case {
        int32_t type;
        int32_t decay;
        // The growth flag that destroying this kind must switch off, or null for a kind that
        // leaves all three on.
        bool (Field::*growth)() const;
    };
    const Case cases[] = {
        {CoverBound::TYPE_BOUND, k.BoundDestroyTime, nullptr},
        {CoverBound::TYPE_HONEY, k.HoneyDestroyTime, nullptr},
        {CoverBound::TYPE_CHOCOLATE, k.ChocolateDestroyTime, &Field::canChocolateGrow},
        {CoverBound::TYPE_STONE, k.StoneDestroyTime, nullptr},
        {CoverBound::TYPE_HOTLAVA, k.HotlavaDestroyTime, &Field::canHotlavaGrow},
        {CoverBound::TYPE_FROZEN, k.FrozenDestroyTime, nullptr},
        {CoverBound::TYPE_GUM, k.CoverGumDestroyTime, &Field::canGumGrow},
        {CoverBound::TYPE_STATUE, k.StatueDestroyTime, nullptr},
        {CoverBound::TYPE_LEAF, k.LeafDestroyTime, nullptr},
    };
    for (const Case& c : cases) {
        // Turns the flags back on, as the round before may have switched one off.
        rig.field.allowGrowth();
        CoverBound* cover = coverIn(rig, 0, c.type, 0);
        rig.clear();
        rig.hit(0, 0);
        EXPECT_EQ(cover->decayTimestamp, c.decay) << cover->getDescription();
        // For chocolate the comparison is false for canChocolateGrow and true for the other two,
        // so just that flag is expected off. A null growth differs from all three, so all are
        // expected on.
        for (bool (Field::*flag)() const :
             {&Field::canChocolateGrow, &Field::canHotlavaGrow, &Field::canGumGrow})
            EXPECT_EQ((rig.field.*flag)(), flag != c.growth) << cover->getDescription();
        EXPECT_EQ(rig.goals.texts(), (Lines{"goal cover_layer_destroyed " + cover->getDescription(),
                                            "goal cover_destroyed " + cover->getDescription()}));
        // Takes the decaying cover off at once, so the next kind starts on a free cell.
        cover->destroyInstantly(rig.field);
    }
}

// A cover of level 1 survives the hit with level 0, which shows that growth stops with a lost
// layer already and does not wait for the cover to be destroyed.
TEST(CoverBoundTest, ALayerLostStopsGrowthOfChocolateHotLavaAndGumOnly) {
    PieceRig rig;
    for (int32_t type : {CoverBound::TYPE_CHOCOLATE, CoverBound::TYPE_HOTLAVA, CoverBound::TYPE_GUM,
                         CoverBound::TYPE_STONE}) {
        rig.field.allowGrowth();
        CoverBound* cover = coverIn(rig, 0, type, 1);
        rig.hit(0, 0);
        EXPECT_EQ(cover->level, 0);
        EXPECT_EQ(rig.field.canChocolateGrow(), type != CoverBound::TYPE_CHOCOLATE);
        EXPECT_EQ(rig.field.canHotlavaGrow(), type != CoverBound::TYPE_HOTLAVA);
        EXPECT_EQ(rig.field.canGumGrow(), type != CoverBound::TYPE_GUM);
        cover->destroyInstantly(rig.field);
    }
}

// Types are given as raw numbers because they are also what a snapshot stores, so renumbering the
// constants must fail here. The bee flag changes honey's description but not its layer, and the ID
// is "bound" for each kind.
TEST(CoverBoundTest, KindsNameTheirLayersAndDescriptions) {
    PieceRig rig;
    struct Case {
        int32_t type;
        bool bee;
        const char* description;
        int32_t layer;
    };
    const Case cases[] = {
        {0, false, "bound", 4},      {1, false, "honey", 3},       {1, true, "honeybee", 3},
        {2, false, "chocolate", 18}, {3, false, "stone", 19},      {4, false, "hotlava", 18},
        {5, false, "frozen", 23},    {6, false, "fizzpurple", 20}, {7, false, "fizzblue", 20},
        {8, false, "volcano", 18},   {9, false, "hotvolcano", 18}, {10, false, "gum", 5},
        {11, false, "statue", 27},   {12, false, "aquarium", 28},  {13, false, "leaf", 2},
    };
    for (const Case& c : cases) {
        CoverBound* cover = CoverBound::Make(rig.field, c.type, 0, c.bee);
        EXPECT_EQ(cover->getDescription(), c.description);
        EXPECT_EQ(cover->getLayer(), c.layer) << c.description;
        EXPECT_EQ(cover->getID(), "bound");
        EXPECT_EQ(cover->isAttachable(), c.type == CoverBound::TYPE_FROZEN) << c.description;
        cover->dispose();
    }
    try {
        CoverBound::Make(rig.field, 14, 0, false);
        // Reached only if Make accepts 14, the first number past the last kind.
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), "invalid_cover_bound_type");
        EXPECT_STREQ(e.what(), "bound cover type 14 is not one of 0 to 13");
    }
}

// The boundary lies between levels 2 and 1. Each hit has its own tag, as a repeated one would not
// take a second layer.
TEST(CoverBoundTest, HoneyHidesItsChipFromLevelTwoOn) {
    PieceRig rig;
    CoverBound* honey = coverIn(rig, 0, CoverBound::TYPE_HONEY, 2);
    EXPECT_FALSE(honey->canSeeThrough(rig.field));
    rig.hit(0, 0, HitSource::ID_MATCH, 1);
    EXPECT_TRUE(honey->canSeeThrough(rig.field)) << "level 1";
    rig.hit(0, 0, HitSource::ID_MATCH, 2);
    EXPECT_TRUE(honey->canSeeThrough(rig.field)) << "level 0";
}

TEST(CoverBoundTest,
     NearbyHitsDecideWhetherHoneyChocolateAndHotLavaTakeNearMatchesOrNeighbourHits) {
    for (const Match3EnginePreset* preset :
         {&EnginePresetRegistry::Ambermoor, &alternatePiecesPreset()}) {
        PieceRig rig(1, 3, *preset);
        const bool nearby = preset->hitsFromNearbyHit();
        for (int32_t type :
             {CoverBound::TYPE_HONEY, CoverBound::TYPE_CHOCOLATE, CoverBound::TYPE_HOTLAVA}) {
            CoverBound* cover = coverIn(rig, 1, type, 0);
            rig.clear();
            HitSource* probe = HitSource::Make(HitSource::ID_MATCH, 0, 0, 0, nullptr);
            // The two ways of being reached exclude each other: with nearby hits on, a neighbour
            // hit counts and a near match does not; with them off it is the reverse.
            EXPECT_EQ(cover->willRespondToNearMatch(rig.field, nullptr), !nearby);
            EXPECT_EQ(cover->willTakeNeighborHit(rig.field, *probe), nearby);
            probe->dispose();
            // A hit on the cell beside it reaches the cover only as a neighbour hit.
            rig.hit(0, 0, HitSource::ID_MATCH, 1);
            // The cover has level 0, so one accepted hit destroys it, and isDestroyed tells
            // whether the neighbour hit was taken.
            EXPECT_EQ(cover->isDestroyed(), nearby) << preset->id() << " " << type;
            cover->destroyInstantly(rig.field);
        }
    }
}

// Matching and swapping are asked separately: canMatchThroughAll lets the chip count in a match,
// while canTakeChip stays false because the cover holds it in place.
TEST(CoverBoundTest, BoundsFrozenAndGumLetTheirChipMatchButNotSwapAndTakeTheMatchHit) {
    for (int32_t type : {CoverBound::TYPE_BOUND, CoverBound::TYPE_FROZEN, CoverBound::TYPE_GUM}) {
        PieceRig rig;
        NormalChip* chip = NormalChip::Make(rig.field);
        chip->withColor(rig.engine.colors().atIndex(1));
        rig.cell(0, 0).putChip(rig.field, chip);
        CoverBound* cover = coverIn(rig, 0, type, 0);
        HitSource* match = HitSource::Make(HitSource::ID_MATCH, 0, 1, 0, nullptr);
        EXPECT_TRUE(rig.cell(0, 0).covers.canMatchThroughAll(rig.field, *match));
        EXPECT_FALSE(rig.cell(0, 0).covers.canTakeChip(rig.field)) << "holds the chip";
        match->dispose();
        rig.clear();
        rig.hit(0, 0, HitSource::ID_MATCH, 1);
        EXPECT_TRUE(cover->isDestroyed());
        // Even a hit that destroys the cover is used up by it, so freeing the chip and clearing it
        // take two separate hits.
        EXPECT_FALSE(chip->isDecaying()) << "the hit stops at the cover";
    }
}

// Almost the opposite of a bound cover: a bound holds its chip yet lets it match, whereas a leaf
// holds nothing and still keeps the chip from being matched.
TEST(CoverBoundTest, ALeafNeitherHoldsNorBlocksButKeepsItsChipOutOfReach) {
    PieceRig rig;
    CoverBound* leaf = coverIn(rig, 0, CoverBound::TYPE_LEAF, 0);
    EXPECT_FALSE(leaf->isHoldingChip());
    EXPECT_FALSE(leaf->isBlocker());
    EXPECT_FALSE(rig.cell(0, 0).covers.canTakeChip(rig.field))
        << "no act-through: the chip below can be neither matched nor swapped";
    EXPECT_FALSE(rig.cell(0, 0).covers.isAnyBlocker());
    HitSource* match = HitSource::Make(HitSource::ID_MATCH, 0, 1, 0, nullptr);
    EXPECT_FALSE(rig.cell(0, 0).covers.canMatchThroughAll(rig.field, *match));
    match->dispose();
}

// The cover sits on the middle cell of a single column with the chip above it. Under a leaf the
// chip passes through to the bottom; over a bound it stays at the top, since it cannot enter the
// covered cell.
TEST(CoverBoundTest, ChipsFallThroughALeafedCellButNotIntoABoundOne) {
    for (int32_t type : {CoverBound::TYPE_LEAF, CoverBound::TYPE_BOUND}) {
        AsciiBoard board(R"(
            a
            .
            .
        )");
        board.cell(1, 0)->putCover(board.field, CoverBound::Make(board.field, type, 0, false));
        Match3Engine& engine = board.engine;
        // Stops as soon as the engine reports completion. The limit of 40 steps of 500 keeps a
        // board that never settles from hanging the test.
        for (int step = 0; step < 40; ++step) {
            if (engine.simulate(engine.timestamp() + 500) == Match3Engine::SimulationCompleted)
                break;
        }
        EXPECT_EQ(board.dumpChips(), type == CoverBound::TYPE_LEAF ? ".\n.\na\n" : "a\n.\n.\n")
            << type;
    }
}

// Hands the explosion a fizz spawns to the test while the listener hears of it.
class SpawnProbe : public RecordingListener {
public:
    // The base class records the event first, so its line is in the transcript before the callback
    // runs.
    void onCoverSpawnExplosion(Cover* cover, EngineCell* cell, BombTrigger* explosion) override {
        RecordingListener::onCoverSpawnExplosion(cover, cell, explosion);
        onSpawn(explosion);
    }
    // Must be set before any explosion spawns, because calling an empty std::function throws.
    std::function<void(BombTrigger*)> onSpawn;
};

// The first hit lights a fuse instead of destroying the fizz. For its length the cover is
// activated, still blocks and takes no further hit; at its end the explosion spawns and the decay
// begins.
TEST(CoverBoundTest, AFizzRefusesHitsUntilItsExplosionThenDecaysWithItsCellLocked) {
    const EngineConstants& k = gameConstants();
    for (int32_t type : {CoverBound::TYPE_FIZZPURPLE, CoverBound::TYPE_FIZZBLUE}) {
        const bool purple = type == CoverBound::TYPE_FIZZPURPLE;
        PieceRig rig(3, 3);
        SpawnProbe probe;
        GoalRecorder goals(probe);
        // Both recorders are swapped for local ones that share an order, so goal events and
        // listener calls can be merged into one transcript.
        rig.engine.setListener(&probe);
        rig.field.goalWatcher().sink = &goals;
        CoverBound* fizz = CoverBound::Make(rig.field, type, 0, false);
        rig.cell(1, 1).putCover(rig.field, fizz);
        rig.at(100, [&] { rig.hit(1, 1, HitSource::ID_MATCH, 3); });
        rig.at(101, [&] {
            EXPECT_TRUE(fizz->isActivated());
            EXPECT_FALSE(fizz->isDestroyed());
            EXPECT_TRUE(fizz->isBlocker()) << "blocks until it explodes";
            // Even a destroying hit is refused during the fuse, as it would otherwise end the fizz
            // without its explosion.
            HitSource* destroy =
                HitSource::Make(HitSource::ID_DEBUG, 0, 9, HitSource::FLAG_DESTROY, nullptr);
            EXPECT_FALSE(fizz->willAcceptHit(rig.field, *destroy));
            destroy->dispose();
            // Carries a new tag, so it is the lit fuse that turns it away and not the rule about
            // repeated hits of one blast.
            rig.hit(1, 1, HitSource::ID_MATCH, 4);
        });
        // Two spans follow each other: the hit at 100 plus the activate time gives the explosion,
        // and the destroy time counts from there, not from the hit.
        const int32_t explodeAt =
            100 + (purple ? k.FizzPurpleActivateTime : k.FizzBlueActivateTime);
        const int32_t decayAt =
            explodeAt + (purple ? k.FizzPurpleDestroyTime : k.FizzBlueDestroyTime);
        // The checks in the callback would pass unnoticed if it never ran, so the calls are
        // counted and compared with 1 afterwards.
        int spawned = 0;
        probe.onSpawn = [&](BombTrigger* bomb) {
            ++spawned;
            EXPECT_EQ(rig.now(), explodeAt);
            EXPECT_EQ(bomb->cell, &rig.cell(1, 1));
            EXPECT_EQ(bomb->colorMask, 0);
            EXPECT_EQ(bomb->pattern,
                      purple ? k.FizzPurpleExplosion.get() : k.FizzBlueExplosion.get());
            EXPECT_EQ(bomb->hitSourceId, HitSource::ID_FIZZ);
            EXPECT_NE(bomb->tag, 0);
            // Jam may pass from this moment, although the cover is still on its cell for the whole
            // decay.
            EXPECT_TRUE(fizz->isExploding()) << "jam passes it from the explosion on";
            EXPECT_TRUE(fizz->isTransparentForJam());
            // Runs after the explosion event, before the trigger's first step.
            rig.at(explodeAt, [&rig, bomb] {
                const auto& running = rig.field.runningTriggers();
                EXPECT_NE(std::find(running.begin(), running.end(), bomb), running.end())
                    << "added to the field";
            });
        };
        // Goes one past the explosion so that the work due at that time, including the step queued
        // from the callback, is done before the checks.
        rig.runUntil(explodeAt + 1);
        EXPECT_EQ(spawned, 1);
        EXPECT_TRUE(fizz->isDestroyed());
        EXPECT_FALSE(fizz->isBlocker());
        EXPECT_EQ(fizz->decayTimestamp, decayAt);
        // Only a lower bound: the explosion may lock its own cell for longer than the decay lasts.
        EXPECT_GE(rig.cell(1, 1).releaseTimestamp, decayAt);
        const std::string name = fizz->getDescription();
        Lines coverLines;
        // The explosion also reports other things on the 3 by 3 board. Kept are the lines that
        // mention a cover and those that start with "goal", which is what rfind at position 0
        // tests.
        for (const std::string& line : mergedTranscript(probe, goals)) {
            if (line.find("Cover") != std::string::npos || line.rfind("goal", 0) == 0)
                coverLines.push_back(line);
        }
        // The two goal events and the onFizz...Explodes call come with the hit, at the start of
        // the fuse; the spawn and onCoverDestroyed follow when it runs out.
        EXPECT_EQ(coverLines,
                  (Lines{"goal cover_layer_destroyed " + name, "goal cover_destroyed " + name,
                         purple ? "159 onFizzPurpleExplodes(CoverBound#1)"
                                : "160 onFizzBlueExplodes(CoverBound#1)",
                         "26 onCoverSpawnExplosion(Cover#1, EngineCell#1, BombTrigger#1)",
                         "58 onCoverDestroyed(Cover#1, " + std::to_string(decayAt) + ")"}))
            << "the hit during the fuse took nothing";
        // The probe and its recorder are destroyed before the rig, so the engine must be pointed
        // back at the rig's own recorders first.
        rig.engine.setListener(&rig.listener);
        rig.field.goalWatcher().sink = &rig.goals;
    }
}

TEST(CoverBoundTest, AFizzHitLocksTheExplosionCellsForItsFuseAndLock) {
    const EngineConstants& k = gameConstants();
    for (int32_t type : {CoverBound::TYPE_FIZZPURPLE, CoverBound::TYPE_FIZZBLUE}) {
        PieceRig local(3, 3);
        CoverBound* fizz = CoverBound::Make(local.field, type, 0, false);
        local.cell(1, 1).putCover(local.field, fizz);
        local.hit(1, 1, HitSource::ID_MATCH, 1);
        const bool purple = type == CoverBound::TYPE_FIZZPURPLE;
        // The hit falls at time 0, so the release time is the plain sum of the fuse, the lock and
        // each wave's time. A fuse of 10, a lock of 5 and waves of 2 and 3 would give 20.
        int32_t lock = purple ? k.FizzPurpleLockTime + k.FizzPurpleActivateTime
                              : k.FizzBlueLockTime + k.FizzBlueActivateTime;
        for (const auto& wave : (purple ? k.FizzPurpleExplosion : k.FizzBlueExplosion)->waves())
            lock += wave.time;
        EXPECT_EQ(local.cell(1, 1).releaseTimestamp, lock) << fizz->getDescription();
        EXPECT_EQ(local.listener.lines().back(), purple ? "159 onFizzPurpleExplodes(CoverBound#1)"
                                                        : "160 onFizzBlueExplodes(CoverBound#1)");
    }
}

// The value returned by the hit tells whether the arrow stops. From level 1 the first hit leaves
// level 0 and the second destroys the statue, yet a third in the same tick still stops; from the
// next tick on, arrows pass the decaying statue.
TEST(CoverBoundTest, AStatueStopsArrowsWhileAliveAndInTheTickItIsDestroyed) {
    PieceRig rig;
    coverIn(rig, 0, CoverBound::TYPE_STATUE, 1);
    rig.at(100, [&] {
        EXPECT_TRUE(rig.hit(0, 0, HitSource::ID_LINE_ARROW, 1)) << "alive";
        EXPECT_TRUE(rig.hit(0, 0, HitSource::ID_LINE_ARROW, 2)) << "the destroying hit";
        EXPECT_TRUE(rig.hit(0, 0, HitSource::ID_LINE_ARROW, 3)) << "same tick";
    });
    rig.at(101, [&] { EXPECT_FALSE(rig.hit(0, 0, HitSource::ID_LINE_ARROW, 4)) << "decaying"; });
    rig.runUntil(102);

    // The same statue under a preset that does not consume arrows lets them pass even while it is
    // whole.
    PieceRig other(1, 3, alternatePiecesPreset());
    CoverBound* statue = coverIn(other, 0, CoverBound::TYPE_STATUE, 1);
    EXPECT_FALSE(statue->willDisarmArrow(other.field));
    EXPECT_FALSE(other.hit(0, 0, HitSource::ID_LINE_ARROW, 1)) << "no consumeArrows";
}

// Each hit books a slot one activate time after the last, so three hits at 100 leave 100 + 3a as
// the next free one. The level falls from 2 to 0 with the first two catches, and the third finds
// nothing left to take.
TEST(CoverBoundTest, AquariumHitsOfOneTickBecomeSpacedCatchesAndTheLastFishQueuesItsEnd) {
    PieceRig rig;
    const EngineConstants& k = rig.constants;
    const int32_t a = k.AquariumActivateTime;
    CoverBound* aquarium = coverIn(rig, 0, CoverBound::TYPE_AQUARIUM, 2);
    EXPECT_EQ(aquarium->getLevels(rig.field), 3);
    rig.at(100, [&] {
        for (int32_t tag : {1, 2, 3})
            rig.hit(0, 0, HitSource::ID_MATCH, tag);
        EXPECT_EQ(aquarium->getNextAquariumHit(), 100 + 3 * a);
        EXPECT_TRUE(rig.goals.entries.empty()) << "catches come later";
    });
    // Looks at the aquarium when its level is used up but its end is still pending. That needs the
    // destroy delay to be longer than the activate time by more than 1, as the end falls at 100 +
    // a + delay and this step at 100 + 2a + 1.
    rig.at(100 + 2 * a + 1, [&] {
        EXPECT_EQ(aquarium->level, 0);
        EXPECT_FALSE(aquarium->isDestroyed());
    });
    // Counted from the slot at 100 + a, which belongs to the second catch; the surplus third one
    // does not push the end back.
    const int32_t destroyAt = 100 + a + k.AquariumDestroyDelayTime;
    rig.runUntil(destroyAt + 1);
    EXPECT_TRUE(aquarium->isDestroyed());
    EXPECT_EQ(aquarium->decayTimestamp, destroyAt + k.AquariumDestroyTime);
    EXPECT_EQ(rig.transcript(),
              (Lines{"175 onAquariumHitBegin(CoverBound#1)", "goal cover_layer_destroyed aquarium",
                     "176 onAquariumHitEnd(CoverBound#1)", "175 onAquariumHitBegin(CoverBound#1)",
                     "goal cover_layer_destroyed aquarium", "176 onAquariumHitEnd(CoverBound#1)",
                     "58 onCoverDestroyed(Cover#1, " +
                         std::to_string(destroyAt + k.AquariumDestroyTime) + ")"}))
        << "the surplus catch does nothing; no cover_destroyed goal event";
}

// An aquarium made with level 0 is endless: level 0 stands for no limit here and not for a last
// layer. It accepts hits only while the task list has an open aquarium task.
TEST(CoverBoundTest, AnEndlessAquariumCountsEveryCatchNeverGoesAndNeedsAnOpenAquariumTask) {
    PieceRig rig;
    CoverBound* aquarium = coverIn(rig, 0, CoverBound::TYPE_AQUARIUM, 0);
    EXPECT_TRUE(aquarium->infiniteFish);
    EXPECT_EQ(aquarium->getLevels(rig.field), CoverBound::InfiniteFishLevels);
    HitSource* plain = HitSource::Make(HitSource::ID_MATCH, 0, 1, 0, nullptr);
    EXPECT_FALSE(aquarium->willAcceptHit(rig.field, *plain)) << "no aquarium task";
    rig.engine.taskList().addTask(GoalTask::Make(TaskTypeRegistry::Get("aquarium"), 0, 0, false));
    EXPECT_TRUE(aquarium->willAcceptHit(rig.field, *plain));
    plain->dispose();
    rig.at(10, [&] {
        for (int32_t tag : {1, 2, 3, 4})
            rig.hit(0, 0, HitSource::ID_MATCH, tag);
    });
    // Leaves room for all four catches and then for the destroy delay, so an end queued by mistake
    // would have come due before the checks.
    rig.runUntil(10 + 5 * rig.constants.AquariumActivateTime +
                 rig.constants.AquariumDestroyDelayTime);
    // With parentheses this builds four copies of the line, one for each hit.
    EXPECT_EQ(rig.goals.texts(), Lines(4, "goal cover_layer_destroyed aquarium"));
    EXPECT_EQ(aquarium->level, 0);
    EXPECT_FALSE(aquarium->isDestroyed());
}

// Asks willAcceptHit and also lands the real hit, for no flags, the destroy flag, and destroy
// together with bypassing protection. Neither the cover nor the goals may react.
TEST(CoverBoundTest, VolcanoesRefuseEveryHit) {
    PieceRig rig;
    for (int32_t type : {CoverBound::TYPE_VOLCANO, CoverBound::TYPE_HOTVOLCANO}) {
        CoverBound* volcano = coverIn(rig, 0, type, 0);
        for (int32_t flags : {0, HitSource::FLAG_DESTROY,
                              HitSource::FLAG_DESTROY | HitSource::FLAG_BYPASS_PROTECTION}) {
            HitSource* hit = HitSource::Make(HitSource::ID_DEBUG, 0, 1, flags, nullptr);
            EXPECT_FALSE(volcano->willAcceptHit(rig.field, *hit));
            hit->dispose();
            rig.hit(0, 0, HitSource::ID_DEBUG, 0, flags);
        }
        EXPECT_FALSE(volcano->isDestroyed());
        EXPECT_TRUE(rig.goals.entries.empty());
        // Not a hit, so it removes even a volcano and frees the cell for the second kind.
        volcano->destroyInstantly(rig.field);
    }
}

// Only column 0 is active at first, so at the turn's start just the inside cover is marked. Once
// the frame also takes in column 1, onPreMove alone marks the other cover, with no new turn.
TEST(CoverBoundTest, MarkedFollowsTheCellsActivityAtEachMoveAndTurnStart) {
    PieceRig rig(1, 2);
    CoverBound* inside = coverIn(rig, 0, CoverBound::TYPE_CHOCOLATE, 0);
    CoverBound* outside = coverIn(rig, 1, CoverBound::TYPE_CHOCOLATE, 0);
    rig.field.setActiveFrame(0, 0, 0, 0);
    inside->onTurnBegins(rig.field);
    outside->onTurnBegins(rig.field);
    EXPECT_TRUE(inside->marked);
    EXPECT_FALSE(outside->marked);
    rig.field.setActiveFrame(0, 0, 0, 1);
    outside->onPreMove(rig.field);
    EXPECT_TRUE(outside->marked) << "a move during the turn marks it again";
}

TEST(CoverBoundTest, SnapshotRecordsRoundTripThroughTheRegistry) {
    PieceRig rig;
    struct Case {
        int32_t type;
        int32_t level;
        bool bee;
    };
    // Chosen to cover the fields that differ: plain levels, honey with its bee, a fizz, and an
    // aquarium of level 0, whose infiniteFish has to come back set as well.
    const Case cases[] = {
        {0, 2, false}, {1, 1, true}, {6, 0, false}, {12, 0, false}, {13, 3, false}};
    for (const Case& c : cases) {
        CoverBound* cover = CoverBound::Make(rig.field, c.type, c.level, c.bee);
        kestrel::ByteArray buffer;
        kestrel::StoreBinaryArchive store;
        store.setData(buffer);
        // The ID is written ahead of the cover's own fields because the registry needs it to
        // choose the class before that class reads the rest.
        store.storeStringID("id", cover->getID());
        cover->save(store);
        store.finalize();
        // Storing left the position at the end, so it goes back to the start for reading.
        buffer.setPosition(0);
        kestrel::ReadBinaryArchive reader;
        reader.setData(buffer);
        const std::string id = reader.readString("id", std::string()).value_or("");
        Cover* back = engine::CoverRegistry::Make(rig.field, id, reader);
        reader.finalize();
        auto* bound = dynamic_cast<CoverBound*>(back);
        ASSERT_NE(bound, nullptr) << id;
        EXPECT_EQ(bound->type, c.type);
        EXPECT_EQ(bound->level, c.level);
        EXPECT_EQ(bound->bee, c.bee);
        EXPECT_EQ(bound->infiniteFish, cover->infiniteFish);
        cover->dispose();
        back->dispose();
    }

    CoverBound* honey = CoverBound::Make(rig.field, CoverBound::TYPE_HONEY, 2, true);
    kestrel::ByteArray bytes;
    kestrel::StorePrettyJSON json;
    json.begin(bytes);
    honey->save(json);
    json.finalize();
    // Fixes the order of the fields and their names in the JSON text. Only this stretch is
    // searched for, so whatever stands before or after it is left open.
    EXPECT_NE(bytes.toString().find("\"type\":1,\n\t\"level\":2,\n\t\"bee\":true"),
              std::string::npos)
        << bytes.toString();
    honey->dispose();
}

}  // namespace
