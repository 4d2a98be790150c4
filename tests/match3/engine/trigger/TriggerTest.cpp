/*
 * Checks the life of a trigger on a field: being added, ticking, ending itself and being disposed
 * by a field reset. LoggingTrigger writes each call it receives into a log owned by the test, so
 * one comparison covers both the calls and their order, while the last test uses a real arrow and
 * the board's listener.
 */
#include "match3/engine/trigger/Trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/event/Event.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/engine/trigger/EventTriggerTick.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Logs what the base calls; ends itself in onAdded when asked to.
class LoggingTrigger : public Trigger {
public:
    LoggingTrigger(std::vector<std::string>& log, bool endAtOnce) : log_(log), end_(endAtOnce) {}
    void onAdded(Field& field) override {
        Trigger::onAdded(field);
        // The size is logged after the base call, so "set 1" shows that the trigger is already
        // registered when onAdded runs.
        log_.push_back("added in set " + std::to_string(field.runningTriggers().size()));
        if (end_)
            destroy();
    }
    void onRemoved() override { log_.push_back("removed"); }
    void processTick(int32_t timestamp, Field&, int32_t id) override {
        log_.push_back("tick " + std::to_string(id) + " at " + std::to_string(timestamp));
    }
    // Releases without deleting, because the tests keep this trigger on the stack and still read
    // it after it has ended.
    void dispose() override {
        releaseTrigger();
        log_.push_back("disposed");
    }

private:
    std::vector<std::string>& log_;
    bool end_;
};

TEST(TriggerTest, ATriggerEndingInOnAddedIsGoneWhenAddTriggerReturns) {
    AsciiBoard board(".");
    std::vector<std::string> log;
    LoggingTrigger trigger(log, true);
    board.field.addTrigger(&trigger);
    EXPECT_EQ(log, (std::vector<std::string>{"added in set 1", "removed", "disposed"}));
    EXPECT_TRUE(board.field.runningTriggers().empty());
    EXPECT_EQ(trigger.field(), nullptr);
}

TEST(TriggerTest, TicksOnOneTimestampAndLayerRunInQueueOrderWithTheirCodes) {
    AsciiBoard board(".");
    std::vector<std::string> log;
    LoggingTrigger trigger(log, false);
    board.field.addTrigger(&trigger);
    trigger.queueTick(30, 4, Event::LAYER_HIT_GROUP);
    trigger.queueTick(20, 2, Event::LAYER_HIT_GROUP);
    trigger.queueTick(20, 1, Event::LAYER_HIT_GROUP);
    // Queued last yet expected first at tick 20, since the layer is compared before the queue
    // order. Codes 2 and 1 share a layer and keep the order they were queued in, so the codes do
    // not sort them.
    EventTriggerTick* early = trigger.queueTick(20, 3, Event::LAYER_NORMAL);
    EXPECT_EQ(early->getLayer(), Event::LAYER_NORMAL);
    EXPECT_EQ(early->id, 3);
    board.engine.simulate(100);
    EXPECT_EQ(log, (std::vector<std::string>{"added in set 1", "tick 3 at 20", "tick 2 at 20",
                                             "tick 1 at 20", "tick 4 at 30"}));
    // The trigger is destroyed before the board at the end of the scope, so it must leave the
    // field while it is still valid.
    trigger.destroy();
}

TEST(TriggerTest, AFieldResetDisposesFlyingArrowsWithoutAnEndReport) {
    AsciiBoard board(".....");
    ArrowTrigger* arrow =
        ArrowTrigger::Make(board.cell(0, 0), 0, Side::Right, ArrowTrigger::Normal, 1, false, 0);
    board.field.addTrigger(arrow);
    // Past the first end tick: the arrow watches a cell, which it must leave before the
    // cells go back to their free list.
    board.engine.simulate(gameConstants().LineArrowDragEq.getSample(0) + 1);
    ASSERT_EQ(board.field.runningTriggers().size(), 1u);
    EXPECT_FALSE(arrow->wave->cells().empty());
    // The reset disposes the arrow, so the pointer must not be used after this.
    board.field.reset();
    EXPECT_TRUE(board.field.runningTriggers().empty());
    for (const std::string& line : board.listener.lines())
        EXPECT_EQ(line.find("onArrowDecays"), std::string::npos) << line;
}

}  // namespace
