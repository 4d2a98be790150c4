/*
 * Runs a SceneContainer on a headless host and compares traces of what it does. A host tick takes
 * it through one frame: acquire the context, replay waiting input, update the scene, tell the
 * listeners, draw; a context that is new or was lost first costs a white restore frame. The
 * fixture's start() passes that frame and clears the traces, so a test sees only its own calls.
 * Nodes, listeners and loaders write to one trace, while input calls go to another unless a test
 * joins the two. The last tests check KeyboardWalk, FrameTimeStep and GameSpeed without a host.
 */
#include "display/scene/SceneContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "async/Async.h"
#include "display/render/ColorStack.h"
#include "display/scene/KeyboardWalk.h"
#include "display/text/Text.h"
#include "error/Error.h"
#include "platform/headless/HeadlessHost.h"
#include "promise/Promise.h"
#include "support/LogCapture.h"
#include "support/MemoryRecords.h"

namespace kestrel {
namespace {

using Lines = std::vector<std::string>;

// Six significant digits hide rounding noise, so steps can be compared as text: 1.0/60 is written
// 0.0166667 and 0.5/60 is 0.00833333.
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// A node that notes its updates and drawing, and may fail its update.
class Probe : public DisplayObject {
public:
    explicit Probe(Lines* trace) : trace_(trace) {}
    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override {
        trace_->push_back("update " + Num(dt));
        if (failUpdate)
            throw Error("update failed");
    }
    void doOwnRender(Render2D&) override { trace_->push_back("draw"); }
    bool failUpdate = false;

private:
    Lines* trace_;
};

class TraceListener : public ISceneListener {
public:
    explicit TraceListener(Lines* trace) : trace_(trace) {}
    void onSceneResized(double w, double h) override {
        trace_->push_back("resized " + Num(w) + "x" + Num(h));
    }
    void onSceneEnterFrame() override { trace_->push_back("enterFrame"); }

private:
    Lines* trace_;
};

class ShownObject : public platform::INativeStageObject {};

// An input that notes every call in the shared trace; its key dispatch cancels the keys whose
// codes are listed.
class TraceInput : public ISceneInput {
public:
    explicit TraceInput(Lines* trace) : trace_(trace) {}
    // Ids count up from 0, and reset() starts them again; a trace thus shows which input a call
    // was aimed at and whether a new one was taken.
    int32_t beginInput() override {
        note("input " + std::to_string(next_));
        return next_++;
    }
    void moveTouch(int32_t id, double x, double y) override {
        note("move " + std::to_string(id) + " " + Num(x) + "," + Num(y));
    }
    void beginTouch(int32_t id) override { note("begin " + std::to_string(id)); }
    void endTouch(int32_t id) override { note("end " + std::to_string(id)); }
    void cancelTouch(int32_t id) override { note("cancel " + std::to_string(id)); }
    void endInput(int32_t id) override { note("endInput " + std::to_string(id)); }
    // The wheel calls process() itself and returns whether it was cancelled; for the other pointer
    // events the container makes the process call, so a trace shows one after either.
    bool wheel(int32_t id, double delta) override {
        note("wheel " + std::to_string(id) + " " + Num(delta));
        process();
        return cancelWheel;
    }
    void rightButton(int32_t id, bool down) override {
        note(std::string(down ? "rmb_down " : "rmb_up ") + std::to_string(id));
    }
    void process() override {
        note("process");
        if (failProcess)
            throw Error("process failed");
    }
    void resize(double sw, double sh, double w, double h) override {
        note("input resize " + Num(sw) + "x" + Num(sh) + " " + Num(w) + "x" + Num(h));
    }
    void reset() override {
        note("input reset");
        next_ = 0;
    }
    void setTrusted(bool trusted) override {
        trusted_ = trusted;
        note(trusted ? "trusted" : "untrusted");
    }
    bool dispatchKey(Scene&, const platform::KeyEvent& key) override {
        note(std::string(key.down ? "key down " : "key up ") + std::to_string(key.keyCode));
        for (int32_t code : canceled)
            if (code == key.keyCode)
                return true;
        return false;
    }
    bool trusted() const { return trusted_; }
    std::vector<int32_t> canceled;
    bool failProcess = false;
    bool cancelWheel = false;

private:
    void note(std::string line) { trace_->push_back(std::move(line)); }
    Lines* trace_;
    int32_t next_ = 0;
    bool trusted_ = false;
};

class Editing : public IEditText {
public:
    void start(Text& text, const std::string& label, std::shared_ptr<ITextEditCallback>) override {
        on = true;
        started.push_back(text.getText() + " " + label);
    }
    std::vector<std::string> started;
    bool is_active() const override { return on; }
    void stop() override { on = false; }
    bool on = false;
};

platform::KeyEvent Key(int32_t code, bool down = true) {
    platform::KeyEvent key;
    key.keyCode = code;
    key.down = down;
    return key;
}

// Loaders that show a native object and note their disposal.
class TraceLoaderFactory : public ILoaderFactory {
public:
    explicit TraceLoaderFactory(Lines* trace) : trace_(trace) {}
    std::unique_ptr<ILoader> createLoader() override {
        trace_->push_back("loader");
        return std::make_unique<Loader>(this);
    }
    ShownObject shown;

private:
    struct Loader : ILoader {
        // Keeps a plain pointer to the factory, which therefore has to outlive its loaders; the
        // fixture declares it before the container.
        explicit Loader(TraceLoaderFactory* f) : factory(f) {}
        platform::INativeStageObject* getSprite() override { return &factory->shown; }
        void dispose() override { factory->trace_->push_back("loader disposed"); }
        TraceLoaderFactory* factory;
    };
    Lines* trace_;
};

// The GPU lines of a frame that tell its kind: clears and presents.
Lines FrameCalls(Lines lines) {
    // The list is taken by value, so the kept lines can be moved out of it. rfind at position 0
    // matches only the start of a line.
    Lines out;
    for (std::string& line : lines)
        if (line.rfind("clear", 0) == 0 || line == "present" || line.rfind("draw", 0) == 0)
            out.push_back(std::move(line));
    return out;
}

// The two clears tell the frames apart: white belongs to the restore frame, magenta to a frame
// that draws the scene.
const char* const WhiteClear = "clear 1 1 1 1 depth=1 stencil=0 mask=7";
const char* const MagentaClear = "clear 1 0 1 1 depth=1 stencil=0 mask=7";

class SceneContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Promise::ResetForTesting();
        ColorStack::Instance().clear();
        // Promise callbacks (the device's restore among them) settle after each frame, as the
        // application's queue does.
        host.setFrameHandler([] { Promise::ProcessAll(); });
        // Errors that leave a frame end up here instead of in the test body, so a tick returns
        // normally and the test looks in errors.
        host.setUncaughtErrorHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& error) {
                errors.push_back(error.what());
            }
        });
    }
    void TearDown() override {
        // The container goes first, while the host, device and records it works with are still
        // there and before the static state is cleared under it.
        container.reset();
        ColorStack::Instance().clear();
        Promise::ResetForTesting();
    }
    SceneContainer& make() {
        // The new container is built before the old one is destroyed; a test that makes several
        // has to reset the old one itself to keep them from sharing the stage.
        container = std::make_unique<SceneContainer>(host.stage(), device, 0, true, loaders,
                                                     inputs(), developer);
        container->setContextListener(
            [this](const std::string& state) { states.push_back(state); });
        container->scene().addSceneListener(&listener);
        return *container;
    }
    // Runs one host tick; the GPU calls of its frame.
    Lines tick(int64_t ms = 16) {
        // take() empties the recording, so the result holds this frame's calls alone. Without a
        // context, as while the host holds it back, the list is empty.
        host.tick(ms);
        platform::RecordingGpuContext* gpu = host.render().context();
        return gpu ? FrameCalls(gpu->take()) : Lines{};
    }
    SceneContainer::InputFactory inputs() {
        // inputTrace is read when the container asks for its input, so a test has to redirect it
        // before make(). The container owns the input; the plain pointer kept here is good only as
        // long as that container lives.
        return [this](Scene&) {
            auto made = std::make_unique<TraceInput>(inputTrace);
            input = made.get();
            return made;
        };
    }
    // Release builds have no such flag (it reads as unset there, whatever the record holds).
    void developerFlag(bool on) {
        if constexpr (DeveloperData::DeveloperBuild)
            developer.write("developer", on ? Value(true) : Value(nullptr));
        else
            EXPECT_FALSE(DeveloperData::IsAvailable("developer")) << on;
    }
    // Until the first drawing frame.
    void start() {
        // The first tick is the white restore frame and the second the first to draw. Both leave
        // lines, such as the first resize, which are cleared here; errors are kept.
        make();
        tick();
        tick();
        trace.clear();
        states.clear();
        calls.clear();
    }

    platform::HeadlessHost host;
    testsupport::MemoryRecords records;
    DeveloperData developer{records};
    RenderDevice device;
    Lines trace, states, errors;
    TraceLoaderFactory loaders{&trace};
    TraceListener listener{&trace};
    // What the input is told; the shared trace where the order against the frame matters.
    Lines calls;
    Lines* inputTrace = &calls;
    TraceInput* input = nullptr;
    std::unique_ptr<SceneContainer> container;
};

