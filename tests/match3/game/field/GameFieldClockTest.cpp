// The field's clock without an engine: frame ticks, the fast-forward ramp, the catch-up of
// missed time while a bot plays, the engine hold, delayed triggers, error reports and the
// event causes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "match3/debug/CrashHandler.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/AbstractBot.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "platform/Platform.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

// The runtime's millisecond clock, set by the test; installed for its lifetime.
class TestClock : public kestrel::platform::IClock {
public:
    // install returns the services that were in place before, and the destructor puts them back so
    // that later tests do not read a destroyed clock.
    TestClock() { previous_ = kestrel::platform::Platform::install({this}); }
    ~TestClock() override { kestrel::platform::Platform::install(previous_); }
    int64_t nowMs() override { return now; }

    int64_t now = 1000;

private:
    kestrel::platform::Services previous_;
};

class NotingBot : public AbstractBot {
public:
    explicit NotingBot(std::vector<std::string>& log) : log_(log) {}
    void update(double, bool accelerated) override {
        log_.push_back(accelerated ? "bot accelerated" : "bot");
    }

private:
    std::vector<std::string>& log_;
};

class GameFieldClockTest : public ::testing::Test {
protected:
    // The frame time the field ran with, as its hold shrank by it.
    double ranWith(double dt) {
        // The hold serves as the measuring stick. addDelay keeps the longer hold, so each call
        // raises it to 1000 again, far more than a frame uses up. A frame that runs with 1.5 s
        // leaves 998.5, and the difference is the result.
        field->clock().addDelay(1000);
        const double before = field->clock().engineDelay();
        field->update(dt, false);
        return before - field->clock().engineDelay();
    }

    // Declared first, so the test clock is installed before the field is built and removed only
    // after the field is gone.
    TestClock clock;
    GameFieldResources resources;
    OrderTokenPool pool;
    std::vector<std::string> log;
    // Before the field, which disposes the bot still attached when it goes.
    NotingBot bot{log};
    // Declared last and so destroyed first, while the resources, the pool and the bot it refers to
    // still exist.
    std::unique_ptr<GameField> field = std::make_unique<GameField>(resources, true, pool);
};

TEST_F(GameFieldClockTest, FrameTimeBecomesWholeEngineTicksHalvesUp) {
    struct Case {
        double dt;
        int32_t ticks;
    };
    // A tick is a ten-thousandth of a second. 0.00004 s is 0.4 ticks and gives 0, 0.00005 s is 0.5
    // and gives 1, and 1/60 s is 166.67 and gives 167.
    for (const Case& c :
         {Case{0.00004, 0}, Case{0.00005, 1}, Case{0.016, 160}, Case{1.0 / 60, 167}, Case{0, 0}}) {
        EXPECT_EQ(FieldClock::FrameTicks(c.dt), c.ticks) << c.dt;
        EXPECT_DOUBLE_EQ(FieldClock::QuantizeFrameTime(c.dt), c.ticks / 10000.0) << c.dt;
    }
    field->clock().lastTimestamp = 700;
    // (3200 - 700) / 10000 = 0.25 s since the last timestamp.
    EXPECT_DOUBLE_EQ(field->clock().getTimestampDelta(3200), 0.25);
    EXPECT_DOUBLE_EQ(field->clock().getTimestampDelta(700), 0);
    EXPECT_DOUBLE_EQ(FieldClock::convertVelocity(5000), 0.5);
}

TEST_F(GameFieldClockTest, FastForwardRampsFromOneToOneAndAHalfOverThreeSeconds) {
    EXPECT_DOUBLE_EQ(ranWith(1.5), 1.5);
    field->clock().enableFastForward();
    // Frame times and what the field ran with: 1.25 at 1.5 s, 1.5 from 3 s on.
    struct Case {
        double dt;
        double ran;
    };
    // The frame's own time is added to the ramp before the speed is applied. The first frame
    // reaches 1.5 s, so 1.5 * 1.25 = 1.875; the second reaches 3 s, so 1.5 * 1.5 = 2.25; after
    // that the speed stays, and 0.5 * 1.5 = 0.75.
    for (const Case& c : {Case{1.5, 1.875}, Case{1.5, 2.25}, Case{0.5, 0.75}})
        EXPECT_DOUBLE_EQ(ranWith(c.dt), c.ran);
    EXPECT_DOUBLE_EQ(field->clock().fastForwardSpeed(), 1.5);
    field->reset();
    EXPECT_DOUBLE_EQ(field->clock().fastForwardSpeed(), 1);
}

