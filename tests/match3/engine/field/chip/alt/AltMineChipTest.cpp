/*
 * Follows the alternate mine from activation through its fuse to the cross explosion, the launch
 * of its missiles and its decay, on a board with a single row. A spy set as the engine's listener
 * turns the engine's callbacks into text, and the tests compare that text once the rig has run.
 * What differs between the tests is the way of firing (hit, swap, supercharge, meld, splash),
 * which decides the tag, the hard lock, the extra hit flags and the missiles. The last tests cover
 * the reset on leaving the frame and the rebuilding from an archive.
 */
#include "match3/engine/field/chip/alt/AltMineChip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/ChipRegistry.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/support/MissileRecords.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

// The boards here have one row, so a column is enough to name a cell.
AltMineChip* mineIn(ChipRig& rig, int32_t column) {
    AltMineChip* mine = AltMineChip::Make(rig.field);
    rig.cell(0, column)->putChip(rig.field, mine);
    return mine;
}

// A chip of the colour at index 1, used as a target that records a hit or as the partner of a
// meld.
NormalChip* plainIn(ChipRig& rig, int32_t column) {
    NormalChip* chip = NormalChip::Make(rig.field);
    chip->withColor(rig.engine.colors().atIndex(1));
    rig.cell(0, column)->putChip(rig.field, chip);
    return chip;
}

// Makes the cell a source of jam. The tests use it to see whether the mine picks up FLAG_JAM from
// a cell other than its own.
void makeJamSource(ChipRig& rig, int32_t column) {
    auto* tile = new FakeTile(Tile::LayerJam);
    tile->jam = true;
    rig.cell(0, column)->putTile(tile);
}

// The hit is made, applied and released within the call, so nothing may hold on to it afterwards.
// In the first test the tag passed here must not end up on the mine.
void hitCell(ChipRig& rig, int32_t column, int32_t source, int32_t tag) {
    HitSource* hit = HitSource::Make(source, 0, tag, 0, rig.cell(0, column));
    rig.field.doSingleCellHit(rig.cell(0, column), hit);
    hit->dispose();
}

// The transcript, noting what each explosion was made with when it was spawned (it may play
// out and go back to its pool within the same tick).
struct ExplosionSpy : MissileSpy {
    std::vector<std::string> spawned;
    // Forwards first, so the transcript keeps its own line for the spawn, and then notes the
    // fields while the explosion still holds them.
    void onChipSpawnsExplosion(Chip* chip, EngineCell* cell, BombTrigger* explosion) override {
        RecordingListener::onChipSpawnsExplosion(chip, cell, explosion);
        spawned.push_back(
            explosion->pattern->id() + " id " + std::to_string(explosion->hitSourceId) + " cell " +
            std::to_string(explosion->cell->column) + " mask " +
            std::to_string(explosion->colorMask) + " tag " + std::to_string(explosion->tag));
    }
};