TEST_F(SceneContainerTest, FramesWaitForTheContextThenRestoreInWhiteThenDraw) {
    host.render().hold(true);
    SceneContainer& c = make();
    DisplayObjectRef probe = DisplayObject::Make<Probe>(&trace);
    c.scene().appendChild(probe.get());
    tick();
    tick();
    EXPECT_EQ(host.render().context(), nullptr);
    EXPECT_TRUE(trace.empty());

    host.render().hold(false);
    // The first acquisition passes through the restore step: white, no loader, no states.
    EXPECT_EQ(tick(), (Lines{WhiteClear, "present"}));
    EXPECT_EQ(trace, (Lines{"resized 800x600"}));
    trace.clear();

    // 16 ms at a scene rate and speed of 1 give 0.016. The scene is updated, then the listeners
    // are told, then the nodes draw, so a listener is called while the frame's drawing is still to
    // come.
    const Lines drawn = tick();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), MagentaClear);
    EXPECT_EQ(drawn.back(), "present");
    EXPECT_EQ(trace, (Lines{"update 0.016", "enterFrame", "draw"}));
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(host.stage().natives().empty());
}

TEST_F(SceneContainerTest, TheStepIsTheSceneRateTimesTheSpeedTimesTheTimerStep) {
    start();
    DisplayObjectRef probe = DisplayObject::Make<Probe>(&trace);
    container->scene().appendChild(probe.get());
    // Traced: 0.5 x 1 x 0.04 s = 0.02. A gap of 200 ms counts as one frame of 1/60 s, so 0.5 / 60
    // = 0.00833333. At 150 % it is 0.5 x 1.5 x 0.04 = 0.03.
    container->scene().setUpdateRate(0.5);
    tick(40);
    tick(200);
    container->speedUp();  // 150 %
    tick(40);
    EXPECT_EQ(trace, (Lines{"update 0.02", "enterFrame", "draw", "update 0.00833333", "enterFrame",
                            "draw", "update 0.03", "enterFrame", "draw"}));
}

