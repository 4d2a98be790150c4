/*
 * Exercises the timed state of a chip: protection, match lock, decay, supercharge and fall, along
 * with the captures that follow a chip and the reset at a new turn. A test usually rests a chip in
 * a cell of a ChipRig, starts timers that queue events on the engine, advances the simulation and
 * then reads the chip's fields or the listener's transcript. Simulation stops short of the tick it
 * is given, so the effect of an event at tick N is checked after running until N + 1. Events that
 * share a tick are ordered by layer, which several checks depend on.
 */
#include <gtest/gtest.h>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/ChipEventID.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/IChipCapture.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/tagging/Tagged.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/observer/ChipDestroyReason.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Each chip gets colour slot 0, so three of them side by side could match. A test that rests
// several in one row has to leave a gap.
NormalChip* restingChip(ChipRig& rig, EngineCell* cell) {
    NormalChip* chip = NormalChip::Make(rig.field);
    chip->withColor(rig.engine.colors().atIndex(0));
    cell->putChip(rig.field, chip);
    return chip;
}

// Only asks whether the chip would accept a hit. Apart from the flags, the HitSource keeps its
// default values.
bool takes(ChipRig& rig, Chip* chip, int32_t flags) {
    HitSource hit;
    hit.flags = flags;
    return chip->willAcceptHit(rig.field, hit);
}

TEST(ChipTimersTest, ProtectionRefusesHitsThatDoNotIgnoreItAndSpawnProtectionRefusesAll) {
    // A gap keeps the three chips of one colour from matching once the protections end.
    ChipRig rig(1, 4);
    Chip* plain = restingChip(rig, rig.cell(0, 0));
    Chip* spawn = restingChip(rig, rig.cell(0, 1));
    Chip* open = restingChip(rig, rig.cell(0, 3));
    plain->protect(rig.field, 1000);
    spawn->protectSpawn(rig.field, 1000);

    struct Row {
        int32_t flags;
        bool plain, spawn;
    };
    // Plain protection gives way to FLAG_DESTROY and FLAG_BYPASS_PROTECTION but not to FLAG_JAM or
    // a hit without flags. Spawn protection refuses all four.
    const Row rows[] = {{0, false, false},
                        {HitSource::FLAG_DESTROY, true, false},
                        {HitSource::FLAG_BYPASS_PROTECTION, true, false},
                        {HitSource::FLAG_JAM, false, false}};
    for (const Row& row : rows) {
        EXPECT_EQ(takes(rig, plain, row.flags), row.plain) << row.flags;
        EXPECT_EQ(takes(rig, spawn, row.flags), row.spawn) << row.flags;
        EXPECT_TRUE(takes(rig, open, row.flags));
    }
    // Either protection also keeps the chip out of matches, while the unprotected chip of the same
    // colour can match.
    EXPECT_FALSE(plain->canMatch());
    EXPECT_FALSE(spawn->canMatch());
    EXPECT_TRUE(open->canMatch());

    rig.runUntil(1001);
    for (const Row& row : rows) {
        EXPECT_TRUE(takes(rig, plain, row.flags));
        EXPECT_TRUE(takes(rig, spawn, row.flags));
    }
    // An end of 0 means no protection is running; the unprotect event at tick 1000 put it back.
    EXPECT_EQ(plain->protectionEndTimestamp, 0);
    EXPECT_FALSE(spawn->protectionSpawn);
    EXPECT_TRUE(plain->canMatch());
    EXPECT_TRUE(spawn->canMatch());
}

TEST(ChipTimersTest, SpawnProtectionKeepsMatchingOffUntilBothUnprotectAndMatchUnlockRan) {
    ChipRig rig;
    Chip* chip = restingChip(rig, rig.cell(0, 0));
    chip->protectSpawn(rig.field, 1000);
    chip->lockMatching(rig.field, 3000);
    // The unprotect at 1000 has run by now, but the lock set to 3000 has not ended. Matching needs
    // both to be over.
    rig.runUntil(1001);
    EXPECT_EQ(chip->protectionEndTimestamp, 0);
    EXPECT_FALSE(chip->canMatch()) << "still match-locked";
    rig.runUntil(3001);
    EXPECT_TRUE(chip->canMatch());
}

