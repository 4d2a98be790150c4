/*
 * Checks how the field times its locks and how it chooses colours. The tests put recording chips
 * of chosen colour slots on a small HitRig board, call the field directly, and read back release
 * timestamps, masks, chip lists or the chosen colour. An unlock comes from an event in the
 * engine's queue, so a test that needs to see one runs the queue up to that tick first. Choosing a
 * colour consumes random numbers; those tests copy the generator before the call and let
 * drewExactly replay the expected draws against the state the engine ended in.
 */
#include <gtest/gtest.h>

#include <memory>

#include "match3/engine/EngineColor.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/hit/HitFakes.h"
#include "match3/engine/hit/HitRig.h"
#include "match3/engine/math/CellsPattern.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Log = std::vector<std::string>;

// Whether the engine's generator is where `before` gets with nextInt(bound) for each bound, in
// order (one draw each, none for a bound of 1, barring rejections).
bool drewExactly(const EngineRNG& before, Match3Engine& engine, std::vector<int32_t> bounds) {
    // The replay runs on a copy and the drawn values are dropped, since just the resulting state
    // matters. Neither `before` nor the engine's generator moves, so one saved state can be tried
    // against several lists of bounds.
    EngineRNG model = before;
    for (int32_t bound : bounds)
        model.nextInt(bound);
    return model.stateToString() == engine.rng().stateToString();
}

// Names the chip by its row and column digits run together, so the one at (1, 2) is "12" in the
// log. The chip is returned so that a test can still change flags such as falling or capturable
// once it is on the board.
RecordingChip* colored(HitRig& rig, Log& log, int32_t row, int32_t column, int32_t slot) {
    RecordingChip* chip = RecordingChip::Make(log, std::to_string(row) + std::to_string(column));
    chip->setColor(rig.engine.colors().atIndex(slot));
    rig.at(row, column).putChip(rig.field, chip);
    return chip;
}

TEST(LocksTest, TheLaterCellLockWinsWithOneUnlockQueued) {
    HitRig rig(1, 1);
    EngineCell& cell = rig.at(0, 0);
    rig.field.lockCell(cell, 300);
    rig.field.lockCell(cell, 100);
    EXPECT_EQ(cell.releaseTimestamp, 300);
    rig.field.lockCell(cell, 500);
    EXPECT_EQ(cell.releaseTimestamp, 500);
    EXPECT_EQ(rig.engine.queue().getEventsUnordered().size(), 1u);
    // The event runs at 500, the latest end asked for, and not at 300, where the first lock would
    // have ended.
    EXPECT_EQ(rig.runQueued(1000), std::vector<int32_t>{500});
    EXPECT_FALSE(cell.isLocked());
}

TEST(LocksTest, LockCellMatchAlsoLocksTheChipsMatching) {
    Log log;
    HitRig rig(1, 1);
    RecordingChip* chip = colored(rig, log, 0, 0, 0);
    rig.field.lockCellMatch(rig.at(0, 0), 250);
    EXPECT_EQ(rig.at(0, 0).releaseTimestamp, 250);
    EXPECT_EQ(chip->matchLockEndTimestamp, 250);
}

TEST(LocksTest, RayLocksSoftAndHardOverAHole) {
    Log log;
    HitRig rig(1, 5);
    Field& f = rig.field;
    // Row 0: the start at column 0, chips at 1, 3 and 4, an empty cell at 2.
    for (int32_t column : {0, 1, 3, 4})
        colored(rig, log, 0, column, 0);
    // The last argument chooses between the soft and the hard ray. The soft one leaves all five
    // cells at 0, so the hard ray below starts on unlocked cells.
    f.applyRayLock(0, 0, 100, Side::Right, false);
    for (int32_t column = 0; column < 5; ++column)
        EXPECT_EQ(rig.at(0, column).releaseTimestamp, 0) << "a soft ray locks nothing";

    f.applyRayLock(0, 0, 100, Side::Right, true);
    const TimeDragEquation& drag = rig.constants().LineArrowDragEq;
    const int32_t base = 100 + rig.constants().ArrowLockTime;
    EXPECT_EQ(rig.at(0, 0).releaseTimestamp, 0) << "never the start cell";
    EXPECT_EQ(rig.at(0, 1).releaseTimestamp, base + drag.getSample(0));
    EXPECT_EQ(rig.at(0, 2).releaseTimestamp, 0) << "an empty cell needs no lock";
    // The hole still costs its travel time: column 3 waits for samples 0, 1 and 2, although column
    // 2 gets no lock itself.
    EXPECT_EQ(rig.at(0, 3).releaseTimestamp,
              base + drag.getSample(0) + drag.getSample(1) + drag.getSample(2));
    EXPECT_EQ(rig.at(0, 4).releaseTimestamp,
              base + drag.getSample(0) + drag.getSample(1) + drag.getSample(2) + drag.getSample(3));
}

