#include "display/scene/SceneContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "display/render/ColorStack.h"
#include "error/Error.h"
#include "platform/headless/HeadlessHost.h"
#include "promise/Promise.h"
#include "support/LogCapture.h"
#include "support/MemoryRecords.h"

namespace kestrel {
namespace {

using Lines = std::vector<std::string>;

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
        explicit Loader(TraceLoaderFactory* f) : factory(f) {}
        platform::INativeStageObject* getSprite() override { return &factory->shown; }
        void dispose() override { factory->trace_->push_back("loader disposed"); }
        TraceLoaderFactory* factory;
    };
    Lines* trace_;
};

// The GPU lines of a frame that tell its kind: clears and presents.
Lines FrameCalls(Lines lines) {
    Lines out;
    for (std::string& line : lines)
        if (line.rfind("clear", 0) == 0 || line == "present" || line.rfind("draw", 0) == 0)
            out.push_back(std::move(line));
    return out;
}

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
        host.setUncaughtErrorHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& error) {
                errors.push_back(error.what());
            }
        });
    }
    void TearDown() override {
        container.reset();
        ColorStack::Instance().clear();
        Promise::ResetForTesting();
    }
    SceneContainer& make() {
        container = std::make_unique<SceneContainer>(host.stage(), device, 0, true, loaders,
                                                     developer);
        container->setContextListener([this](const std::string& state) { states.push_back(state); });
        container->scene().addSceneListener(&listener);
        return *container;
    }
    // Runs one host tick; the GPU calls of its frame.
    Lines tick(int64_t ms = 16) {
        host.tick(ms);
        platform::RecordingGpuContext* gpu = host.render().context();
        return gpu ? FrameCalls(gpu->take()) : Lines{};
    }
    // Until the first drawing frame.
    void start() {
        make();
        tick();
        tick();
        trace.clear();
        states.clear();
    }

    platform::HeadlessHost host;
    testsupport::MemoryRecords records;
    DeveloperData developer{records};
    RenderDevice device;
    Lines trace, states, errors;
    TraceLoaderFactory loaders{&trace};
    TraceListener listener{&trace};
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
    container->scene().setUpdateRate(0.5);
    tick(40);
    tick(200);
    container->speedUp();  // 150 %
    tick(40);
    EXPECT_EQ(trace, (Lines{"update 0.02", "enterFrame", "draw", "update 0.00833333",
                            "enterFrame", "draw", "update 0.03", "enterFrame", "draw"}));
}

TEST_F(SceneContainerTest, ALossIsReportedOnceAndTheRestoreShowsTheLoaderUntilDrawingResumes) {
    start();
    host.render().hold(true);
    host.render().context()->lose();
    EXPECT_TRUE(tick().empty());
    tick();
    tick();
    EXPECT_EQ(states, (Lines{"lost"}));

    host.render().hold(false);
    EXPECT_EQ(tick(), (Lines{WhiteClear, "present"}));
    EXPECT_EQ(states, (Lines{"lost", "restoring"}));
    EXPECT_EQ(host.stage().natives(),
              (std::vector<platform::INativeStageObject*>{&loaders.shown}));

    EXPECT_EQ(tick().front(), MagentaClear);
    EXPECT_EQ(states, (Lines{"lost", "restoring", "restored"}));
    EXPECT_EQ(trace, (Lines{"loader", "loader disposed", "enterFrame"}));
    EXPECT_TRUE(host.stage().natives().empty());

    // A second loss is reported again.
    host.render().hold(true);
    host.render().context()->lose();
    tick();
    EXPECT_EQ(states.back(), "lost");
    EXPECT_EQ(states.size(), 4u);
}

TEST_F(SceneContainerTest, AStageResizeReachesTheSceneOnceTheDeviceHasTheNewBackBuffer) {
    start();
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
    EXPECT_EQ(tick().front(), MagentaClear);
}

TEST_F(SceneContainerTest, TheFrameRateVariableExistsOnlyInDeveloperBuilds) {
    if constexpr (DeveloperData::DeveloperBuild) {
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
        container = std::make_unique<SceneContainer>(host.stage(), device, 0, true, loaders, stored);
        EXPECT_EQ(host.stage().frameRate(), 60);
    }
}

TEST(FrameTimeStepTest, StepsFromTheTimer) {
    struct Case {
        int32_t now;
        double rate, step;
    };
    FrameTimeStep steps;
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
    for (const Case& c : {Case{Value(30), 30}, Case{Value(1), 1}, Case{Value(240), 240},
                          Case{Value(2.5), 2.5}, Case{Value(0), 60}, Case{Value(-30), 60},
                          Case{Value(0.5), 60}, Case{Value(241), 60},
                          Case{Value(std::nan("")), 60}, Case{Value(inf), 60},
                          Case{Value("30"), 60}, Case{Value(true), 60}, Case{std::nullopt, 60}})
        EXPECT_EQ(FrameTimeStep::RateOf(c.value), c.rate);
    EXPECT_EQ(log.at("warning").size(), 6u);
}

TEST(GameSpeedTest, FactorsByRateFastForwardAndSingleStep) {
    struct Case {
        int32_t ups;
        bool fastForward, singleStep;
        double factor;
    };
    for (const Case& c : {Case{0, false, false, 1}, Case{0, true, false, 5}, Case{1, true, false, 25},
                          Case{4, true, false, 25}, Case{4, false, false, 25},
                          Case{0, false, true, 0}, Case{0, true, true, 0.5},
                          Case{-4, false, false, 0}, Case{-4, true, false, 0.5}}) {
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
    for (int i = 0; i < 5; ++i)
        speed.speedUp();
    EXPECT_EQ(speed.rate(), 8);
    speed.enterSingleStepMode();
    speed.speedUp();  // leaves single-step mode only
    EXPECT_FALSE(speed.singleStepMode());
    speed.enterSingleStepMode();
    speed.speedDown();
    EXPECT_EQ(speed.rate(), 0);
    speed.speedDown();
    speed.speedUp();
    Lines texts;
    for (const auto& line : log.at("info")) {
        EXPECT_EQ(line.sender, "framerate");
        texts.push_back(line.text);
    }
    EXPECT_EQ(texts, (Lines{"Frame rate set to 150%", "Frame rate set to 200%",
                            "Frame rate set to 500%", "Frame rate set to 2500%",
                            "Frame rate set to 2500%", "Frame rate set to 0%",
                            "Frame rate set to 0%", "Frame rate set to 10%"}));
}

}  // namespace
}  // namespace kestrel