// Covers the plain course of a mine: a hit at tick 100, a fuse of AltMineExplodeTime, then
// explosion, missile and destruction in one event, and the decay MineDecayTime later.
TEST(AltMineChipTest, AHitMineExplodesAroundItsCellHitsItAndLaunchesOneMissile) {
    ChipRig rig;
    ExplosionSpy spy;
    rig.engine.setListener(&spy);
    const int32_t fuse = rig.constants.AltMineExplodeTime;
    AltMineChip* mine = mineIn(rig, 1);
    EXPECT_EQ(mine->getColor(), nullptr);
    EXPECT_TRUE(mine->willActivateFromSwap(rig.field));
    rig.at(100, [&] { hitCell(rig, 1, HitSource::ID_MATCH, 5); });
    // Looked at one tick after the hit, so the check does not depend on whether the hit is applied
    // at once or later within its own tick.
    rig.at(101, [&] {
        EXPECT_EQ(mine->state(), AltMineChip::STATE_ACTIVATED);
        EXPECT_NE(mine->explosionTag(), 5) << "a match hit's tag is not taken";
        EXPECT_FALSE(mine->hardLock());
        EXPECT_TRUE(mine->crossExplode());
        EXPECT_FALSE(mine->isReactive());
        EXPECT_FALSE(mine->canLeaveActiveFrame());
        EXPECT_FALSE(mine->activate(rig.field, 0, HitSource::ID_COMBO, 0));
    });
    rig.at(100 + fuse - 1, [&] { EXPECT_TRUE(spy.created.empty()); });
    // Stops one tick after the explosion, before the rest is played out, because the decay
    // timestamp and the clam delay are to be read at this moment.
    rig.runUntil(100 + fuse + 1);
    // The tag is taken from the missile and then demanded of the explosion, so the two must share
    // it. With no missile launched, at() throws instead of reading past the end.
    const int32_t tag = spy.tags.at(0);
    const std::vector<std::string> spawned = {rig.constants.AltMine->id() + " id " +
                                              std::to_string(HitSource::ID_ALT_MINE) +
                                              " cell 1 mask 0 tag " + std::to_string(tag)};
    EXPECT_EQ(spy.spawned, spawned);
    EXPECT_EQ(
        spy.created,
        (std::vector<std::string>{"cell 0,1 type 1 colour - order 0/1 hit 10/0/16 origin 0,1"}));
    EXPECT_EQ(mine->getDecayTimestamp(), 100 + fuse + rig.constants.MineDecayTime);
    // Without the hard lock the mine does not hold back the clams.
    EXPECT_EQ(rig.field.clamManager().delayedUntil(), 0);
    rig.finish();
    std::vector<std::string> lines;
    for (const std::string& l : spy.lines()) {
        // Timestamps and turn ends are dropped, which leaves the order of the chip, explosion and
        // missile callbacks independent of the number of ticks played.
        if (l.find("onTimestamp") == std::string::npos && l.find("onTurnEnds") == std::string::npos)
            lines.push_back(l);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
                         "43 onChipProcs(Chip#1)",
                         "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
                         "23 onChipTriggersEventBegin(Chip#1, (chipevent:prealtmineExplosion))",
                         "24 onChipTriggersEventEnd()",
                         "23 onChipTriggersEventBegin(Chip#1, (chipevent:altMineExplosion))",
                         "25 onChipSpawnsExplosion(Chip#1, EngineCell#1, BombTrigger#1)",
                         "101 onMissileCreated(MissileTrigger#1, 0, 1)",
                         "44 onChipDestroyed(Chip#1, mine)",
                         "24 onChipTriggersEventEnd()",
                         // The cross around the mine's cell on a one-row board: above and below
                         // have no cell.
                         "115 onExplosionHitsCell(none, ExplosionPattern#1)",
                         "115 onExplosionHitsCell(EngineCell#2, ExplosionPattern#1)",
                         "115 onExplosionHitsCell(EngineCell#1, ExplosionPattern#1)",
                         "115 onExplosionHitsCell(EngineCell#3, ExplosionPattern#1)",
                         "115 onExplosionHitsCell(none, ExplosionPattern#1)",
                         "18 onExplosionPropagateBegin(BombTrigger#1, CellsPattern#1)",
                         "19 onExplosionPropagateEnd()",
                         "20 onExplosionDecays(BombTrigger#1)",
                         // The missile chooses after its launch delay, while the mine decays,
                         // and hits the cell on the left, drawn among the empty cells.
                         "102 onMissileLaunched(MissileTrigger#1)",
                         "27 onChipDecays(Chip#1)",
                         "99 onMissileHitBegin(MissileTrigger#1, EngineCell#2)",
                         "100 onMissileHitEnd()",
                     }));
    // Confirms that EngineCell#2 of the transcript is the cell at column 0.
    EXPECT_EQ(spy.hitCells, std::vector<EngineCell*>{rig.cell(0, 0)});
}