TEST_F(SceneContainerTest, ALossIsReportedOnceAndTheRestoreShowsTheLoaderUntilDrawingResumes) {
    start();
    // Holding first keeps the host from handing over a new context in the very next tick, so the
    // loss lasts for three frames and must be reported only once.
    host.render().hold(true);
    host.render().context()->lose();
    EXPECT_TRUE(tick().empty());
    tick();
    tick();
    EXPECT_EQ(states, (Lines{"lost"}));

    host.render().hold(false);
    EXPECT_EQ(tick(), (Lines{WhiteClear, "present"}));
    EXPECT_EQ(states, (Lines{"lost", "restoring"}));
    EXPECT_EQ(host.stage().natives(), (std::vector<platform::INativeStageObject*>{&loaders.shown}));

    EXPECT_EQ(tick().front(), MagentaClear);
    EXPECT_EQ(states, (Lines{"lost", "restoring", "restored"}));
    // The loader is disposed before the listeners hear the first drawing frame, and that single
    // enterFrame shows that the waiting and restoring frames ran without the scene.
    EXPECT_EQ(trace, (Lines{"loader", "loader disposed", "enterFrame"}));
    EXPECT_TRUE(host.stage().natives().empty());

    // A second loss is reported again.
    host.render().hold(true);
    host.render().context()->lose();
    tick();
    EXPECT_EQ(states.back(), "lost");
    EXPECT_EQ(states.size(), 4u);
}

// A stage without a native layer (the web page's canvas stage) refuses the loader's object: the
// restore goes on without it and says so.
TEST_F(SceneContainerTest, AStageThatRefusesTheLoaderRestoresWithoutItAndSaysSo) {
    struct RefusingStage : platform::HeadlessStage {
        using HeadlessStage::HeadlessStage;
        void addNative(platform::INativeStageObject&) override {
            throw std::runtime_error("no native layer here");
        }
        void removeNative(platform::INativeStageObject&) override {
            throw std::runtime_error("no native layer here");
        }
    } stage(host.clock());
    testing_support::LogCapture log;
    container =
        std::make_unique<SceneContainer>(stage, device, 0, true, loaders, inputs(), developer);
    container->setContextListener([this](const std::string& state) { states.push_back(state); });
    // A host tick over this stage.
    const auto frame = [&] {
        // The order matters: a context that has become due is handed over before the frame looks
        // for it, and the promises of the restore settle after the frame.
        host.clock().advance(16);
        host.render().deliverDue();
        stage.frame();
        Promise::ProcessAll();
    };
    frame();
    frame();
    frame();
    host.render().hold(true);
    host.render().context()->lose();
    frame();
    host.render().hold(false);
    frame();
    frame();
    frame();
    EXPECT_EQ(states, (Lines{"lost", "restoring", "restored"}));
    EXPECT_EQ(trace, (Lines{"loader", "loader disposed"}));
    // Both adding and removing would throw on this stage, but only the failed showing is logged,
    // and only once.
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].text,
              "The loading overlay cannot be shown: no native layer here");
    container.reset();  // before the stage it listens to goes
}

TEST_F(SceneContainerTest, AStageResizeReachesTheSceneOnceTheDeviceHasTheNewBackBuffer) {
    start();
    // The first pair is the stage's size and the second the back buffer's; the scene takes the
    // latter. It keeps 800 until the next frame, so scene and buffer change together.
    host.stage().resize(512, 384, 1024, 768);
    EXPECT_EQ(container->scene().width(), 800);
    tick();
    EXPECT_EQ(container->scene().width(), 1024);
    EXPECT_EQ(container->scene().height(), 768);
    EXPECT_EQ(trace, (Lines{"resized 1024x768", "enterFrame"}));
    EXPECT_EQ(host.render().context()->backBufferWidth(), 1024);
}