// A protection extended while its first unprotect event is queued lasts until its new end:
// the earlier event finds a later end and leaves it.
TEST(ChipTimersTest, AnExtendedProtectionIsNotCutShortByTheEarlierUnprotect) {
    ChipRig rig;
    Chip* chip = restingChip(rig, rig.cell(0, 0));
    chip->protect(rig.field, 1000);
    chip->protect(rig.field, 3000);
    chip->protect(rig.field, 2000);
    // The requested ends were 1000, 3000 and 2000, and the latest one wins whatever the order of
    // the calls.
    EXPECT_EQ(chip->protectionEndTimestamp, 3000) << "an earlier end changes nothing";
    // At 2500 the ends 1000 and 2000 have both passed, yet the protection must still hold until
    // 3000.
    rig.runUntil(2500);
    EXPECT_EQ(chip->protectionEndTimestamp, 3000);
    EXPECT_FALSE(takes(rig, chip, 0));
    rig.runUntil(3001);
    EXPECT_EQ(chip->protectionEndTimestamp, 0);
    EXPECT_TRUE(takes(rig, chip, 0));
}

TEST(ChipTimersTest, MatchLockKeepsALongerPendingUnlockAndReplacesAShorterOne) {
    ChipRig rig;
    Chip* chip = restingChip(rig, rig.cell(0, 0));
    chip->lockMatching(rig.field, 2000);
    // The raw pointer is kept to tell whether later calls reuse this event object or queue
    // another.
    EventChipTick* first = chip->matchLockEndEvent.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLayer(), Event::LAYER_UNLOCK);
    // 1500 comes before the pending 2000, so the call keeps the same event and its tick.
    chip->lockMatching(rig.field, 1500);
    EXPECT_EQ(chip->matchLockEndEvent.get(), first);
    EXPECT_EQ(first->getTimestamp(), 2000);
    // 2500 is later than 2000, so a new unlock takes over. The pointer in first is not used from
    // here on, since the replacement may release that event.
    chip->lockMatching(rig.field, 2500);
    ASSERT_NE(chip->matchLockEndEvent.get(), nullptr);
    EXPECT_EQ(chip->matchLockEndEvent->getTimestamp(), 2500);
    EXPECT_EQ(chip->matchLockEndTimestamp, 2500);
    EXPECT_FALSE(chip->canMatch());

    // Unlocking by hand at tick 0 does not wait for 2500: it clears the end and takes the pending
    // event out of the chip's list.
    chip->unlockMatching(rig.field);
    EXPECT_EQ(chip->matchLockEndTimestamp, 0);
    EXPECT_FALSE(chip->matchLockEndEvent);
    EXPECT_TRUE(chip->canMatch());
    EXPECT_TRUE(chip->canLeaveActiveFrame()) << "no event left in the chip's list";
    // With no lock pending, a second unlock changes nothing.
    chip->unlockMatching(rig.field);
    EXPECT_EQ(chip->matchLockEndTimestamp, 0);
}

TEST(ChipTimersTest, DestroyStartsTheDecayOnceAndTheDecayEmptiesTheCell) {
    ChipRig rig;
    EngineCell* cell = rig.cell(0, 1);
    Chip* chip = restingChip(rig, cell);
    // The delay counts from the tick of the call: 100 + 500 puts the decay at 600. The actions
    // capture locals by reference and run inside finish(), so those locals must stay in scope
    // until then.
    rig.at(100, [&] { chip->destroy(rig.field, 500, &ChipDestroyReason::Match); });
    // The chip is already decaying, so this call neither moves the end to 2200 nor replaces the
    // reason; the transcript reports a single destruction, with match.
    rig.at(200, [&] { chip->destroy(rig.field, 2000, &ChipDestroyReason::Line); });
    rig.at(300, [&] {
        EXPECT_TRUE(chip->isDecaying());
        EXPECT_EQ(chip->getDecayTimestamp(), 600);
        // The comparison is strict: a decay at 600 comes before 601 but not before 600.
        EXPECT_TRUE(chip->willDecayBefore(601));
        EXPECT_FALSE(chip->willDecayBefore(600));
        EXPECT_FALSE(chip->isReactive());
        EXPECT_FALSE(chip->canMatch());
        // Even FLAG_DESTROY, which gets through plain protection, is refused once the decay has
        // begun.
        EXPECT_FALSE(takes(rig, chip, HitSource::FLAG_DESTROY));
        EXPECT_EQ(cell->incomingChip, chip) << "a decaying chip still occupies its cell";
    });
    rig.finish();
    EXPECT_EQ(rig.count("onChipDestroyed"), 1);
    EXPECT_TRUE(rig.heard("onChipDestroyed(Chip#1, match)"));
    EXPECT_EQ(rig.count("onChipProcs(Chip#1)"), 1);
    EXPECT_EQ(rig.count("onChipDecays(Chip#1)"), 1);
    EXPECT_EQ(cell->incomingChip, nullptr);
    EXPECT_EQ(cell->currentChip, nullptr);
}

