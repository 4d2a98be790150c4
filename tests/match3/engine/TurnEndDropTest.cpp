#include <gtest/gtest.h>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/ICellTrigger.h"
#include "match3/engine/match/EventHitMatchGroup.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/engine/trigger/Trigger.h"

using namespace match3;
using namespace match3::testing;

namespace {

// An effect that watches one cell until it is disposed, like an explosion wave.
class WatchingTrigger : public Trigger, public ICellTrigger {
public:
    WatchingTrigger(EngineCell& cell, bool& disposed) : cell_(cell), disposed_(disposed) {
        cell.addTrigger(this);
    }
    void onChipArrived(Field&, EngineCell&, Chip&) override {}
    void onCoverArrived(Field&, EngineCell&, Cover&) override {}
    void dispose() override {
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
    const int chipsBefore = FakeChip::Live;

    rig.hooks.onTurnCleanup = [&] {
        field.lockCell(*locked, 1000);
        field.lockThroughCell(*locked, 2000);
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
        rig.engine.queueEvent(1200, EventHitMatchGroup::Make(group));
    };
    rig.runToEnd();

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

}  // namespace