TEST_F(SceneContainerTest, AnErrorEndsItsFrameAndTheNextFrameRunsAnew) {
    start();
    auto probe = DisplayObject::Make<Probe>(&trace);
    container->scene().appendChild(probe.get());
    probe->failUpdate = true;
    // The update comes before the clear, so a frame that fails there makes no clear, draw or
    // present, and neither enterFrame nor draw is traced.
    EXPECT_EQ(tick(), Lines{});
    EXPECT_EQ(errors, (Lines{"update failed"}));
    EXPECT_EQ(trace, (Lines{"update 0.016"}));
    probe->failUpdate = false;
    const Lines drawn = tick();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), MagentaClear);
    EXPECT_EQ(drawn.back(), "present");
}

TEST_F(SceneContainerTest, SingleStepAdvancesBySixtiethWithoutListenersOrDrawing) {
    start();
    auto probe = DisplayObject::Make<Probe>(&trace);
    container->scene().appendChild(probe.get());
    // The step is a fixed 1/60 s: the scene's rate of 2 would have made it 0.0333333.
    container->scene().setUpdateRate(2);
    container->singleStep();
    EXPECT_EQ(trace, (Lines{"update 0.0166667"}));
    EXPECT_TRUE(host.render().context()->take().empty());
}

TEST_F(SceneContainerTest, ResetDisposesEveryNodeUnderTheSceneAndKeepsTheScene) {
    start();
    Scene& scene = container->scene();
    DisplayObjectRef a = DisplayObject::Make(), b = DisplayObject::Make();
    DisplayObjectRef inner = DisplayObject::Make();
    scene.appendChild(a.get());
    scene.appendChild(b.get());
    a->appendChild(inner.get());
    container->reset();
    EXPECT_EQ(scene.firstChild(), nullptr);
    EXPECT_TRUE(a->disposed());
    EXPECT_TRUE(b->disposed());
    EXPECT_TRUE(inner->disposed());
    EXPECT_FALSE(scene.disposed());
    // Resetting the scene does not touch the context, so the next frame draws at once without a
    // white restore frame.
    EXPECT_EQ(tick().front(), MagentaClear);
}

TEST_F(SceneContainerTest, TheFrameRateVariableExistsOnlyInDeveloperBuilds) {
    if constexpr (DeveloperData::DeveloperBuild) {
        // Written before make(), the rate is read when the container is built; the later writes
        // show that it also follows changes. Unusable values such as 0 and "fast" fall back to 60
        // and do not keep the last rate.
        developer.write("framerate", Value(30));
        make();
        EXPECT_EQ(host.stage().frameRate(), 30);
        developer.write("framerate", Value(0));
        EXPECT_EQ(host.stage().frameRate(), 60);
        developer.write("framerate", Value(120));
        EXPECT_EQ(host.stage().frameRate(), 120);
        developer.write("framerate", Value("fast"));
        EXPECT_EQ(host.stage().frameRate(), 60);
    } else {
        records.records["developer@/"] = {{"framerate", "30"}};
        DeveloperData stored{records};
        container = std::make_unique<SceneContainer>(host.stage(), device, 0, true, loaders,
                                                     inputs(), stored);
        EXPECT_EQ(host.stage().frameRate(), 60);
    }
}

TEST_F(SceneContainerTest, TheFrameReplaysInputThenProcessesThenUpdatesThenDraws) {
    inputTrace = &trace;
    start();
    auto probe = DisplayObject::Make<Probe>(&trace);
    container->scene().appendChild(probe.get());
    host.stage().pointer(platform::StageInputKind::PointerMove, 10, 20);
    host.stage().key(Key(65));
    EXPECT_TRUE(trace.empty());
    tick();
    // The move is processed on its own, the key is not; the second process is the frame's, which
    // runs after the replayed events and before the update.
    EXPECT_EQ(trace, (Lines{"move 0 10,20", "process", "key down 65", "process", "update 0.016",
                            "enterFrame", "draw"}));
}

TEST_F(SceneContainerTest, InputWaitsWhileTheContextIsMissingAndIsReplayedInOrder) {
    start();
    host.render().hold(true);
    host.render().context()->lose();
    host.stage().pointer(platform::StageInputKind::PointerDown, 1, 1);
    tick();
    host.stage().pointer(platform::StageInputKind::PointerUp, 2, 2);
    host.stage().wheel(2, 2, -3);
    tick();
    EXPECT_TRUE(calls.empty());
    host.render().hold(false);
    tick();
    // The restore frame still holds the input back; the events reach the scene with the first
    // frame that draws it.
    EXPECT_TRUE(calls.empty());
    tick();
    // The press and the release came in different frames without a context, yet each keeps its own
    // trusted span and process call; the wheel gets no trusted span. The last process is the
    // frame's.
    EXPECT_EQ(calls, (Lines{"trusted", "move 0 1,1", "begin 0", "process", "untrusted", "trusted",
                            "move 0 2,2", "end 0", "process", "untrusted", "wheel 0 -3", "process",
                            "process"}));
    EXPECT_EQ(states, (Lines{"lost", "restoring", "restored"}));
}