TEST(LocksTest, ExplosionLocksAddPauseWavesAndSkipCellsThatNeedNoLock) {
    Log log;
    HitRig rig(1, 4);
    Field& f = rig.field;
    colored(rig, log, 0, 1, 0);
    colored(rig, log, 0, 3, 0);
    RecordingChip* falling = colored(rig, log, 0, 2, 0);
    falling->falling = true;
    // Column 0 holds no chip, so whatever lock it gets is due to the cover alone.
    rig.at(0, 0).putCover(f, RecordingCover::Make(f, log, "C", 1));
    auto first = std::make_shared<CellsPattern>(
        std::vector<const CellOffset*>{CellOffset::Get(0, 0), CellOffset::Get(0, 1)});
    auto second = std::make_shared<CellsPattern>(
        std::vector<const CellOffset*>{CellOffset::Get(0, 2), CellOffset::Get(0, 3)});
    ExplosionPattern pattern("test");
    pattern.addWave(10, first).addWave(20, nullptr).addWave(30, second);

    // Pauses add up along the pattern, starting from the given time: the first wave is due at 5 +
    // 10 = 15, the wave without cells brings the sum to 35 and locks nothing, and the last comes
    // at 35 + 30 = 65.
    f.applyExplosionLock(rig.at(0, 0), pattern, 5);
    EXPECT_EQ(rig.at(0, 0).releaseTimestamp, 15) << "a cover needs a lock";
    EXPECT_EQ(rig.at(0, 1).releaseTimestamp, 15);
    EXPECT_EQ(rig.at(0, 2).releaseTimestamp, 0) << "a chip still falling in";
    EXPECT_EQ(rig.at(0, 3).releaseTimestamp, 65) << "the pause counts for later waves";

    // Here the cells share one end, the time of the whole pattern, which is also returned: 100 +
    // 10 + 20 + 30 = 160. That is later than the 15 and 65 set above, so it replaces them. The
    // falling chip's cell is skipped again.
    EXPECT_EQ(f.applyExplosionSameLock(rig.at(0, 0), pattern, 100), 160);
    EXPECT_EQ(rig.at(0, 0).releaseTimestamp, 160);
    EXPECT_EQ(rig.at(0, 3).releaseTimestamp, 160);
    EXPECT_EQ(rig.at(0, 2).releaseTimestamp, 0);
}

TEST(LocksTest, ColourMatchLocksCountAndTheLastUnlockTouchesTheBoard) {
    HitRig rig(2, 2);
    Field& f = rig.field;
    // Both calls lock slot 1, as bit n of a mask stands for colour slot n. The locks are counted,
    // so the bit has to outlive the first unlock at 100 and go with the second at 200.
    f.lockMatchesForColor(0b10, 100);
    f.lockMatchesForColor(0b10, 200);
    EXPECT_EQ(f.getLockedMatchMask(), 0b10);
    rig.runQueued(100);
    EXPECT_EQ(f.getLockedMatchMask(), 0b10) << "one of two locks left";
    for (EngineCell* cell : f.activeCells)
        EXPECT_FALSE(cell->touched);
    rig.runQueued(200);
    EXPECT_EQ(f.getLockedMatchMask(), 0);
    for (EngineCell* cell : f.activeCells)
        EXPECT_TRUE(cell->touched) << "every active cell is scanned again";
    // No lock is left at this point, yet fast completion makes the mask read -1, which has every
    // bit set, so each colour counts as locked while it is on.
    f.setFastComplete(true);
    EXPECT_EQ(f.getLockedMatchMask(), -1);
    f.setFastComplete(false);

    // One call can lock several slots: 0b101 is slots 0 and 2, and both bits go at the same
    // unlock.
    f.lockSelectionForColor(0b101, 50);
    EXPECT_EQ(f.getLockedSelectionMask(), 0b101);
    rig.runQueued(50);
    EXPECT_EQ(f.getLockedSelectionMask(), 0);
}

