/*
 * Puts mines on row 0 of a test field, arms them by a hit or a direct activate(), and checks the
 * fuse, the missiles, the clam delay and the decay that follow. Actions and mid-flight checks are
 * queued on the rig at a tick with at(), and nothing queued happens until runUntil() or finish()
 * moves time forward. Results are then read from the mine, the field's running missiles and the
 * rig's event log. The last tests compare the mine with a regular chip over fishiness, colours and
 * reshuffling.
 */
#include <gtest/gtest.h>

#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/support/MissileRecords.h"

using namespace match3;
using namespace match3::testing;

namespace {

// The colour is an index into the engine's colour set. The same index is the bit position in the
// fused colour mask, so colours 0 and 3 give 1 | 8. Callers keep using the returned raw pointer
// after the cell has received the chip.
MineChip* mineIn(ChipRig& rig, int32_t column, int32_t color) {
    MineChip* mine = MineChip::Make(rig.field);
    mine->withColor(rig.engine.colors().atIndex(color));
    rig.cell(0, column)->putChip(rig.field, mine);
    return mine;
}

// Deals a hit of the source to the cell alone, as a match or a swap match would.
void hitCell(ChipRig& rig, int32_t column, int32_t source, int32_t tag) {
    // The hit is released as soon as it has been dealt, long before the fuse runs out, so later
    // checks read the hit source carried by the missile instead of this one.
    HitSource* hit = HitSource::Make(source, 0, tag, 0, rig.cell(0, column));
    rig.field.doSingleCellHit(rig.cell(0, column), hit);
    hit->dispose();
}

TEST(MineChipTest, AHitMineExplodesAfterItsFuseLaunchesOneMissileAndDecays) {
    ChipRig rig;
    const int32_t fuse = rig.constants.MineExplodeTime;
    const int32_t decay = rig.constants.MineDecayTime;
    MineChip* mine = mineIn(rig, 1, 2);
    // Tag 5 is nonzero so that the missile's tag can later be told apart from the tag of the hit
    // that set off the mine.
    rig.at(100, [&] { hitCell(rig, 1, HitSource::ID_MATCH, 5); });
    // Looks one tick after the hit, when the work of tick 100 is done. explodeTime() is the length
    // of the fuse, while the cell's releaseTimestamp is an absolute tick, 100 + fuse.
    rig.at(101, [&] {
        EXPECT_EQ(mine->state(), MineChip::STATE_ACTIVATED);
        EXPECT_EQ(mine->explodeTime(), fuse);
        EXPECT_NE(mine->explosionTag(), 0);
        EXPECT_FALSE(mine->hardLock());
        EXPECT_FALSE(mine->isReactive());
        EXPECT_FALSE(mine->canMatch());
        EXPECT_FALSE(mine->canLeaveActiveFrame());
        // An armed mine refuses a second activation, and the release time checked next is still
        // counted from 100, so the fuse is not restarted.
        EXPECT_FALSE(mine->activate(rig.field, 0, HitSource::ID_COMBO, 0));
        EXPECT_EQ(rig.cell(0, 1)->releaseTimestamp, 100 + fuse) << "locked until the explosion";
    });
    // The last tick of the fuse must still show no missile. Together with the next run, which
    // takes in tick 100 + fuse, this pins the explosion to that single tick.
    rig.at(100 + fuse - 1, [&] { EXPECT_TRUE(runningMissiles(rig.field).empty()); });
    rig.runUntil(100 + fuse + 1);
    EXPECT_EQ(
        missileLines(rig.field),
        (std::vector<std::string>{"cell 0,1 type 0 colour 2 order 0/1 hit 10/4/16 origin 0,1"}))
        << "the missile's copy of the hit bypasses protection";
    EXPECT_TRUE(mine->isDecaying());
    // Decay is counted from the explosion and not from the hit, hence both constants are added to
    // 100.
    EXPECT_EQ(mine->getDecayTimestamp(), 100 + fuse + decay);
    // The mine clears its tag once it has exploded, so the value has to be taken from the hit
    // source of the running missile. That must happen before finish(), while the missile is still
    // in flight.
    EXPECT_EQ(mine->explosionTag(), 0);
    const int32_t explosionTag = runningMissiles(rig.field).at(0)->hitSource->tag;
    EXPECT_NE(explosionTag, 0);
    EXPECT_NE(explosionTag, 5) << "the mine draws its own tag";
    // A plain match leaves the clams undelayed, unlike the swap match in the next test.
    EXPECT_EQ(rig.field.clamManager().delayedUntil(), 0);
    rig.finish();
    // The whole log is compared, so an extra, missing or reordered event fails the test. The
    // missile is created and the mine destroyed inside the mineExplosion event, whereas the launch
    // comes after that event has ended.
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{
                               "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
                               "43 onChipProcs(Chip#1)",
                               "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
                               "23 onChipTriggersEventBegin(Chip#1, (chipevent:premineExplosion))",
                               "24 onChipTriggersEventEnd()",
                               "23 onChipTriggersEventBegin(Chip#1, (chipevent:mineExplosion))",
                               "101 onMissileCreated(MissileTrigger#1, 0, 1)",
                               "44 onChipDestroyed(Chip#1, mine)",
                               "24 onChipTriggersEventEnd()",
                               // The missile chooses while the mine decays and hits after it.
                               "102 onMissileLaunched(MissileTrigger#1)",
                               "27 onChipDecays(Chip#1)",
                               "99 onMissileHitBegin(MissileTrigger#1, EngineCell#1)",
                               "100 onMissileHitEnd()",
                           }));
    EXPECT_EQ(rig.cell(0, 1)->incomingChip, nullptr);
}