TEST_F(SceneContainerTest, PointerRoutingFollowsTheHostEvents) {
    start();
    Editing editing;
    container->setTextEditing(&editing);
    editing.on = true;
    using K = platform::StageInputKind;
    host.stage().pointer(K::PointerDown, 1, 1, false);  // aimed at a native object
    host.stage().pointer(K::PointerDown, 1, 1);
    // The press before is still open, so its touch is cancelled ahead of the new one: the one
    // mouse input carries one touch at a time.
    host.stage().pointer(K::PointerDown, 3, 3);       // no release in between
    host.stage().pointer(K::PointerUp, 4, 4, false);  // taken wherever it is aimed
    host.stage().pointer(K::RightDown, 5, 5, false);
    host.stage().pointer(K::RightDown, 5, 5);
    host.stage().pointer(K::RightUp, 5, 5);
    host.stage().pointer(K::PointerLeave, std::nan(""), std::nan(""));
    // The mouse has no touch points.
    host.stage().touch(K::TouchBegin, 1, 0, 0);
    tick();
    EXPECT_FALSE(editing.on);
    EXPECT_EQ(calls, (Lines{"trusted",        "move 0 1,1", "begin 0",    "process",  "untrusted",
                            "trusted",        "cancel 0",   "move 0 3,3", "begin 0",  "process",
                            "untrusted",      "trusted",    "move 0 4,4", "end 0",    "process",
                            "untrusted",      "rmb_down 0", "process",    "rmb_up 0", "process",
                            "move 0 nan,nan", "process",    "process"}));
}

TEST_F(SceneContainerTest, PressesAndReleasesAreUserGesturesUntilTheQueueIsDrained) {
    start();
    std::vector<bool> trustedInQueue;
    host.stage().pointer(platform::StageInputKind::PointerDown, 1, 1);
    host.stage().pointer(platform::StageInputKind::PointerMove, 2, 2);
    // Runs when the queue is drained after the press. If trust were dropped before that drain,
    // this callback would see false.
    Async::Instance().register_once([&] { trustedInQueue.push_back(input->trusted()); });
    tick();
    EXPECT_EQ(trustedInQueue, std::vector<bool>{true});
    EXPECT_FALSE(input->trusted());
    // A failing press still ends the gesture.
    input->failProcess = true;
    // process() throws here after the input was made trusted, so the trust has to be taken back on
    // the way out of the failure as well.
    host.stage().pointer(platform::StageInputKind::PointerUp, 1, 1);
    tick();
    EXPECT_FALSE(input->trusted());
    EXPECT_EQ(errors, Lines{"process failed"});
}

TEST_F(SceneContainerTest, AFailingEventIsNotReplayedAgainAndTheLaterOnesWait) {
    start();
    using K = platform::StageInputKind;
    host.stage().pointer(K::PointerMove, 1, 1);
    host.stage().pointer(K::PointerMove, 2, 2);
    host.stage().pointer(K::PointerMove, 3, 3);
    // The first move is taken off the queue before its process fails, so it is not repeated; the
    // error ends the frame, and moves 2 and 3 with the frame's own process come in the next tick.
    input->failProcess = true;
    tick();
    input->failProcess = false;
    tick();
    EXPECT_EQ(calls, (Lines{"move 0 1,1", "process", "move 0 2,2", "process", "move 0 3,3",
                            "process", "process"}));
}

TEST_F(SceneContainerTest, TouchPointsGetTheirOwnInputsAtOnce) {
    host.stage().setCapabilities(false, true);
    make();
    EXPECT_TRUE(host.stage().perTouchPoint());
    EXPECT_EQ(container->mouseInput(), -1);
    using K = platform::StageInputKind;
    host.stage().touch(K::TouchBegin, 7, 1, 1);
    host.stage().touch(K::TouchBegin, 8, 2, 2, false);  // on a native object
    host.stage().touch(K::TouchMove, 8, 3, 3);          // never mapped
    host.stage().touch(K::TouchBegin, 9, 4, 4);
    host.stage().touch(K::TouchMove, 7, 5, 5);
    host.stage().touch(K::TouchEnd, 7, 6, 6);
    host.stage().touch(K::TouchEnd, 7, 6, 6);    // already ended
    // Point 9 still has input 1; that input is ended, without an end for its touch, and the point
    // gets a fresh one, input 2.
    host.stage().touch(K::TouchBegin, 9, 8, 8);  // begun again without an end
    host.stage().pointer(K::PointerMove, 1, 1);  // no cursor
    // Point 7 becomes input 0 and point 9 input 1, since point 8 never takes an id. Begin and end
    // are trusted, a move is not; at the end of a touch its input is given back before the process
    // call.
    EXPECT_EQ(calls,
              (Lines{"trusted",    "input 0",   "move 0 1,1", "begin 0",    "process", "untrusted",
                     "trusted",    "input 1",   "move 1 4,4", "begin 1",    "process", "untrusted",
                     "move 0 5,5", "process",   "trusted",    "move 0 6,6", "end 0",   "endInput 0",
                     "process",    "untrusted", "trusted",    "endInput 1", "input 2", "move 2 8,8",
                     "begin 2",    "process",   "untrusted"}));
}