TEST(LocksTest, UltimateAndHitChainLocksOnlyGrow) {
    HitRig rig(1, 1);
    Field& f = rig.field;
    f.lockUltimate(300);
    f.lockUltimate(100);
    EXPECT_EQ(f.getUltimateUnlockTime(), 300);
    EXPECT_TRUE(f.isUltimateLocked());
    // The result is the later of the time asked for and the end of the lock, so 50 is raised to
    // 300 while 400 stays as it is.
    EXPECT_EQ(f.adjustUltimateExplodeTime(50), 300);
    EXPECT_EQ(f.adjustUltimateExplodeTime(400), 400);
    f.lockHitChains(70);
    // Hit chains keep a limit of their own: 1 is raised to 70, not to the 300 of the ultimate lock
    // that still stands.
    EXPECT_EQ(f.adjustHitchainTime(1), 70);
    EXPECT_EQ(f.adjustHitchainTime(90), 90);
}

TEST(ColorChoiceTest, MostCapturableColourAndItsDraws) {
    Log log;
    HitRig rig(2, 3);
    Field& f = rig.field;
    // Slot 0 on three cells, slot 1 on two, slot 2 on one.
    colored(rig, log, 0, 0, 0);
    colored(rig, log, 0, 1, 0);
    colored(rig, log, 0, 2, 0);
    colored(rig, log, 1, 0, 1);
    colored(rig, log, 1, 1, 1);
    colored(rig, log, 1, 2, 2);

    // Round 1 over slots 1 and 2 (weights 2 and 1): nextInt(3), then nextInt(2) only when the
    // weight-1 colour came first (a remaining weight of 1 draws nothing).
    EngineRNG before = rig.engine.rng();
    // The counts differ, so the result is the same whatever is drawn. The draws settle just the
    // order in which colours are looked at, but they move the shared generator and are therefore
    // checked too.
    EXPECT_EQ(f.getMostCommonColorForCapture(0b110, 0, nullptr), rig.engine.colors().atIndex(1));
    EXPECT_TRUE(drewExactly(before, rig.engine, {3}) || drewExactly(before, rig.engine, {3, 2}));

    // Slot 0 preferred but selection-locked: round 1 is empty, round 2 runs over 1 and 2.
    f.lockSelectionForColor(0b1, 100);
    before = rig.engine.rng();
    EXPECT_EQ(f.getMostCommonColorForCapture(0b1, 0, nullptr), rig.engine.colors().atIndex(1));
    EXPECT_TRUE(drewExactly(before, rig.engine, {3}) || drewExactly(before, rig.engine, {3, 2}));

    // Every board colour locked: round 3 still finds one. Rounds 1 and 2 are empty; round 3
    // takes the weights 3, 2 and 1 in some drawn order, each draw bounded by the weight left.
    f.lockSelectionForColor(0b110, 100);
    before = rig.engine.rng();
    EXPECT_EQ(f.getMostCommonColorForCapture(0b111, 0, nullptr), rig.engine.colors().atIndex(0));
    // The first bound is 3 + 2 + 1 = 6, and each later one is what remains. Taking weight 3 first
    // leaves 3; then taking 2 leaves 1, which draws nothing, so {6, 3}, while taking 1 leaves 2,
    // so {6, 3, 2}. Starting with weight 2 leaves 4, and with weight 1 leaves 5.
    const std::vector<std::vector<int32_t>> orders = {{6, 3},    {6, 3, 2}, {6, 4},
                                                      {6, 4, 3}, {6, 5, 2}, {6, 5, 3}};
    int matches = 0;
    for (const auto& bounds : orders)
        matches += drewExactly(before, rig.engine, bounds) ? 1 : 0;
    EXPECT_GE(matches, 1) << "a state tells the number of draws, not their bounds";
    // Three colours take two or three draws, so a state one draw or four draws on must not match.
    EXPECT_FALSE(drewExactly(before, rig.engine, {6}));
    EXPECT_FALSE(drewExactly(before, rig.engine, {6, 5, 3, 2}));

    // Used omni colours leave the preferred set; forbidden colours leave every round.
    rig.runQueued(100);
    // The selection locks have ended by now, so the used mark alone keeps slot 0 out of round 1.
    f.onColorMaskUsedForOmniExplosion(0b1);
    EXPECT_EQ(f.getMostCommonColorForCapture(0b1, 0b110, nullptr), rig.engine.colors().atIndex(0))
        << "round 2 allows the used colour";
    // Null is a regular answer: with all three slots on the board forbidden, no round has a
    // candidate.
    EXPECT_EQ(f.getMostCommonColorForCapture(0, 0b111, nullptr), nullptr);
    EXPECT_EQ(f.findMostCommonColors(0, 0, nullptr), 0b1);
}