TEST(AltMineChipTest, ASwapFiresItAtOnceWithAFreshTagHardLockAndTheFlagsOfBothCells) {
    ChipRig rig;
    MissileSpy spy;
    rig.engine.setListener(&spy);
    makeJamSource(rig, 0);
    AltMineChip* mine = mineIn(rig, 1);
    // The fifth argument is false here and true below, with the rest unchanged; only the second
    // call may activate the mine.
    mine->onStartSwap(rig.field, rig.cell(0, 1), rig.cell(0, 0), nullptr, false, 0);
    EXPECT_EQ(mine->state(), AltMineChip::STATE_NORMAL) << "a walk swaps without firing";
    rig.at(100, [&] {
        // Peeked before the swap, since the swap is expected to take exactly this tag.
        const int32_t next = rig.field.peekNextTag();
        mine->onStartSwap(rig.field, rig.cell(0, 1), rig.cell(0, 0), nullptr, true, 0);
        EXPECT_EQ(mine->explosionTag(), next);
        // The jam lies in column 0 while the mine stands in column 1, so the flag can only have
        // come from the other cell of the swap.
        EXPECT_EQ(mine->extraHitFlags, HitSource::FLAG_JAM);
        EXPECT_TRUE(mine->hardLock());
    });
    const int32_t explodeAt = 100 + rig.constants.AltMineExplodeTime;
    // The clam delay is set in two stages. One tick after the explosion it ends at the explosion
    // plus ClamMineExtraLockTime; after the missile's hit it ends ClamToggleDelayFromMissileHit
    // after the arrival.
    rig.at(explodeAt + 1, [&] {
        EXPECT_EQ(rig.field.clamManager().delayedUntil(),
                  explodeAt + rig.constants.ClamMineExtraLockTime);
    });
    rig.finish();
    // A missile from a match holds the clams until its hit.
    ASSERT_EQ(spy.arrivals.size(), 1u);
    EXPECT_EQ(rig.field.clamManager().delayedUntil(),
              spy.lastArrival() + rig.constants.ClamToggleDelayFromMissileHit);
    // Ends in 17 where the plain hit gives 16, as the jam flag travels with the missile, and adds
    // that the missile comes from a match.
    EXPECT_EQ(spy.created,
              (std::vector<std::string>{
                  "cell 0,1 type 1 colour - order 0/1 hit 10/0/17 origin 0,1 from match"}));
}

// Activated directly with tag 42, the mine must keep that tag and hand it to its missile. Only the
// cross explosion is left out; the missile and the destruction stay.
TEST(AltMineChipTest, AnOmniSuperchargeTakesItsTagAndSetsOffNoCrossExplosion) {
    ChipRig rig;
    MissileSpy spy;
    rig.engine.setListener(&spy);
    AltMineChip* mine = mineIn(rig, 1);
    rig.at(100, [&] {
        EXPECT_TRUE(mine->activate(rig.field, 0, HitSource::ID_SUPERCHARGE_OMNI_HIT, 42));
    });
    rig.finish();
    EXPECT_EQ(spy.count("onChipSpawnsExplosion"), 0);
    EXPECT_EQ(spy.tags, (std::vector<int32_t>{42}));
    EXPECT_EQ(spy.count("onChipDestroyed(Chip#1, mine)"), 1) << "still hits and decays";
}

TEST(AltMineChipTest, MineWithMineHitsBothCellsOnceAndLaunchesThree) {
    ChipRig rig;
    MissileSpy spy;
    rig.engine.setListener(&spy);
    AltMineChip* mine = mineIn(rig, 0);
    AltMineChip* donor = mineIn(rig, 2);
    makeJamSource(rig, 2);
    // The donor has to be in its cell during the meld: it is the only argument that can tell the
    // mine its fused cell 0,2, and with it the jam flag lying there.
    mine->meldWithMine(rig.field, *donor);
    EXPECT_EQ(mine->type(), AltMineChip::TYPE_MINE);
    EXPECT_EQ(mine->fusedCell(), rig.cell(0, 2));
    EXPECT_EQ(mine->extraHitFlags, HitSource::FLAG_JAM);
    EXPECT_TRUE(mine->hardLock());
    rig.cell(0, 2)->extractChip(rig.field)->dispose();
    // A plain chip takes the donor's place after the meld, so that a hit on the fused cell leaves
    // a line in the transcript that can be counted.
    plainIn(rig, 2);
    rig.at(100, [&] {
        EXPECT_TRUE(mine->activate(rig.field, 0, HitSource::ID_COMBO, 0));
        EXPECT_EQ(mine->explodeTime(), rig.constants.AltMineMineExplodeTime);
    });
    rig.finish();
    // Three missiles numbered 0/3 to 2/3 start from the mine's cell 0,0, while their origin is the
    // fused cell 0,2.
    EXPECT_EQ(spy.created,
              (std::vector<std::string>{
                  "cell 0,0 type 1 colour - order 0/3 hit 10/0/17 origin 0,2 from match",
                  "cell 0,0 type 1 colour - order 1/3 hit 10/0/17 origin 0,2 from match",
                  "cell 0,0 type 1 colour - order 2/3 hit 10/0/17 origin 0,2 from match",
              }));
    EXPECT_EQ(spy.count("onApplyChipHitBegin(Chip#2"), 1) << "the fused cell is hit once";
}

