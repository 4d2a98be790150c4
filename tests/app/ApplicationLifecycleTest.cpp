/*
 * Drives application objects with hand-made platform events and checks what reaches the shared
 * Application and the window. The lifecycle tests let state changes and exit hooks write into one
 * list, so their order relative to each other is compared too. The geometry tests put developer
 * records in memory, build an application over a fake window and read back the calls it received,
 * or send window events and read the records. Application is a single shared instance, so tests
 * reset it around their use of it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/ApplicationHosts.h"
#include "app/WindowGeometry.h"
#include "lifecycle/Application.h"
#include "support/MemoryRecords.h"

namespace kestrel {
namespace {

using testsupport::MemoryRecords;

// Records every call as a line.
class FakeWindow : public platform::IWindow {
public:
    // Gives back what the test set. The setters below only record the request and leave these
    // fields alone, so a test changes geometry or state itself before it sends an event.
    platform::WindowBounds bounds() const override { return geometry; }
    platform::DisplayState displayState() const override { return state; }
    std::vector<platform::WindowBounds> displays() const override { return screens; }
    void setSize(int32_t w, int32_t h) override {
        calls.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
    }
    void setPosition(int32_t x, int32_t y) override {
        calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void maximize() override { calls.push_back("maximize"); }
    // These two leave no line, so calls to them cannot disturb the lists the tests compare.
    void setAlwaysInFront(bool) override {}
    void activate() override {}

    platform::WindowBounds geometry{10, 20, 800, 600};
    // Empty by default, which means no display is known and stored geometry is not fitted to one.
    std::vector<platform::WindowBounds> screens;
    platform::DisplayState state = platform::DisplayState::Normal;
    std::vector<std::string> calls;
};

// Appends its name to the caller's list, which must outlive it, and answers with stay. A false
// answer drops the hook from later rounds.
class Hook : public IPreExitCallback {
public:
    Hook(std::string name, std::vector<std::string>& seen, bool stay = true)
        : name_(std::move(name)), seen_(seen), stay_(stay) {}
    bool onApplicationPreExit() override {
        seen_.push_back(name_);
        return stay_;
    }

private:
    std::string name_;
    std::vector<std::string>& seen_;
    bool stay_;
};

class ApplicationLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears whatever an earlier test left in the shared instance before this fixture
        // registers its own callbacks.
        app.resetForTesting();
        app.registerStateCallback([this](const ApplicationState& s) { seen.push_back(s.id()); });
        app.addPreExitCallback(&preExit);
        app.addExitingCallback(&exiting);
    }
    // Application holds raw pointers to the hooks and a callback that captures this fixture, so
    // they must be gone before the fixture is destroyed.
    void TearDown() override { app.resetForTesting(); }

    Application& app = Application::Instance();
    std::vector<std::string> seen;
    Hook preExit{"pre-exit", seen};
    Hook exiting{"exiting", seen};
};

TEST_F(ApplicationLifecycleTest, TheAppsRunSaveHooksAndStateChangesInTheirOrder) {
    AIRApplication air;
    air.onDeactivated();
    air.onActivated();
    air.onSuspended();
    air.onExiting();
    // The first "active" comes from construction, before any event. Deactivation then gives
    // "pre-exit" and "inactive", so saving happens while the state is still active. Activation
    // gives "active", suspension "pre-exit" alone, and exiting "pre-exit" followed by "exiting".
    EXPECT_EQ(seen, (std::vector<std::string>{"active", "pre-exit", "inactive", "active",
                                              "pre-exit", "pre-exit", "exiting"}));
}

TEST_F(ApplicationLifecycleTest, TheWebBuildHasNoStateUntilThePageReportsActivity) {
    PluginApplication page;
    EXPECT_EQ(app.getState(), nullptr);
    page.onActivated();
    page.onDeactivated();
    page.onUnload();
    // A deactivation changes the state before the save hooks; the second one changes nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"active", "inactive", "pre-exit", "pre-exit"}));
}

TEST_F(ApplicationLifecycleTest, AHookAnsweringFalseIsNotAskedAgainAndAddingTwiceKeepsOne) {
    Hook once{"once", seen, false};
    app.addPreExitCallback(&once);
    app.addPreExitCallback(&once);
    // The fixture's own hook and one entry for the hook added twice.
    EXPECT_EQ(app.preExitCount(), 2u);
    app.onPreExit();
    app.onPreExit();
    // The first round asks both hooks. The second asks only the fixture's, because the other
    // answered false.
    EXPECT_EQ(seen, (std::vector<std::string>{"pre-exit", "once", "pre-exit"}));
    app.removeExitingCallback(&exiting);
    app.onExit();
    // Still the three entries from the rounds above: the removed hook is not called, and onExit by
    // itself does not run the pre-exit hooks.
    EXPECT_EQ(seen.size(), 3u);
}

class WindowGeometryTest : public ::testing::Test {
protected:
    // Appends without looking for an earlier entry of the same key, so a test stores each key
    // once.
    void store(const std::string& key, const std::string& json) {
        records.records["developer@/"].push_back({key, json});
    }
    std::vector<std::string> restore() {
        DeveloperData developer(records);
        // The constructor reads the records and applies the geometry to the window, so no event
        // has to be sent. The calls returned include those of earlier restores unless the test
        // clears them.
        AIRApplication air(&window, developer);
        Application::Instance().resetForTesting();
        return window.calls;
    }
    std::string stored(const std::string& key) {
        for (auto& [k, v] : records.records["developer@/"])
            if (k == key)
                return v;
        return "absent";
    }

    MemoryRecords records;
    FakeWindow window;
};

TEST_F(WindowGeometryTest, StoredSidesOutsideTheirBoundsFallBackToTheDefaults) {
    struct Case {
        std::optional<Value> stored;
        int32_t width;
        int32_t height;
    };
    // Sides from 72 to 40000 are accepted, both ends included. A fraction is cut off, so 500.7
    // gives 500. Text is not converted, so "800" falls back like a missing value.
    const std::vector<Case> cases = {
        {Value(71), 960, 640},    {Value(72), 72, 72},        {Value(40000), 40000, 40000},
        {Value(40001), 960, 640}, {Value("800"), 960, 640},   {std::nullopt, 960, 640},
        {Value(500.7), 500, 500}, {Value(nullptr), 960, 640},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowGeometry::Side(c.stored, 960), c.width);
        EXPECT_EQ(WindowGeometry::Side(c.stored, 640), c.height);
    }
}

TEST_F(WindowGeometryTest, RestoringSizesMovesOnlyWithBothCoordinatesAndMaximises) {
    store("window_width", "71");
    store("window_height", "700");
    store("window_x", "30");
    // Each side falls back alone: width 71 is below 72 and becomes 960, while height 700 stays. An
    // x without a y moves nothing.
    EXPECT_EQ(restore(), (std::vector<std::string>{"size 960x700"}));

    window.calls.clear();
    store("window_y", "40");
    store("window_fullscreen", "true");
    EXPECT_EQ(restore(), (std::vector<std::string>{"size 960x700", "move 30,40", "maximize"}));
}

TEST_F(WindowGeometryTest, ARestoredWindowIsKeptOnTheDisplayItOverlapsMost) {
    // The primary display and one to its right whose usable area starts below a top panel.
    const std::vector<platform::WindowBounds> two = {{0, 0, 1920, 1080}, {1920, 30, 1280, 994}};
    struct Case {
        const char* what;
        platform::WindowBounds stored;
        bool positioned;
        platform::WindowBounds kept;
    };
    // The size is first limited to the chosen display, then the position is pulled inside it. From
    // x 1200 a width of 960 covers 720 of the primary and 240 of the second, so the primary wins
    // and x becomes 1920 - 960 = 960. Below the second display, x becomes 1920 + 1280 - 960 = 2240
    // and y becomes 30 + 994 - 640 = 384. A window that overlaps nothing goes to the first
    // display.
    const std::vector<Case> cases = {
        {"inside stays", {100, 100, 960, 640}, true, {100, 100, 960, 640}},
        {"past the right edge", {1200, 100, 960, 640}, true, {960, 100, 960, 640}},
        {"above and left of the primary", {-500, -300, 960, 640}, true, {0, 0, 960, 640}},
        {"mostly on the second", {2000, 0, 960, 640}, true, {2000, 30, 960, 640}},
        {"below the second", {2500, 900, 960, 640}, true, {2240, 384, 960, 640}},
        {"on no display at all", {9000, 9000, 960, 640}, true, {960, 440, 960, 640}},
        {"larger than the second", {1920, 30, 2000, 2000}, true, {1920, 30, 1280, 994}},
        {"unpositioned, too large", {0, 0, 4000, 700}, false, {0, 0, 1920, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::WindowBounds kept =
            WindowGeometry::KeepOnDisplay(c.stored, c.positioned, two);
        EXPECT_EQ(std::vector<int32_t>({kept.x, kept.y, kept.width, kept.height}),
                  std::vector<int32_t>({c.kept.x, c.kept.y, c.kept.width, c.kept.height}));
    }
    const platform::WindowBounds any =
        WindowGeometry::KeepOnDisplay({-5000, 7, 30000, 20}, true, {});
    EXPECT_EQ(std::vector<int32_t>({any.x, any.y, any.width, any.height}),
              std::vector<int32_t>({-5000, 7, 30000, 20}))
        << "without displays the stored geometry stays";

    // Through the window: a position far beyond an int32_t comes back on the screen.
    window.screens = {{0, 0, 1280, 720}};
    store("window_width", "1000");
    store("window_height", "900");
    store("window_x", "1e20");
    store("window_y", "-40");
    // Height 900 is cut to 720 first, so y can only be 0. The huge x ends at 1280 - 1000 = 280.
    EXPECT_EQ(restore(), (std::vector<std::string>{"size 1000x720", "move 280,0"}));
}

TEST_F(WindowGeometryTest, OnlyANormalWindowRecordsItsGeometry) {
    DeveloperData developer(records);
    AIRApplication air(&window, developer);
    Application::Instance().resetForTesting();
    // Set before the events, because the geometry handler gets only the window and has to learn
    // the state from it.
    window.state = platform::DisplayState::Maximized;
    air.onWindowDisplayStateChanged(window, window.state);
    air.onWindowGeometryChanged(window);
    EXPECT_EQ(stored("window_width"), "absent");
    EXPECT_EQ(stored("window_fullscreen"), "true");

    window.state = platform::DisplayState::Minimized;
    air.onWindowDisplayStateChanged(window, window.state);
    // Minimising leaves the flag as it was, so a window minimised from maximised is still restored
    // maximised.
    EXPECT_EQ(stored("window_fullscreen"), "true");

    // Back to normal, the flag is cleared and the geometry event finally writes all four numbers,
    // taken from the fake window's bounds.
    window.state = platform::DisplayState::Normal;
    air.onWindowDisplayStateChanged(window, window.state);
    air.onWindowGeometryChanged(window);
    EXPECT_EQ(stored("window_fullscreen"), "false");
    EXPECT_EQ(stored("window_x") + " " + stored("window_y") + " " + stored("window_width") + " " +
                  stored("window_height"),
              "10 20 800 600");
}

}  // namespace
}  // namespace kestrel