// Only the hit source differs from the plain match above: it turns hardLock() on, delays the clams
// and flags the missile as coming from a match.
TEST(MineChipTest, ASwapMatchHardLocksTheClamsAndMarksTheMissileFromMatch) {
    ChipRig rig;
    const int32_t fuse = rig.constants.MineExplodeTime;
    MineChip* mine = mineIn(rig, 0, 0);
    rig.at(100, [&] { hitCell(rig, 0, HitSource::ID_SWAP_MATCH, 0); });
    rig.runUntil(101);
    EXPECT_TRUE(mine->hardLock());
    // The clams wait for the explosion plus an extra time, and the delay is already set one tick
    // after the hit, not when the mine goes off.
    EXPECT_EQ(rig.field.clamManager().delayedUntil(),
              100 + fuse + rig.constants.ClamMineExtraLockTime);
    rig.runUntil(100 + fuse + 1);
    const std::vector<const MissileTrigger*> missiles = runningMissiles(rig.field);
    ASSERT_EQ(missiles.size(), 1u);
    EXPECT_TRUE(missiles[0]->fromMatch);
}

TEST(MineChipTest, ASuperMineUsesItsOwnFuseHitsBothCellsAndLaunchesThreeMissiles) {
    auto constants = parseGameConstants();
    // The constants are changed before the rig is built from them. With a fuse of 4000 and
    // activation at 100, the explosion falls on tick 4100.
    constants->MineMineExplodeTime = 4000;
    ChipRig rig(1, 3, *constants);
    MineChip* mine = mineIn(rig, 0, 0);
    MineChip* donor = mineIn(rig, 2, 3);
    mine->meldWithMine(*donor);
    // Melding leaves the donor in its cell, so the test takes it out and disposes of it. The mine
    // must go on knowing the fused cell and both colours without the donor.
    rig.cell(0, 2)->extractChip(rig.field)->dispose();
    EXPECT_TRUE(mine->supermine());
    EXPECT_TRUE(mine->hardLock());
    EXPECT_EQ(mine->fusedCell(), rig.cell(0, 2));
    EXPECT_EQ(mine->get_fused_color_mask(), 1 | 8);
    rig.at(100, [&] { EXPECT_TRUE(mine->activate(rig.field, 0, HitSource::ID_COMBO, 0)); });
    rig.at(4099, [&] { EXPECT_FALSE(mine->isDecaying()); });
    rig.runUntil(4101);
    // The two colours take turns: colour 0 has orders 0 and 2, colour 3 has order 1. The lines are
    // listed by colour and not by launch order, and all three missiles start from the fused cell
    // 0,2.
    EXPECT_EQ(missileLines(rig.field),
              (std::vector<std::string>{
                  "cell 0,0 type 0 colour 0 order 0/3 hit 10/8/16 origin 0,2 from match",
                  "cell 0,0 type 0 colour 0 order 2/3 hit 10/8/16 origin 0,2 from match",
                  "cell 0,0 type 0 colour 3 order 1/3 hit 10/8/16 origin 0,2 from match",
              }));
    EXPECT_EQ(rig.field.clamManager().delayedUntil(), 4100 + rig.constants.ClamMineExtraLockTime);
    rig.finish();
    // Two mines went into the explosion, yet it counts as one proc.
    EXPECT_EQ(rig.count("onChipProcs"), 1);
}

TEST(MineChipTest, AFallingMineExplodesLaterByItsRemainingFall) {
    ChipRig rig;
    const int32_t fuse = rig.constants.MineExplodeTime;
    MineChip* mine = mineIn(rig, 0, 1);
    // The mine was put in column 0 with colour 1 and falls to column 1, which is the cell whose
    // release is checked below.
    mine->startFall(rig.field, *rig.cell(0, 1));
    const int32_t landing = mine->fallEndTimestamp;
    // Without a fall time above zero the sum below would equal the plain fuse and the test would
    // show nothing.
    ASSERT_GT(landing, 0);
    EXPECT_TRUE(mine->activate(rig.field, 0, HitSource::ID_MATCH, 0));
    EXPECT_EQ(rig.cell(0, 1)->releaseTimestamp, landing + fuse);
    // runUntil() stops short of the tick it is given. With a landing at 300 and a fuse of 1000,
    // running until 1300 shows no missile and running until 1301 shows one.
    rig.runUntil(landing + fuse);
    EXPECT_TRUE(runningMissiles(rig.field).empty());
    rig.runUntil(landing + fuse + 1);
    EXPECT_EQ(runningMissiles(rig.field).size(), 1u);
}

