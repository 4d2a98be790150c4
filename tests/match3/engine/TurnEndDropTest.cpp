/*
 * Checks what remains after a turn ends while events are still queued. Each test installs an
 * onTurnCleanup hook that starts work due at later ticks, and runToEnd then finishes the turn with
 * that work pending. The first test queues one holder of each sort, such as locks, a chip decay, a
 * trigger and a match group, and verifies that its references and masks are cleared. The second
 * starts three stacked falls and verifies that the chips land. Both expect the engine to be ready
 * for the next move afterwards.
 */
#include <gtest/gtest.h>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/ICellTrigger.h"
#include "match3/engine/match/EventHitMatchGroup.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/trigger/Trigger.h"

using namespace match3;
using namespace match3::testing;

namespace {

// An effect that watches one cell until it is disposed, like an explosion wave.
class WatchingTrigger : public Trigger, public ICellTrigger {
public:
    // Registers with the cell on construction, so the cell points at this object until dispose
    // removes it. The flag belongs to the test and has to outlive the trigger.
    WatchingTrigger(EngineCell& cell, bool& disposed) : cell_(cell), disposed_(disposed) {
        cell.addTrigger(this);
    }
    void onChipArrived(Field&, EngineCell&, Chip&) override {}
    void onCoverArrived(Field&, EngineCell&, Cover&) override {}
    void dispose() override {
        // Both registrations are undone while the object still exists, and the flag is set before
        // the delete because no member may be touched after it. An instance must therefore come
        // from new.
        releaseTrigger();
        cell_.removeTrigger(this);
        disposed_ = true;
        delete this;
    }

private:
    EngineCell& cell_;
    bool& disposed_;
};

// Reaching the finish from the turn clean-up skips the event loop, so whatever the clean-up
// queued is still pending when the turn ends. Every dropped event must let go of what it
// holds.
TEST(TurnEndDropTest, EventsDroppedAtTheTurnsEndReleaseWhatTheyHold) {
    KernelRig rig;
    rig.start();
    Field& field = rig.engine.field();
    EngineCell* locked = field.makeCell(0, 0);
    EngineCell* withChip = field.makeCell(0, 1);
    EngineCell* decaying = field.makeCell(0, 2);
    FakeChip* matchLocked = FakeChip::Make();
    FakeChip* destroyed = FakeChip::Make();
    withChip->putChip(field, matchLocked);
    decaying->putChip(field, destroyed);
    bool triggerDisposed = false;
    // Counted once both chips exist, so a later drop of one can only be the destroyed chip.
    const int chipsBefore = FakeChip::Live;

    rig.hooks.onTurnCleanup = [&] {
        field.lockCell(*locked, 1000);
        field.lockThroughCell(*locked, 2000);
        // The three colour locks use different bit masks, here bits 0 and 2, then bit 1, then bit
        // 2. Each has its own mask in the field, and all three must read 0 at the end.
        field.lockMatchesForColor(0b101, 1000);
        field.lockGenerationForColor(0b010, 1000);
        field.lockSelectionForColor(0b100, 1000);
        matchLocked->lockMatching(field, 1000);
        destroyed->destroy(field, 800, nullptr);
        auto* trigger = new WatchingTrigger(*locked, triggerDisposed);
        field.addTrigger(trigger);
        trigger->queueTick(1500, Event::LAYER_HIT_GROUP);
        MatchGroup* group = MatchGroup::Make(nullptr);
        group->addCell(withChip);
        // From here the queued event is what has to let go of the group; the checks on withChip's
        // match fields below depend on it.
        rig.engine.queueEvent(1200, EventHitMatchGroup::Make(group));
    };
    rig.runToEnd();

    // Finishing with a filled queue is reported as an error, yet the turn still runs to its end.
    EXPECT_NE(std::find(rig.log.begin(), rig.log.end(),
                        "onError(finish_with_queue,Engine switches to the finish state with "
                        "non-empty queue,null)"),
              rig.log.end());
    EXPECT_TRUE(rig.engine.queue().isEmpty());
    EXPECT_FALSE(locked->isLocked());
    EXPECT_EQ(locked->unlockEvent.get(), nullptr);
    EXPECT_EQ(locked->throughReleaseTimestamp, 0);
    EXPECT_EQ(locked->unlockThroughEvent.get(), nullptr);
    EXPECT_EQ(field.getLockedMatchMask(), 0);
    EXPECT_EQ(field.getLockedGeneratorMask(), 0);
    EXPECT_EQ(field.getLockedSelectionMask(), 0);
    EXPECT_EQ(matchLocked->matchLockEndTimestamp, 0);
    EXPECT_EQ(matchLocked->matchLockEndEvent.get(), nullptr);
    EXPECT_EQ(matchLocked->firstEvent, nullptr);
    EXPECT_EQ(decaying->incomingChip, nullptr) << "the dropped decay completes";
    EXPECT_EQ(decaying->currentChip, nullptr);
    EXPECT_EQ(FakeChip::Live, chipsBefore - 1);
    // Gives the position of an entry's first occurrence in the log, so that two entries can be
    // compared by order.
    const auto at = [&rig](const std::string& entry) {
        return std::find(rig.log.begin(), rig.log.end(), entry) - rig.log.begin();
    };
    EXPECT_LT(at("onChipDestroyed(obj,null)"), at("onTurnEnds()"));
    EXPECT_LT(at("onTurnEnds()"), at("onChipDecays(obj)"))
        << "the decay completes as the queue drops";
    EXPECT_TRUE(triggerDisposed);
    EXPECT_EQ(locked->triggerNode, nullptr) << "the effect no longer watches the cell";
    EXPECT_TRUE(field.runningTriggers().empty());
    EXPECT_EQ(withChip->match, nullptr) << "the dropped group hit released its group";
    EXPECT_EQ(withChip->matchCell, nullptr);
    EXPECT_EQ(&rig.engine.state(), &EngineState::ReadyForMove);
}

// Falls still in flight when the turn ends complete as their events drop, whatever order the
// queue drops them in: each chip changes cell after the chip leaving the cell ahead of it, so
// every chip rests in the cell it was falling into and no slot keeps a chip half-way.
TEST(TurnEndDropTest, FallsInFlightAtTheTurnsEndLandInTheirTargetCells) {
    KernelRig rig;
    rig.engine.setConstants(&gameConstants());
    rig.start();
    Field& field = rig.engine.field();
    for (int32_t row = 0; row < 4; ++row)
        field.makeCell(row, 0);
    // The frame spans the whole column, rows 0 to 3.
    field.setActiveFrame(0, 0, 3, 0);
    const auto cell = [&field](int32_t row) { return field.getAnyCell(row, 0); };
    FakeChip* bottom = FakeChip::Make();
    FakeChip* leader = FakeChip::Make();
    FakeChip* follower = FakeChip::Make();
    cell(2)->putChip(field, bottom);
    cell(1)->putChip(field, leader);
    cell(0)->putChip(field, follower);
    rig.hooks.onTurnCleanup = [&] {
        // Started from the bottom up: row 2 falls to the empty row 3, then row 1 to row 2, then
        // row 0 to row 1. Each chip thus heads for a cell that is empty or whose own chip has
        // already begun to leave.
        bottom->startFall(field, *cell(3));
        leader->startFall(field, *cell(2));
        follower->startFall(field, *cell(1));
    };
    rig.runToEnd();

    EXPECT_TRUE(rig.engine.queue().isEmpty());
    EXPECT_EQ(cell(0)->incomingChip, nullptr);
    EXPECT_EQ(cell(0)->currentChip, nullptr);
    EXPECT_EQ(cell(0)->outgoingChip(), nullptr);
    // Indexed by row - 1, so row 1 expects the follower, row 2 the leader and row 3 the bottom
    // chip. Row 0 is left empty.
    const FakeChip* resting[] = {follower, leader, bottom};
    for (int32_t row = 1; row < 4; ++row) {
        const FakeChip* chip = resting[row - 1];
        // At rest, a chip is both the incoming and the current chip of its cell, and its own
        // current and target cells agree. A source cell or a falling event left over would mean a
        // fall that is only half done.
        EXPECT_EQ(cell(row)->incomingChip, chip) << row;
        EXPECT_EQ(cell(row)->currentChip, chip) << row;
        EXPECT_EQ(cell(row)->outgoingChip(), nullptr) << row;
        EXPECT_EQ(chip->currentCell, cell(row)) << row;
        EXPECT_EQ(chip->targetCell, cell(row)) << row;
        EXPECT_EQ(chip->sourceCell, nullptr) << row;
        EXPECT_EQ(chip->fallingChange.get(), nullptr) << row;
        EXPECT_EQ(chip->fallingEnd.get(), nullptr) << row;
        EXPECT_EQ(chip->firstEvent, nullptr) << row;
    }
    // One report for each of the three chips: a dropped fall is neither skipped nor completed
    // twice.
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "onChipMoved(obj,obj,obj)"), 3);
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "onChipFallEnds(obj)"), 3);
    EXPECT_EQ(&rig.engine.state(), &EngineState::ReadyForMove);
}

}  // namespace