TEST_F(GameFieldClockTest, MissedTimeWhileABotPlaysIsCaughtUpAtTwiceTheSpeed) {
    struct Case {
        const char* name;
        int64_t gapMs;
        double budget;
    };
    // Both limits are inclusive: a gap counts from exactly 10 s up to exactly one day. Shorter or
    // longer gaps, and a clock that went backwards, give no budget at all rather than a clamped
    // one.
    for (const Case& c : {Case{"just short", 9999, 0}, Case{"ten seconds", 10000, 10},
                          Case{"a day", 86400000, 86400}, Case{"over a day", 86400001, 0},
                          Case{"backwards", -20000, 0}}) {
        SCOPED_TRACE(c.name);
        clock.now = 100000000;
        // Starting over here keeps one case's budget and clock reading out of the next: the day's
        // case expects 86400 and not 10 more.
        field->reset();
        field->setBot(&bot);
        clock.now += c.gapMs;
        // A frame of no time takes in the gap without spending any of it, so the full budget can
        // be read.
        field->update(0, false);
        EXPECT_DOUBLE_EQ(field->clock().backgroundFastForwardTime(), c.budget);
    }
    // With a budget of 10 s, frames of 0.1 s advance 0.2 s each, and the ramp stands still.
    clock.now = 100000000;
    field->reset();
    field->setBot(&bot);
    field->clock().enableFastForward();
    clock.now += 10000;
    // The frame advances 0.2 s and the budget falls by that whole amount, from 10 to 9.8 and then
    // to 9.6.
    EXPECT_NEAR(ranWith(0.1), 0.2, 1e-9);
    EXPECT_NEAR(field->clock().backgroundFastForwardTime(), 9.8, 1e-12);
    EXPECT_NEAR(ranWith(0.1), 0.2, 1e-9);
    // Fast-forward is on, yet two frames later the speed is still 1, because catching up does not
    // move the ramp.
    EXPECT_DOUBLE_EQ(field->clock().fastForwardSpeed(), 1);
    // Without a bot nothing is caught up.
    field->setBot(nullptr);
    // The 50 s gap adds nothing without a bot, and the zero frame spends nothing, so the 9.6 s are
    // left as they were.
    clock.now += 50000;
    field->update(0, false);
    EXPECT_NEAR(field->clock().backgroundFastForwardTime(), 9.6, 1e-12);
}

TEST_F(GameFieldClockTest, BeltsTurnAtThreeTenthsOfTheFrameTimeRoundTheirPhase) {
    struct Case {
        double dt;
        double phase;
    };
    // The phase adds up over the cases, so their order matters: 0.3, then 0.3 + 0.6 = 0.9, then
    // 0.9 + 0.15 = 1.05, which wraps to 0.05. A zero frame leaves it there.
    for (const Case& c : {Case{1, 0.3}, Case{2, 0.9}, Case{0.5, 0.05}, Case{0, 0.05}}) {
        field->update(c.dt, false);
        EXPECT_NEAR(field->clock().beltPhase(), c.phase, 1e-12) << c.dt;
    }
}

TEST_F(GameFieldClockTest, AddDelayKeepsTheLongerHold) {
    field->clock().addDelay(0.5);
    field->clock().addDelay(0.3);
    EXPECT_DOUBLE_EQ(field->clock().engineDelay(), 0.5);
    // Not a number compares false with everything, so it must not replace the hold; once stored,
    // it would never count down.
    field->clock().addDelay(std::nan(""));
    EXPECT_DOUBLE_EQ(field->clock().engineDelay(), 0.5);
}

// (A modal shoutout's hold is shown with the shoutouts, whose animations need the store.)
TEST_F(GameFieldClockTest, WhileProcessingAHoldElapsesTwiceAFrame) {
    field->reset();
    field->setInteractive(true);
    field->startProcessing();
    field->clock().addDelay(0.5);
    EXPECT_TRUE(field->isProcessingBlocked());
    // Each frame takes 0.125 s off twice while a hold remains: 0.5, 0.25, 0. From 0 the next frame
    // takes it off only once, and the hold goes to -0.125 instead of stopping at zero. These
    // values are exact in binary, so the comparison is too.
    for (double hold : {0.25, 0.0, -0.125}) {
        field->update(0.125);
        EXPECT_DOUBLE_EQ(field->clock().engineDelay(), hold);
    }
}