TEST(MineChipTest, ASuperchargedMineDoesNotFallAndLeavingTheFrameDisarmsIt) {
    ChipRig rig;
    MineChip* mine = mineIn(rig, 0, 0);
    EXPECT_TRUE(mine->isReadyToFall());
    mine->supercharge(rig.field, 500, &ActivationEvent::OmniCombo, 0, 0);
    EXPECT_FALSE(mine->isReadyToFall());
    MineChip* other = mineIn(rig, 1, 1);
    // The other mine is melded and armed first, so that leaving the frame has a state, a fused
    // cell and a tag to clear.
    other->meldWithMine(*mine);
    EXPECT_TRUE(other->activate(rig.field, 0, HitSource::ID_MATCH, 0));
    other->onLeaveActiveFrame();
    EXPECT_EQ(other->state(), MineChip::STATE_NORMAL);
    EXPECT_FALSE(other->supermine());
    EXPECT_EQ(other->fusedCell(), nullptr);
    EXPECT_EQ(other->explosionTag(), 0);
}

TEST(MineChipTest, AFishyChipRaisesTheLiquidOnceAndOnlyWithTheBubblesOverride) {
    // Each pass builds its own rig, so the event counts start from zero.
    for (bool bubbles : {true, false}) {
        ChipRig rig;
        rig.field.setBubblesOverride(bubbles);
        MineChip* mine = mineIn(rig, 0, 0);
        mine->makeFishy();
        NormalChip* plain = NormalChip::Make(rig.field);
        plain->withColor(rig.engine.colors().atIndex(1));
        plain->makeFishy();
        rig.cell(0, 2)->putChip(rig.field, plain);
        EXPECT_TRUE(Chip::IsFishy(mine));
        rig.at(10, [&] { mine->activate(rig.field, 0, HitSource::ID_MATCH, 0); });
        rig.at(20, [&] { plain->destroy(rig.field, 100, &ChipDestroyReason::Match); });
        rig.finish();
        // One rise comes from activating the mine and one from destroying the regular chip, which
        // makes 2. Without the override there are none, though both chips still proc.
        EXPECT_EQ(rig.count("onBubbleIncreasesLiquid"), bubbles ? 2 : 0) << bubbles;
        EXPECT_EQ(rig.count("onChipProcs"), 2);
    }
}

TEST(MineChipTest, ColourAcceptanceAndTheRegularChipsAnswers) {
    ChipRig rig;
    ColorSet& colors = rig.engine.colors();
    MineChip* mine = mineIn(rig, 0, 0);
    NormalChip* plain = NormalChip::Make(rig.field);
    plain->withColor(colors.atIndex(0));
    rig.cell(0, 1)->putChip(rig.field, plain);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(mine->willAcceptColor(colors.atIndex(i))) << i;
        EXPECT_TRUE(plain->willAcceptColor(colors.atIndex(i))) << i;
    }
    // The super colour separates the two kinds: a regular chip takes it, a mine does not.
    EXPECT_FALSE(mine->willAcceptColor(colors.getSuperColor()));
    EXPECT_TRUE(plain->willAcceptColor(colors.getSuperColor()));
    EXPECT_FALSE(plain->willAcceptColor(nullptr));
    EXPECT_EQ(plain->willAcceptChocolate(), 2);
    EXPECT_EQ(mine->willAcceptChocolate(), 1);
    EXPECT_TRUE(plain->canReshuffle(false));
    plain->makeFishy();
    // A fishy regular chip is reshuffled only when the argument is true. A mine refuses even then.
    EXPECT_FALSE(plain->canReshuffle(false));
    EXPECT_TRUE(plain->canReshuffle(true));
    EXPECT_FALSE(mine->canReshuffle(true));
    EXPECT_TRUE(plain->isMorphedWithBonus());
    // The chip is still read after destroy(), which must have ended its bonus state but kept its
    // kind and description.
    plain->destroy(rig.field, 100, &ChipDestroyReason::Match);
    EXPECT_FALSE(plain->isMorphedWithBonus());
    EXPECT_EQ(plain->getKind(), &ChipKind::Regular);
    EXPECT_EQ(mine->getKind(), &ChipKind::Mine);
    EXPECT_EQ(plain->getDescription(), "regular");
    EXPECT_TRUE(plain->needsColor() == false);
}

}  // namespace