TEST(AltMineChipTest, MineWithAVerticalLineLaunchesOneLineMissileTurnedByTheCombo) {
    ChipRig rig;
    MissileSpy spy;
    rig.engine.setListener(&spy);
    AltMineChip* mine = mineIn(rig, 1);
    NormalChip* line = plainIn(rig, 0);
    // Sets the two cells of the combo before the meld. Going from 0,0 to 0,1 gives the direction
    // right, which turns up again in the text of the missile.
    mine->setCombo(*rig.cell(0, 0), *rig.cell(0, 1), true);
    // The direction is passed separately, so a plain chip can stand in for the line.
    mine->meldWithLine(rig.field, *line, Direction::Vertical);
    EXPECT_EQ(mine->type(), AltMineChip::TYPE_LINE_V);
    EXPECT_EQ(mine->comboDirection(), &Side::Right);
    rig.cell(0, 0)->extractChip(rig.field)->dispose();
    rig.at(100, [&] {
        mine->activate(rig.field, 0, HitSource::ID_COMBO, 0);
        EXPECT_EQ(mine->explodeTime(), rig.constants.AltMineLineExplodeTime);
    });
    rig.finish();
    EXPECT_EQ(spy.created, (std::vector<std::string>{"cell 0,1 type 3 colour - order 0/1 hit "
                                                     "10/0/16 origin 0,0 from match towards "
                                                     "right reversed"}));
}

TEST(AltMineChipTest, TheSplashFiresWithoutHardLockAndTheFrameExitDisarms) {
    ChipRig rig;
    MissileSpy spy;
    rig.engine.setListener(&spy);
    AltMineChip* mine = mineIn(rig, 0);
    rig.at(100, [&] {
        // Uses the field's own queue. The splash activates the mine at once but takes no hard
        // lock, so the clam delay stays 0 to the end.
        mine->valeSplash(rig.field, rig.field.postTurnQueue());
        EXPECT_EQ(mine->state(), AltMineChip::STATE_ACTIVATED);
        EXPECT_FALSE(mine->hardLock());
    });
    rig.finish();
    EXPECT_EQ(rig.field.clamManager().delayedUntil(), 0);
    EXPECT_EQ(spy.created.size(), 1u);

    AltMineChip* other = mineIn(rig, 1);
    EXPECT_TRUE(other->isReadyToFall());
    // A pending supercharge alone must keep the mine from falling, before any activation.
    other->supercharge(rig.field, 500, &ActivationEvent::OmniCombo, 0, 0);
    EXPECT_FALSE(other->isReadyToFall());
    AltMineChip* third = mineIn(rig, 2);
    third->meldWithMine(rig.field, *other);
    EXPECT_TRUE(third->activate(rig.field, 0, HitSource::ID_MATCH, 0));
    // The mine is melded and activated by now, so the reset has four things to undo: state, type,
    // fused cell and tag.
    third->onLeaveActiveFrame();
    EXPECT_EQ(third->state(), AltMineChip::STATE_NORMAL);
    EXPECT_EQ(third->type(), AltMineChip::TYPE_NORMAL);
    EXPECT_EQ(third->fusedCell(), nullptr);
    EXPECT_EQ(third->explosionTag(), 0);
}

TEST(AltMineChipTest, TheRegistryRebuildsAnIdleMineFromItsId) {
    ChipRig rig;
    AltMineChip* mine = mineIn(rig, 0);
    // Activated before saving, so that the idle state checked at the end shows the activation is
    // not carried over by the archive.
    mine->activate(rig.field, 0, HitSource::ID_MATCH, 0);
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    // The id is stored ahead of the chip's own data because the reader needs it first, to let the
    // registry choose the class. The same reader then goes on to the chip.
    store.storeStringID("id", mine->getID());
    mine->save(store);
    store.finalize();
    // The buffer was just written to, so its position has to go back to the start before the
    // archive can be read.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    const std::string id = reader.readString("id", std::string()).value_or("");
    Chip* chip = engine::ChipRegistry::Make(rig.engine, id, reader);
    reader.finalize();
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(id, "altmine");
    EXPECT_EQ(chip->getKind(), &ChipKind::AltMine);
    EXPECT_EQ(chip->getDescription(), "altmine");
    EXPECT_EQ(static_cast<AltMineChip*>(chip)->state(), AltMineChip::STATE_NORMAL);
    // The rebuilt chip was not put into a cell and has to be released here; the mine it was saved
    // from stays on the board.
    chip->dispose();
}

}  // namespace