TEST_F(GameFieldClockTest, DueTriggersRunInListOrderAndOnesAddedMeanwhileInTheSamePass) {
    // Listed first but not due in the first frame, so it is passed over and stays in the list.
    field->clock().run_delayed(0.1, [&] { log.push_back("later"); });
    field->clock().run_delayed(0, [&] {
        log.push_back("zero");
        // Added while the list is being run, so the loop has to cope with the list growing. The
        // new trigger goes to the end, after "negative", and still runs in this pass.
        field->clock().run_delayed(-1, [&] { log.push_back("added"); });
    });
    field->clock().run_delayed(-0.5, [&] { log.push_back("negative"); });
    field->update(0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "negative", "added"}));
    EXPECT_EQ(field->clock().delayedTriggerCount(), 1u);
    // Two frames of 0.05 s use up the 0.1 s; a trigger with no time left counts as due.
    field->update(0.05);
    EXPECT_EQ(log.back(), "later");
    EXPECT_EQ(field->clock().delayedTriggerCount(), 0u);
    // A reset drops pending triggers.
    field->clock().run_delayed(1, [&] { log.push_back("dropped"); });
    field->reset();
    // Two seconds would be enough for the one-second trigger, had the reset kept it.
    field->update(2);
    EXPECT_EQ(log.back(), "later");
}

TEST_F(GameFieldClockTest, OnlyTheFirstErrorAfterEachResetIsReported) {
    // The crash reports are static and outlive a test, so they are cleared before and after.
    CrashHandler::clear();
    testing_support::LogCapture capture;
    const auto reports = [&capture] {
        std::vector<std::string> texts;
        for (const auto& line : capture.at("warning"))
            if (line.sender == "match3")
                texts.push_back(line.text);
        return texts;
    };
    // Reporting is armed by a reset, so an error before the first one leaves no warning.
    field->onError("early", "before the first reset", nullptr);
    EXPECT_TRUE(reports().empty());
    field->reset();
    field->setBot(&bot);
    field->onError("finish_with_queue", "the queue still holds events", nullptr);
    field->onError("move_event_failed", "second", nullptr);
    // One reported error writes two warnings, the state dump and then the error itself; the second
    // error adds none.
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "Match3 state dump:",
                             "Match3 engine error 'finish_with_queue'[null]: the queue still "
                             "holds events"}));
    field->reset();
    field->onError("move_event_failed", "after the reset", nullptr);
    // Two warnings from before the reset and two for the first error after it.
    EXPECT_EQ(reports().size(), 4u);
    EXPECT_EQ(CrashHandler::reports(),
              (std::vector<std::string>{"Match3 engine error 'finish_with_queue'",
                                        "Match3 engine error 'move_event_failed'"}));
    CrashHandler::clear();
}

TEST_F(GameFieldClockTest, CausesNestAndChipEventsRestoreTheEnclosingPair) {
    GameField& f = *field;
    f.onMatchGroupActivateBegin(nullptr);
    EXPECT_EQ(f.eventContext.current(), EventContext::MATCH);
    f.onExplosionPropagateBegin(nullptr, nullptr);
    EXPECT_EQ(f.eventContext.current(), EventContext::EXPLOSION);
    f.onExplosionPropagateEnd();
    EXPECT_EQ(f.eventContext.current(), EventContext::MATCH);
    f.onMatchGroupActivateEnd();
    EXPECT_EQ(f.eventContext.current(), 0);

    // Made-up addresses that are only stored and compared. A handler that read through the chip
    // pointer would crash this test.
    Chip* outer = reinterpret_cast<Chip*>(0x10);
    Chip* inner = reinterpret_cast<Chip*>(0x20);
    f.onChipTriggersEventBegin(outer, nullptr);
    f.onChipTriggersEventBegin(inner, nullptr);
    EXPECT_EQ(f.chipEvents.target(), inner);
    f.onChipTriggersEventEnd();
    // Ending the inner event brings back the outer chip, and the cause stays CHIP_EVENT because
    // the outer event is still open.
    EXPECT_EQ(f.chipEvents.target(), outer);
    EXPECT_EQ(f.eventContext.current(), EventContext::CHIP_EVENT);
    f.onChipTriggersEventEnd();
    EXPECT_EQ(f.chipEvents.target(), nullptr);
    // A reset empties both stacks.
    f.onGumCoverGrowBegin(nullptr, nullptr);
    f.onChipTriggersEventBegin(outer, nullptr);
    f.reset();
    EXPECT_EQ(f.eventContext.current(), 0);
    EXPECT_EQ(f.chipEvents.target(), nullptr);
}

}  // namespace
}  // namespace match3