TEST_F(SceneContainerTest, BufferedTouchesWaitForTheFrame) {
    // The third flag makes the stage buffer touches: they queue like mouse events, and even the
    // input id is taken only in the replay, after the restore frame.
    host.stage().setCapabilities(false, true, true);
    make();
    host.stage().touch(platform::StageInputKind::TouchBegin, 1, 1, 1);
    EXPECT_TRUE(calls.empty());
    tick();
    EXPECT_EQ(calls, Lines{"input resize 800x600 800x600"});
    tick();
    EXPECT_EQ(calls, (Lines{"input resize 800x600 800x600", "trusted", "input 0", "move 0 1,1",
                            "begin 0", "process", "untrusted", "process"}));
}

TEST_F(SceneContainerTest, ATouchScreenWithACursorWarnsAndUsesTheMouse) {
    testing_support::LogCapture log;
    host.stage().setCapabilities(true, true);
    make();
    EXPECT_FALSE(host.stage().perTouchPoint());
    EXPECT_EQ(container->mouseInput(), 0);
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].sender, "ui");
    EXPECT_EQ(log.at("warning")[0].text, "Both touch and mouse are supported");
}

TEST_F(SceneContainerTest, InputIsScaledFromStagePointsToBackBufferPixels) {
    host.stage().resize(400, 300, 800, 600);
    start();
    host.stage().resize(500, 300, 1000, 600);
    tick();
    EXPECT_EQ(calls, (Lines{"input resize 500x300 1000x600", "process"}));
}

TEST_F(SceneContainerTest, ResetForgetsTheInputsAndInitializeTakesTheMouseAgain) {
    start();
    container->reset();
    EXPECT_EQ(container->mouseInput(), -1);
    container->initialize();
    EXPECT_EQ(calls, (Lines{"input reset", "input 0"}));
    EXPECT_EQ(container->mouseInput(), 0);
}

struct CountingCallback : ITextEditCallback {
    void onEditCompleted(const std::string&) override { ++calls; }
    // Counted in both fields, so calls equal to canceled means that no other outcome was reported.
    void onEditCanceled() override {
        ++calls;
        ++canceled;
    }
    void onEditClosed(const std::string&) override { ++calls; }
    int calls = 0, canceled = 0;
};

TEST_F(SceneContainerTest, EditingATextGoesThroughItsSceneToTheEditorOrIsCanceled) {
    start();
    Editing editing;
    auto callback = std::make_shared<CountingCallback>();
    DisplayRef<Text> text = DisplayObject::Make<Text>(std::make_shared<TextStyle>(), 50, 20,
                                                      std::optional<std::string>("name"));
    DisplayObjectRef holder = DisplayObject::Make();
    holder->appendChild(text.get());
    container->scene().appendChild(holder.get());
    // Without an editor, in no scene, disposed: each cancelled at once.
    container->setTextEditing(nullptr);
    text->startEditing("a", callback);
    container->setTextEditing(&editing);
    // The text itself stays in its holder; the scene is looked for through the parents, so
    // detaching the holder is enough.
    holder->removeFromParent();
    text->startEditing("b", callback);
    EXPECT_EQ(callback->canceled, 2);
    container->scene().appendChild(holder.get());
    text->startEditing("c", callback);
    EXPECT_EQ(editing.started, (std::vector<std::string>{"name c"}));
    text->dispose();
    text->startEditing("d", callback);
    EXPECT_EQ(callback->canceled, 3);
    EXPECT_EQ(callback->calls, 3);
    EXPECT_THROW(text->startEditing("e", nullptr), Error);
}

TEST_F(SceneContainerTest, TheOwnEditorKeepsPressesOnTheFieldAndStopsAtAPressOnTheStage) {
    start();
    auto callback = std::make_shared<CountingCallback>();
    DisplayRef<Text> text = DisplayObject::Make<Text>(std::make_shared<TextStyle>(), 50, 20,
                                                      std::optional<std::string>("name"));
    container->scene().appendChild(text.get());
    text->startEditing("", callback);
    tick();
    platform::HeadlessTextEntry& entry = host.stage().textEntry();
    ASSERT_TRUE(entry.shown());
    calls.clear();
    // A press in the editor's own field neither reaches the scene nor ends the editing, and the
    // key after it stays away from the scene too: the frame only processes.
    entry.pressField();
    host.stage().key(Key(65));
    tick();
    EXPECT_EQ(calls, (Lines{"process"}));
    EXPECT_TRUE(container->textEditing()->is_active());
    EXPECT_EQ(callback->calls, 0);
    // The editor closes as soon as the host reports the press, before the frame; the press itself
    // still waits its turn and is replayed in the next tick.
    host.stage().pointer(platform::StageInputKind::PointerDown, 300, 300);
    EXPECT_EQ(callback->calls, 1);
    EXPECT_FALSE(entry.shown());
    tick();
    EXPECT_EQ(calls, (Lines{"process", "trusted", "move 0 300,300", "begin 0", "process",
                            "untrusted", "process"}));
}