TEST(ChipTimersTest, SuperchargeHitsWithTheSourceOfItsReasonAndItsTag) {
    struct Row {
        const ActivationEvent* reason;
        // The value expected in superchargeType, which is derived from the reason. Reasons without
        // a source of their own, and a null reason, give 0.
        int32_t source;
    };
    const Row rows[] = {
        {&ActivationEvent::OmniCombo, 6},          {&ActivationEvent::OmniRegular, 6},
        {&ActivationEvent::AltOmniCombo, 6},       {&ActivationEvent::AltOmniRegular, 6},
        {&ActivationEvent::TintCombo, 4},          {&ActivationEvent::UltimateDelay, 0},
        {&ActivationEvent::BombAfterExplosion, 0}, {nullptr, 0}};
    // Each row builds its own rig, so ticks, tags and the chip's number in the transcript start
    // afresh and "Chip#1" holds for every row.
    for (const Row& row : rows) {
        ChipRig rig;
        Chip* chip = restingChip(rig, rig.cell(0, 0));
        // The supercharge fires after 400 ticks. The 0 before the flags means that no tag is
        // given.
        chip->supercharge(rig.field, 400, row.reason, 0, HitSource::FLAG_JAM);
        EXPECT_EQ(chip->superchargeType, row.source);
        EXPECT_TRUE(chip->supercharged);
        EXPECT_TRUE(chip->superchargeCarrier);
        EXPECT_FALSE(chip->isReactive());
        EXPECT_FALSE(chip->canLeaveActiveFrame());
        // Peeking does not use the tag up, so the hit at tick 400 should be the one to receive it.
        const int32_t freshTag = rig.field.peekNextTag();
        // This action runs in the NORMAL layer of the very tick at which the supercharge is due,
        // and still finds the chip charged.
        rig.at(400, [&] { EXPECT_TRUE(chip->supercharged) << "the hit comes after the layer"; });
        rig.runUntil(401);
        EXPECT_TRUE(Tagged::ContainsTag(chip->tagged, freshTag))
            << "a supercharge without a tag hits with a fresh one";
        EXPECT_FALSE(chip->supercharged);
        EXPECT_FALSE(chip->superchargeCarrier);
        // The hit's tag stays recorded in the chip's tagged list, but the chip's own tag is
        // cleared after the hit.
        EXPECT_EQ(chip->ownTag, 0);
        EXPECT_TRUE(chip->isDecaying()) << "the chip took its own hit";
        EXPECT_TRUE(rig.heard("onChipSuperchargeHitBegin(Chip#1)"));
        EXPECT_TRUE(rig.heard("onChipSuperchargeHitEnd()"));
    }
}

TEST(ChipTimersTest, SuperchargeWithATagHitsWithThatTag) {
    ChipRig rig;
    Chip* chip = restingChip(rig, rig.cell(0, 0));
    chip->supercharge(rig.field, 0, &ActivationEvent::TintCombo, 42, 0);
    // While the supercharge is pending, makeTag returns the tag it was given and does not draw a
    // new one.
    EXPECT_EQ(chip->makeTag(rig.field, false), 42);
    // With a delay of 0 the hit is due at tick 0, so running until 1 is enough.
    rig.runUntil(1);
    EXPECT_TRUE(Tagged::ContainsTag(chip->tagged, 42));
    EXPECT_EQ(rig.count("onChipSupercharged(Chip#1, 0, (activationevent:TintCombo))"), 1);
}

