/*
 * Checks how a headless stage delivers input, resizes and frames to its listeners, and how its
 * millisecond timer follows a fake clock. A recording listener appends one entry per delivery to a
 * trace that several listeners share, so one comparison shows both who heard a delivery and in
 * which order. The stage is driven directly over a FakeClock, except in the last test, where a
 * HeadlessHost tick has to reach the stage before the host's own frame handler.
 */
#include "platform/headless/HeadlessStage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/HeadlessHost.h"

using namespace kestrel::platform;

namespace {

class Recorder : public IStageListener {
public:
    Recorder(std::string name, std::vector<std::string>* trace)
        : name_(std::move(name)), trace_(trace) {}
    void onStageInput(const StageInput& input) override {
        trace_->push_back(name_ + " input " + std::to_string(static_cast<int>(input.kind)));
        if (onInput)
            onInput();
    }
    void onStageResize() override { trace_->push_back(name_ + " resize"); }
    void onStageFrame() override { trace_->push_back(name_ + " frame"); }
    // Runs after the input is recorded, so a callback that throws or removes a listener still
    // leaves this listener's own entry in the trace.
    std::function<void()> onInput;

private:
    std::string name_;
    std::vector<std::string>* trace_;
};

TEST(HeadlessStageTest, ListenersHearDeliveriesInRegistrationOrder) {
    FakeClock clock;
    HeadlessStage stage(clock);
    std::vector<std::string> trace;
    Recorder a("a", &trace), b("b", &trace);
    stage.addListener(&a);
    stage.addListener(&b);
    // Adding a listener again gives it no second delivery: the trace holds one "a frame" for the
    // single frame.
    stage.addListener(&a);
    stage.frame();
    stage.resize(100, 50, 200, 100);
    // A listener removed by an earlier one during a delivery does not hear it.
    a.onInput = [&] { stage.removeListener(&b); };
    stage.pointer(StageInputKind::PointerDown, 1, 2);
    stage.pointer(StageInputKind::PointerUp, 1, 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a frame", "b frame", "a resize", "b resize",
                                               "a input 1", "a input 2"}));
    EXPECT_EQ(stage.width(), 100);
    EXPECT_EQ(stage.drawableWidth(), 200);
    EXPECT_EQ(stage.drawableHeight(), 100);
}

TEST(HeadlessStageTest, AnErrorHandlerLetsTheLaterListenersHearTheDelivery) {
    FakeClock clock;
    HeadlessStage stage(clock);
    std::vector<std::string> trace;
    Recorder a("a", &trace), b("b", &trace);
    a.onInput = [] { throw std::runtime_error("broken"); };
    stage.addListener(&a);
    stage.addListener(&b);
    // With no error handler set, the listener's exception leaves key() itself.
    EXPECT_THROW(stage.key(KeyEvent{}), std::runtime_error);
    std::vector<std::string> errors;
    stage.setErrorHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& error) {
            errors.push_back(error.what());
        }
    });
    trace.clear();
    stage.key(KeyEvent{});
    EXPECT_EQ(trace, (std::vector<std::string>{"a input 10", "b input 10"}));
    EXPECT_EQ(errors, std::vector<std::string>{"broken"});
}

TEST(HeadlessStageTest, TheTimerCountsFromTheStagesStartAndWrapsAt32Bits) {
    FakeClock clock;
    clock.set(5000);
    HeadlessStage stage(clock);
    EXPECT_EQ(stage.timer(), 0);
    clock.advance(40);
    EXPECT_EQ(stage.timer(), 40);
    // The elapsed time is now 4294967296 + 40 ms, whose low 32 bits are 40 again.
    clock.advance(int64_t{1} << 32);
    EXPECT_EQ(stage.timer(), 40);
}

TEST(HeadlessStageTest, TheHostTicksTheStageBeforeItsFrameHandler) {
    HeadlessHost host;
    std::vector<std::string> trace;
    Recorder a("a", &trace);
    host.stage().addListener(&a);
    host.setFrameHandler([&] { trace.push_back("handler"); });
    host.tick(16);
    EXPECT_EQ(trace, (std::vector<std::string>{"a frame", "handler"}));
    EXPECT_EQ(host.stage().timer(), 16);
}

}  // namespace