TEST_F(SceneContainerTest, KeysGoToTheSceneUnlessANativeFieldOrTextEditingHasThem) {
    start();
    Editing editing;
    container->setTextEditing(&editing);
    host.stage().key(Key(65), false);
    editing.on = true;
    host.stage().key(Key(66));
    tick();
    editing.on = false;
    host.stage().key(Key(67, false));
    tick();
    EXPECT_EQ(calls, (Lines{"process", "key up 67", "process"}));
}

TEST_F(SceneContainerTest, UnhandledKeysAreDeveloperKeysOnlyInDeveloperBuildsWithTheFlag) {
    struct Case {
        std::vector<platform::KeyEvent> keys;
        int32_t rate;
        bool fastForward, singleStep;
    };
    // Rates count from the normal 4. Key 191 without a release leaves fast forward on; key 111
    // with one ends with it off. After 220, key 109 gives 0 and key 107 gives 4, just as
    // speedDown() and speedUp() do from single-step mode in GameSpeedTest.
    const std::vector<Case> cases = {
        {{Key(107)}, 5, false, false},
        {{Key(187), Key(187)}, 6, false, false},
        {{Key(109)}, 3, false, false},
        {{Key(189), Key(189)}, 2, false, false},
        {{Key(191)}, 4, true, false},
        {{Key(111), Key(111, false)}, 4, false, false},
        {{Key(106)}, 4, false, true},
        {{Key(220), Key(109)}, 0, false, false},
        {{Key(220), Key(107)}, 4, false, false},
        {{Key(65)}, 4, false, false},
    };
    developerFlag(true);
    for (const Case& c : cases) {
        make();
        for (const platform::KeyEvent& key : c.keys)
            host.stage().key(key);
        // The first tick is the restore frame, which replays nothing; the keys act in the second.
        tick();
        tick();
        const GameSpeed& speed = container->speed();
        const bool acts = DeveloperData::DeveloperBuild;
        EXPECT_EQ(speed.rate(), acts ? c.rate : 4) << c.keys[0].keyCode;
        EXPECT_EQ(speed.fastForward(), acts && c.fastForward) << c.keys[0].keyCode;
        EXPECT_EQ(speed.singleStepMode(), acts && c.singleStep) << c.keys[0].keyCode;
        container.reset();
    }
}

TEST_F(SceneContainerTest, ACanceledKeyOrAMissingFlagLeavesTheSpeed) {
    developerFlag(true);
    start();
    // In developer builds the flag is on, so only the scene's cancelling keeps key 107 from
    // raising the rate; afterwards key 109 is not cancelled and only the missing flag stops it.
    input->canceled = {107};
    host.stage().key(Key(107));
    tick();
    EXPECT_EQ(container->speed().rate(), 4);
    developerFlag(false);
    host.stage().key(Key(109));
    tick();
    EXPECT_EQ(container->speed().rate(), 4);
}

TEST_F(SceneContainerTest, TheSingleStepKeyStepsTheSceneOnce) {
    developerFlag(true);
    start();
    auto probe = DisplayObject::Make<Probe>(&trace);
    container->scene().appendChild(probe.get());
    host.stage().key(Key(106));
    tick();
    // The key is replayed ahead of the update: it makes the step of 1/60 s at once and enters
    // single-step mode, whose factor of 0 turns the frame's own update into 0.
    if constexpr (DeveloperData::DeveloperBuild)
        EXPECT_EQ(trace, (Lines{"update 0.0166667", "update 0", "enterFrame", "draw"}));
    else
        EXPECT_EQ(trace, (Lines{"update 0.016", "enterFrame", "draw"}));
}

TEST(KeyboardWalkTest, TopmostNodesFirstAndEachNodeAfterItsDescendants) {
    std::vector<std::string> order;
    DisplayObjectRef root = DisplayObject::Make();
    auto node = [&](const char* name, DisplayObject* parent, bool listens) {
        DisplayObjectRef n = DisplayObject::Make();
        n->setName(name);
        n->setKeyboardListener(listens);
        parent->appendChild(n.get());
        return n;
    };
    root->setKeyboardListener(true);
    root->setName("root");
    DisplayObjectRef a = node("a", root.get(), true);
    DisplayObjectRef a1 = node("a1", a.get(), true);
    DisplayObjectRef a2 = node("a2", a.get(), false);
    DisplayObjectRef a21 = node("a21", a2.get(), true);
    DisplayObjectRef b = node("b", root.get(), true);
    DisplayObjectRef hidden = node("hidden", root.get(), true);
    DisplayObjectRef underHidden = node("underHidden", hidden.get(), true);
    hidden->setVisible(false);
    KeyboardWalk::Visit(*root, [&](DisplayObject& n) { order.push_back(n.name()); });
    // hidden is topmost but drops out with everything under it. b lies above a and comes first; a2
    // does not listen, yet a21 below it is still reached, ahead of a1; a parent follows its
    // children, and root is last.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a21", "a1", "a", "root"}));
}