TEST(ChipTimersTest, AnUnknownChipEventStopsTheEngineWithItsTextForm) {
    // An ID made up for this test, which no chip handles. Its name reappears in the error text as
    // "(event:bogus)".
    static const ChipEventID Bogus{"bogus"};
    ChipRig rig;
    Chip* chip = restingChip(rig, rig.cell(0, 0));
    rig.field.queueChipEventAfter(chip, Bogus, 10);
    try {
        rig.runUntil(100);
        FAIL() << "no error";
    } catch (const EngineInternalError& e) {
        EXPECT_EQ(e.code(), "assertion_failed");
        EXPECT_STREQ(e.what(), "Unhandled chip event '(event:bogus)'");
    }
}

TEST(ChipTimersTest, TimersAfterAFallWaitForItsEndAndLockTheTarget) {
    ChipRig rig;
    EngineCell* from = rig.cell(0, 0);
    EngineCell* to = rig.cell(0, 1);
    Chip* chip = restingChip(rig, from);
    chip->startFall(rig.field, *to);
    // The delay is added to the end of the fall, and the target cell's release moves to the same
    // tick, so the cell stays taken until the timer is due.
    EventChipTick* after = rig.field.queueChipEventAfterFall(chip, Chip::UnprotectID, 300);
    EXPECT_EQ(after->getTimestamp(), chip->fallEndTimestamp + 300);
    EXPECT_EQ(to->releaseTimestamp, chip->fallEndTimestamp + 300);
    // The ordinary variant ignores the fall and counts from the current tick, which is still 0
    // because nothing has been simulated.
    EventChipTick* plain = rig.field.queueChipEventAfter(chip, Chip::UnprotectID, 300);
    EXPECT_EQ(plain->getTimestamp(), 300);
    EXPECT_EQ(plain->getLayer(), Event::LAYER_CHIP_TICK);
}

// A capture that writes each call to a log shared with other holders, so the order of calls can be
// compared. The log is held by reference and must outlive the holder. A null cell is written as
// "-", so being put into column 2 from nowhere reads "->2".
class Holder : public IChipCapture {
public:
    Holder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void onChipDestroyed(Chip* chip) override {
        log_.push_back(name_ + " destroyed");
        if (dropSelf)
            chip->removeCapture(this);
    }
    void onChipChangesCell(Chip* chip, EngineCell* from, EngineCell* to) override {
        log_.push_back(name_ + " moved " + (from ? std::to_string(from->column) : "-") + ">" +
                       (to ? std::to_string(to->column) : "-"));
        if (dropSelf)
            chip->removeCapture(this);
    }
    // When set, the holder removes itself from inside the callback, while the chip is still
    // notifying its captures.
    bool dropSelf = false;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(ChipTimersTest, CapturesHearNewestFirstAndMayLeaveDuringTheirCall) {
    ChipRig rig;
    std::vector<std::string> log;
    Holder first(log, "first"), second(log, "second"), third(log, "third");
    EngineCell* cell = rig.cell(0, 0);
    Chip* chip = restingChip(rig, cell);
    EXPECT_TRUE(chip->canLeaveActiveFrame());
    chip->addCapture(&first);
    chip->addCapture(&second);
    chip->addCapture(&third);
    // Adding a capture twice does not make it count twice: after the single removal below, second
    // hears nothing.
    chip->addCapture(&second);
    EXPECT_FALSE(chip->canLeaveActiveFrame());
    chip->removeCapture(&second);
    third.dropSelf = true;
    // third hears first as the newest and drops out during its call; first must still be reached
    // after it.
    Chip* out = cell->extractChip(rig.field);
    EXPECT_EQ(log, (std::vector<std::string>{"third moved 0>-", "first moved 0>-"}));
    log.clear();
    rig.cell(0, 2)->putChip(rig.field, out);
    EXPECT_EQ(log, (std::vector<std::string>{"first moved ->2"}));
    log.clear();
    chip->addCapture(&second);
    rig.cell(0, 2)->extractChip(rig.field);
    // Drops the entries from the extraction, so the log ends up with only the calls made by
    // dispose.
    log.clear();
    out->dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"second destroyed", "first destroyed"}));
}