TEST(ColorChoiceTest, EqualCountsAreDecidedByTheDrawOrder) {
    Log log;
    HitRig rig(1, 2);
    Field& f = rig.field;
    colored(rig, log, 0, 0, 3);
    colored(rig, log, 0, 1, 4);
    EngineRNG before = rig.engine.rng();
    EngineRNG model = before;
    // Both weights are 1, so the single draw is nextInt(2), with 0 picking the lower slot. The
    // colour left over has weight 1 and draws nothing.
    const EngineColor* expected = rig.engine.colors().atIndex(model.nextInt(2) == 0 ? 3 : 4);
    EXPECT_EQ(f.getMostCommonColorForCapture(0b11000, 0, nullptr), expected)
        << "the first drawn of equal counts wins";
    EXPECT_TRUE(drewExactly(before, rig.engine, {2}));
    EXPECT_EQ(f.findMostCommonColors(0b11000, 0, nullptr), 0b11000)
        << "the mask holds every colour of the best count, with no draw";
    EXPECT_TRUE(drewExactly(before, rig.engine, {2}));
}

TEST(ColorChoiceTest, CapturedOrUnreachableChipsDoNotCount) {
    Log log;
    HitRig rig(1, 3);
    Field& f = rig.field;
    colored(rig, log, 0, 0, 0);
    colored(rig, log, 0, 1, 0)->capturable = false;
    colored(rig, log, 0, 2, 1);
    RecordingCover* shield = RecordingCover::Make(f, log, "S", 1);
    // Slot 0 loses its two chips for different reasons: one is not capturable, the other sits
    // under a cover that lets no action through.
    shield->actThrough = false;
    rig.at(0, 0).putCover(f, shield);
    EXPECT_EQ(f.getMostCommonColorForCapture(0b11, 0, nullptr), rig.engine.colors().atIndex(1))
        << "slot 0 has two chips on the board but none a capture takes";
}

TEST(ColorChoiceTest, ARoundWhoseColoursCountNothingPassesToTheNext) {
    Log log;
    HitRig rig(1, 4);
    Field& f = rig.field;
    // Slot 0 is preferred and on the board, so round 1 does have a colour to look at. A count of 0
    // must not win there, or the later rounds would never be reached.
    colored(rig, log, 0, 0, 0)->capturable = false;
    colored(rig, log, 0, 1, 1);
    colored(rig, log, 0, 2, 2);
    colored(rig, log, 0, 3, 2);
    EXPECT_EQ(f.getMostCommonColorForCapture(0b1, 0, nullptr), rig.engine.colors().atIndex(2))
        << "slot 0 counts 0 in round 1; round 2 counts slot 2's two chips above slot 1's one";
    EXPECT_EQ(f.findMostCommonColors(0b1, 0, nullptr), 0b100);
    EXPECT_EQ(f.findMostCommonColors(0b1, 0b100, nullptr), 0b10)
        << "a forbidden colour leaves round 2, where slot 1 is then the best";
}

TEST(ColorChoiceTest, CollectingTwoColoursKeepsBothInCallOrder) {
    Log log;
    HitRig rig(2, 2);
    Field& f = rig.field;
    RecordingChip* a0 = colored(rig, log, 0, 0, 0);
    RecordingChip* b0 = colored(rig, log, 0, 1, 1);
    RecordingChip* a1 = colored(rig, log, 1, 0, 1);
    RecordingChip* b1 = colored(rig, log, 1, 1, 0);
    f.collectChipsWithColor(rig.engine.colors().atIndex(1), nullptr);
    f.collectChipsWithColor(rig.engine.colors().atIndex(0), nullptr);
    f.collectChipsWithColor(nullptr, nullptr);
    // The list grows over the calls: first slot 1's chips (0,1) and (1,0), then slot 0's (0,0) and
    // (1,1), and nothing for the null colour. It stays until clearCollectedChips.
    EXPECT_EQ(f.getCollectChipsResult(), (std::vector<Chip*>{b0, a1, a0, b1}));
    // The mask names the slots to leave out: 0b10 drops slot 1, so slot 0's two chips remain.
    EXPECT_EQ(f.collectAllColoredChips(0b10, nullptr), (std::vector<Chip*>{a0, b1}));
    f.clearCollectedChips();
    EXPECT_TRUE(f.getCollectChipsResult().empty());
}

}  // namespace