TEST(FrameTimeStepTest, StepsFromTheTimer) {
    struct Case {
        int32_t now;
        double rate, step;
    };
    FrameTimeStep steps;
    // The first call has nothing to measure from and gives 0. At 60 frames a second a gap of 50 ms
    // is still taken as it is, while 51 ms counts as one frame, 1/60 s; at 20 frames a second 100
    // ms still passes. The last case crosses the wrap of the 32-bit timer: from max - 4 to min + 5
    // are 10 ms, so 0.01.
    for (const Case& c : {Case{1000, 60, 0}, Case{1040, 60, 0.04}, Case{1240, 60, 1.0 / 60},
                          Case{1290, 60, 0.05}, Case{1341, 60, 1.0 / 60}, Case{1441, 20, 0.1},
                          Case{std::numeric_limits<int32_t>::max() - 4, 60, 1.0 / 60},
                          Case{std::numeric_limits<int32_t>::min() + 5, 60, 0.01}})
        EXPECT_DOUBLE_EQ(steps.next(c.now, c.rate), c.step) << c.now;
}

TEST(FrameTimeStepTest, OnlyFiniteRatesFromOneTo240AreTaken) {
    testing_support::LogCapture log;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<Value> value;
        double rate;
    };
    for (const Case& c :
         {Case{Value(30), 30}, Case{Value(1), 1}, Case{Value(240), 240}, Case{Value(2.5), 2.5},
          Case{Value(0), 60}, Case{Value(-30), 60}, Case{Value(0.5), 60}, Case{Value(241), 60},
          Case{Value(std::nan("")), 60}, Case{Value(inf), 60}, Case{Value("30"), 60},
          Case{Value(true), 60}, Case{std::nullopt, 60}})
        EXPECT_EQ(FrameTimeStep::RateOf(c.value), c.rate);
    // Nine cases fall back to 60; the six warnings match the six numbers among them, so the
    // string, the bool and the missing value pass silently.
    EXPECT_EQ(log.at("warning").size(), 6u);
}

TEST(GameSpeedTest, FactorsByRateFastForwardAndSingleStep) {
    struct Case {
        int32_t ups;
        bool fastForward, singleStep;
        double factor;
    };
    // Fast forward works like three steps up from the present rate, not like a fixed multiplier:
    // rate 4 goes to 7, factor 5; rate 5 to 8, factor 25; rate 8 is the top and stays at 25; rate
    // 0 goes to 3, factor 0.5. Single-step mode counts as rate 0, so it gives 0 alone and 0.5 with
    // fast forward.
    for (const Case& c :
         {Case{0, false, false, 1}, Case{0, true, false, 5}, Case{1, true, false, 25},
          Case{4, true, false, 25}, Case{4, false, false, 25}, Case{0, false, true, 0},
          Case{0, true, true, 0.5}, Case{-4, false, false, 0}, Case{-4, true, false, 0.5}}) {
        GameSpeed speed;
        for (int i = 0; i < c.ups; ++i)
            speed.speedUp();
        for (int i = 0; i > c.ups; --i)
            speed.speedDown();
        speed.setFastForward(c.fastForward);
        if (c.singleStep)
            speed.enterSingleStepMode();
        EXPECT_EQ(speed.factor(), c.factor) << c.ups << c.fastForward << c.singleStep;
    }
}

TEST(GameSpeedTest, SpeedChangesAreLoggedAsPercent) {
    testing_support::LogCapture log;
    GameSpeed speed;
    // From 4 the rate climbs 5, 6, 7, 8; the fifth call is held at 8 but is still logged, which
    // gives the second 2500%.
    for (int i = 0; i < 5; ++i)
        speed.speedUp();
    EXPECT_EQ(speed.rate(), 8);
    speed.enterSingleStepMode();
    speed.speedUp();  // leaves single-step mode only
    EXPECT_FALSE(speed.singleStepMode());
    speed.enterSingleStepMode();
    // Slowing down out of single-step mode goes straight to 0 and not from 8 to 7. The next call
    // stays at 0, the one after reaches 1, logged as 10%.
    speed.speedDown();
    EXPECT_EQ(speed.rate(), 0);
    speed.speedDown();
    speed.speedUp();
    Lines texts;
    for (const auto& line : log.at("info")) {
        EXPECT_EQ(line.sender, "framerate");
        texts.push_back(line.text);
    }
    EXPECT_EQ(texts,
              (Lines{"Frame rate set to 150%", "Frame rate set to 200%", "Frame rate set to 500%",
                     "Frame rate set to 2500%", "Frame rate set to 2500%", "Frame rate set to 0%",
                     "Frame rate set to 0%", "Frame rate set to 10%"}));
}

}  // namespace
}  // namespace kestrel