TEST(ChipTimersTest, ADecayMidFallCancelsEveryPendingEventOfTheChip) {
    ChipRig rig(3, 1);
    EngineCell* from = rig.cell(0, 0);
    EngineCell* to = rig.cell(1, 0);
    Chip* chip = restingChip(rig, from);
    chip->startFall(rig.field, *to);
    // These timers are due at 5000, 7000 and 6000, all long after the decay at 100, so any event
    // left uncancelled would show up as a later end time.
    chip->protect(rig.field, 5000);
    chip->lockMatching(rig.field, 7000);
    chip->supercharge(rig.field, 6000, nullptr, 0, 0);
    chip->destroy(rig.field, 100, &ChipDestroyReason::Other);
    rig.finish();
    EXPECT_EQ(rig.lines(),
              (std::vector<std::string>{"61 onChipSupercharged(Chip#1, 6000, none)",
                                        "44 onChipDestroyed(Chip#1, other)",
                                        "43 onChipProcs(Chip#1)", "27 onChipDecays(Chip#1)"}));
    EXPECT_EQ(rig.now(), 100) << "nothing of the chip ran after its decay";
    // The chip was on its way between two cells, so the decay has to clear it from both the source
    // and the target.
    for (EngineCell* cell : {from, to}) {
        EXPECT_EQ(cell->incomingChip, nullptr);
        EXPECT_EQ(cell->currentChip, nullptr);
        EXPECT_EQ(cell->outgoingChip(), nullptr);
    }
}

TEST(ChipTimersTest, TheTurnStartResetsThePerTurnState) {
    ChipRig rig;
    Chip* chip = restingChip(rig, rig.cell(0, 0));
    // The state is set during a running turn, so it has to last to the end of that turn.
    rig.at(10, [&] {
        chip->swapped = true;
        chip->makeTag(rig.field);
        chip->tagged = Tagged::Add(chip->tagged, 3);
        chip->protect(rig.field, 50);
    });
    rig.finish();
    // Finishing a turn leaves the flag and the tag alone; beginNextTurn is what resets them.
    EXPECT_TRUE(chip->swapped);
    EXPECT_NE(chip->ownTag, 0);
    rig.engine.beginNextTurn();
    EXPECT_FALSE(chip->swapped);
    EXPECT_EQ(chip->ownTag, 0);
    EXPECT_EQ(chip->tagged, nullptr);
    EXPECT_EQ(chip->protectionEndTimestamp, 0);
    EXPECT_TRUE(chip->active);
    EXPECT_EQ(chip->firstEvent, nullptr);
    EXPECT_EQ(chip->currentCell, rig.cell(0, 0)) << "the binding stays";
}

TEST(ChipTimersTest, BonusModesAndChipKindsCompareByOrder) {
    EXPECT_EQ(FindBonusMode("alternate"), BonusMode::Alternate);
    EXPECT_EQ(FindBonusMode("default"), BonusMode::Default);
    EXPECT_FALSE(FindBonusMode(""));
    // Mine and AltMine share a rank: neither is greater than the other, and Compare gives 0.
    EXPECT_FALSE(ChipKind::Greater(&ChipKind::Mine, &ChipKind::AltMine));
    EXPECT_FALSE(ChipKind::Greater(&ChipKind::AltMine, &ChipKind::Mine));
    EXPECT_EQ(ChipKind::Compare(&ChipKind::Mine, &ChipKind::AltMine), 0);
    // Null is a valid argument and ranks below Regular; two nulls compare as equal.
    EXPECT_TRUE(ChipKind::Greater(&ChipKind::Regular, nullptr));
    EXPECT_FALSE(ChipKind::Greater(nullptr, &ChipKind::Regular));
    EXPECT_EQ(ChipKind::Compare(nullptr, nullptr), 0);
    EXPECT_EQ(ChipKind::Compare(nullptr, &ChipKind::Regular), -1);
    EXPECT_EQ(ChipKind::Compare(&ChipKind::Regular, nullptr), 1);
    // Being an alternate kind does not decide the rank: Tint stands above AltOmni, while AltBomb
    // stands above Line.
    EXPECT_GT(ChipKind::Compare(&ChipKind::Tint, &ChipKind::AltOmni), 0);
    EXPECT_TRUE(ChipKind::Greater(&ChipKind::AltBomb, &ChipKind::Line));
    EXPECT_EQ(ChipKind::Find("altline"), &ChipKind::AltLine);
    // Looking up a name that no kind has gives null and raises no error.
    EXPECT_EQ(ChipKind::Find("wafer"), nullptr);
}

}  // namespace
